// The dynamic symbols of a 64-bit ELF shared library, read from the file without loading it.
#pragma once

#include <string>
#include <vector>

namespace zu::validate {

struct DynamicSymbols {
    std::vector<std::string> exported;  // defined, global or weak, default visibility
    std::vector<std::string> undefined; // needed from elsewhere, weak ones left out
};

// Throws host::HostError when the file cannot be read or is not a 64-bit little-endian ELF file.
DynamicSymbols readDynamicSymbols(const std::string& path);

} // namespace zu::validate
