// The C runtime's clock() counts wall time on Windows; the process's own times count its work.
#include "process_time.h"

#include <windows.h>

namespace zu::host {

namespace {

double seconds(const FILETIME& time) {
    const ULONGLONG ticks = static_cast<ULONGLONG>(time.dwHighDateTime) << 32 | time.dwLowDateTime;
    return static_cast<double>(ticks) * 1e-7; // 100-nanosecond ticks
}

} // namespace

double processCpuSeconds() {
    FILETIME created, ended, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user)) return 0;
    return seconds(kernel) + seconds(user);
}

} // namespace zu::host
