// Pieces of JSON for the tools' --json output.
#pragma once

#include <string>

namespace zu::host {

// A JSON string literal. Plug-in texts are Windows-1252; bytes above 127 are written as the
// Latin-1 characters of the same number.
std::string jsonString(const std::string& text);

// A number as JSON writes it (finite; NaN and infinities become null).
std::string jsonNumber(double value);

} // namespace zu::host
