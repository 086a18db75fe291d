// What a real-time call must not do, made on purpose by the faulty test plug-ins: "allocates"
// (operator new[], released at the next call), "locks" (a std::mutex), "sleeps" (a
// microsecond), "writes-file" (opens, writes and closes a file). Other names do nothing.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

namespace zu::test {

struct RealtimeFaults {
    void make(const std::string& fault, std::size_t frames);

    std::mutex lock;
    std::unique_ptr<float[]> held;
};

} // namespace zu::test
