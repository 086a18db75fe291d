/*
 * Implements the formatting helpers by passing their varargs to vsnprintf capped at kMaxTextSize,
 * which cuts long output and terminates it.
 */
#include "text.h"

#include <cstdio>

namespace zu {

void formatText(char* text, const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::vsnprintf(text, kMaxTextSize, format, args);
    va_end(args);
}

void formatChoice(char* text, const char* choice) {
    formatText(text, "%-8s", choice);
}

} // namespace zu
