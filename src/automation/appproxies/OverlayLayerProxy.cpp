#include "automation/appproxies/OverlayLayerProxy.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/appproxies/RectProxy.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/framebuffer/FrameBufferLiveness.h"
#include "platform/dispatch/DispatchCall.h"
#include "scene/safety/LivenessToken.h"

#include <utility>

namespace orvia::automation {

namespace {

// The calibrator's rectangle as the layer keeps it: left, right, top, bottom.
enum RectEdge
{
    kLeft,
    kRight,
    kTop,
    kBottom,
    kEdges
};

CDispatchMap MakeOverlayLayerMap()
{
    using Proxy = COverlayLayerProxy;
    CDispatchMap map;
    AddMethod<Proxy>(map, "AssignCalibratorRect", {VT_R4, VT_R4, VT_R4, VT_R4}, VT_EMPTY,
                     [](Proxy& p, DispatchCall& c) {
                         p.AssignCalibratorRect(c.Float(0), c.Float(1), c.Float(2), c.Float(3));
                         return Variant();
                     });
    AddProperty<Proxy>(
        map, "CalibratorRect", VT_DISPATCH, [](Proxy& p) { return DispatchValue(p.GetCalibratorRect()); },
        [](Proxy& p, const Variant& v) { p.SetCalibratorRect(DispatchOf(v)); });
    AddProperty<Proxy>(
        map, "DrawTouchLoc", VT_BOOL, [](Proxy& p) { return Variant::FromBool(p.GetDrawTouchLoc()); },
        [](Proxy& p, const Variant& v) { p.SetDrawTouchLoc(v.Int64() != 0); });
    return map;
}

} // namespace

COverlayLayerProxy::COverlayLayerProxy(CFrameBuffer* buffer, std::shared_ptr<LivenessToken> alive)
    : m_buffer(buffer), m_alive(std::move(alive))
{
}

const CDispatchMap& COverlayLayerProxy::Map()
{
    static const CDispatchMap map = MakeOverlayLayerMap();
    return map;
}

CFrameBuffer* COverlayLayerProxy::Buffer() const
{
    return m_buffer && m_alive && m_alive->IsAlive() ? m_buffer : nullptr;
}

void COverlayLayerProxy::SetRect(const float rect[4])
{
    if (CFrameBuffer* buffer = Buffer())
        buffer->WithOverlayLayer([&](IOverlayLayer& layer) { layer.SetCalibratorRect(rect); });
}

void COverlayLayerProxy::AssignCalibratorRect(float left, float top, float right, float bottom)
{
    const QString rest = QString::asprintf(",fX=%f,fY=%f,fX2=%f,fY2=%f", static_cast<double>(left),
                                           static_cast<double>(top), static_cast<double>(right),
                                           static_cast<double>(bottom));
    RunMember(this, "COverlayLayerProxy::AssignCalibratorRect",
              EntryLine("COverlayLayerProxy::AssignCalibratorRect", this, rest), [&] {
                  const float rect[kEdges] = {left, right, top, bottom};
                  SetRect(rect);
              });
}

CDispatchObject* COverlayLayerProxy::GetCalibratorRect()
{
    return RunMember(this, "COverlayLayerProxy::GetCalibratorRect",
                     EntryLine("COverlayLayerProxy::GetCalibratorRect", this), [&]() -> CDispatchObject* {
                         float rect[kEdges] = {0.0F, 0.0F, 0.0F, 0.0F};
                         if (CFrameBuffer* buffer = Buffer())
                             buffer->WithOverlayLayer([&](IOverlayLayer& layer) {
                                 if (!layer.GetCalibratorRect(rect))
                                     rect[kLeft] = rect[kRight] = rect[kTop] = rect[kBottom] = 0.0F;
                             });
                         return CFloatRectProxy::FromHorizontalFirst(rect[kLeft], rect[kRight], rect[kTop],
                                                                     rect[kBottom]);
                     });
}

void COverlayLayerProxy::SetCalibratorRect(CDispatchObject* rectangle)
{
    const QString rest = QString::asprintf(",pUserRect=%p", static_cast<void*>(rectangle));
    RunMember(this, "COverlayLayerProxy::SetCalibratorRect",
              EntryLine("COverlayLayerProxy::SetCalibratorRect", this, rest), [&] {
                  float rect[kEdges] = {0.0F, 0.0F, 0.0F, 0.0F};
                  if (auto* given = dynamic_cast<CFloatRectProxy*>(rectangle)) {
                      rect[kLeft] = given->GetLeft();
                      rect[kRight] = given->GetRight();
                      rect[kTop] = given->GetTop();
                      rect[kBottom] = given->GetBottom();
                  }
                  SetRect(rect);
              });
}

bool COverlayLayerProxy::GetDrawTouchLoc()
{
    return RunMember(this, "COverlayLayerProxy::GetDrawTouchLoc",
                     EntryLine("COverlayLayerProxy::GetDrawTouchLoc", this), [&] {
                         bool draw = false;
                         if (CFrameBuffer* buffer = Buffer())
                             buffer->WithOverlayLayer([&](IOverlayLayer& layer) { draw = layer.GetDrawTouchLoc(); });
                         return draw;
                     });
}

void COverlayLayerProxy::SetDrawTouchLoc(bool draw)
{
    const QString rest = QStringLiteral(",bEnable=%1").arg(draw ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
    RunMember(this, "COverlayLayerProxy::SetDrawTouchLoc", EntryLine("COverlayLayerProxy::SetDrawTouchLoc", this, rest),
              [&] {
                  if (CFrameBuffer* buffer = Buffer())
                      buffer->WithOverlayLayer([&](IOverlayLayer& layer) { layer.SetDrawTouchLoc(draw); });
              });
}

} // namespace orvia::automation
