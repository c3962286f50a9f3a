#include "plugins/properties/RegisteredProperty.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/ports/ObjectClasses.h"
#include "platform/dispatch/DispatchException.h"
#include "platform/services/ServiceSlot.h"
#include "plugins/properties/MasterCustPropVal.h"
#include "plugins/properties/MasterCustProps.h"

namespace orvia::plugins {

namespace {

using RegisteredRecord = CRegisteredProperty;

// The script error of an "ObjectName" index outside the class list.
constexpr uint16_t kRegisteredPropertyBadIndex = 0xF105;

CDispatchMap MakeRegisteredPropertyMap()
{
    CDispatchMap map;
    automation::AddReadOnly<RegisteredRecord>(map, "Default", VT_VARIANT, [](RegisteredRecord& p) { return p.GetDefault(); });
    automation::AddReadOnly<RegisteredRecord>(map, "Type", VT_I4, [](RegisteredRecord& p) { return Variant::FromI4(p.GetType()); });
    automation::AddReadOnly<RegisteredRecord>(map, "Options", VT_BSTR,
                                        [](RegisteredRecord& p) { return Variant::FromString(p.GetOptions()); });
    automation::AddReadOnly<RegisteredRecord>(map, "Name", VT_BSTR, [](RegisteredRecord& p) { return Variant::FromString(p.GetName()); });
    automation::AddReadOnly<RegisteredRecord>(map, "Value", VT_VARIANT, [](RegisteredRecord& p) { return p.GetValue(); });
    automation::AddReadOnly<RegisteredRecord>(map, "ObjectCount", VT_I4,
                                        [](RegisteredRecord& p) { return Variant::FromI4(p.GetObjectCount()); });
    automation::AddMethod<RegisteredRecord>(map, "ObjectName", {VT_I4}, VT_BSTR, [](RegisteredRecord& p, DispatchCall& c) {
        return Variant::FromString(p.GetObjectName(c.Long(0)));
    });
    return map;
}

template <class Body>
auto RunRegistered(CRegisteredProperty* self, const char* member, Body&& body, const QString& rest = QString())
{
    return automation::RunMember(self, member, automation::EntryLine(member, self, rest), std::forward<Body>(body));
}

} // namespace

CRegisteredProperty::CRegisteredProperty(CMasterCustProps* nameSpace, QString propertyName)
    : m_namespace(nameSpace), m_propertyName(std::move(propertyName))
{
    if (m_namespace)
        m_namespace->AddRef();
}

CRegisteredProperty::~CRegisteredProperty()
{
    if (m_namespace)
        m_namespace->Release();
}

const CDispatchMap& CRegisteredProperty::Map()
{
    static const CDispatchMap map = MakeRegisteredPropertyMap();
    return map;
}

const CMasterCustPropVal* CRegisteredProperty::Property() const
{
    return m_namespace ? m_namespace->FindRegistered(m_propertyName) : nullptr;
}

Variant CRegisteredProperty::GetDefault()
{
    return RunRegistered(this, "CRegisteredProperty::Default", [&] {
        const CMasterCustPropVal* property = Property();
        return property ? property->GetDefault() : Variant();
    });
}

int32_t CRegisteredProperty::GetType()
{
    return RunRegistered(this, "CRegisteredProperty::Type", [&] {
        const CMasterCustPropVal* property = Property();
        return property ? static_cast<int32_t>(property->GetType()) : 0;
    });
}

QString CRegisteredProperty::GetOptions()
{
    return RunRegistered(this, "CRegisteredProperty::Options", [&] {
        const CMasterCustPropVal* property = Property();
        return property ? property->GetOptions() : QString();
    });
}

QString CRegisteredProperty::GetName()
{
    return RunRegistered(this, "CRegisteredProperty::Name", [&] {
        const CMasterCustPropVal* property = Property();
        return property ? property->GetName() : QString();
    });
}

Variant CRegisteredProperty::GetValue()
{
    return RunRegistered(this, "CRegisteredProperty::Value", [&] {
        const CMasterCustPropVal* property = Property();
        return property ? property->GetValue() : Variant();
    });
}

int32_t CRegisteredProperty::GetObjectCount()
{
    return RunRegistered(this, "CRegisteredProperty::ObjectCount", [&] {
        const CMasterCustPropVal* property = Property();
        return property ? static_cast<int32_t>(property->GetClassIds().size()) : 0;
    });
}

QString CRegisteredProperty::GetObjectName(int32_t index)
{
    return RunRegistered(
        this, "CRegisteredProperty::ObjectName",
        [&] {
            const CMasterCustPropVal* property = Property();
            if (!property || index < 0 || index >= static_cast<int32_t>(property->GetClassIds().size()))
                ThrowMacroError(kRegisteredPropertyBadIndex, QStringLiteral("Invalid argument"));
            const automation::IObjectClasses* classes = Service<automation::IObjectClasses>();
            return classes ? classes->ClassName(property->GetClassIds()[static_cast<size_t>(index)]) : QString();
        },
        QString::asprintf(",index=%d", index));
}

} // namespace orvia::plugins
