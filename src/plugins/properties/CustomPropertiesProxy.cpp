#include "plugins/properties/CustomPropertiesProxy.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/MemberTable.h"
#include "plugins/properties/CustomProperties.h"
#include "plugins/properties/CustomPropertiesContext.h"

namespace orvia::plugins {

namespace {

using ClassNamespaces = CCustomPropertiesProxy;

CDispatchMap MakeCustomPropertiesProxyMap()
{
    CDispatchMap map;
    automation::AddReadOnly<ClassNamespaces>(map, "Count", VT_I4, [](ClassNamespaces& p) { return Variant::FromI4(p.GetCount()); });
    automation::AddMethod<ClassNamespaces>(map, "Get", {VT_I4}, VT_DISPATCH,
                                 [](ClassNamespaces& p, DispatchCall& c) { return DispatchValue(p.Get(c.Long(0))); });
    return map;
}

} // namespace

const CDispatchMap& CCustomPropertiesProxy::Map()
{
    static const CDispatchMap map = MakeCustomPropertiesProxyMap();
    return map;
}

int32_t CCustomPropertiesProxy::GetCount()
{
    return automation::RunMember(this, "CCustomPropertiesProxy::Count",
                                 automation::EntryLine("CCustomPropertiesProxy::Count", this), [&] {
                                     return static_cast<int32_t>(m_registry.NamespacesFor(m_classId).size());
                                 });
}

CDispatchObject* CCustomPropertiesProxy::Get(int32_t index)
{
    return automation::RunMember(
        this, "CCustomPropertiesProxy::Get",
        automation::EntryLine("CCustomPropertiesProxy::Get", this, QString::asprintf(",index=%d", index)),
        [&]() -> CDispatchObject* {
            const std::vector<CMasterCustProps*> applying = m_registry.NamespacesFor(m_classId);
            if (index < 0 || index >= static_cast<int32_t>(applying.size()))
                return nullptr;
            return new CCustomPropertiesContext(applying[static_cast<size_t>(index)]);
        });
}

} // namespace orvia::plugins
