#include "plugins/properties/MasterCustProps.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/MemberTable.h"
#include "plugins/properties/MasterCustPropVal.h"
#include "plugins/properties/RegisteredProperty.h"

namespace {

using MasterNamespace = CMasterCustProps;

orvia::CDispatchMap MakeMasterCustPropsMap()
{
    using namespace orvia;
    CDispatchMap map;
    automation::AddReadOnly<MasterNamespace>(map, "PropertyCount", VT_I4,
                                    [](MasterNamespace& m) { return Variant::FromI4(m.GetPropertyCount()); });
    automation::AddReadOnly<MasterNamespace>(map, "Name", VT_BSTR, [](MasterNamespace& m) { return Variant::FromString(m.GetNameMember()); });
    automation::AddMethod<MasterNamespace>(map, "Property", {VT_I4}, VT_DISPATCH, [](MasterNamespace& m, DispatchCall& c) {
        return DispatchValue(m.GetProperty(c.Long(0)));
    });
    return map;
}

} // namespace

const orvia::CDispatchMap& CMasterCustProps::Map()
{
    static const orvia::CDispatchMap map = MakeMasterCustPropsMap();
    return map;
}

void CMasterCustProps::AppendClassIds(const orvia::plugins::ClassIdList& ids)
{
    m_classIds.insert(m_classIds.end(), ids.begin(), ids.end());
}

// Every record of a registered namespace is a CMasterCustPropVal: only the
// registry adds to it.
CMasterCustPropVal* CMasterCustProps::FindRegistered(const QString& name) const
{
    return static_cast<CMasterCustPropVal*>(Find(name));
}

CMasterCustPropVal* CMasterCustProps::RegisteredAt(int32_t index) const
{
    QString name;
    return static_cast<CMasterCustPropVal*>(GetPropertyAt(index, &name));
}

int32_t CMasterCustProps::GetPropertyCount()
{
    return orvia::automation::RunMember(this, "CMasterCustProps::GetPropertyCount",
                                        orvia::automation::EntryLine("CMasterCustProps::GetPropertyCount", this),
                                        [&] { return GetCount(); });
}

QString CMasterCustProps::GetNameMember()
{
    return orvia::automation::RunMember(this, "CMasterCustProps::GetName",
                                        orvia::automation::EntryLine("CMasterCustProps::GetName", this),
                                        [&] { return m_name; });
}

orvia::CDispatchObject* CMasterCustProps::GetProperty(int32_t index)
{
    return orvia::automation::RunMember(
        this, "CMasterCustProps::GetProperty",
        orvia::automation::EntryLine("CMasterCustProps::GetProperty", this, QString::asprintf(",index=%d", index)),
        [&]() -> orvia::CDispatchObject* {
            const CMasterCustPropVal* property = RegisteredAt(index);
            return property ? new orvia::plugins::CRegisteredProperty(this, property->GetName()) : nullptr;
        });
}
