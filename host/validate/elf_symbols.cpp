/*
 * Reads a whole 64-bit little-endian ELF file into memory and walks its symbol tables through the
 * section headers, bounds-checking every read against the file's size. Two readers are built on
 * that walk: one sorts the dynamic table into exported and needed names, the other collects the
 * defined functions, with address and size, from both the dynamic and the full table.
 */
#include "elf_symbols.h"

#include <elf.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "host_error.h"

namespace zu::validate {

namespace {

template <class T> T readAt(const std::string& file, std::size_t offset) {
    // The first test keeps the subtraction from wrapping: with a 100-byte file, offset 90 and a
    // 16-byte T, only 10 bytes remain, so it throws.
    if (offset > file.size() || file.size() - offset < sizeof(T))
        throw host::HostError("the ELF file is cut short");
    T value;
    // memcpy rather than a cast, so unaligned offsets are read correctly.
    std::memcpy(&value, file.data() + offset, sizeof(T));
    return value;
}

std::string readElfFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw host::HostError("cannot read '" + path + "'");
    std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto header = readAt<Elf64_Ehdr>(file, 0);
    // Any other class or byte order is refused, since the Elf64 structures are read as they lie in
    // memory.
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ELFDATA2LSB)
        throw host::HostError("'" + path + "' is not a 64-bit little-endian ELF file");
    return file;
}

// Calls `use(name, symbol)` for each named symbol of the sections of type `type`.
template <class Use> void forEachSymbol(const std::string& file, unsigned type, Use use) {
    const auto header = readAt<Elf64_Ehdr>(file, 0);
    for (unsigned i = 0; i < header.e_shnum; ++i) {
        const auto section = readAt<Elf64_Shdr>(file, header.e_shoff + i * sizeof(Elf64_Shdr));
        if (section.sh_type != type) continue;
        // A symbol section's sh_link is the index of its string table's section header.
        const auto strings =
            readAt<Elf64_Shdr>(file, header.e_shoff + section.sh_link * sizeof(Elf64_Shdr));
        // Starts at the second entry, because entry 0 of an ELF symbol table is the null symbol.
        for (std::size_t at = sizeof(Elf64_Sym); at + sizeof(Elf64_Sym) <= section.sh_size;
             at += sizeof(Elf64_Sym)) {
            const auto symbol = readAt<Elf64_Sym>(file, section.sh_offset + at);
            const std::size_t nameAt = strings.sh_offset + symbol.st_name;
            // Only the start of the name is checked; c_str's terminating NUL ends the name at the
            // file's end at the latest.
            if (nameAt >= file.size()) throw host::HostError("the ELF file is cut short");
            const std::string name(file.c_str() + nameAt);
            if (!name.empty()) use(name, symbol);
        }
    }
}

} // namespace

DynamicSymbols readDynamicSymbols(const std::string& path) {
    const std::string file = readElfFile(path);
    DynamicSymbols symbols;
    forEachSymbol(file, SHT_DYNSYM, [&](const std::string& name, const Elf64_Sym& symbol) {
        const unsigned binding = ELF64_ST_BIND(symbol.st_info);
        // Undefined symbols are the names the file needs from elsewhere; weak ones may stay
        // unresolved at load, so they are left out.
        if (symbol.st_shndx == SHN_UNDEF) {
            if (binding != STB_WEAK) symbols.undefined.push_back(name);
        } else if (binding != STB_LOCAL && ELF64_ST_VISIBILITY(symbol.st_other) == STV_DEFAULT) {
            symbols.exported.push_back(name);
        }
    });
    return symbols;
}

std::vector<FunctionSymbol> readFunctionSymbols(const std::string& path) {
    const std::string file = readElfFile(path);
    std::vector<FunctionSymbol> functions;
    // A function present in both tables is listed twice; describeCode's walk over equal start
    // addresses copes with that.
    for (const unsigned type : {SHT_DYNSYM, SHT_SYMTAB})
        forEachSymbol(file, type, [&](const std::string& name, const Elf64_Sym& symbol) {
            const unsigned kind = ELF64_ST_TYPE(symbol.st_info);
            // Symbols with value 0 are skipped, as are undefined ones and anything that is not a
            // function.
            if (symbol.st_shndx != SHN_UNDEF && symbol.st_value != 0 && kind == STT_FUNC)
                functions.push_back({name, symbol.st_value, symbol.st_size});
        });
    return functions;
}

} // namespace zu::validate
