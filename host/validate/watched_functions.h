// The library functions a real-time call must not reach: memory allocation and release (the C
// functions and the C++ operators), locks and waits, and starting or joining threads.
#pragma once

#include <string>

namespace zu::validate {

// True when `symbol`, as a symbol table stores it (mangled), names one of them.
bool isWatchedFunction(const std::string& symbol);

} // namespace zu::validate
