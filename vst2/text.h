// Writing texts into buffers the host owns: every text a VST 2 host reads fits in 24 bytes.
#pragma once

#include <cstdarg>
#include <cstddef>

namespace zu {

// No text we hand a host is longer than this, terminator included.
constexpr std::size_t kMaxTextSize = 24;

// printf-style formatting into a host buffer, cut to kMaxTextSize bytes.
#if defined(__GNUC__)
__attribute__((format(printf, 2, 3)))
#endif
void formatText(char* text, const char* format, ...);

// A choice's name as a value text: left-aligned in eight characters, padded with blanks.
void formatChoice(char* text, const char* choice);

} // namespace zu
