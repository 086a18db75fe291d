/*
 * Writes JSON strings as UTF-8. Text that passes the UTF-8 check is kept byte for byte; other text
 * goes through iconv from Windows-1252 first. After that only the quote, the backslash and control
 * bytes below 0x20 need escapes.
 */
#include "json_text.h"

#include <iconv.h>

#include <cerrno>
#include <cmath>
#include <cstdio>

namespace zu::host {

namespace {

// Checks lead bytes, continuation bytes and the decoded value. C0, C1 and F5 upward are never
// leads, and the lowest table rejects overlong forms: E0 80 80 (value 0, below 0x800) fails, while
// C3 A9 (0xE9) passes. Surrogates and values past 0x10FFFF fail too.
bool isValidUtf8(const std::string& text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const unsigned char lead = *p++;
        if (lead < 0x80) continue;
        int more = 0;
        unsigned int code = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1;
            code = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2;
            code = lead & 0x0Fu;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3;
            code = lead & 0x07u;
        } else {
            return false;
        }
        if (end - p < more) return false;
        for (int i = 0; i < more; ++i, ++p) {
            if ((*p & 0xC0) != 0x80) return false;
            code = code << 6 | (*p & 0x3Fu);
        }
        const unsigned int lowest[] = {0, 0x80, 0x800, 0x10000};
        if (code < lowest[more] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
    }
    return true;
}

// Windows-1252 to UTF-8; a byte the code page leaves undefined becomes U+FFFD.
std::string utf8FromWindows1252(const std::string& text) {
    const iconv_t converter = ::iconv_open("UTF-8", "WINDOWS-1252");
    // Without a converter the bytes are returned as they are.
    if (converter == reinterpret_cast<iconv_t>(-1)) return text;
    std::string out;
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    while (inLeft > 0) {
        char buffer[256];
        char* write = buffer;
        std::size_t outLeft = sizeof(buffer);
        // Output goes through a 256-byte buffer: when it fills, iconv stops with what it has
        // converted and the loop carries on from there.
        const std::size_t done = ::iconv(converter, &in, &inLeft, &write, &outLeft);
        out.append(buffer, static_cast<std::size_t>(write - buffer));
        // iconv stops at an undefined byte; stepping past it by hand lets the loop go on.
        if (done == static_cast<std::size_t>(-1) && errno == EILSEQ) {
            out += "\xEF\xBF\xBD";
            ++in;
            --inLeft;
        }
    }
    ::iconv_close(converter);
    return out;
}

} // namespace

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (const char c : isValidUtf8(text) ? text : utf8FromWindows1252(text)) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof(escaped), "\\u%04x", static_cast<unsigned char>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string jsonNumber(double value) {
    if (!std::isfinite(value)) return "null";
    char text[32];
    std::snprintf(text, sizeof(text), "%.9g", value);
    return text;
}

} // namespace zu::host
