/*
 * Reads the process CPU-time clock and folds its seconds and nanoseconds into one double.
 */
#include "process_time.h"

#include <ctime>

namespace zu::host {

double processCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

} // namespace zu::host
