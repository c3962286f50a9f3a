#include "gl/DisplayCS.h"

#include <cstdio>
#include <string>

DisplayCS::DisplayCS(const SDisplayMode& mode)
{
    SetFromDisplayMode(mode);
}

DisplayCS::DisplayCS(const DisplayCS& other) : CustomCS(other)
{
    SetFromDisplayMode(other.m_mode);
}

DisplayCS::~DisplayCS() = default;

int DisplayCS::Matches(const CS* other) const
{
    if (const auto* display = dynamic_cast<const DisplayCS*>(other))
        return CompareMode(display->m_mode, 0);
    return CustomCS::Matches(other);
}

int DisplayCS::CompareMode(const SDisplayMode& mode, unsigned options) const
{
    if (mode.bitsPerPixel != m_mode.bitsPerPixel || mode.width != m_mode.width ||
        mode.height != m_mode.height || mode.frequency != m_mode.frequency)
        return 0;
    if ((options & kIgnoreScaling) != 0 || mode.scaling == m_mode.scaling)
        return 1;
    return 2;
}

bool DisplayCS::IsStandard(const CS& standard) const
{
    return static_cast<int64_t>(m_mode.width) == standard.width &&
           static_cast<int64_t>(m_mode.height) == standard.height &&
           static_cast<float>(m_mode.frequency) == standard.frameRate;
}

void DisplayCS::SetFromDisplayMode(const SDisplayMode& mode)
{
    width = static_cast<int>(mode.width);
    height = static_cast<int>(mode.height);
    frameRate = static_cast<float>(mode.frequency);
    aspectNumerator = 1;
    aspectDenominator = 1;

    char text[64];
    std::snprintf(text, sizeof text, "%4dx%4d %dHz", width, height, static_cast<int>(mode.frequency));
    std::string name = text;
    if (mode.scaling == SDisplayMode::kScalingStretch)
        name += " <=>";
    else if (mode.scaling == SDisplayMode::kScalingCentre)
        name += " 1:1";
    SetName(name.c_str());

    SetFlags(kAspectGraphics, mode.scaling != SDisplayMode::kScalingStretch);
    m_mode = mode;
}
