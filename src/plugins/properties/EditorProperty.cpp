#include "plugins/properties/EditorProperty.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/MemberTable.h"
#include "plugins/properties/CustPropVal.h"
#include "plugins/properties/CustProps.h"
#include "plugins/properties/EditorProperties.h"

namespace orvia::plugins {

namespace {

using EditorRecord = CEditorProperty;

CDispatchMap MakeEditorPropertyMap()
{
    CDispatchMap map;
    automation::AddReadOnly<EditorRecord>(map, "Default", VT_VARIANT, [](EditorRecord& p) { return p.GetDefault(); });
    automation::AddReadOnly<EditorRecord>(map, "Type", VT_I4, [](EditorRecord& p) { return Variant::FromI4(p.GetType()); });
    automation::AddReadOnly<EditorRecord>(map, "Options", VT_VARIANT, [](EditorRecord& p) { return p.GetOptions(); });
    automation::AddReadOnly<EditorRecord>(map, "Name", VT_VARIANT, [](EditorRecord& p) { return p.GetName(); });
    automation::AddProperty<EditorRecord>(
        map, "Value", VT_VARIANT, [](EditorRecord& p) { return p.GetValue(); },
        [](EditorRecord& p, const Variant& value) { p.SetValue(value); });
    return map;
}

} // namespace

CEditorProperty::CEditorProperty(CEditorProperties* owner, QString name) : m_owner(owner), m_name(std::move(name))
{
    m_owner->AddRef();
}

CEditorProperty::~CEditorProperty()
{
    m_owner->Release();
}

const CDispatchMap& CEditorProperty::Map()
{
    static const CDispatchMap map = MakeEditorPropertyMap();
    return map;
}

template <class Read>
void CEditorProperty::WithRecord(Read&& read) const
{
    m_owner->Reach([&] {
        const CCustProps* props = m_owner->ObjectNamespace();
        if (CCustPropVal* record = props ? props->Find(m_name) : nullptr)
            read(*record);
    });
}

Variant CEditorProperty::GetDefault()
{
    return automation::RunMember(this, "CEditorProperty::Default", automation::EntryLine("CEditorProperty::Default", this),
                                 [&] {
                                     Variant value;
                                     WithRecord([&](CCustPropVal& record) { value = Variant::FromString(record.GetName()); });
                                     return value;
                                 });
}

int32_t CEditorProperty::GetType()
{
    return automation::RunMember(this, "CEditorProperty::Type", automation::EntryLine("CEditorProperty::Type", this), [&] {
        int32_t type = 0;
        WithRecord([&](CCustPropVal& record) { type = static_cast<int32_t>(record.GetType()); });
        return type;
    });
}

Variant CEditorProperty::GetOptions()
{
    return automation::RunMember(this, "CEditorProperty::Options", automation::EntryLine("CEditorProperty::Options", this),
                                 [&] {
                                     Variant value;
                                     WithRecord([&](CCustPropVal& record) { value = Variant::FromString(record.GetOptions()); });
                                     return value;
                                 });
}

Variant CEditorProperty::GetName()
{
    return automation::RunMember(this, "CEditorProperty::Name", automation::EntryLine("CEditorProperty::Name", this), [&] {
        Variant value;
        WithRecord([&](CCustPropVal& record) { value = Variant::FromString(record.GetName()); });
        return value;
    });
}

Variant CEditorProperty::GetValue()
{
    return automation::RunMember(this, "CEditorProperty::Get", automation::EntryLine("CEditorProperty::Get", this), [&] {
        Variant value;
        WithRecord([&](CCustPropVal& record) {
            QString text;
            if (Succeeded(record.GetValue().ChangeTypeToString(&text)))
                value = Variant::FromString(text);
        });
        return value;
    });
}

void CEditorProperty::SetValue(const Variant& value)
{
    QString text;
    value.ChangeTypeToString(&text);
    automation::RunMember(this, "CEditorProperty::Set",
                          automation::EntryLine("CEditorProperty::Set", this, QStringLiteral(",value=\"%1\"").arg(text)),
                          [&] {
                              Variant copy;
                              if (Failed(value.CopyDeref(&copy)))
                                  return;
                              WithRecord([&](CCustPropVal& record) { record.SetValue(copy); });
                          });
}

} // namespace orvia::plugins
