#pragma once

// DisplayCS: the video standard of a computer display mode, used by the GPU
// output. It keeps the display mode it was made from. Its name describes the
// mode ("1920x1080 60Hz", then " <=>" when the display stretches the picture
// or " 1:1" when it centres it); graphics keep their pixel aspect unless the
// display stretches. A display standard can never be removed from its list.

#include "gl/CustomCS.h"
#include "gl/DisplayMode.h"

class DisplayCS : public CustomCS
{
public:
    // Options bit of CompareMode: ignore the scaling mode.
    static constexpr unsigned kIgnoreScaling = 1u << 29;

    explicit DisplayCS(const SDisplayMode& mode);
    // The CustomCS copy, then SetFromDisplayMode with the other's mode.
    DisplayCS(const DisplayCS& other);
    DisplayCS& operator=(const DisplayCS&) = delete;
    ~DisplayCS() override;

    // Against another DisplayCS: 0 when colour depth, width, height or refresh
    // differ, 1 when they and the scaling mode are the same, 2 when only the
    // scaling mode differs. Against anything else as CustomCS::Matches.
    int Matches(const CS* other) const override;
    bool IsRemovable() const override { return false; }

    // Width, height, rate (the refresh) and aspect 1/1 from the mode; the name
    // and the "AspectGraphics" flag as described above; keeps the mode.
    void SetFromDisplayMode(const SDisplayMode& mode);
    const SDisplayMode& GetDisplayMode() const { return m_mode; }

    // As Matches against a display standard of that mode; with
    // kIgnoreScaling in the options a same-sized mode answers 1 whatever its
    // scaling.
    int CompareMode(const SDisplayMode& mode, unsigned options) const;
    // True when the mode's raster equals the standard's and its refresh equals
    // the standard's frame rate exactly.
    bool IsStandard(const CS& standard) const;
    int GetBitsPerPixel() const { return static_cast<int>(m_mode.bitsPerPixel); }

private:
    SDisplayMode m_mode;
};
