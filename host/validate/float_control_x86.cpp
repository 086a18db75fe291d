#include "float_control.h"

namespace zu::validate {

// MXCSR without its six status flags (bits 0-5), and the x87 control word.
std::uint64_t floatControlState() {
    std::uint32_t mxcsr = 0;
    std::uint16_t x87 = 0;
    __asm__ __volatile__("stmxcsr %0" : "=m"(mxcsr));
    __asm__ __volatile__("fnstcw %0" : "=m"(x87));
    return (static_cast<std::uint64_t>(mxcsr & ~0x3Fu) << 16) | x87;
}

} // namespace zu::validate
