// The node proxy's timing members: in and out times, loops and holding the
// last frame, single key frames and the key-frame list, animation states,
// named transformations, membership in a transition, the inheritance
// switches of the active transformation, and attribute names and ids.

#include "automation/nodeproxy/NodeProxy.h"

#include "automation/AutomationMember.h"
#include "automation/AutomationWaits.h"
#include "automation/MemberRows.h"
#include "automation/appproxies/ChangeNotices.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/nodeproxy/AnimationStateProxy.h"
#include "automation/nodeproxy/KeyFramesProxy.h"
#include "automation/nodeproxy/NodeProxyRows.h"
#include "automation/nodeproxy/TransformProxy.h"
#include "platform/dispatch/DispatchException.h"
#include "platform/log/Logger.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/TransformEvents.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"

namespace orvia::automation {

namespace {

// The timing notice that goes to the views at once: hint words 3 and 0.
constexpr uint32_t kTimingNoticeCode = 3;
// The change notice of loop, hold and key edits: hint words 1 and 2.
constexpr uint16_t kTimingChangeLow = 1;
constexpr uint16_t kTimingChangeHigh = 2;
// The canvas refresh after an inheritance switch.
constexpr uint32_t kTimingViewFlags = 2;
// The render-pass category of plug-in objects, which cannot hold their last frame.
constexpr int32_t kTimingPluginPass = 32;
// The replace-an-existing-key flag of CNode::SetKeyFrame.
constexpr uint32_t kTimingReplaceKey = 1;

QString TimingLogText(const Variant& value) { return QString::fromStdString(VariantToLogString(value)); }

// The active transformation found by its name (null without one).
CTransformation* TimingActiveByName(const CNode& node)
{
    return node.FindTransformation(node.GetTransformationName());
}

// KeyFrame's interpolation: -1 when not given, else a 32-bit integer;
// raises "Unable to convert to integer" for anything else.
int32_t TimingInterpolation(const Variant& value)
{
    Variant plain;
    if (Failed(value.CopyDeref(&plain)) || plain.IsMissing() || plain.BaseType() == VT_EMPTY)
        return -1;
    int32_t kind = -1;
    const HRESULT converted = plain.ChangeTypeToI4(&kind);
    if (Failed(converted))
        throw CDispatchException(converted, QStringLiteral("Unable to convert to integer"));
    return kind;
}

void AddTimingBool(CDispatchMap& map, const char* name, bool (CNodeProxy::*get)(), void (CNodeProxy::*set)(bool))
{
    AddProperty<CNodeProxy>(
        map, name, VT_BOOL, [get](CNodeProxy& p) { return Variant::FromBool((p.*get)()); },
        // A script's TRUE is -1: any value but 0 switches on.
        [set](CNodeProxy& p, const Variant& v) { (p.*set)(v.Int64() != 0); });
}

} // namespace

int32_t CNodeProxy::GetInTime()
{
    int32_t start = 0;
    if (!GetObject())
        return start;
    return RunMember(this, "CNodeProxy::GetInTime", EntryLine("CNodeProxy::GetInTime", this), [&] {
        WithNode([&](CNode& node) { start = node.GetStartFrame(); });
        return start;
    });
}

void CNodeProxy::SetInTime(int32_t frame)
{
    if (!GetObject())
        return;
    RunMember(this, "CNodeProxy::SetInTime", EntryLine("CNodeProxy::SetInTime", this, QString::asprintf(",frame=%d", frame)),
              [&] {
                  WithNode([&](CNode& node) {
                      node.SetStartFrame(frame, true);
                      automation::NotifyNodeChanged(&node, kTimingNoticeCode, 0);
                  });
              });
}

int32_t CNodeProxy::GetOutTime()
{
    int32_t end = 0;
    if (!GetObject())
        return end;
    return RunMember(this, "CNodeProxy::GetOutTime", EntryLine("CNodeProxy::GetOutTime", this), [&] {
        WithNode([&](CNode& node) { end = node.GetEndFrame(); });
        return end;
    });
}

void CNodeProxy::SetOutTime(int32_t frame)
{
    if (!GetObject())
        return;
    RunMember(this, "CNodeProxy::SetOutTime",
              EntryLine("CNodeProxy::SetOutTime", this, QString::asprintf(",frame=%d", frame)), [&] {
                  WithNode([&](CNode& node) {
                      node.SetEndFrame(frame, ProportionalScale(), AdjustChildren());
                      automation::NotifyNodeChanged(&node, kTimingNoticeCode, 0);
                  });
              });
}

bool CNodeProxy::GetLoop()
{
    bool loop = false;
    if (!GetObject())
        return loop;
    return RunMember(this, "CNodeProxy::GetLoop", EntryLine("CNodeProxy::GetLoop", this), [&] {
        WithNode([&](CNode& node) {
            const CTransformation* transformation = TimingActiveByName(node);
            loop = transformation && transformation->GetLoop();
        });
        return loop;
    });
}

void CNodeProxy::SetLoop(bool loop)
{
    if (!GetObject())
        return;
    RunMember(this, "CNodeProxy::SetLoop", EntryLine("CNodeProxy::SetLoop", this, QString::asprintf(",bLoop=%u", loop ? 1u : 0u)),
              [&] {
                  bool changed = false;
                  WithNode([&](CNode& node) {
                      if (CTransformation* transformation = TimingActiveByName(node)) {
                          transformation->SetLoop(loop);
                          node.RefreshStateCache(transformation);
                          changed = true;
                      }
                  });
                  if (changed)
                      NotifyNodeChanged(kTimingChangeLow, kTimingChangeHigh);
              });
}

bool CNodeProxy::GetHoldLastFrame()
{
    bool hold = false;
    if (!GetObject())
        return hold;
    return RunMember(this, "CNodeProxy::GetHoldLastFrame", EntryLine("CNodeProxy::GetHoldLastFrame", this), [&] {
        WithNode([&](CNode& node) {
            const CTransformation* transformation = TimingActiveByName(node);
            hold = transformation && transformation->GetHoldLast();
        });
        return hold;
    });
}

void CNodeProxy::SetHoldLastFrame(bool hold)
{
    if (!GetObject())
        return;
    RunMember(this, "CNodeProxy::SetHoldLastFrame",
              EntryLine("CNodeProxy::SetHoldLastFrame", this, QString::asprintf(",bHoldLastFrame=%u", hold ? 1u : 0u)),
              [&] {
                  bool changed = false;
                  WithNode([&](CNode& node) {
                      const CPrimitive* primitive = node.GetPrimitive();
                      // A plug-in object cannot hold its last frame: TRUE is ignored.
                      if (hold && primitive && primitive->GetRenderPassMask() == kTimingPluginPass)
                          return;
                      if (CTransformation* transformation = TimingActiveByName(node)) {
                          transformation->SetHoldLast(hold);
                          node.RefreshStateCache(transformation);
                          changed = true;
                      }
                  });
                  if (changed)
                      NotifyNodeChanged(kTimingChangeLow, kTimingChangeHigh);
              });
}

void CNodeProxy::KeyFrame(int16_t attribute, int32_t frame, double value, const Variant& interpolation)
{
    if (!GetObject())
        return;
    RunMember(this, "CNodeProxy::KeyFrame",
              EntryLine("CNodeProxy::KeyFrame", this,
                        QString::asprintf(",attribute=%hd,frame=%d,value=%lf,interpolation=\"", attribute, frame, value)
                            + TimingLogText(interpolation) + QLatin1Char('"')),
              [&] {
                  const int32_t kind = TimingInterpolation(interpolation);
                  if (attribute == attr::PlaybackEvent)
                      return;
                  bool set = false;
                  WithNode([&](CNode& node) {
                      CTransformation* transformation = node.GetTransformation();
                      if (!transformation)
                          return;
                      // Through the active transformation the key is also recorded
                      // while a macro is; one apart from the scene's transform is
                      // keyed directly.
                      set = node.SetKeyFrame(attribute, frame, value, kind, kTimingReplaceKey, nullptr, false)
                            || node.SetKeyFrame(attribute, frame, value, kind, kTimingReplaceKey, transformation, false);
                  });
                  if (!set)
                      ThrowMacroError(kErrInvalidItem, QStringLiteral("Invalid key frame"));
                  NotifyNodeChanged(kTimingChangeLow, kTimingChangeHigh);
              });
}

CDispatchObject* CNodeProxy::GetKeyFrames()
{
    return RunMember(this, "CNodeProxy::GetKeyFrames", EntryLine("CNodeProxy::GetKeyFrames", this), [&] {
        CDispatchObject* keys = nullptr;
        WithNode([&](CNode& node) { keys = new CKeyFramesProxy(node, nullptr, false); });
        return keys;
    });
}

CDispatchObject* CNodeProxy::AnimationState(int32_t frame, const Variant& field)
{
    return RunMember(this, "CNodeProxy::GetAnimationState",
                     EntryLine("CNodeProxy::GetAnimationState", this,
                               QString::asprintf(",frame=%d,field=\"", frame) + TimingLogText(field) + QLatin1Char('"')),
                     [&] {
                         Variant plain;
                         int32_t wanted = 0;
                         if (Succeeded(field.CopyDeref(&plain))
                             && (plain.Type() == VT_I1 || plain.Type() == VT_I2 || plain.Type() == VT_I4)
                             && (plain.Int64() == 0 || plain.Int64() == 1))
                             wanted = static_cast<int32_t>(plain.Int64());
                         CDispatchObject* proxy = nullptr;
                         WithNode([&](CNode& node) {
                             const CAnimationState* state =
                                 frame >= 0 ? node.GetAnimationState(frame, wanted) : &node.GetPrimaryState();
                             if (state)
                                 proxy = new CAnimationStateProxy(*state, node);
                         });
                         return proxy;
                     });
}

CDispatchObject* CNodeProxy::GetTransform(const QString& name)
{
    if (!GetObject())
        return nullptr;
    return RunMember(this, "CNodeProxy::GetTransform",
                     EntryLine("CNodeProxy::GetTransform", this, QStringLiteral(",szTransform=\"%1\"").arg(name)), [&] {
                         CDispatchObject* proxy = nullptr;
                         WithNode([&](CNode& node) {
                             const QString wanted = name.isEmpty() ? node.GetTransformationName() : name;
                             if (node.FindTransformation(wanted))
                                 proxy = new CTransformProxy(node, wanted);
                         });
                         return proxy;
                     });
}

bool CNodeProxy::InTransition(const QString& name)
{
    return RunMember(this, "CNodeProxy::InTransition",
                     EntryLine("CNodeProxy::InTransition", this, QStringLiteral(",tTransform=\"%1\"").arg(name)), [&] {
                         bool member = false;
                         WithNode([&](CNode& node) {
                             CSceneGraph* scene = node.GetScene();
                             if (!scene)
                                 return;
                             const QString wanted = name.isEmpty() ? scene->GetActiveTransformName() : name;
                             ITransformEvents& events = scene->GetTransformEvents();
                             member = events.HasEvent(wanted) && events.EventHoldsNode(wanted, &node);
                         });
                         return member;
                     });
}

bool CNodeProxy::GetInheritState()
{
    return RunMember(this, "CNodeProxy::GetInheritState", EntryLine("CNodeProxy::GetInheritState", this), [&] {
        bool inherit = false;
        WithNode([&](CNode& node) { inherit = node.GetInheritState(); });
        return inherit;
    });
}

void CNodeProxy::SetInheritState(bool inherit)
{
    RunMember(this, "CNodeProxy::SetInheritState",
              EntryLine("CNodeProxy::SetInheritState", this, QString::asprintf(",bNewValue=%u", inherit ? 1u : 0u)), [&] {
                  WithNode([&](CNode& node) {
                      node.SetInheritState(inherit);
                      if (inherit)
                          node.GetAnimatedAttributes(nullptr);
                      NotifyCanvasView(node.GetPrimitive(), kTimingViewFlags);
                  });
              });
}

bool CNodeProxy::GetInheritTextureFrame()
{
    return RunMember(this, "CNodeProxy::GetInheritTextureFrame", EntryLine("CNodeProxy::GetInheritTextureFrame", this),
                     [&] {
                         bool inherit = false;
                         WithNode([&](CNode& node) { inherit = node.GetInheritTextureFrame(); });
                         return inherit;
                     });
}

void CNodeProxy::SetInheritTextureFrame(bool inherit)
{
    RunMember(this, "CNodeProxy::SetInheritTextureFrame",
              EntryLine("CNodeProxy::SetInheritTextureFrame", this, QString::asprintf(",bInherit=%u", inherit ? 1u : 0u)),
              [&] {
                  WithNode([&](CNode& node) {
                      node.SetInheritTextureFrame(inherit);
                      NotifyCanvasView(node.GetPrimitive(), kTimingViewFlags);
                  });
              });
}

Variant CNodeProxy::Attribute(const Variant& which)
{
    Variant result;
    if (!GetObject())
        return result;
    return RunMember(this, "CNodeProxy::GetAttribute", EntryLine("CNodeProxy::GetAttribute", this), [&] {
        Variant plain;
        if (Failed(which.CopyDeref(&plain)))
            return result;
        WithNode([&](CNode& node) {
            if (plain.Type() == VT_BSTR) {
                const int32_t id = node.GetAttributeIdByName(plain.String());
                if (id != attr::kSharedCount)
                    result = Variant::FromI4(id);
                return;
            }
            int32_t id = 0;
            QString name;
            if (Succeeded(plain.ChangeTypeToI4(&id)) && node.GetAttributeName(id, &name))
                result = Variant::FromString(name);
        });
        return result;
    });
}

void AddNodeTimingRows(CMemberRows& rows)
{
    using NodeP = CNodeProxy;
    CDispatchMap own;
    AddReadOnly<NodeP>(own, "KeyFrames", VT_DISPATCH, [](NodeP& p) { return DispatchValue(p.GetKeyFrames()); });
    AddProperty<NodeP>(
        own, "InTime", VT_I4, [](NodeP& p) { return Variant::FromI4(p.GetInTime()); },
        [](NodeP& p, const Variant& v) { p.SetInTime(static_cast<int32_t>(v.Int64())); });
    AddProperty<NodeP>(
        own, "OutTime", VT_I4, [](NodeP& p) { return Variant::FromI4(p.GetOutTime()); },
        [](NodeP& p, const Variant& v) { p.SetOutTime(static_cast<int32_t>(v.Int64())); });
    AddTimingBool(own, "Loop", &NodeP::GetLoop, &NodeP::SetLoop);
    AddTimingBool(own, "HoldLastFrame", &NodeP::GetHoldLastFrame, &NodeP::SetHoldLastFrame);
    AddMethod<NodeP>(own, "KeyFrame", {VT_I2, VT_I4, VT_R8, VT_VARIANT}, VT_EMPTY, [](NodeP& p, DispatchCall& c) {
        p.KeyFrame(c.Short(0), c.Long(1), c.Double(2), c.Arg(3));
        return Variant();
    });
    AddMethod<NodeP>(own, "AnimationState", {VT_I4, VT_VARIANT}, VT_DISPATCH,
                     [](NodeP& p, DispatchCall& c) { return DispatchValue(p.AnimationState(c.Long(0), c.Arg(1))); });
    AddMethod<NodeP>(own, "InTransition", {VT_BSTR}, VT_BOOL,
                     [](NodeP& p, DispatchCall& c) { return Variant::FromBool(p.InTransition(c.Text(0))); });
    AddMethod<NodeP>(own, "GetTransform", {VT_BSTR}, VT_DISPATCH,
                     [](NodeP& p, DispatchCall& c) { return DispatchValue(p.GetTransform(c.Text(0))); });
    DispatchMember attribute;
    attribute.name = QStringLiteral("Attribute");
    attribute.kind = DispatchMemberKind::IndexedProperty; // read-only: no put
    attribute.parameters = {VT_VARIANT};
    attribute.result = VT_VARIANT;
    attribute.get = [](CDispatchObject& self, DispatchCall& c) { return static_cast<NodeP&>(self).Attribute(c.Arg(0)); };
    own.Add(std::move(attribute));
    AddTimingBool(own, "InheritState", &NodeP::GetInheritState, &NodeP::SetInheritState);
    AddTimingBool(own, "InheritTextureFrame", &NodeP::GetInheritTextureFrame, &NodeP::SetInheritTextureFrame);
    AddProperty<NodeP>(
        own, "ProportionalScale", VT_BOOL, [](NodeP& p) { return Variant::FromBool(p.ProportionalScale()); },
        [](NodeP& p, const Variant& v) { p.SetProportionalScale(v.Int64() != 0); });
    AddProperty<NodeP>(
        own, "AdjustChildren", VT_BOOL, [](NodeP& p) { return Variant::FromBool(p.AdjustChildren()); },
        [](NodeP& p, const Variant& v) { p.SetAdjustChildren(v.Int64() != 0); });
    rows.AddFrom(own);
}

} // namespace orvia::automation
