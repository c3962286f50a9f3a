// The transform proxy: a node's named transformation, found by name at each
// call: its timing, loop and hold settings, start position, key frames, hot
// spots and inherited attributes.

#include "automation/nodeproxy/TransformProxy.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/ChangeNotices.h"
#include "automation/appproxies/HotSpotMgrProxy.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/dispparams/VariantLists.h"
#include "automation/nodeproxy/NodeScreenRect.h"
#include "automation/nodeproxy/KeyFramesProxy.h"
#include "automation/ports/HotSpots.h"
#include "platform/log/Logger.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"

#include <algorithm>
#include <cmath>

namespace orvia::automation {

namespace {

using TransformP = CTransformProxy;

// The canvas refresh after a change of the transformation's settings.
constexpr uint32_t kTransformViewFlags = 2;
// The node-timing notice: hint words 3 and 0.
constexpr uint32_t kTransformTimingCode = 3;
// The depth at which the start position is projected.
constexpr double kTransformStartDepth = -2.0;
// The level of DBLinkedKeyFrames' line when it answers Nothing.
constexpr int kTransformNullLogLevel = 7;

bool TransformInheritable(int32_t id) { return id != attr::AoE && id != attr::EffectPct && id != attr::kSharedCount; }

QString TransformLogText(const Variant& value) { return QString::fromStdString(VariantToLogString(value)); }

// Whether a list argument names attributes by text: one text, or an array
// whose elements are all texts.
bool TransformNamesByText(const Variant& argument)
{
    Variant plain;
    if (Failed(argument.CopyDeref(&plain)))
        return false;
    if (plain.Type() == VT_BSTR)
        return true;
    if (!plain.IsArray())
        return false;
    return std::all_of(plain.Array().begin(), plain.Array().end(), [](const Variant& element) {
        Variant value;
        return Succeeded(element.CopyDeref(&value)) && value.Type() == VT_BSTR;
    });
}

void AddTransformBool(CDispatchMap& map, const char* name, bool (TransformP::*get)(), void (TransformP::*set)(bool))
{
    AddProperty<TransformP>(
        map, name, VT_BOOL, [get](TransformP& p) { return Variant::FromBool((p.*get)()); },
        // A script's TRUE is -1: any value but 0 switches on.
        [set](TransformP& p, const Variant& v) { (p.*set)(v.Int64() != 0); });
}

CDispatchMap MakeTransformMap()
{
    CDispatchMap map;
    AddReadOnly<TransformP>(map, "XPosition", VT_I4, [](TransformP& p) { return Variant::FromI4(p.GetXPosition()); });
    AddReadOnly<TransformP>(map, "YPosition", VT_I4, [](TransformP& p) { return Variant::FromI4(p.GetYPosition()); });
    AddReadOnly<TransformP>(map, "KeyFrames", VT_DISPATCH,
                            [](TransformP& p) { return DispatchValue(p.GetKeyFrames(false)); });
    AddTransformBool(map, "Loop", &TransformP::GetLoop, &TransformP::SetLoop);
    AddTransformBool(map, "HoldLastFrame", &TransformP::GetHoldLastFrame, &TransformP::SetHoldLastFrame);
    AddProperty<TransformP>(
        map, "InTime", VT_I4, [](TransformP& p) { return Variant::FromI4(p.GetInTime()); },
        [](TransformP& p, const Variant& v) { p.SetInTime(static_cast<int32_t>(v.Int64())); });
    AddProperty<TransformP>(
        map, "OutTime", VT_I4, [](TransformP& p) { return Variant::FromI4(p.GetOutTime()); },
        [](TransformP& p, const Variant& v) { p.SetOutTime(static_cast<int32_t>(v.Int64())); });
    AddTransformBool(map, "InheritState", &TransformP::GetInheritState, &TransformP::SetInheritState);
    AddProperty<TransformP>(
        map, "InheritedAttributes", VT_VARIANT, [](TransformP& p) { return p.GetInheritedAttributes(); },
        [](TransformP& p, const Variant& v) { p.SetInheritedAttributes(v, true, false); });
    AddMethod<TransformP>(map, "ExcludeAsInheritedAttributes", {VT_VARIANT}, VT_EMPTY, [](TransformP& p, DispatchCall& c) {
        p.SetInheritedAttributes(c.Arg(0), false, true);
        return Variant();
    });
    AddMethod<TransformP>(map, "AppendToInheritedAttributes", {VT_VARIANT}, VT_EMPTY, [](TransformP& p, DispatchCall& c) {
        p.SetInheritedAttributes(c.Arg(0), false, false);
        return Variant();
    });
    AddMethod<TransformP>(map, "InheritAllAttributes", {}, VT_EMPTY, [](TransformP& p, DispatchCall&) {
        p.InheritAllAttributes();
        return Variant();
    });
    AddMethod<TransformP>(map, "GetHotSpotMgr", {}, VT_DISPATCH,
                          [](TransformP& p, DispatchCall&) { return DispatchValue(p.GetHotSpotMgr()); });
    AddTransformBool(map, "InheritTextureFrame", &TransformP::GetInheritTextureFrame,
                     &TransformP::SetInheritTextureFrame);
    AddReadOnly<TransformP>(map, "SmoothLoop", VT_BOOL, [](TransformP& p) { return Variant::FromBool(p.GetSmoothLoop()); });
    AddTransformBool(map, "AllowSmoothLoop", &TransformP::GetAllowSmoothLoop, &TransformP::SetAllowSmoothLoop);
    AddReadOnly<TransformP>(map, "DBLinkedKeyFrames", VT_DISPATCH,
                            [](TransformP& p) { return DispatchValue(p.GetKeyFrames(true)); });
    return map;
}

} // namespace

CTransformProxy::CTransformProxy() = default;

CTransformProxy::CTransformProxy(CNode& node, const QString& name) : m_node(&node), m_name(name) {}

const CDispatchMap& CTransformProxy::Map()
{
    static const CDispatchMap map = MakeTransformMap();
    return map;
}

void CTransformProxy::OnFinalRelease()
{
    RunMember(this, "CTransformProxy::OnFinalRelease", EntryLine("CTransformProxy::OnFinalRelease", this), [] {});
    CDispatchObject::OnFinalRelease();
}

bool CTransformProxy::WithTransformation(const std::function<void(CNode&, CTransformation&)>& body) const
{
    bool reached = false;
    m_node.Reach([&](CNode& node) {
        if (CTransformation* transformation = node.FindTransformation(m_name)) {
            reached = true;
            body(node, *transformation);
        }
    });
    return reached;
}

int32_t CTransformProxy::StartPosition(bool vertical)
{
    int32_t position = 0;
    WithTransformation([&](CNode& node, CTransformation& transformation) {
        position = -1;
        CAnimationState* state = node.EvaluateFrame(&transformation, transformation.GetStart(), 0);
        CSceneGraph* scene = node.GetScene();
        ScreenProjection projection;
        if (!state || !scene || !ScreenProjection::FromSceneCamera(*scene, &projection))
            return;
        const double point[3] = {state->GetAttribute(attr::XPosition, true), state->GetAttribute(attr::YPosition, true),
                                 kTransformStartDepth};
        double window[3] = {};
        if (projection.Project(point, window))
            position = static_cast<int32_t>(std::trunc(window[vertical ? 1 : 0]));
    });
    return position;
}

int32_t CTransformProxy::GetXPosition()
{
    return RunMember(this, "CTransformProxy::GetXPosition", EntryLine("CTransformProxy::GetXPosition", this),
                     [&] { return StartPosition(false); });
}

int32_t CTransformProxy::GetYPosition()
{
    return RunMember(this, "CTransformProxy::GetYPosition", EntryLine("CTransformProxy::GetYPosition", this),
                     [&] { return StartPosition(true); });
}

CDispatchObject* CTransformProxy::GetKeyFrames(bool dbLinkedOnly)
{
    const char* logName = dbLinkedOnly ? "CTransformProxy::GetDBLinkedKeyFrames" : "CTransformProxy::GetKeyFrames";
    return RunMember(this, logName, EntryLine(logName, this), [&] {
        CDispatchObject* keys = nullptr;
        WithTransformation([&](CNode& node, CTransformation&) { keys = new CKeyFramesProxy(node, &m_name, dbLinkedOnly); });
        if (dbLinkedOnly && keys)
            CLogger::Instance().Log(1, "KOVA", "CTransformProxy::GetDBLinkedKeyFrames(this:%p) returning dispatch for %p",
                                    static_cast<void*>(this), static_cast<void*>(keys));
        else if (dbLinkedOnly)
            CLogger::Instance().Log(kTransformNullLogLevel, "KOVA",
                                    "CTransformProxy::GetDBLinkedKeyFrames(this:%p) returning NULL", static_cast<void*>(this));
        return keys;
    });
}

bool CTransformProxy::GetLoop()
{
    return RunMember(this, "CTransformProxy::GetLoop", EntryLine("CTransformProxy::GetLoop", this), [&] {
        bool loop = false;
        WithTransformation([&](CNode&, CTransformation& t) { loop = t.GetLoop(); });
        return loop;
    });
}

void CTransformProxy::SetLoop(bool loop)
{
    RunMember(this, "CTransformProxy::SetLoop",
              EntryLine("CTransformProxy::SetLoop", this, QString::asprintf(",bNewValue=%u", loop ? 1u : 0u)), [&] {
                  WithTransformation([&](CNode& node, CTransformation& t) {
                      t.SetLoop(loop);
                      node.RefreshStateCache(&t);
                      NotifyCanvasView(node.GetPrimitive(), kTransformViewFlags);
                  });
              });
}

bool CTransformProxy::GetHoldLastFrame()
{
    return RunMember(this, "CTransformProxy::GetHoldLastFrame", EntryLine("CTransformProxy::GetHoldLastFrame", this), [&] {
        bool hold = false;
        WithTransformation([&](CNode&, CTransformation& t) { hold = t.GetHoldLast(); });
        return hold;
    });
}

void CTransformProxy::SetHoldLastFrame(bool hold)
{
    RunMember(this, "CTransformProxy::SetHoldLastFrame",
              EntryLine("CTransformProxy::SetHoldLastFrame", this, QString::asprintf(",bNewValue=%u", hold ? 1u : 0u)),
              [&] {
                  WithTransformation([&](CNode& node, CTransformation& t) {
                      t.SetHoldLast(hold);
                      NotifyCanvasView(node.GetPrimitive(), kTransformViewFlags);
                  });
              });
}

int32_t CTransformProxy::GetInTime()
{
    return RunMember(this, "CTransformProxy::GetInTime", EntryLine("CTransformProxy::GetInTime", this), [&] {
        int32_t start = 0;
        WithTransformation([&](CNode&, CTransformation& t) { start = t.GetStart(); });
        return start;
    });
}

void CTransformProxy::SetInTime(int32_t frame)
{
    RunMember(this, "CTransformProxy::SetInTime",
              EntryLine("CTransformProxy::SetInTime", this, QString::asprintf(",nNewValue=%d", frame)), [&] {
                  WithTransformation([&](CNode& node, CTransformation& t) {
                      // The keys keep their frames relative to the start.
                      if (!t.SetStart(frame))
                          return;
                      node.RefreshStateCache(&t);
                      if (node.FindTransformation(node.GetTransformationName()) == &t)
                          NotifyNodeChanged(&node, kTransformTimingCode, 0);
                  });
              });
}

int32_t CTransformProxy::GetOutTime()
{
    return RunMember(this, "CTransformProxy::GetOutTime", EntryLine("CTransformProxy::GetOutTime", this), [&] {
        int32_t end = 0;
        WithTransformation([&](CNode&, CTransformation& t) { end = t.GetStart() + t.GetLength() - 1; });
        return end;
    });
}

void CTransformProxy::SetOutTime(int32_t frame)
{
    RunMember(this, "CTransformProxy::SetOutTime",
              EntryLine("CTransformProxy::SetOutTime", this, QString::asprintf(",nNewValue=%d", frame)), [&] {
                  WithTransformation([&](CNode& node, CTransformation& t) {
                      const int64_t offset = int64_t{frame} - t.GetStart();
                      if (offset <= 0 || !t.SetEndOffset(static_cast<float>(offset), false, true))
                          return;
                      node.RefreshStateCache(&t);
                      if (node.FindTransformation(node.GetTransformationName()) == &t)
                          NotifyNodeChanged(&node, kTransformTimingCode, 0);
                  });
              });
}

bool CTransformProxy::GetInheritState()
{
    return RunMember(this, "CTransformProxy::GetInheritState", EntryLine("CTransformProxy::GetInheritState", this), [&] {
        bool inherit = false;
        WithTransformation([&](CNode&, CTransformation& t) {
            inherit = (t.GetInheritFlags() & CTransformation::kInheritState) != 0;
        });
        return inherit;
    });
}

void CTransformProxy::SetInheritState(bool inherit)
{
    RunMember(this, "CTransformProxy::SetInheritState",
              EntryLine("CTransformProxy::SetInheritState", this, QString::asprintf(",bNewValue=%u", inherit ? 1u : 0u)),
              [&] {
                  WithTransformation([&](CNode& node, CTransformation& t) {
                      const uint32_t flags = t.GetInheritFlags();
                      t.SetInheritFlags(inherit ? flags | CTransformation::kInheritState
                                                : flags & ~uint32_t{CTransformation::kInheritState});
                      if (inherit)
                          node.GetAnimatedAttributes(&t);
                      NotifyCanvasView(node.GetPrimitive(), kTransformViewFlags);
                  });
              });
}

Variant CTransformProxy::GetInheritedAttributes()
{
    return RunMember(this, "CTransformProxy::GetInheritedAttributes",
                     EntryLine("CTransformProxy::GetInheritedAttributes", this), [&] {
                         Variant names;
                         WithTransformation([&](CNode& node, CTransformation& t) {
                             const std::vector<int32_t> ids = t.GetAttributeIds();
                             if ((t.GetInheritFlags() & CTransformation::kInheritState) == 0 || ids.empty())
                                 return;
                             std::vector<Variant> elements;
                             for (const int32_t id : ids) {
                                 QString name;
                                 node.GetAttributeName(id, &name);
                                 elements.push_back(Variant::FromString(name));
                             }
                             names = Variant::FromArray(std::move(elements));
                         });
                         return names;
                     });
}

void CTransformProxy::SetInheritedAttributes(const Variant& names, bool clear, bool exclude)
{
    RunMember(this, "CTransformProxy::SetInheritedAttributes",
              EntryLine("CTransformProxy::SetInheritedAttributes", this, QStringLiteral(",var=") + TransformLogText(names)),
              [&] {
                  WithTransformation([&](CNode& node, CTransformation& t) {
                      if ((t.GetInheritFlags() & CTransformation::kInheritState) == 0)
                          return;
                      std::vector<int32_t> list = clear ? std::vector<int32_t>() : t.GetAttributeIds();
                      std::vector<int32_t> ids;
                      std::vector<QString> texts;
                      if (TransformNamesByText(names) && Succeeded(VariantToStringArray(names, &texts, -1))) {
                          for (const QString& text : texts)
                              ids.push_back(node.GetAttributeIdByName(text));
                      } else {
                          std::vector<int32_t> numbers;
                          VariantToIntArray(names, &numbers, -1);
                          QString name;
                          for (const int32_t id : numbers) {
                              if (id >= 0 && node.GetAttributeName(id, &name))
                                  ids.push_back(id);
                          }
                      }
                      for (const int32_t id : ids) {
                          if (!TransformInheritable(id))
                              continue;
                          const auto listed = std::find(list.begin(), list.end(), id);
                          if (exclude && listed != list.end())
                              list.erase(listed);
                          else if (!exclude && listed == list.end())
                              list.push_back(id);
                      }
                      t.SetAttributeIds(std::move(list));
                  });
              });
}

void CTransformProxy::InheritAllAttributes()
{
    // Runs outside the method frame: it writes no line and catches nothing.
    WithTransformation([&](CNode& node, CTransformation& t) {
        if ((t.GetInheritFlags() & CTransformation::kInheritState) != 0)
            node.GetAnimatedAttributes(&t);
    });
}

CDispatchObject* CTransformProxy::GetHotSpotMgr()
{
    return RunMember(this, "CTransformProxy::GetHotSpotMgr", EntryLine("CTransformProxy::GetHotSpotMgr", this), [&] {
        CDispatchObject* proxy = nullptr;
        ITransformationHotSpots* hotSpots = Service<ITransformationHotSpots>();
        if (!hotSpots)
            return proxy;
        WithTransformation([&](CNode& node, CTransformation&) {
            if (IHotSpotMgr* manager = hotSpots->GetHotSpotMgr(node, m_name))
                proxy = new CHotSpotMgrProxy(manager);
        });
        return proxy;
    });
}

bool CTransformProxy::GetInheritTextureFrame()
{
    return RunMember(this, "CTransformProxy::GetInheritTextureFrame",
                     EntryLine("CTransformProxy::GetInheritTextureFrame", this), [&] {
                         bool inherit = false;
                         WithTransformation([&](CNode&, CTransformation& t) {
                             inherit = (t.GetInheritFlags() & CTransformation::kInheritFrameBits)
                                       == CTransformation::kInheritFrameBits;
                         });
                         return inherit;
                     });
}

void CTransformProxy::SetInheritTextureFrame(bool inherit)
{
    RunMember(this, "CTransformProxy::SetInheritTextureFrame",
              EntryLine("CTransformProxy::SetInheritTextureFrame", this,
                        QString::asprintf(",bInherit=%u", inherit ? 1u : 0u)),
              [&] {
                  WithTransformation([&](CNode& node, CTransformation& t) {
                      constexpr uint32_t kTakeOverBit = 0x2;
                      const uint32_t flags = t.GetInheritFlags();
                      // Off keeps bit 2 alone: explicitly not taken over.
                      t.SetInheritFlags(inherit ? flags | CTransformation::kInheritFrameBits
                                                : (flags & ~kTakeOverBit) | (CTransformation::kInheritFrameBits & ~kTakeOverBit));
                      NotifyCanvasView(node.GetPrimitive(), kTransformViewFlags);
                  });
              });
}

bool CTransformProxy::GetSmoothLoop()
{
    return RunMember(this, "CTransformProxy::GetSmoothLoop", EntryLine("CTransformProxy::GetSmoothLoop", this), [&] {
        bool smooth = false;
        WithTransformation([&](CNode&, CTransformation& t) { smooth = t.IsSmoothLoop(); });
        return smooth;
    });
}

bool CTransformProxy::GetAllowSmoothLoop()
{
    return RunMember(this, "CTransformProxy::GetAllowSmoothLoop", EntryLine("CTransformProxy::GetAllowLoop", this), [&] {
        bool allow = false;
        WithTransformation([&](CNode& node, CTransformation& t) {
            allow = t.GetAllowSmoothLoop() && node.CanHoldFrames()
                    && orvia::ServiceOrDefault<CRegistryStore>().GetProfileInt(QStringLiteral("Settings"),
                                                                QStringLiteral("EnableSmoothLoop"), 1)
                           != 0;
        });
        return allow;
    });
}

void CTransformProxy::SetAllowSmoothLoop(bool allow)
{
    RunMember(this, "CTransformProxy::SetAllowSmoothLoop",
              EntryLine("CTransformProxy::SetAllowSmoothLoop", this, QString::asprintf(",bNewValue=%d", allow ? 1 : 0)),
              [&] {
                  WithTransformation([&](CNode& node, CTransformation& t) {
                      t.SetAllowSmoothLoop(allow);
                      node.SetAllowSmoothLoop(allow);
                      NotifyCanvasView(node.GetPrimitive(), kTransformViewFlags);
                  });
              });
}

} // namespace orvia::automation
