// Names code addresses of this process for a report, from the symbol tables of the files they
// were loaded from: "Faulty::process(float**, int)+0x1c (ZuFaulty.so)".
#pragma once

#include <string>

namespace zu::validate {

// `address` is an instruction's; give a return address less one, so that it falls inside the
// call. Without a symbol: "ZuFaulty.so+0x11c0"; outside every file: "0x7f…".
std::string describeCode(const void* address);

// The readable form of a mangled C++ name; other names as they are.
std::string demangled(const std::string& name);

} // namespace zu::validate
