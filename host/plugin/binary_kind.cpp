/*
 * Tells a foreign plug-in file from its first 20 bytes. The ELF magic or "MZ" gives the platform,
 * and the ELF class byte (1 or 2) gives the word size, which is compared with the host's pointer
 * width.
 */
#include "binary_kind.h"

#include <cstdint>
#include <fstream>

namespace zu::host {

namespace {

#ifdef _WIN32
constexpr bool kHostIsWindows = true;
#else
constexpr bool kHostIsWindows = false;
#endif
constexpr int kHostBits = static_cast<int>(sizeof(void*) * 8);

} // namespace

std::string foreignBinaryReason(const std::string& path) {
    unsigned char header[20] = {};
    std::ifstream file(path, std::ios::binary);
    file.read(reinterpret_cast<char*>(header), sizeof(header));
    const auto got = file.gcount();
    const bool elf =
        got >= 20 && header[0] == 0x7F && header[1] == 'E' && header[2] == 'L' && header[3] == 'F';
    const bool pe = got >= 2 && header[0] == 'M' && header[1] == 'Z';
    if (kHostIsWindows && elf) return "a Linux plug-in (.so): this host loads Windows ones (.dll)";
    if (!kHostIsWindows && pe) return "a Windows plug-in (DLL): this host loads Linux ones (.so)";
    // A file that cannot be read, or is shorter than two bytes, also ends here.
    if (!elf && !pe) return "not a plug-in (not a shared library at all)";
    // Only ELF files have their word size read; a DLL that passed the checks above gives an empty
    // reason.
    if (elf) {
        const int bits = header[4] == 1 ? 32 : header[4] == 2 ? 64 : 0;
        if (bits != 0 && bits != kHostBits)
            return "a " + std::to_string(bits) + "-bit plug-in: this host is " +
                   std::to_string(kHostBits) + "-bit (use the tools of a " + std::to_string(bits) +
                   "-bit build)";
    }
    return {};
}

} // namespace zu::host
