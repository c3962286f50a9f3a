#pragma once

// CCanvasBackgroundSettings: the canvas view's own background, drawn under
// the message where the message has none: a colour (COLORREF, red in the
// low byte), shown or not, and whether it is meant as a checkerboard. The
// view reads them from the profile section "Preference" ("BGCOLOR_COLOR",
// "BGCOLOR_CHECKER", "BGCOLOR_ENABLE") when it applies its background
// settings; automation changes them for the view alone.

#include <cstdint>

namespace orvia {

class CCanvasBackgroundSettings
{
public:
    static constexpr uint32_t kDefaultColour = 0xBFBFBF;

    // The three values of the profile (defaults: the grey above, solid, not shown).
    void Load();

    uint32_t GetColour() const { return m_colour; }
    void SetColour(uint32_t colour) { m_colour = colour; }
    bool IsCheckerboard() const { return m_checkerboard; }
    void SetCheckerboard(bool on) { m_checkerboard = on; }
    bool IsShown() const { return m_shown; }
    void SetShown(bool on) { m_shown = on; }
    // Writes the shown flag back to the profile ("BGCOLOR_ENABLE").
    void SaveShown() const;
    // The colour as 0xRRGGBB, the form the view clears with.
    uint32_t Rgb() const;

private:
    uint32_t m_colour = kDefaultColour;
    bool m_checkerboard = false;
    bool m_shown = false;
};

} // namespace orvia
