/*
 * Turns a code address in this process into text of the form "function+offset (file)". dladdr
 * finds the loaded file and its base, and that file's own ELF symbol tables, read once per path,
 * give the function around the address. Failing that, dladdr's nearest exported symbol or a bare
 * offset into the file is used.
 */
#include "code_symbols.h"

#include <cxxabi.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <vector>

#include "elf_symbols.h"
#include "host_error.h"

namespace zu::validate {

namespace {

std::string hex(std::uintptr_t n) {
    char text[32];
    // The cast matches the %lx conversion.
    std::snprintf(text, sizeof text, "0x%lx", static_cast<unsigned long>(n));
    return text;
}

// The file's functions by address; empty when it cannot be read.
const std::vector<FunctionSymbol>& functionsOf(const std::string& path) {
    // Keyed by path; a file that cannot be read stays cached as an empty list, so it is not read
    // again.
    static std::map<std::string, std::vector<FunctionSymbol>> cache;
    auto [at, added] = cache.try_emplace(path);
    if (added) {
        try {
            at->second = readFunctionSymbols(path);
        } catch (const host::HostError&) {
        }
        // Sorted by start address, the order the upper_bound search in describeCode needs.
        std::sort(
            at->second.begin(), at->second.end(),
            [](const FunctionSymbol& a, const FunctionSymbol& b) { return a.value < b.value; });
    }
    return at->second;
}

} // namespace

std::string demangled(const std::string& name) {
    int status = 0;
    // Returns null for a name that is not a mangled C++ name, which then comes back unchanged; a
    // non-null buffer is malloc'd and freed here.
    char* text = abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status);
    if (text == nullptr) return name;
    std::string readable(text);
    std::free(text);
    return readable;
}

std::string describeCode(const void* address) {
    Dl_info info{};
    if (::dladdr(address, &info) == 0 || info.dli_fname == nullptr)
        return hex(reinterpret_cast<std::uintptr_t>(address));
    const std::string file = std::filesystem::path(info.dli_fname).filename().string();
    // The offset from the load base, the same measure as the symbol values the file's tables give.
    const auto offset = reinterpret_cast<std::uintptr_t>(address) -
                        reinterpret_cast<std::uintptr_t>(info.dli_fbase);
    const std::vector<FunctionSymbol>& functions = functionsOf(info.dli_fname);
    // Finds the first function starting past the offset; stepping back from it gives the one
    // starting at or below.
    auto after =
        std::upper_bound(functions.begin(), functions.end(), offset,
                         [](std::uintptr_t at, const FunctionSymbol& f) { return at < f.value; });
    // The nearest function at or below, when the address lies inside it (or its size is unknown).
    while (after != functions.begin()) {
        const FunctionSymbol& f = *--after;
        // A function at 0x1100 of size 0xd0 contains offset 0x11c0, giving "name+0xc0 (file)".
        if (f.size == 0 || offset < f.value + f.size)
            return demangled(f.name) + "+" + hex(offset - f.value) + " (" + file + ")";
        // Symbols that share a start address (the same function in both tables) are all tried,
        // since one of them may have a size; past them the search stops.
        if (after == functions.begin() || std::prev(after)->value != f.value) break;
    }
    if (info.dli_sname != nullptr && info.dli_saddr != nullptr)
        return demangled(info.dli_sname) + "+" +
               hex(reinterpret_cast<std::uintptr_t>(address) -
                   reinterpret_cast<std::uintptr_t>(info.dli_saddr)) +
               " (" + file + ")";
    // With no symbol found at all: "ZuFaulty.so+0x11c0".
    return file + "+" + hex(offset);
}

} // namespace zu::validate
