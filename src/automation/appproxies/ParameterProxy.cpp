#include "automation/appproxies/ParameterProxy.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/ports/ParameterLists.h"

namespace orvia::automation {

namespace {

CDispatchMap MakeParameterMap()
{
    CDispatchMap map;
    AddProperty<CParameterProxy>(
        map, "Name", VT_VARIANT, [](CParameterProxy& p) { return p.GetName(); },
        [](CParameterProxy& p, const Variant& v) { p.SetName(v); });
    AddProperty<CParameterProxy>(
        map, "Value", VT_VARIANT, [](CParameterProxy& p) { return p.GetValue(); },
        [](CParameterProxy& p, const Variant& v) { p.SetValue(v); });
    return map;
}

} // namespace

QString ParameterText(const Variant& value)
{
    QString text;
    if (Failed(value.ChangeTypeToString(&text)))
        text.clear();
    return text;
}

const CDispatchMap& CParameterProxy::Map()
{
    static const CDispatchMap map = MakeParameterMap();
    return map;
}

Variant CParameterProxy::GetName()
{
    return RunMember(this, "CParameterProxy::GetName", EntryLine("CParameterProxy::GetName", this),
                     [this] { return Variant::FromString(m_parameter ? m_parameter->Name() : QString()); });
}

void CParameterProxy::SetName(const Variant& name)
{
    const QString text = ParameterText(name);
    RunMember(this, "CParameterProxy::SetName", EntryLine("CParameterProxy::SetName", this, QStringLiteral(",Name:") + text),
              [&] {
                  if (m_parameter)
                      m_parameter->SetName(text);
              });
}

Variant CParameterProxy::GetValue()
{
    return RunMember(this, "CParameterProxy::GetValue", EntryLine("CParameterProxy::GetValue", this),
                     [this] { return Variant::FromString(m_parameter ? m_parameter->Value() : QString()); });
}

void CParameterProxy::SetValue(const Variant& value)
{
    const QString text = ParameterText(value);
    RunMember(this, "CParameterProxy::SetValue",
              EntryLine("CParameterProxy::SetValue", this, QStringLiteral(",Value:") + text), [&] {
                  if (m_parameter)
                      m_parameter->SetValue(text);
              });
}

} // namespace orvia::automation
