#include "automation/elements/KeyFrameEntryProxy.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/MemberTable.h"

namespace orvia::automation {

namespace {

using EntryP = CKeyFrameEntryProxy;

CDispatchMap MakeKeyFrameEntryMap()
{
    CDispatchMap map;
    AddReadOnly<EntryP>(map, "Attribute", VT_I4, [](EntryP& p) {
        return RunMember(&p, "CKeyFrameEntryProxy::GetAttribute", EntryLine("CKeyFrameEntryProxy::GetAttribute", &p),
                         [&] { return Variant::FromI4(p.Attribute()); });
    });
    AddReadOnly<EntryP>(map, "Value", VT_R8, [](EntryP& p) {
        return RunMember(&p, "CKeyFrameEntryProxy::GetValue", EntryLine("CKeyFrameEntryProxy::GetValue", &p),
                         [&] { return Variant::FromR8(p.Value()); });
    });
    AddReadOnly<EntryP>(map, "Interpolation", VT_I4, [](EntryP& p) {
        return RunMember(&p, "CKeyFrameEntryProxy::GetInterpolation",
                         EntryLine("CKeyFrameEntryProxy::GetInterpolation", &p),
                         [&] { return Variant::FromI4(p.Interpolation()); });
    });
    AddReadOnly<EntryP>(map, "Frame", VT_I4, [](EntryP& p) {
        return RunMember(&p, "CKeyFrameEntryProxy::GetFrame", EntryLine("CKeyFrameEntryProxy::GetFrame", &p),
                         [&] { return Variant::FromI4(p.Frame()); });
    });
    return map;
}

} // namespace

CKeyFrameEntryProxy::CKeyFrameEntryProxy(const KeyFrameEntry* entry)
{
    if (entry)
        m_entry = *entry;
}

const CDispatchMap& CKeyFrameEntryProxy::Map()
{
    static const CDispatchMap map = MakeKeyFrameEntryMap();
    return map;
}

} // namespace orvia::automation
