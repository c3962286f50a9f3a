#include "automation/appproxies/AutoFollowProxy.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/ChangeNotices.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/sceneproxy/SceneProxy.h"
#include "automation/appproxies/ValueConversions.h"
#include "gl/CS.h"
#include "platform/log/Logger.h"
#include "scene/safety/LivenessToken.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"

#include <array>
#include <string>

namespace orvia::automation {

namespace {

using Follow = CAutoFollowProxy;

constexpr std::array<char, 3> kFollowAxisNames{'X', 'Y', 'Z'};
constexpr int32_t kFollowNotFoundLevel = 3;

std::string MemberName(const char* stem, int32_t axis)
{
    return std::string("CAutoFollowProxy::") + stem + kFollowAxisNames[static_cast<size_t>(axis)];
}

// One long, double or BOOL property per axis.
template <int32_t Axis>
void AddAxisMembers(CDispatchMap& map, const char* name, VARTYPE type, Variant (*get)(Follow&, int32_t),
                    void (*put)(Follow&, int32_t, const Variant&))
{
    AddProperty<Follow>(
        map, name, type, [get](Follow& p) { return get(p, Axis); },
        [put](Follow& p, const Variant& v) { put(p, Axis, v); });
}

template <class Add>
void ForAxes(Add&& add)
{
    add(std::integral_constant<int32_t, 0>{});
    add(std::integral_constant<int32_t, 1>{});
    add(std::integral_constant<int32_t, 2>{});
}

CDispatchMap MakeFollowMap()
{
    CDispatchMap map;
    AddProperty<Follow>(
        map, "ReferenceNode", VT_VARIANT, [](Follow& p) { return p.GetReferenceNode(); },
        [](Follow& p, const Variant& v) { p.SetReferenceNode(v); }); // 1
    const auto axes = [&](const char* const (&names)[3], VARTYPE type, Variant (*get)(Follow&, int32_t),
                          void (*put)(Follow&, int32_t, const Variant&)) {
        ForAxes([&](auto axis) { AddAxisMembers<decltype(axis)::value>(map, names[axis], type, get, put); });
    };
    static const char* const connect[3] = {"ConnectX", "ConnectY", "ConnectZ"};
    static const char* const offset[3] = {"PositionOffsetX", "PositionOffsetY", "PositionOffsetZ"};
    static const char* const anchor[3] = {"ReferenceAnchorX", "ReferenceAnchorY", "ReferenceAnchorZ"};
    static const char* const scale[3] = {"ScaleX", "ScaleY", "ScaleZ"};
    static const char* const padding[3] = {"ScalePaddingX", "ScalePaddingY", "ScalePaddingZ"};
    axes(connect, VT_I4, [](Follow& p, int32_t a) { return Variant::FromI4(p.GetConnect(a)); },
         [](Follow& p, int32_t a, const Variant& v) { p.SetConnect(a, static_cast<int32_t>(v.Int64())); }); // 2-4
    axes(offset, VT_R8, [](Follow& p, int32_t a) { return Variant::FromR8(p.GetOffset(a)); },
         [](Follow& p, int32_t a, const Variant& v) { p.SetOffset(a, v.Real()); }); // 5-7
    axes(anchor, VT_I4, [](Follow& p, int32_t a) { return Variant::FromI4(p.GetAnchor(a)); },
         [](Follow& p, int32_t a, const Variant& v) { p.SetAnchor(a, static_cast<int32_t>(v.Int64())); }); // 8-10
    axes(scale, VT_BOOL, [](Follow& p, int32_t a) { return Variant::FromBool(p.GetScale(a)); },
         [](Follow& p, int32_t a, const Variant& v) { p.SetScale(a, v.Int64() != 0); }); // 11-13
    axes(padding, VT_R8, [](Follow& p, int32_t a) { return Variant::FromR8(p.GetScalePadding(a)); },
         [](Follow& p, int32_t a, const Variant& v) { p.SetScalePadding(a, v.Real()); }); // 14-16
    AddProperty<Follow>(
        map, "UpdateTimingMode", VT_I4, [](Follow& p) { return Variant::FromI4(p.GetUpdateTimingMode()); },
        [](Follow& p, const Variant& v) { p.SetUpdateTimingMode(static_cast<int32_t>(v.Int64())); }); // 17
    AddProperty<Follow>(
        map, "UpdateTimingValue", VT_VARIANT, [](Follow& p) { return p.GetUpdateTimingValue(); },
        [](Follow& p, const Variant& v) { p.SetUpdateTimingValue(v); }); // 18
    return map;
}

// The whole frames a second of the node's output standard (29.97 counts as 29).
int32_t WholeFrameRate(const CNode& node)
{
    const CPrimitive* primitive = node.GetPrimitive();
    const float rate = primitive ? primitive->GetOutputRect().frameRate : CS().frameRate;
    return static_cast<int32_t>(rate);
}

} // namespace

CAutoFollowProxy::CAutoFollowProxy(CNode* node)
    : m_node(node), m_alive(node ? node->GetLivenessToken() : nullptr)
{
}

const CDispatchMap& CAutoFollowProxy::Map()
{
    static const CDispatchMap map = MakeFollowMap();
    return map;
}

bool CAutoFollowProxy::ReadSettings(CAutoFollowSettings* settings, bool* present) const
{
    return m_alive && m_alive->Access([&] {
        const CAutoFollowSettings* own = m_node->GetAutoFollowSettings();
        *present = own != nullptr;
        *settings = own ? *own : CAutoFollowSettings();
    });
}

template <class Result>
Result CAutoFollowProxy::Read(Result fallback, const std::function<Result(const CAutoFollowSettings&)>& field) const
{
    CAutoFollowSettings settings;
    bool present = false;
    return ReadSettings(&settings, &present) && present ? field(settings) : fallback;
}

void CAutoFollowProxy::Change(const std::function<void(CNode&, CAutoFollowSettings&)>& change) const
{
    if (!m_alive)
        return;
    m_alive->Access([&] {
        CNode& node = *m_node;
        CAutoFollowSettings settings;
        if (const CAutoFollowSettings* own = node.GetAutoFollowSettings())
            settings = *own;
        change(node, settings);
        CSceneGraph* scene = node.GetScene();
        if (node.SetAutoFollow(&settings) && scene) {
            bool changed = false;
            if (scene->BuildAutoFollowList(&changed, nullptr) && scene->GetAutoFollowCount() > 0)
                scene->ApplyAutoFollow(node.GetPrimitive() ? node.GetPrimitive()->GetCurrentFrame() : 0, nullptr,
                                       false);
        }
        NotifyNodeChanged(&node, kFollowChangeCode, 0);
    });
}

#define ORVIA_FOLLOW_GETTER(stem, axis)                                                                              \
    MemberName(stem, axis).c_str(), EntryLine(MemberName(stem, axis).c_str(), this)

int32_t CAutoFollowProxy::GetConnect(int32_t axis)
{
    return RunMember(this, ORVIA_FOLLOW_GETTER("GetConnect", axis), [&] {
        return Read<int32_t>(kUnfollowed, [axis](const CAutoFollowSettings& s) { return s.connect[axis]; });
    });
}

void CAutoFollowProxy::SetConnect(int32_t axis, int32_t point)
{
    const std::string name = MemberName("SetConnect", axis);
    RunMember(this, name.c_str(), EntryLine(name.c_str(), this, QString::asprintf(",b:%u", static_cast<unsigned>(point))),
              [&] { Change([&](CNode&, CAutoFollowSettings& s) { s.connect[axis] = point; }); });
}

int32_t CAutoFollowProxy::GetAnchor(int32_t axis)
{
    return RunMember(this, ORVIA_FOLLOW_GETTER("GetReferenceAnchor", axis), [&] {
        return Read<int32_t>(kUnfollowed, [axis](const CAutoFollowSettings& s) { return s.anchor[axis]; });
    });
}

void CAutoFollowProxy::SetAnchor(int32_t axis, int32_t point)
{
    const std::string name = MemberName("SetReferenceAnchor", axis);
    RunMember(this, name.c_str(), EntryLine(name.c_str(), this, QString::asprintf(",b:%u", static_cast<unsigned>(point))),
              [&] { Change([&](CNode&, CAutoFollowSettings& s) { s.anchor[axis] = point; }); });
}

double CAutoFollowProxy::GetOffset(int32_t axis)
{
    return RunMember(this, ORVIA_FOLLOW_GETTER("GetPositionOffset", axis), [&] {
        return Read<double>(0.0, [axis](const CAutoFollowSettings& s) { return s.offset[axis]; });
    });
}

void CAutoFollowProxy::SetOffset(int32_t axis, double offset)
{
    const std::string name = MemberName("SetPositionOffset", axis);
    // The Y offset's line names its value "b".
    const char* format = axis == 1 ? ",b:%f" : ",d:%f";
    RunMember(this, name.c_str(), EntryLine(name.c_str(), this, QString::asprintf(format, offset)),
              [&] { Change([&](CNode&, CAutoFollowSettings& s) { s.offset[axis] = offset; }); });
}

bool CAutoFollowProxy::GetScale(int32_t axis)
{
    return RunMember(this, ORVIA_FOLLOW_GETTER("GetScale", axis), [&] {
        return Read<bool>(false, [axis](const CAutoFollowSettings& s) { return s.scale[axis]; });
    });
}

void CAutoFollowProxy::SetScale(int32_t axis, bool on)
{
    const std::string name = MemberName("SetScale", axis);
    RunMember(this, name.c_str(), EntryLine(name.c_str(), this, QString::asprintf(",b:%u", on ? 1u : 0u)),
              [&] { Change([&](CNode&, CAutoFollowSettings& s) { s.scale[axis] = on; }); });
}

double CAutoFollowProxy::GetScalePadding(int32_t axis)
{
    return RunMember(this, ORVIA_FOLLOW_GETTER("GetScalePadding", axis), [&] {
        return Read<double>(0.0, [axis](const CAutoFollowSettings& s) { return s.scalePadding[axis]; });
    });
}

void CAutoFollowProxy::SetScalePadding(int32_t axis, double padding)
{
    const std::string name = MemberName("SetScalePadding", axis);
    RunMember(this, name.c_str(), EntryLine(name.c_str(), this, QString::asprintf(",d:%f", padding)),
              [&] { Change([&](CNode&, CAutoFollowSettings& s) { s.scalePadding[axis] = padding; }); });
}

#undef ORVIA_FOLLOW_GETTER

int32_t CAutoFollowProxy::GetUpdateTimingMode()
{
    return RunMember(this, "CAutoFollowProxy::GetUpdateTimingMode",
                     EntryLine("CAutoFollowProxy::GetUpdateTimingMode", this), [&] {
                         return Read<int32_t>(kTimingFrames,
                                              [](const CAutoFollowSettings& s) { return s.updateTimingMode; });
                     });
}

void CAutoFollowProxy::SetUpdateTimingMode(int32_t mode)
{
    RunMember(this, "CAutoFollowProxy::SetUpdateTimingMode",
              EntryLine("CAutoFollowProxy::SetUpdateTimingMode", this,
                        QString::asprintf(",b:%u", static_cast<unsigned>(mode))),
              [&] { Change([&](CNode&, CAutoFollowSettings& s) { s.updateTimingMode = mode; }); });
}

Variant CAutoFollowProxy::GetUpdateTimingValue()
{
    return RunMember(this, "CAutoFollowProxy::GetUpdateTiming", EntryLine("CAutoFollowProxy::GetUpdateTiming", this),
                     [&] {
                         return Read<Variant>(Variant(), [](const CAutoFollowSettings& s) {
                             return Variant::FromR8(s.updateTiming);
                         });
                     });
}

void CAutoFollowProxy::SetUpdateTimingValue(const Variant& value)
{
    RunMember(this, "CAutoFollowProxy::SetUpdateTiming",
              EntryLine("CAutoFollowProxy::SetUpdateTiming", this,
                        QStringLiteral(",var=\"%1\"").arg(QString::fromStdString(VariantToLogString(value)))),
              [&] {
                  Change([&](CNode& node, CAutoFollowSettings& s) {
                      if (s.updateTimingMode == kTimingFrames) {
                          int32_t frames = 0;
                          if (!VariantToFrames(&frames, value, WholeFrameRate(node)))
                              frames = 0; // a real or any other kind counts no frames
                          s.updateTiming = frames;
                          return;
                      }
                      double speed = 0.0;
                      if (Succeeded(value.ChangeTypeToR8(&speed)))
                          s.updateTiming = speed;
                  });
              });
}

Variant CAutoFollowProxy::GetReferenceNode()
{
    return RunMember(this, "CAutoFollowProxy::GetReferenceNode", EntryLine("CAutoFollowProxy::GetReferenceNode", this),
                     [&] {
                         return Read<Variant>(Variant::FromString(QString()), [](const CAutoFollowSettings& s) {
                             return Variant::FromString(s.referenceName);
                         });
                     });
}

void CAutoFollowProxy::SetReferenceNode(const Variant& which)
{
    Variant plain;
    const QString text = Succeeded(which.CopyDeref(&plain)) && plain.Type() == VT_BSTR ? plain.String()
                                                                                       : QString::fromStdString(VariantToLogString(which));
    RunMember(this, "CAutoFollowProxy::SetReferenceNode",
              EntryLine("CAutoFollowProxy::SetReferenceNode", this, QStringLiteral(",name=\"%1\"").arg(text)), [&] {
                  Change([&](CNode& node, CAutoFollowSettings& s) {
                      // A reference of kind 2 is the found node's own label,
                      // which the scene's resolver matches.
                      const CNode* found = CSceneProxy::NodeOfScene(node.GetScene(), which);
                      s.referenceName = found ? QString::fromStdString(found->GetDescription(false)) : QString();
                      s.referenceKind = CAutoFollowSettings::kKindGuid;
                      if (!found)
                          CLogger::Instance().Log(kFollowNotFoundLevel, "KOVA", "Reference node not found or being cleared");
                  });
              });
}

} // namespace orvia::automation
