// The Windows API for the toolkit's Windows files, without the macros whose names the toolkit
// uses for its own members (TextOut, MessageBox).
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#undef TextOut
#undef MessageBox

#include <string>

#include "ansi.h"

// A Windows-1252 text as the wide string the Windows API takes.
inline std::wstring WideText(std::string_view text) {
    const std::u16string utf16 = AnsiToUtf16(text);
    return {utf16.begin(), utf16.end()};
}
