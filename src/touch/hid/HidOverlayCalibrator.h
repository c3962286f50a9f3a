#pragma once

// CHidOverlayCalibrator: the calibration screen of a HID touch screen over
// its output, and the test that tells the calibration dialog a corner is
// done. While calibrating it draws a red target square (half-size 13
// pixels) in each corner of the picture, a white marker (half-size 6) where
// each touched corner lands after calibration (at its raw place while any
// corner is unset), and, while the dialog is open, the instructions, or
// "Calibration Complete." once every marker lies inside its target.
//
// A corner is hit when its marker lies wholly inside its target in the
// viewport of the last drawing: 7 pixels off on both axes is inside, 8 is
// outside. The hit flags and that viewport are the process's, shared by
// the rendering thread that draws and the user-interface thread that
// tests, each an atomic value.

#include "touch/layers/OverlayCalibrator.h"

#include <array>
#include <atomic>

namespace orvia::touch {

class CHidOverlayCalibrator final : public COverlayCalibrator
{
public:
    static constexpr int32_t kTargetHalfSize = 13;
    static constexpr int32_t kMarkerHalfSize = 6;
    // Viewports below this use the small bitmap font.
    static constexpr int32_t kLargeFontWidth = 1920;
    static constexpr int32_t kLargeFontHeight = 1080;
    // The display-list bases of the small and the large bitmap font.
    static constexpr int32_t kSmallFontListBase = -31;
    static constexpr int32_t kLargeFontListBase = 65;

    // Tests the corner: true when it is hit and the next one (after 3: 0)
    // is not yet, which moves the dialog on. Also sets the complete flag.
    bool CanAdvance(int32_t corner) const override { return CheckCorner(corner); }
    bool CheckCorner(int32_t corner) const;
    // Tests the dialog's selected corner against its target.
    void HitTestCorner() const;
    // Forgets the hits (a dialog opens).
    void ResetCalibration() override { ResetHits(); }
    static void ResetHits();
    bool IsComplete() const { return m_complete.load(); }
    static bool IsHit(int32_t corner);

    void Draw(CGL& gl) override;

private:
    mutable std::atomic<bool> m_complete{false};
};

} // namespace orvia::touch
