#pragma once

// CSpacingLayout: the fitting step of an auto-spacing group. Entries are
// laid one after another at a spacing; when their extent along the axis is
// larger than the spacing area, the spacing shrinks towards the minimum,
// and when even the minimum does not fit, entries are hidden from the end
// (or, with overflow allowed, left to overflow at the minimum). The group
// is then aligned in the area.
//
// Spacings follow the group's stored sign: horizontal spacings as they are,
// vertical ones negated (a 10-pixel gap downward is -10), so a vertical
// trial spacing grows towards zero as the gap shrinks.
//
// The entries are reached through ISpacingEntries, which the group
// implements over its scene and tests implement with plain numbers.

#include <cstdint>
#include <functional>
#include <string>

namespace orvia {

// Extents of a rectangle along both axes (scene units, y up: top > bottom).
struct SpacingRect
{
    double left = 0.0;
    double right = 0.0;
    double bottom = 0.0;
    double top = 0.0;
    double Width() const { return right - left; }
    double Height() const { return top - bottom; }
    bool IsEmpty() const { return Width() == 0.0 || Height() == 0.0; }
};

class ISpacingEntries
{
public:
    virtual ~ISpacingEntries() = default;
    // Entries in the list now (shown ones, in group order).
    virtual int32_t Count() const = 0;
    // Links the entries at `spacing`.
    virtual void ApplySpacing(double spacing) = 0;
    // The bounds of the content as laid out now.
    virtual SpacingRect Measure() = 0;
    // Hides the last entry of the list and removes it; its name.
    virtual std::string HideLast() = 0;
};

class CSpacingLayout
{
public:
    // Results of Run.
    static constexpr int32_t kDone = 0;
    static constexpr int32_t kDidNotFit = 0x44;
    static constexpr int32_t kBadAlignment = 87;
    static constexpr int32_t kEmpty = 0x10D2;
    // Excess below this is left as it is.
    static constexpr double kTolerance = 0.0001;

    struct Settings
    {
        bool vertical = true;
        int32_t alignment = 4;
        double defaultSpacing = 0.0;
        double minimumSpacing = 0.0;
        bool allowOverflow = true;
        std::string name;  // the group's name, for the log lines
    };

    // A log line: level and text (channel "AutoSpacing").
    using Log = std::function<void(int32_t level, const std::string& line)>;

    // Fits and measures; `offset` receives the group's position along the
    // axis that aligns the content in `area` (valid when the result is 0
    // or 0x44). `spacing` receives the spacing applied last.
    static int32_t Run(const Settings& settings, const SpacingRect& area, ISpacingEntries& entries, double* offset,
                       double* spacing, const Log& log = {});
    // The alignment offset of `content` in `area`; false for a code that
    // does not belong to the orientation.
    static bool AlignmentOffset(bool vertical, int32_t alignment, const SpacingRect& area, const SpacingRect& content,
                                double* offset);
};

} // namespace orvia
