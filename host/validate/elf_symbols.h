// The symbols of a 64-bit ELF file (a shared library or a program), read from the file without
// loading it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zu::validate {

struct DynamicSymbols {
    std::vector<std::string> exported;  // defined, global or weak, default visibility
    std::vector<std::string> undefined; // needed from elsewhere, weak ones left out
};

// Throws host::HostError when the file cannot be read or is not a 64-bit little-endian ELF file.
DynamicSymbols readDynamicSymbols(const std::string& path);

struct FunctionSymbol {
    std::string name;    // as stored (mangled)
    std::uint64_t value; // the address relative to the load base (absolute in a fixed program)
    std::uint64_t size;  // bytes; 0 when unknown
};

// Every function the file defines (indirect ones left out: their symbol is the resolver), from
// its dynamic symbols and, where the file is not stripped,
// its full symbol table (local ones included). Throws like readDynamicSymbols.
std::vector<FunctionSymbol> readFunctionSymbols(const std::string& path);

} // namespace zu::validate
