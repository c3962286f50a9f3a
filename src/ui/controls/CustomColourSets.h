#pragma once

// CCustomColourSets: the two sets of 16 custom colours (0x00BBGGRR) that the
// fill buttons hand the common colour dialog, kept for the life of the
// program (a service). Each set starts as the defaults.

#include <array>
#include <cstdint>

namespace orvia::ui {

class CCustomColourSets
{
public:
    static constexpr int kSetCount = 2;
    using ColourSet = std::array<uint32_t, 16>;

    CCustomColourSets();
    // Set 0 or 1; the defaults for any other set.
    ColourSet Colours(int set) const;
    // Set 0 or 1; other sets are ignored.
    void Store(int set, const ColourSet& colours);

private:
    std::array<ColourSet, kSetCount> m_sets{};
};

} // namespace orvia::ui
