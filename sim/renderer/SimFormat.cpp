// Formatting of the recorder's arguments, built into each simulated library.

#include "SimBoard.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

std::string SimFormat(long long value)
{
    return std::to_string(value);
}

std::string SimFormat(unsigned long long value)
{
    return std::to_string(value);
}

std::string SimFormat(double value)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%g", value);
    return text;
}

std::string SimFormat(const void* pointer)
{
    if (!pointer)
        return "0";
    char text[32];
    std::snprintf(text, sizeof(text), "0x%" PRIxPTR, reinterpret_cast<uintptr_t>(pointer));
    return text;
}

std::string SimFormat(SimWords words)
{
    std::string text = "{";
    const int count = words.data && words.bytes > 0 ? words.bytes / 4 : 0;
    for (int i = 0; i < count; ++i) {
        uint32_t word = 0;
        std::memcpy(&word, static_cast<const uint8_t*>(words.data) + 4 * i, 4);
        char piece[16];
        std::snprintf(piece, sizeof(piece), "%s%X", i ? " " : "", word);
        text += piece;
    }
    return text + "}";
}
