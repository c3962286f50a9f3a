#include "touch/layers/TouchOverlayLayer.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "platform/egl/GLHeaders.h"
#include "touch/drawing/OverlayDrawing.h"

#include <cmath>

namespace orvia::touch {

namespace {

constexpr int32_t kMarkerOuterHalf = 3;
constexpr int32_t kMarkerInnerHalf = 1;
constexpr OverlayColour kMarkerOuterLine{1.0f, 0.0f, 0.0f, 1.0f};
constexpr OverlayColour kMarkerOuterFill{1.0f, 0.0f, 1.0f, 0.1f};
constexpr OverlayColour kMarkerInnerLine{1.0f, 1.0f, 1.0f, 1.0f};
constexpr OverlayColour kMarkerInnerFill{1.0f, 1.0f, 1.0f, 0.1f};

} // namespace

COverlayLayer::COverlayLayer(int32_t frameBuffer, int32_t kind, OutputSource outputs)
    : m_frameBuffer(frameBuffer), m_kind(kind), m_outputs(std::move(outputs))
{
}

COverlayLayer::~COverlayLayer() = default;

QPointF COverlayLayer::GetTouchLocation() const
{
    return m_location.Get();
}

void COverlayLayer::OnOutputEvent(OutputEvent event)
{
    switch (event) {
    case OutputEvent::OutputBegins:
        BeginPlay();
        break;
    case OutputEvent::FrameBegins:
        Update();
        break;
    case OutputEvent::OutputEnds:
        EndPlay();
        break;
    }
}

bool COverlayLayer::GetCalibratorRect(float rect[4]) const
{
    if (!m_calibrator)
        return false;
    const std::array<float, 4> got = m_calibrator->GetRect();
    std::copy(got.begin(), got.end(), rect);
    return true;
}

bool COverlayLayer::SetCalibratorRect(const float rect[4])
{
    return m_calibrator && m_calibrator->SetRect(rect[0], rect[1], rect[2], rect[3]);
}

void COverlayLayer::TakePoint(float rawX, float rawY, bool counts)
{
    if (m_calibrator && m_calibrator->IsCalibrating()) {
        if (counts)
            m_calibrator->CapturePoint(rawX, rawY);
        return;
    }
    const QPointF mapped = m_calibrator ? m_calibrator->MapPoint(rawX, rawY) : QPointF(rawX, rawY);
    m_location.Set(mapped);
    if (counts)
        Deliver(mapped);
}

void COverlayLayer::Deliver(QPointF point)
{
    if (m_outputs)
        m_outputs(m_frameBuffer, point);
}

bool COverlayLayer::RefreshLayerObject()
{
    const bool calibrating = m_calibrator && m_calibrator->IsCalibrating();
    if ((m_drawTouchLoc.load() || calibrating) && orvia::CurrentContextType() != 0) {
        if (CGL* gl = GL(ContextTypeCurrent)) {
            if (calibrating)
                m_calibrator->Draw(*gl);
            DrawTouchLocation(*gl);
        }
    }
    return true;
}

void COverlayLayer::DrawTouchLocation(CGL& gl) const
{
    if (!m_drawTouchLoc.load())
        return;
    int renderMode = GL_RENDER;
    gl.GetIntegerv(GL_RENDER_MODE, &renderMode);
    if (renderMode == GL_SELECT)
        return;
    const QPointF at = GetTouchLocation();
    COverlay2D overlay(gl);
    const double px = overlay.Width() * at.x();
    const double py = overlay.Height() * at.y();
    const auto edge = [](double value) { return static_cast<int32_t>(std::trunc(value)); };
    DrawOutlinedRect(gl, edge(px - kMarkerOuterHalf), edge(py - kMarkerOuterHalf), edge(px + kMarkerOuterHalf),
                     edge(py + kMarkerOuterHalf), kMarkerOuterLine, kMarkerOuterFill);
    DrawOutlinedRect(gl, edge(px - kMarkerInnerHalf), edge(py - kMarkerInnerHalf), edge(px + kMarkerInnerHalf),
                     edge(py + kMarkerInnerHalf), kMarkerInnerLine, kMarkerInnerFill);
}

} // namespace orvia::touch
