// Texts are Windows-1252 in the toolkit; UTF-8 for cairo and X11, UTF-16 for the Windows API.
#pragma once

#include <string>
#include <string_view>

std::string AnsiToUtf8(std::string_view text);
std::u16string AnsiToUtf16(std::string_view text);
