#pragma once

// COverlayCalibrator: maps the raw points a touch sensor reports onto the
// output's normalised coordinates (0 to 1 across, 0 the bottom edge). A
// calibration is four raw points, one touched at each corner of the output
// (0 "Top Left", 1 "Top Right", 2 "Bottom Left", 3 "Bottom Right"); the
// mapping stretches their bounding box onto the unit square, unclamped.
// A corner at -1 is unset; with any unset, or with corners that span no
// width or no height, points pass unchanged.
//
// Stored per frame buffer in "Preferences": "Touch FB %i %s X" and
// "Touch FB %i %s Y" ("%f", default "-1").
//
// While calibrating (the calibration dialog is open) the layer hands every
// touch that counts to CapturePoint instead of the output: the point
// becomes the dialog's selected corner and the dialog is told.
//
// The corners are written by the input thread (capture) and the
// user-interface thread (fine tuning, automation): the corners lock guards
// them.

#include <QPointF>
#include <QString>

class CGL;

#include <array>
#include <atomic>
#include <functional>
#include <mutex>

namespace orvia::touch {

class COverlayCalibrator
{
public:
    static constexpr int32_t kCornerCount = 4;
    static constexpr float kUnset = -1.0f;

    COverlayCalibrator() = default;
    virtual ~COverlayCalibrator() = default;
    COverlayCalibrator(const COverlayCalibrator&) = delete;
    COverlayCalibrator& operator=(const COverlayCalibrator&) = delete;

    // "Top Left" … "Bottom Right"; empty for any other index.
    static QString CornerName(int32_t corner);

    QPointF MapPoint(float x, float y) const;
    bool SetCorner(int32_t corner, float x, float y);
    bool GetCorner(int32_t corner, float* x, float* y) const;
    // Corner 0 (left, top), 1 (right, top), 2 (left, bottom), 3 (right, bottom).
    bool SetRect(float left, float right, float top, float bottom);
    // Smallest x, largest x, largest y, smallest y over the corners.
    std::array<float, 4> GetRect() const;
    void LoadCalibration(int32_t frameBuffer);
    void SaveCalibration(int32_t frameBuffer) const;

    // Whether the dialog moves on to the next corner once a point was
    // captured for this one.
    virtual bool CanAdvance(int32_t corner) const
    {
        (void)corner;
        return false;
    }
    // Forgets the calibration's progress when the dialog opens.
    virtual void ResetCalibration() {}
    // Draws the calibration screen over the output's picture while
    // calibrating, on the thread that renders the output with its context
    // current (the layer calls it after each frame).
    virtual void Draw(CGL& gl) { (void)gl; }

    bool IsCalibrating() const { return m_calibrating.load(); }
    void SetCalibrating(bool on) { m_calibrating.store(on); }
    // The open calibration dialog's part: the selected corner (-1 none) and
    // the notice of a captured point, posted to the dialog's thread. Both
    // are called under the corners lock: they must not block or call the
    // calibrator.
    struct CaptureTarget
    {
        std::function<int32_t()> selectedCorner;
        std::function<void()> captured;
    };
    void SetCaptureTarget(const CaptureTarget* target);
    // False with no dialog open; else the point becomes the selected corner
    // (when one is) and the dialog is told.
    bool CapturePoint(float x, float y);
    // Whether a calibration dialog is open, and its selected corner (-1
    // with none).
    bool HasCaptureTarget() const;
    int32_t SelectedCorner() const;

private:
    mutable std::mutex m_cornersLock;
    std::array<QPointF, kCornerCount> m_corners{QPointF(kUnset, kUnset), QPointF(kUnset, kUnset),
                                                QPointF(kUnset, kUnset), QPointF(kUnset, kUnset)};
    std::atomic<bool> m_calibrating{false};
    const CaptureTarget* m_target = nullptr; // guarded by m_cornersLock
};

} // namespace orvia::touch
