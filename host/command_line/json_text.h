// Pieces of JSON for the tools' --json output, in UTF-8. POSIX (through iconv).
#pragma once

#include <string>

namespace zu::host {

// A JSON string literal of bytes from a file name or a plug-in: written as they are when they
// are valid UTF-8, else read as Windows-1252 (the plug-in text's own character set).
std::string jsonString(const std::string& text);

// A number as JSON writes it (finite; NaN and infinities become null).
std::string jsonNumber(double value);

} // namespace zu::host
