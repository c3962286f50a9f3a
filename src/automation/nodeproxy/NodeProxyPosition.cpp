// The node proxy's placement members: the node's projected position, its
// position lock, its screen rectangles (canvas or output pixels, fractions
// of the visible frame, a text window's display rectangle), the rect
// options and the composite-transform switch. The projections are
// NodeScreenRect's; each member that needs the canvas view's render
// context borrows it for its own call.

#include "automation/nodeproxy/NodeProxy.h"

#include "automation/AutomationMember.h"
#include "automation/CanvasContextBorrow.h"
#include "automation/MemberRows.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/appproxies/RectProxy.h"
#include "automation/elements/NodeSurfaceMembers.h"
#include "automation/nodeproxy/NodeProxyRows.h"
#include "automation/nodeproxy/NodeScreenRect.h"
#include "automation/ports/ElementCanvas.h"
#include "platform/dispatch/DispatchCall.h"
#include "platform/dispatch/Variant.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "text/window/Window2D.h"

namespace orvia::automation {

namespace {

using NodeP = CNodeProxy;

// The depth a node's position is projected at.
constexpr double kNodePositionDepth = -2.0;
// The frame and field whose state gives the node's position.
constexpr int32_t kNodePositionFrame = 0;
// What XPosition and YPosition answer when the node has no position.
constexpr int32_t kNoNodePosition = -1;
// Hint words of the position-lock notice (held back by nothing).
constexpr uint32_t kPositionLockLow = 11;
constexpr uint32_t kPositionLockHigh = 0;
// Hint words of a composite-transform change.
constexpr uint16_t kCompositeLow = 1;
constexpr uint16_t kCompositeHigh = 2;

// The node's position at frame 0 of its timeline; false when the node has
// no state there or no transformation.
bool NodePositionAtStart(CNode& node, double* x, double* y)
{
    CAnimationState* state = node.GetAnimationState(kNodePositionFrame, 0);
    if (!state || !node.GetActiveTransformation())
        return false;
    *x = state->GetAttribute(attr::XPosition, false);
    *y = state->GetAttribute(attr::YPosition, false);
    return true;
}

// One coordinate of the node's projected position through the canvas
// view's render context; -1 without a position or a context.
int32_t ProjectedNodeCoordinate(NodeP& proxy, bool vertical)
{
    int32_t coordinate = 0;
    proxy.WithNode([&](CNode& node) {
        coordinate = kNoNodePosition;
        double x = 0.0;
        double y = 0.0;
        if (!NodePositionAtStart(node, &x, &y))
            return;
        CCanvasContextBorrow context;
        if (!context.IsCurrent())
            return;
        ProjectNodePoint(node, &x, &y, kNodePositionDepth);
        coordinate = static_cast<int32_t>(vertical ? y : x);
    });
    return coordinate;
}

void WritePositionOut(Variant* argument, int32_t value)
{
    if (!argument)
        return;
    Variant* target = argument->IsByRef() ? argument->ByRef() : argument;
    if (target)
        *target = Variant::FromI4(value);
}

Variant* PositionOutArgument(DispatchCall& call, size_t i)
{
    if (i >= call.Count())
        return nullptr;
    Variant& argument = call.MutableArg(i);
    return argument.IsMissing() ? nullptr : &argument;
}

// A text window's rectangle in the canvas view; zero unless its scene is
// the one the view shows and the view's context can be made current.
engine2d::Rect32 WindowDisplayRect(CWindow2D& window, CNode& node)
{
    engine2d::Rect32 rect{};
    IElementCanvas* canvas = Service<IElementCanvas>();
    if (!canvas || !node.GetScene() || canvas->CurrentScene() != node.GetScene())
        return rect;
    CCanvasContextBorrow context(canvas);
    if (context.IsCurrent())
        window.GetWindowRect(&rect);
    return rect;
}

} // namespace

int32_t CNodeProxy::GetXPosition()
{
    return RunMember(this, "CNodeProxy::GetXPosition", EntryLine("CNodeProxy::GetXPosition", this),
                     [&] { return ProjectedNodeCoordinate(*this, false); });
}

int32_t CNodeProxy::GetYPosition()
{
    return RunMember(this, "CNodeProxy::GetYPosition", EntryLine("CNodeProxy::GetYPosition", this),
                     [&] { return ProjectedNodeCoordinate(*this, true); });
}

bool CNodeProxy::Position(Variant* x, Variant* y)
{
    return RunMember(this, "CNodeProxy::Position", EntryLine("CNodeProxy::Position", this), [&] {
        bool placed = false;
        WithNode([&](CNode& node) {
            double px = 0.0;
            double py = 0.0;
            if (!NodePositionAtStart(node, &px, &py))
                return;
            // With whatever context the caller has current.
            ProjectNodePoint(node, &px, &py, kNodePositionDepth);
            WritePositionOut(x, static_cast<int32_t>(px));
            WritePositionOut(y, static_cast<int32_t>(py));
            placed = true;
        });
        return placed;
    });
}

bool CNodeProxy::GetPositionLock()
{
    return RunMember(this, "CNodeProxy::GetPositionLock", EntryLine("CNodeProxy::GetPositionLock", this), [&] {
        bool locked = false;
        WithNode([&](CNode& node) {
            CPrimitive* primitive = node.GetPrimitive();
            locked = primitive && primitive->IsAttributeAvailable(attr::XPosition, nullptr) &&
                     primitive->IsPositionLocked();
        });
        return locked;
    });
}

void CNodeProxy::SetPositionLock(bool lock)
{
    RunMember(this, "CNodeProxy::SetPositionLock",
              EntryLine("CNodeProxy::SetPositionLock", this, QString::asprintf(",bLock=%u", lock ? 1u : 0u)), [&] {
                  WithNode([&](CNode& node) {
                      CPrimitive* primitive = node.GetPrimitive();
                      if (!primitive || !primitive->IsAttributeAvailable(attr::XPosition, nullptr))
                          return;
                      primitive->SetPositionLocked(lock);
                      CNodeSurfaceMembers::UpdateViewsForNode(node, kPositionLockLow, kPositionLockHigh);
                  });
              });
}

bool CNodeProxy::GetCompositeTransform()
{
    return RunMember(this, "CNodeProxy::GetCompositeTransform", EntryLine("CNodeProxy::GetCompositeTransform", this),
                     [&] {
                         bool on = false;
                         WithNode([&](CNode& node) {
                             on = node.GetPrimitive() && node.GetPrimitive()->GetCompositeTransform();
                         });
                         return on;
                     });
}

void CNodeProxy::SetCompositeTransform(bool on)
{
    RunMember(this, "CNodeProxy::SetCompositeTransform",
              EntryLine("CNodeProxy::SetCompositeTransform", this, QString::asprintf(",bNewValue=%d", on ? 1 : 0)),
              [&] {
                  bool changed = false;
                  WithNode([&](CNode& node) {
                      if (CPrimitive* primitive = node.GetPrimitive()) {
                          primitive->SetCompositeTransform(on);
                          changed = true;
                      }
                  });
                  if (changed)
                      NotifyNodeChanged(kCompositeLow, kCompositeHigh);
              });
}

int32_t CNodeProxy::GetRectOptions()
{
    CLogger::Instance().Log(1, "KOVA", "CNodeProxy::GetRectOptions(this:%p)", static_cast<void*>(this));
    return RectOptions();
}

void CNodeProxy::PutRectOptions(int32_t options)
{
    CLogger::Instance().Log(1, "KOVA", "CNodeProxy::SetRectOptions(this:%p,iOptions=0x%x)", static_cast<void*>(this),
                            static_cast<unsigned>(options));
    SetRectOptions(options);
}

CDispatchObject* CNodeProxy::Rect()
{
    return RunMember(this, "CNodeProxy::Rect", EntryLine("CNodeProxy::Rect", this), [&]() -> CDispatchObject* {
        engine2d::Rect32 rect{};
        if (WithNode([](CNode&) {})) {
            const int32_t options = GetRectOptions();
            WithNode([&](CNode& node) { rect = ComputeNodeRect(&node, options); });
        }
        return new CRectProxy(rect.left, rect.top, rect.right, rect.bottom);
    });
}

CDispatchObject* CNodeProxy::NDCRect()
{
    if (!WithNode([](CNode&) {}))
        return nullptr;
    return RunMember(this, "CNodeProxy::NDCRect", EntryLine("CNodeProxy::NDCRect", this), [&]() -> CDispatchObject* {
        CDispatchObject* fractions = nullptr;
        WithNode([&](CNode& node) {
            // The view's context is released again on every way out.
            CCanvasContextBorrow context;
            double rect[4];
            if (ComputeNodeNdcRect(node, rect))
                fractions = CDoubleRectProxy::FromHorizontalFirst(rect[0], rect[1], rect[2], rect[3]);
        });
        return fractions;
    });
}

CDispatchObject* CNodeProxy::GetDisplayRect()
{
    return RunMember(this, "CNodeProxy::GetDisplayRect", EntryLine("CNodeProxy::GetDisplayRect", this),
                     [&]() -> CDispatchObject* {
                         engine2d::Rect32 rect{};
                         WithNode([&](CNode& node) {
                             if (auto* window = dynamic_cast<CWindow2D*>(node.GetPrimitive()))
                                 rect = WindowDisplayRect(*window, node);
                         });
                         return new CRectProxy(rect.left, rect.top, rect.right, rect.bottom);
                     });
}

void CNodeProxy::SetDisplayRect(CDispatchObject* rectObject)
{
    RunMember(this, "CNodeProxy::SetDisplayRect",
              EntryLine("CNodeProxy::SetDisplayRect", this,
                        QString::asprintf(",lpDispRect=%p", static_cast<void*>(rectObject))),
              [&] {
                  auto* given = dynamic_cast<CRectProxy*>(rectObject);
                  if (!given)
                      return;
                  const engine2d::Rect32 rect{given->GetLeft(), given->GetTop(), given->GetRight(),
                                              given->GetBottom()};
                  if (rect.IsEmpty())
                      return;
                  WithNode([&](CNode& node) {
                      auto* window = dynamic_cast<CWindow2D*>(node.GetPrimitive());
                      CSceneGraph* scene = node.GetScene();
                      if (!window || window->IsPositionLocked() || (scene && scene->IsRunning(false, false)))
                          return;
                      window->SetScreenRect(&rect);
                  });
              });
}

void AddNodePositionRows(CMemberRows& rows)
{
    CDispatchMap own;
    AddReadOnly<NodeP>(own, "XPosition", VT_I4, [](NodeP& p) { return Variant::FromI4(p.GetXPosition()); });
    AddReadOnly<NodeP>(own, "YPosition", VT_I4, [](NodeP& p) { return Variant::FromI4(p.GetYPosition()); });
    AddProperty<NodeP>(
        own, "PositionLock", VT_BOOL, [](NodeP& p) { return Variant::FromBool(p.GetPositionLock()); },
        [](NodeP& p, const Variant& v) { p.SetPositionLock(v.Int64() != 0); });
    AddReadOnly<NodeP>(own, "Rect", VT_DISPATCH, [](NodeP& p) { return DispatchValue(p.Rect()); });
    AddProperty<NodeP>(
        own, "DisplayRect", VT_DISPATCH, [](NodeP& p) { return DispatchValue(p.GetDisplayRect()); },
        [](NodeP& p, const Variant& v) { p.SetDisplayRect(static_cast<CDispatchObject*>(v.Dispatch())); });
    AddMethod<NodeP>(own, "Position", {VT_BYREF | VT_VARIANT, VT_BYREF | VT_VARIANT}, VT_BOOL,
                     [](NodeP& p, DispatchCall& c) {
                         return Variant::FromBool(p.Position(PositionOutArgument(c, 0), PositionOutArgument(c, 1)));
                     });
    AddProperty<NodeP>(
        own, "CompositeTransform", VT_BOOL, [](NodeP& p) { return Variant::FromBool(p.GetCompositeTransform()); },
        [](NodeP& p, const Variant& v) { p.SetCompositeTransform(v.Int64() != 0); });
    AddReadOnly<NodeP>(own, "NDCRect", VT_DISPATCH, [](NodeP& p) { return DispatchValue(p.NDCRect()); });
    AddProperty<NodeP>(
        own, "RectOptions", VT_I4, [](NodeP& p) { return Variant::FromI4(p.GetRectOptions()); },
        [](NodeP& p, const Variant& v) { p.PutRectOptions(static_cast<int32_t>(v.Int64())); });
    rows.AddFrom(own);
}

} // namespace orvia::automation
