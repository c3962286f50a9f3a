#pragma once

// FontRequest: a font as text formats ask for it: a family name ("Arial",
// "DejaVu Sans"), a weight on the 100-900 scale of logical fonts (400 normal,
// 700 bold; 0 means normal) and an italic flag. Fontconfig's matching turns it
// into a font file.

#include <cstdint>
#include <string>

namespace orvia {

// The family used when a requested family is not installed.
inline constexpr const char* kDefaultFontFamily = "DejaVu Sans";

struct FontRequest
{
    std::string family;   // UTF-8
    int32_t weight = 400;
    bool italic = false;

    // The weight with 0 read as normal and clamped to 1..1000.
    int32_t EffectiveWeight() const
    {
        if (weight <= 0)
            return 400;
        return weight > 1000 ? 1000 : weight;
    }
};

// Family names compare without regard to ASCII letter case, as font names do.
std::string FoldFamilyName(const std::string& family);

} // namespace orvia
