/*
 * Converts Windows-1252 text to UTF-8 or UTF-16 one byte at a time. ansiCode turns each byte into
 * a code point, using the table only for bytes 0x80..0x9F. AnsiToUtf8 then encodes each code point
 * with appendUtf8, while AnsiToUtf16 stores each one as a single char16_t.
 */
#include "ansi.h"

#include <array>
#include <cstdint>

namespace {

// 0x80..0x9F; zero where the code page has no character (shown as U+FFFD).
constexpr std::array<std::uint16_t, 32> kHighControls{
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The Unicode code point of one Windows-1252 byte.
std::uint32_t ansiCode(char c) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes below 0x80 and from 0xA0 up are returned as their own value as the code point.
    if (byte < 0x80 || byte >= 0xA0) return byte;
    const std::uint32_t code = kHighControls[byte - 0x80u];
    return code == 0 ? 0xFFFD : code;
}

// Every code point ansiCode yields is below 0x10000, so three bytes at most are needed; for
// example 0xE9 gives 0xC3 0xA9.
void appendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | code >> 6);
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | code >> 12);
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

} // namespace

std::string AnsiToUtf8(std::string_view text) {
    std::string out;
    // This is only a lower bound, since each byte from 0x80 up grows to two or three bytes.
    out.reserve(text.size());
    for (char c : text)
        appendUtf8(out, ansiCode(c));
    return out;
}

std::u16string AnsiToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (char c : text)
        out += static_cast<char16_t>(ansiCode(c));
    return out;
}
