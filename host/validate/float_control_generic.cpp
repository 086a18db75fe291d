#include "float_control.h"

#include <cfenv>

namespace zu::validate {

// The rounding mode, the part of the control state the language can read everywhere.
std::uint64_t floatControlState() {
    return static_cast<std::uint64_t>(std::fegetround());
}

} // namespace zu::validate
