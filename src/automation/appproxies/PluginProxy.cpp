#include "automation/appproxies/PluginProxy.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/appproxies/TextureSourceSettings.h"
#include "automation/ports/PluginList.h"
#include "platform/log/Logger.h"

namespace orvia::automation {

namespace {

using Plugin = CPluginProxy;

CDispatchMap MakePluginMap()
{
    CDispatchMap map;
    AddMethod<Plugin>(map, "Execute", {VT_BSTR, VT_VARIANT}, VT_EMPTY, [](Plugin& p, DispatchCall& c) {
        p.Execute(c.Text(0), c.Arg(1));
        return Variant();
    });
    AddMethod<Plugin>(map, "GetObject", {VT_BSTR}, VT_DISPATCH,
                      [](Plugin& p, DispatchCall& c) { return DispatchValue(p.GetObject(c.Text(0))); });
    AddMethod<Plugin>(map, "PluginControl", {}, VT_DISPATCH,
                      [](Plugin& p, DispatchCall&) { return DispatchValue(p.PluginControl()); });
    AddMethod<Plugin>(map, "CreateTextureSource", {VT_BSTR, VT_VARIANT}, VT_BOOL, [](Plugin& p, DispatchCall& c) {
        return Variant::FromBool(p.CreateTextureSource(c.Text(0), c.Arg(1)));
    });
    AddMethod<Plugin>(map, "InputTextureNames", {VT_BSTR, VT_VARIANT}, VT_EMPTY, [](Plugin& p, DispatchCall& c) {
        p.InputTextureNames(c.Text(0), c.Arg(1));
        return Variant();
    });
    AddMethod<Plugin>(map, "SetTextureSourceProperty", {VT_BSTR, VT_VARIANT}, VT_BOOL, [](Plugin& p, DispatchCall& c) {
        return Variant::FromBool(p.SetTextureSourceProperty(c.Text(0), c.Arg(1)));
    });
    AddReadOnly<Plugin>(map, "Title", VT_BSTR, [](Plugin& p) { return Variant::FromString(p.Title()); });
    AddReadOnly<Plugin>(map, "ProgID", VT_BSTR, [](Plugin& p) { return Variant::FromString(p.ProgID()); });
    AddReadOnly<Plugin>(map, "Vendor", VT_BSTR, [](Plugin& p) { return Variant::FromString(p.Vendor()); });
    AddReadOnly<Plugin>(map, "Filename", VT_BSTR, [](Plugin& p) { return Variant::FromString(p.Filename()); });
    return map;
}

} // namespace

const CDispatchMap& CPluginProxy::Map()
{
    static const CDispatchMap map = MakePluginMap();
    return map;
}

void CPluginProxy::Execute(const QString& method, const Variant& argument)
{
    RunMember(this, "CPluginProxy::Execute",
              EntryLine("CPluginProxy::Execute", this,
                        QStringLiteral(",method=\"") + method + QStringLiteral("\",dispatch=\"")
                            + QString::fromStdString(VariantToLogString(argument)) + QStringLiteral("\"")),
              [&] {
                  Variant value;
                  argument.CopyDeref(&value);
                  if (m_plugin)
                      m_plugin->Execute(method, value);
              });
}

CDispatchObject* CPluginProxy::GetObject(const QString& method)
{
    return RunMember(this, "CPluginProxy::GetObject",
                     EntryLine("CPluginProxy::GetObject", this, QStringLiteral(",method=\"") + method + QStringLiteral("\"")),
                     [&]() -> CDispatchObject* { return m_plugin ? m_plugin->GetObject(method) : nullptr; });
}

CDispatchObject* CPluginProxy::PluginControl()
{
    return RunMember(this, "CPluginProxy::PluginDispatch", EntryLine("CPluginProxy::PluginDispatch", this),
                     [this]() -> CDispatchObject* { return m_plugin ? m_plugin->AutomationObject() : nullptr; });
}

bool CPluginProxy::CreateTextureSource(const QString& name, const Variant& parameters)
{
    return RunMember(this, "CPluginProxy::CreateTextureSource",
                     EntryLine("CPluginProxy::CreateTextureSource", this,
                               QStringLiteral(",SourceName:\"") + name + QStringLiteral("\"")),
                     [&] { return m_plugin && m_plugin->CreateTextureSource(name, TextureSourceIntegers(parameters)); });
}

void CPluginProxy::InputTextureNames(const QString& input, const Variant& names)
{
    RunMember(this, "CPluginProxy::InputTextureNames", EntryLine("CPluginProxy::InputTextureNames", this), [&] {
        IPluginTextureSource* source = m_plugin ? m_plugin->TextureSource() : nullptr;
        if (source)
            SetTextureSourceInputNames(*source, input, names);
    });
}

bool CPluginProxy::SetTextureSourceProperty(const QString& property, const Variant& value)
{
    return RunMember(this, "CPluginProxy::SetTextureSourceProperty",
                     EntryLine("CPluginProxy::SetTextureSourceProperty", this,
                               QStringLiteral(",Prop=\"") + property + QStringLiteral("\"")),
                     [&] {
                         IPluginTextureSource* source = m_plugin ? m_plugin->TextureSource() : nullptr;
                         return source && SetTextureSourcePropertyByName(*source, property, value);
                     });
}

QString CPluginProxy::Title()
{
    return RunMember(this, "CPluginProxy::Title", EntryLine("CPluginProxy::Title", this),
                     [this] { return m_plugin ? m_plugin->Title() : QString(); });
}

QString CPluginProxy::ProgID()
{
    return RunMember(this, "CPluginProxy::ProgID", EntryLine("CPluginProxy::ProgID", this),
                     [this] { return m_plugin ? m_plugin->ProgID() : QString(); });
}

QString CPluginProxy::Vendor()
{
    return RunMember(this, "CPluginProxy::Vendor", EntryLine("CPluginProxy::Vendor", this),
                     [this] { return m_plugin ? m_plugin->Vendor() : QString(); });
}

QString CPluginProxy::Filename()
{
    return RunMember(this, "CPluginProxy::Filename", EntryLine("CPluginProxy::Filename", this),
                     [this] { return m_plugin ? m_plugin->Filename() : QString(); });
}

} // namespace orvia::automation
