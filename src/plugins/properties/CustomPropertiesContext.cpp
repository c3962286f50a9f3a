#include "plugins/properties/CustomPropertiesContext.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/MemberTable.h"
#include "plugins/properties/MasterCustPropVal.h"
#include "plugins/properties/MasterCustProps.h"
#include "plugins/properties/RegisteredProperty.h"

namespace orvia::plugins {

namespace {

using NamespaceContext = CCustomPropertiesContext;

CDispatchMap MakeCustomPropertiesContextMap()
{
    CDispatchMap map;
    automation::AddReadOnly<NamespaceContext>(map, "Name", VT_BSTR, [](NamespaceContext& c) { return Variant::FromString(c.GetName()); });
    automation::AddReadOnly<NamespaceContext>(map, "CommandID", VT_I4, [](NamespaceContext& c) { return Variant::FromI4(c.GetCommandID()); });
    automation::AddReadOnly<NamespaceContext>(map, "PropertyCount", VT_I4,
                                     [](NamespaceContext& c) { return Variant::FromI4(c.GetPropertyCount()); });
    automation::AddMethod<NamespaceContext>(map, "Property", {VT_I4}, VT_DISPATCH, [](NamespaceContext& c, DispatchCall& call) {
        return DispatchValue(c.GetProperty(call.Long(0)));
    });
    return map;
}

} // namespace

CCustomPropertiesContext::CCustomPropertiesContext(CMasterCustProps* nameSpace) : m_namespace(nameSpace)
{
    m_namespace->AddRef();
}

CCustomPropertiesContext::~CCustomPropertiesContext()
{
    m_namespace->Release();
}

const CDispatchMap& CCustomPropertiesContext::Map()
{
    static const CDispatchMap map = MakeCustomPropertiesContextMap();
    return map;
}

QString CCustomPropertiesContext::GetName()
{
    return automation::RunMember(this, "CCustomPropertiesContext::Name",
                                 automation::EntryLine("CCustomPropertiesContext::Name", this),
                                 [&] { return m_namespace->GetName(); });
}

int32_t CCustomPropertiesContext::GetCommandID()
{
    return automation::RunMember(this, "CCustomPropertiesContext::CommandID",
                                 automation::EntryLine("CCustomPropertiesContext::CommandID", this),
                                 [&] { return m_namespace->GetCommandId(); });
}

int32_t CCustomPropertiesContext::GetPropertyCount()
{
    return automation::RunMember(this, "CCustomPropertiesContext::PropertyCount",
                                 automation::EntryLine("CCustomPropertiesContext::PropertyCount", this),
                                 [&] { return m_namespace->GetCount(); });
}

CDispatchObject* CCustomPropertiesContext::GetProperty(int32_t index)
{
    return automation::RunMember(
        this, "CCustomPropertiesContext::Property",
        automation::EntryLine("CCustomPropertiesContext::Property", this, QString::asprintf(",index=%d", index)),
        [&]() -> CDispatchObject* {
            const CMasterCustPropVal* property = m_namespace->RegisteredAt(index);
            return property ? new CRegisteredProperty(m_namespace, property->GetName()) : nullptr;
        });
}

} // namespace orvia::plugins
