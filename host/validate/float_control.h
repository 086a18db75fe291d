// The processor's floating-point control state (rounding, exception masks, precision, flushing
// of denormals), without the status flags, as one number to compare before and after a call.
#pragma once

#include <cstdint>

namespace zu::validate {

std::uint64_t floatControlState();

} // namespace zu::validate
