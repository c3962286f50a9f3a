#include "automation/appproxies/ParameterListProxy.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/appproxies/ParameterProxy.h"
#include "automation/dispparams/VariantLists.h"
#include "automation/ports/ParameterLists.h"
#include "platform/log/Logger.h"

namespace orvia::automation {

namespace {

using List = CParameterListProxy;

CDispatchMap MakeParameterListMap()
{
    CDispatchMap map;
    AddReadOnly<List>(map, "Count", VT_I4, [](List& l) { return Variant::FromI4(l.Count()); });
    AddMethod<List>(map, "AddParameter", {VT_BSTR, VT_VARIANT}, VT_BOOL,
                    [](List& l, DispatchCall& c) { return Variant::FromBool(l.AddParameter(c.Text(0), c.Arg(1))); });
    AddMethod<List>(map, "DeleteParameter", {VT_BSTR}, VT_BOOL,
                    [](List& l, DispatchCall& c) { return Variant::FromBool(l.DeleteParameter(c.Text(0))); });
    AddMethod<List>(map, "Exists", {VT_BSTR}, VT_BOOL,
                    [](List& l, DispatchCall& c) { return Variant::FromBool(l.Exists(c.Text(0))); });
    AddMethod<List>(map, "GetParameter", {VT_BSTR}, VT_VARIANT,
                    [](List& l, DispatchCall& c) { return l.GetParameter(c.Text(0)); });
    AddMethod<List>(map, "SetParameter", {VT_BSTR, VT_VARIANT}, VT_BOOL,
                    [](List& l, DispatchCall& c) { return Variant::FromBool(l.SetParameter(c.Text(0), c.Arg(1))); });
    AddMethod<List>(map, "ToXML", {}, VT_BSTR, [](List& l, DispatchCall&) { return Variant::FromString(l.ToXML()); });
    AddMethod<List>(map, "FromXML", {VT_BSTR}, VT_BOOL,
                    [](List& l, DispatchCall& c) { return Variant::FromBool(l.FromXML(c.Text(0))); });
    AddMethod<List>(map, "SaveToXMLFile", {VT_BSTR}, VT_BOOL,
                    [](List& l, DispatchCall& c) { return Variant::FromBool(l.SaveToXMLFile(c.Text(0))); });
    AddMethod<List>(map, "LoadFromXMLFile", {VT_BSTR}, VT_BOOL,
                    [](List& l, DispatchCall& c) { return Variant::FromBool(l.LoadFromXMLFile(c.Text(0))); });
    AddMethod<List>(map, "KeyAt", {VT_I4}, VT_BSTR,
                    [](List& l, DispatchCall& c) { return Variant::FromString(l.KeyAt(c.Long(0))); });
    AddMethod<List>(map, "ValueAt", {VT_I4}, VT_VARIANT, [](List& l, DispatchCall& c) { return l.ValueAt(c.Long(0)); });
    AddMethod<List>(map, "AddRange", {VT_DISPATCH}, VT_EMPTY, [](List& l, DispatchCall& c) {
        l.AddRange(DispatchOf(c.Arg(0)));
        return Variant();
    });
    AddMethod<List>(map, "GetRange", {VT_VARIANT}, VT_DISPATCH,
                    [](List& l, DispatchCall& c) { return DispatchValue(l.GetRange(c.Arg(0))); });
    AddMethod<List>(map, "RemoveRange", {VT_VARIANT}, VT_EMPTY, [](List& l, DispatchCall& c) {
        l.RemoveRange(c.Arg(0));
        return Variant();
    });
    AddMethod<List>(map, "SetRange", {VT_DISPATCH}, VT_EMPTY, [](List& l, DispatchCall& c) {
        l.SetRange(DispatchOf(c.Arg(0)));
        return Variant();
    });
    AddMethod<List>(map, "ExecuteXML", {VT_VARIANT}, VT_VARIANT,
                    [](List& l, DispatchCall& c) { return l.ExecuteXML(c.Arg(0)); });
    AddMethod<List>(map, "Add", {VT_DISPATCH}, VT_EMPTY, [](List& l, DispatchCall& c) {
        l.Add(DispatchOf(c.Arg(0)));
        return Variant();
    });
    AddMethod<List>(map, "Item", {VT_VARIANT}, VT_DISPATCH,
                    [](List& l, DispatchCall& c) { return DispatchValue(l.Item(c.Arg(0))); });
    // For Each walks the parameters by position.
    map.SetEnumeration(QStringLiteral("Count"), QStringLiteral("Item"));
    return map;
}

QString Quoted(const QString& text)
{
    return QStringLiteral("\"") + text + QStringLiteral("\"");
}

QString Pointer(const void* object)
{
    return QString::asprintf("%p", object);
}

// A list argument of any length.
constexpr int32_t kAnyCount = -1;

// The names of a GetRange or RemoveRange argument; empty when it gives none.
QStringList NamesOf(const Variant& value)
{
    std::vector<QString> texts;
    if (Failed(VariantToStringArray(value, &texts, kAnyCount)))
        return {};
    return QStringList(texts.begin(), texts.end());
}

} // namespace

const CDispatchMap& CParameterListProxy::Map()
{
    static const CDispatchMap map = MakeParameterListMap();
    return map;
}

IAutomationParameterList* CParameterListProxy::ListOf(CDispatchObject* object)
{
    auto* proxy = dynamic_cast<CParameterListProxy*>(object);
    return proxy ? proxy->m_list.get() : nullptr;
}

int32_t CParameterListProxy::Count()
{
    return RunMember(this, "ParameterListProxy::GetCount", EntryLine("ParameterListProxy::GetCount", this),
                     [this] { return m_list ? m_list->Count() : -1; });
}

bool CParameterListProxy::AddParameter(const QString& key, const Variant& value)
{
    const QString text = ParameterText(value);
    return RunMember(this, "ParameterListProxy::AddParameter",
                     EntryLine("ParameterListProxy::AddParameter", this,
                               QStringLiteral(",key:") + key + QStringLiteral(",value:") + text),
                     [&] { return m_list && m_list->AddParameter(key, text); });
}

bool CParameterListProxy::DeleteParameter(const QString& key)
{
    return RunMember(this, "ParameterListProxy::DeleteParameter",
                     EntryLine("ParameterListProxy::DeleteParameter", this, QStringLiteral(",key:") + key), [&] {
                         if (!m_list)
                             return false;
                         m_list->DeleteParameter(key);
                         return true;
                     });
}

bool CParameterListProxy::Exists(const QString& key)
{
    return RunMember(this, "ParameterListProxy::Exists",
                     EntryLine("ParameterListProxy::Exists", this, QStringLiteral(",key=") + key),
                     [&] { return m_list && m_list->Exists(key); });
}

Variant CParameterListProxy::GetParameter(const QString& key)
{
    return RunMember(this, "CParameterListProxy::GetParameter",
                     EntryLine("CParameterListProxy::GetParameter", this, QStringLiteral(",Key=") + key),
                     [&] { return Variant::FromString(m_list ? m_list->GetParameter(key) : QString()); });
}

bool CParameterListProxy::SetParameter(const QString& key, const Variant& value)
{
    const QString text = ParameterText(value);
    return RunMember(this, "CParameterListProxy::SetParameter",
                     EntryLine("CParameterListProxy::SetParameter", this,
                               QStringLiteral(",Key=") + key + QStringLiteral(",Value=") + text),
                     [&] { return m_list && m_list->SetParameter(key, text); });
}

QString CParameterListProxy::ToXML()
{
    return RunMember(this, "CParameterListProxy::ToXML", EntryLine("CParameterListProxy::ToXML", this),
                     [this] { return m_list ? m_list->ToXml() : QString(); });
}

bool CParameterListProxy::FromXML(const QString& xml)
{
    return RunMember(this, "CParameterListProxy::FromXML", EntryLine("CParameterListProxy::FromXML", this),
                     [&] { return m_list && m_list->FromXml(xml); });
}

bool CParameterListProxy::SaveToXMLFile(const QString& path)
{
    return RunMember(this, "CParameterListProxy::SaveToXMLFile",
                     EntryLine("CParameterListProxy::SaveToXMLFile", this, QStringLiteral(" file=") + path),
                     [&] { return m_list && m_list->SaveToXmlFile(path); });
}

bool CParameterListProxy::LoadFromXMLFile(const QString& path)
{
    return RunMember(this, "CParameterListProxy::LoadFromXMLFile",
                     EntryLine("CParameterListProxy::LoadFromXMLFile", this, QStringLiteral(" file=") + path),
                     [&] { return m_list && m_list->LoadFromXmlFile(path); });
}

QString CParameterListProxy::KeyAt(int32_t index)
{
    return RunMember(this, "CParameterListProxy::KeyAt",
                     EntryLine("CParameterListProxy::KeyAt", this, QString::asprintf(",idx=%d", index)), [&] {
                         QString key;
                         if (!m_list || !m_list->KeyAt(index, &key))
                             key.clear();
                         return key;
                     });
}

Variant CParameterListProxy::ValueAt(int32_t index)
{
    return RunMember(this, "CParameterListProxy::ValueAt",
                     EntryLine("CParameterListProxy::ValueAt", this, QString::asprintf(",idx=%d", index)),
                     [&] { return Variant::FromString(m_list ? m_list->ValueAt(index) : QString()); });
}

void CParameterListProxy::AddRange(CDispatchObject* other)
{
    RunMember(this, "CParameterListProxy::AddRange",
              EntryLine("CParameterListProxy::AddRange", this, QStringLiteral(" parameterList=") + Pointer(other)), [&] {
                  if (IAutomationParameterList* list = ListOf(other); list && m_list)
                      m_list->AddRange(*list);
              });
}

CDispatchObject* CParameterListProxy::GetRange(const Variant& names)
{
    const QStringList keys = NamesOf(names);
    return RunMember(this, "CParameterListProxy::GetRange",
                     EntryLine("CParameterListProxy::GetRange", this,
                               QStringLiteral(",sNames=") + Quoted(QString::fromStdString(VariantToLogString(names)))),
                     [&]() -> CDispatchObject* {
                         IParameterLibrary* library = ParameterLibrary();
                         if (keys.isEmpty() || !m_list || !library)
                             return nullptr;
                         std::shared_ptr<IAutomationParameterList> range = library->CreateList();
                         if (!range)
                             return nullptr;
                         m_list->GetRange(keys, *range);
                         return new CParameterListProxy(std::move(range));
                     });
}

void CParameterListProxy::RemoveRange(const Variant& listOrNames)
{
    Variant value;
    listOrNames.CopyDeref(&value);
    if (value.Type() == VT_DISPATCH) {
        CDispatchObject* other = DispatchOf(value);
        RunMember(this, "CParameterListProxy::RemoveRange",
                  EntryLine("CParameterListProxy::RemoveRange", this, QStringLiteral(" parameterList=") + Pointer(other)),
                  [&] {
                      if (IAutomationParameterList* list = ListOf(other); list && m_list)
                          m_list->RemoveRange(*list);
                  });
        return;
    }
    const QStringList keys = NamesOf(value);
    RunMember(this, "CParameterListProxy::RemoveRangeArray",
              EntryLine("CParameterListProxy::RemoveRangeArray", this,
                        QStringLiteral(",sNames=") + Quoted(QString::fromStdString(VariantToLogString(value)))),
              [&] {
                  if (!keys.isEmpty() && m_list)
                      m_list->RemoveRangeByKeys(keys);
              });
}

void CParameterListProxy::SetRange(CDispatchObject* other)
{
    RunMember(this, "CParameterListProxy::SetRange",
              EntryLine("CParameterListProxy::SetRange", this, QStringLiteral(" parameterList=") + Pointer(other)), [&] {
                  if (IAutomationParameterList* list = ListOf(other); list && m_list)
                      m_list->SetRange(*list);
              });
}

Variant CParameterListProxy::ExecuteXML(const Variant& xml)
{
    const QString text = ParameterText(xml);
    return RunMember(this, "CParameterListProxy::ExecuteXML",
                     EntryLine("CParameterListProxy::ExecuteXML", this, QStringLiteral(",XML:") + text),
                     [&] { return Variant::FromString(m_list ? m_list->ExecuteXml(text) : QString()); });
}

void CParameterListProxy::Add(CDispatchObject* item)
{
    RunMember(this, "CParameterListProxy::AddItem",
              EntryLine("CParameterListProxy::AddItem", this, QStringLiteral(" parameter=") + Pointer(item)), [&] {
                  if (!m_list)
                      return;
                  if (auto* parameter = dynamic_cast<CParameterProxy*>(item); parameter && parameter->Parameter())
                      m_list->AddItem(*parameter->Parameter());
                  else if (IAutomationParameterList* list = ListOf(item))
                      m_list->AddRange(*list);
              });
}

CDispatchObject* CParameterListProxy::ItemOfKey(const QString& key)
{
    IParameterLibrary* library = ParameterLibrary();
    std::shared_ptr<IAutomationParameter> parameter = library ? library->CreateParameter() : nullptr;
    if (!parameter)
        return nullptr;
    m_list->GetItem(key, *parameter);
    return new CParameterProxy(std::move(parameter));
}

CDispatchObject* CParameterListProxy::Item(const Variant& index)
{
    Variant value;
    index.CopyDeref(&value);
    const QString shown = QString::fromStdString(VariantToLogString(value));
    const auto invalid = [&]() -> CDispatchObject* {
        CLogger::Instance().Log(1, "KOVA", "CParameterListProxy::GetItem(this:%p Invalid parameter:%s)",
                                static_cast<const void*>(this), shown.toUtf8().constData());
        return nullptr;
    };
    if (value.Type() == VT_BSTR) {
        const QString key = value.String();
        return RunMember(this, "CParameterListProxy::GetItem",
                         EntryLine("CParameterListProxy::GetItem", this, QStringLiteral(" name:") + key),
                         [&]() -> CDispatchObject* {
                             if (!m_list || !m_list->Exists(key))
                                 return invalid();
                             return ItemOfKey(key);
                         });
    }
    if (value.Type() == VT_I2 || value.Type() == VT_I4) {
        return RunMember(this, "CParameterListProxy::GetItem",
                         EntryLine("CParameterListProxy::GetItem", this, QStringLiteral(" position:") + shown),
                         [&]() -> CDispatchObject* {
                             QString key;
                             if (!m_list || !m_list->KeyAt(static_cast<int32_t>(value.Int64()), &key))
                                 return invalid();
                             return ItemOfKey(key);
                         });
    }
    return RunMember(this, "CParameterListProxy::GetItem", EntryLine("CParameterListProxy::GetItem", this),
                     [&]() -> CDispatchObject* { return invalid(); });
}

} // namespace orvia::automation
