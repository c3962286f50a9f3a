#pragma once

// CCalibrateTouchBox: "Touch Calibration", the dialog in which the
// operator touches the four corners of a touch screen laid over an output.
// While it is open its calibrator is active: every touch that counts
// becomes the selected corner (captured on the input thread, told to the
// dialog on its own thread), and the calibrator's corner test moves the
// selection on (Top Left, Top Right, Bottom Left, Bottom Right, then Top
// Left again). The output draws the targets, markers and instructions
// while it plays. OK stores the corners for the output ("Touch FB %i ...");
// Cancel puts back the corners the dialog started with.
//
// User-interface thread only.

#include "touch/layers/OverlayCalibrator.h"

#include <QDialog>

#include <array>
#include <atomic>

class QLabel;

namespace orvia::touch {

class CCalibrateTouchBox final : public QDialog
{
public:
    CCalibrateTouchBox(COverlayCalibrator& calibrator, int32_t frameBuffer, QWidget* parent);
    ~CCalibrateTouchBox() override;

    int32_t CurrentCorner() const { return m_corner.load(); }
    QLabel* Instruction() const { return m_instruction; }

    // A touch was taken for the current corner: the corner test may move on.
    void OnTouchTaken();

    void accept() override;
    void reject() override;

private:
    void ShowCorner();
    void End();

    COverlayCalibrator& m_calibrator;
    const int32_t m_frameBuffer;
    std::atomic<int32_t> m_corner{0}; // read by the input and rendering threads
    std::array<QPointF, COverlayCalibrator::kCornerCount> m_startCorners;
    COverlayCalibrator::CaptureTarget m_target;
    QLabel* m_instruction = nullptr;
    bool m_ended = false;
};

// Runs the calibration of the touch screen over output `frameBuffer`;
// true when the operator kept the new corners.
bool RunCalibrationDialog(COverlayCalibrator& calibrator, int32_t frameBuffer, QWidget* parent);

} // namespace orvia::touch
