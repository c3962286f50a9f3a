#pragma once

// What a properties page reports to the properties view when the user
// changed a value: a page-defined code, or the bevel page's change record.
// Pages hand their report to the sheet (CStylePropSheet::Report), which
// passes it with the page to the view; pages never call the view directly.

#include <cstdint>
#include <variant>

namespace orvia::ui {

// The bevel page's change: which fields changed (the mask) and the values.
struct BevelChange
{
    static constexpr uint32_t kCharacterDepth = 1u << 0;
    static constexpr uint32_t kBevelDepth = 1u << 1;
    static constexpr uint32_t kSmoothness = 1u << 2;
    static constexpr uint32_t kBevelType = 1u << 3;
    static constexpr uint32_t kBevelMode = 1u << 4;

    uint32_t mask = 0;
    double characterDepth = 0.0;
    double bevelDepth = 0.0;
    int32_t smoothness = 0;
    int32_t bevelType = 0;
    int32_t bevelMode = 0;
};

// A page code (an attribute id, a property code, a surface in the low word
// and a code in the high word, as the page defines), or the bevel record.
using PageReport = std::variant<int32_t, BevelChange>;

} // namespace orvia::ui
