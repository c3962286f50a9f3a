// The animation-state proxy: a node's evaluated values at one frame, by
// property, by attribute id or by display name.

#include "automation/nodeproxy/AnimationStateProxy.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/MemberTable.h"
#include "scene/animation/AttributeIds.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"


namespace orvia::automation {

namespace {

using StateP = CAnimationStateProxy;

struct StateMember
{
    const char* name;
    const char* logName;
    int32_t id;
};

// The property members in map order: attribute 18 (Unused) has none.
constexpr StateMember kStateMembers[] = {
    {"XPosition", "CAnimationStateProxy::XPosition", 0},
    {"YPosition", "CAnimationStateProxy::YPosition", 1},
    {"ZPosition", "CAnimationStateProxy::ZPosition", 2},
    {"XRotation", "CAnimationStateProxy::XRotation", 3},
    {"YRotation", "CAnimationStateProxy::YRotation", 4},
    {"ZRotation", "CAnimationStateProxy::ZRotation", 5},
    {"XScale", "CAnimationStateProxy::XScale", 6},
    {"YScale", "CAnimationStateProxy::YScale", 7},
    {"ZScale", "CAnimationStateProxy::ZScale", 8},
    {"XCenter", "CAnimationStateProxy::XCenter", 9},
    {"YCenter", "CAnimationStateProxy::YCenter", 10},
    {"ZCenter", "CAnimationStateProxy::ZCenter", 11},
    {"RGBADiffuse", "CAnimationStateProxy::RGBADiffuse", 12},
    {"Focus", "CAnimationStateProxy::Focus", 13},
    {"Shine", "CAnimationStateProxy::Shine", 14},
    {"LoopEnabled", "CAnimationStateProxy::LoopEnabled", 15},
    {"Transp", "CAnimationStateProxy::Transp", 16},
    {"EffectPct", "CAnimationStateProxy::EffectPct", 17},
    {"LoopFrames", "CAnimationStateProxy::LoopFrames", 19},
    {"LoopIterations", "CAnimationStateProxy::LoopIterations", 20},
    {"PauseEnabled", "CAnimationStateProxy::PauseEnabled", 21},
    {"PauseType", "CAnimationStateProxy::PauseType", 22},
    {"PauseTimeout", "CAnimationStateProxy::PauseTimeout", 23},
    {"ITVEventType", "CAnimationStateProxy::ITVEventType", 24},
};

CDispatchMap MakeAnimationStateMap()
{
    CDispatchMap map;
    for (const StateMember& member : kStateMembers) {
        const int32_t id = member.id;
        const char* logName = member.logName;
        AddReadOnly<StateP>(map, member.name, VT_R8,
                            [id, logName](StateP& p) { return Variant::FromR8(p.Attribute(id, logName)); });
    }
    AddMethod<StateP>(map, "AttributeValue", {VT_VARIANT}, VT_R8,
                      [](StateP& p, DispatchCall& c) { return Variant::FromR8(p.AttributeValue(c.Arg(0))); });
    AddMethod<StateP>(map, "AttributeNames", {}, VT_BSTR,
                      [](StateP& p, DispatchCall&) { return Variant::FromString(p.AttributeNames()); });
    return map;
}

} // namespace

CAnimationStateProxy::CAnimationStateProxy() = default;

CAnimationStateProxy::CAnimationStateProxy(const CAnimationState& state, CNode& node) : m_state(state), m_node(&node) {}

const CDispatchMap& CAnimationStateProxy::Map()
{
    static const CDispatchMap map = MakeAnimationStateMap();
    return map;
}

double CAnimationStateProxy::ValueOf(int32_t id)
{
    double value = 0.0;
    if (!m_state)
        return value;
    m_node.Reach([&](CNode& node) {
        // The copy's transformation may have gone since (its imported
        // animation with it): the stored values are read then.
        const CTransformation* from = m_state->GetTransformation();
        if (from && !node.HasTransformationObject(from))
            m_state->SetTransformation(nullptr);
        value = m_state->GetAttribute(id, true);
    });
    return value;
}

double CAnimationStateProxy::Attribute(int32_t id, const char* logName)
{
    return RunMember(this, logName, EntryLine(logName, this), [&] { return ValueOf(id); });
}

double CAnimationStateProxy::AttributeValue(const Variant& attribute)
{
    return RunMember(this, "CAnimationStateProxy::GetAttributeValue",
                     EntryLine("CAnimationStateProxy::GetAttributeValue", this), [&] {
                         Variant plain;
                         if (!m_state || Failed(attribute.CopyDeref(&plain)))
                             return 0.0;
                         int32_t id = attr::kSharedCount;
                         if (plain.Type() == VT_BSTR) {
                             m_node.Reach([&](CNode& node) { id = node.GetAttributeIdByName(plain.String()); });
                             if (id == attr::kSharedCount)
                                 return 0.0;
                         } else if (Failed(plain.ChangeTypeToI4(&id))) {
                             return 0.0;
                         }
                         return ValueOf(id);
                     });
}

QString CAnimationStateProxy::AttributeNames()
{
    return RunMember(this, "CAnimationStateProxy::GetAttributeNames",
                     EntryLine("CAnimationStateProxy::GetAttributeNames", this), [&] {
                         QString names;
                         if (!m_state)
                             return names;
                         m_node.Reach([&](CNode& node) {
                             const CPrimitive* primitive = node.GetPrimitive();
                             if (!primitive)
                                 return;
                             QString name;
                             for (int32_t id = m_state->GetNextAttribute(-1); id >= 0; id = m_state->GetNextAttribute(id)) {
                                 name.clear();
                                 if (primitive->GetAttributeName(id, &name))
                                     names += name + QLatin1Char('?');
                             }
                         });
                         return names;
                     });
}

} // namespace orvia::automation
