/*
 * Copies at most 23 characters of src into a program name and always terminates it.
 */
#include "program_bank.h"

#include <cstring>

namespace zu {

void copyProgramName(char (&name)[kProgramNameSize], const char* src) {
    std::size_t n = 0;
    while (n + 1 < kProgramNameSize && src[n] != '\0')
        ++n;
    std::memcpy(name, src, n);
    name[n] = '\0';
}

} // namespace zu
