/*
 * Each call performs one action that a real-time call must avoid, chosen by name: allocating
 * frames + 1 floats and dropping the previous buffer, locking and releasing the mutex, sleeping a
 * microsecond, or writing one float to /dev/null.
 */
#include "realtime_faults.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace zu::test {

void RealtimeFaults::make(const std::string& fault, std::size_t frames) {
    if (fault == "allocates") {
        held = std::make_unique<float[]>(frames + 1);
    } else if (fault == "locks") {
        const std::lock_guard<std::mutex> hold(lock);
    } else if (fault == "sleeps") {
        std::this_thread::sleep_for(std::chrono::microseconds(1));
    } else if (fault == "writes-file") {
        const int file = ::open("/dev/null", O_WRONLY);
        if (file >= 0) {
            const float sample = 0.0f;
            [[maybe_unused]] const auto written = ::write(file, &sample, sizeof sample);
            ::close(file);
        }
    }
}

} // namespace zu::test
