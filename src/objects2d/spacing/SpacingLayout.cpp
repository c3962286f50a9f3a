#include "objects2d/spacing/SpacingLayout.h"

#include <cstdarg>
#include <cstdio>

namespace orvia {

namespace {

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::string Format(const char* format, ...)
{
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

double Extent(bool vertical, const SpacingRect& rect)
{
    return vertical ? rect.Height() : rect.Width();
}

} // namespace

bool CSpacingLayout::AlignmentOffset(bool vertical, int32_t alignment, const SpacingRect& area,
                                     const SpacingRect& content, double* offset)
{
    if (!vertical) {
        switch (alignment) {
        case 0: *offset = area.left - content.left; return true;
        case 1: *offset = (area.left + area.Width() * 0.5) - (content.left + content.Width() * 0.5); return true;
        case 2: *offset = area.right - content.right; return true;
        default: return false;
        }
    }
    switch (alignment) {
    case 4: *offset = area.top - content.top; return true;
    case 5: *offset = (area.bottom + area.Height() * 0.5) - (content.bottom + content.Height() * 0.5); return true;
    case 6: *offset = area.bottom - content.bottom; return true;
    default: return false;
    }
}

int32_t CSpacingLayout::Run(const Settings& s, const SpacingRect& area, ISpacingEntries& entries, double* offset,
                            double* spacing, const Log& log)
{
    auto write = [&](int32_t level, const std::string& line) {
        if (log)
            log(level, line);
    };
    entries.ApplySpacing(s.defaultSpacing);
    *spacing = s.defaultSpacing;
    SpacingRect content = entries.Measure();
    if (area.IsEmpty() || content.IsEmpty())
        return kEmpty;
    write(1, Format("\"%s\" Spacing: Default %f Minimum %f", s.name.c_str(), s.defaultSpacing, s.minimumSpacing));
    double excess = Extent(s.vertical, content) - Extent(s.vertical, area);
    int32_t result = kDone;
    if (s.vertical)
        write(1, Format("\"%s\" Height %f -> Reference Height %f", s.name.c_str(), content.Height(), area.Height()));
    bool stopped = false;
    while (!stopped && excess > kTolerance && entries.Count() > 1) {
        const double perGap = excess / (entries.Count() - 1);
        const double trial = s.vertical ? s.defaultSpacing + perGap : s.defaultSpacing - perGap;
        const bool fits = s.vertical ? trial <= s.minimumSpacing : trial >= s.minimumSpacing;
        if (fits) {
            if (s.vertical)
                write(3, Format("Adjusting spacing for \"%s\" to %f", s.name.c_str(), trial));
            entries.ApplySpacing(trial);
            *spacing = trial;
            stopped = true;
        } else {
            result = kDidNotFit;
            if (s.allowOverflow) {
                const double shrunk = s.defaultSpacing - perGap;
                const double clamped = shrunk < s.minimumSpacing ? s.minimumSpacing : shrunk;
                entries.ApplySpacing(clamped);
                *spacing = clamped;
                stopped = true;
            } else {
                const std::string hidden = entries.HideLast();
                if (s.vertical)
                    write(3, Format("Hiding \"%s\" due to region constraints", hidden.c_str()));
                entries.ApplySpacing(s.defaultSpacing);
                *spacing = s.defaultSpacing;
            }
        }
        content = entries.Measure();
        excess = Extent(s.vertical, content) - Extent(s.vertical, area);
        if (s.vertical)
            write(1, Format("\"%s\" New Height %f -> Reference Height %f", s.name.c_str(), content.Height(),
                            area.Height()));
    }
    if (!AlignmentOffset(s.vertical, s.alignment, area, content, offset))
        return kBadAlignment;
    return result;
}

} // namespace orvia
