#include "touch/hid/HidOverlayCalibrator.h"

#include "gl/CGL.h"
#include "platform/egl/GLHeaders.h"
#include "touch/drawing/OverlayDrawing.h"

#include <cmath>
#include <cstring>

namespace orvia::touch {

namespace {

// Where each corner's target lies, as fractions of the picture with the
// origin at the bottom left: Top Left, Top Right, Bottom Left, Bottom Right.
constexpr std::array<std::array<float, 2>, COverlayCalibrator::kCornerCount> kCalibrationTargets{
    {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}}};

constexpr OverlayColour kTargetLine{1.0f, 0.0f, 0.0f, 1.0f};
constexpr OverlayColour kTargetFill{1.0f, 0.0f, 1.0f, 0.1f};
constexpr OverlayColour kCalibrationMarkerLine{1.0f, 1.0f, 1.0f, 1.0f};
constexpr OverlayColour kCalibrationMarkerFill{1.0f, 1.0f, 1.0f, 0.1f};

constexpr float kInstructionColumn = 0.05f;
constexpr float kInstructionBaseLine = 0.33f;
constexpr float kInstructionLineStep = 50.0f;

std::array<std::atomic<bool>, COverlayCalibrator::kCornerCount> g_cornerHits{};
// The viewport of the last drawing of the instructions: x, y, width, height.
std::array<std::atomic<int32_t>, 4> g_calibrationViewport{};

int32_t CalibrationEdge(double value)
{
    return static_cast<int32_t>(std::trunc(value));
}

void CalibrationText(CGL& gl, float x, float y, const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    gl.RasterPos2f(x, y);
    gl.CallLists(static_cast<int>(bytes.size()), GL_UNSIGNED_BYTE, bytes.constData());
}

} // namespace

void CHidOverlayCalibrator::ResetHits()
{
    for (std::atomic<bool>& hit : g_cornerHits)
        hit.store(false);
}

bool CHidOverlayCalibrator::IsHit(int32_t corner)
{
    return corner >= 0 && corner < kCornerCount && g_cornerHits[static_cast<size_t>(corner)].load();
}

void CHidOverlayCalibrator::HitTestCorner() const
{
    const int32_t corner = SelectedCorner();
    if (corner < 0 || corner >= kCornerCount)
        return;
    const double w = g_calibrationViewport[2].load();
    const double h = g_calibrationViewport[3].load();
    const auto& target = kCalibrationTargets[static_cast<size_t>(corner)];
    float x = kUnset;
    float y = kUnset;
    GetCorner(corner, &x, &y);
    const QPointF mapped = MapPoint(x, y);
    const int32_t left = CalibrationEdge(w * target[0] - kTargetHalfSize);
    const int32_t right = CalibrationEdge(w * target[0] + kTargetHalfSize);
    const int32_t bottom = CalibrationEdge(h * target[1] - kTargetHalfSize);
    const int32_t top = CalibrationEdge(h * target[1] + kTargetHalfSize);
    const int32_t l = CalibrationEdge(w * mapped.x() - kMarkerHalfSize);
    const int32_t r = CalibrationEdge(w * mapped.x() + kMarkerHalfSize);
    const int32_t b = CalibrationEdge(h * mapped.y() - kMarkerHalfSize);
    const int32_t t = CalibrationEdge(h * mapped.y() + kMarkerHalfSize);
    g_cornerHits[static_cast<size_t>(corner)].store(left <= l && right >= r && bottom <= b && top >= t);
}

bool CHidOverlayCalibrator::CheckCorner(int32_t corner) const
{
    HitTestCorner();
    bool all = true;
    for (const std::atomic<bool>& hit : g_cornerHits)
        all = all && hit.load();
    m_complete.store(all);
    return IsHit(corner) && !IsHit((corner + 1) % kCornerCount);
}

void CHidOverlayCalibrator::Draw(CGL& gl)
{
    if (!IsCalibrating())
        return;
    int renderMode = GL_RENDER;
    gl.GetIntegerv(GL_RENDER_MODE, &renderMode);
    if (renderMode == GL_SELECT)
        return;
    COverlay2D overlay(gl);
    const double w = overlay.Width();
    const double h = overlay.Height();
    for (const auto& target : kCalibrationTargets) {
        DrawOutlinedRect(gl, CalibrationEdge(w * target[0] - kTargetHalfSize),
                         CalibrationEdge(h * target[1] - kTargetHalfSize),
                         CalibrationEdge(w * target[0] + kTargetHalfSize),
                         CalibrationEdge(h * target[1] + kTargetHalfSize), kTargetLine, kTargetFill);
    }
    for (int32_t corner = 0; corner < kCornerCount; ++corner) {
        float x = kUnset;
        float y = kUnset;
        GetCorner(corner, &x, &y);
        if (x == kUnset || y == kUnset)
            continue;
        const QPointF at = MapPoint(x, y);
        DrawOutlinedRect(gl, CalibrationEdge(w * at.x() - kMarkerHalfSize), CalibrationEdge(h * at.y() - kMarkerHalfSize),
                         CalibrationEdge(w * at.x() + kMarkerHalfSize), CalibrationEdge(h * at.y() + kMarkerHalfSize),
                         kCalibrationMarkerLine, kCalibrationMarkerFill);
    }
    if (!HasCaptureTarget())
        return;
    const bool small = overlay.Width() < kLargeFontWidth || overlay.Height() < kLargeFontHeight;
    gl.ListBase(static_cast<unsigned int>(small ? kSmallFontListBase : kLargeFontListBase));
    for (size_t i = 0; i < g_calibrationViewport.size(); ++i)
        g_calibrationViewport[i].store(overlay.Viewport()[i]);
    gl.Color4f(1.0f, 1.0f, 1.0f, 1.0f);
    const float y0 = static_cast<float>(h - kInstructionBaseLine * h);
    const float x = static_cast<float>(kInstructionColumn * w);
    if (m_complete.load()) {
        CalibrationText(gl, x, y0 - 2 * kInstructionLineStep, QStringLiteral("Calibration Complete."));
        return;
    }
    CalibrationText(gl, x, y0 - kInstructionLineStep,
                    QStringLiteral("Please touch the red marker in the %1.").arg(CornerName(SelectedCorner())));
    CalibrationText(gl, x, y0 - 2 * kInstructionLineStep,
                    QStringLiteral("The white markers should be within the red marks"));
    CalibrationText(gl, x, y0 - 3 * kInstructionLineStep, QStringLiteral("after all four are selected."));
    CalibrationText(gl, x, y0 - 4 * kInstructionLineStep,
                    QStringLiteral("Note: Point visualization affected by all others."));
}

} // namespace orvia::touch
