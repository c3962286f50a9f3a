#include "automation/appproxies/DataObjectProxy.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/ports/DataObjects.h"
#include "automation/safeaccess/SafeAccess.h"
#include "platform/dispatch/MethodFrame.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"

#include <utility>

namespace orvia::automation {

namespace {

using DataP = DataObjectProxy;
using Set = DataObjectProxy::PropertySet;

// Logs the entry line and runs the body; every failure inside it is
// swallowed without a line, also while a macro runs, and answers `failed`.
template <class Result, class Body>
Result RunSilently(CDispatchObject* self, const QString& entryLine, Result failed, Body&& body)
{
    { CSafeAccess guard(self); }
    LogMethodEntry(MethodFrame{"DataObjectProxy", entryLine, nullptr});
    try {
        return body();
    } catch (...) {
        return failed;
    }
}

void AddPropertyMembers(CDispatchMap& map, const char* getName, const char* setName, Set set)
{
    AddMethod<DataP>(map, getName, {VT_BSTR}, VT_VARIANT,
                     [set](DataP& p, DispatchCall& c) { return p.GetProperty(set, c.Arg(0).String()); });
    AddMethod<DataP>(map, setName, {VT_BSTR, VT_VARIANT}, VT_EMPTY, [set](DataP& p, DispatchCall& c) {
        p.SetProperty(set, c.Arg(0).String(), c.Arg(1));
        return Variant();
    });
}

CDispatchMap MakeDataObjectMap()
{
    CDispatchMap map(&CElementProxy::Map());
    DispatchMember provider; // 1: write only
    provider.name = QStringLiteral("Provider");
    provider.kind = DispatchMemberKind::PropertyPut;
    provider.result = VT_VARIANT;
    provider.put = [](CDispatchObject& self, DispatchCall&, const Variant& value) {
        static_cast<DataP&>(self).SetProvider(value);
    };
    map.Add(std::move(provider));
    AddPropertyMembers(map, "GetProviderProperty", "SetProviderProperty", Set::kProvider); // 2, 3
    AddPropertyMembers(map, "GetFilterProperty", "SetFilterProperty", Set::kFilter);       // 4, 5
    AddPropertyMembers(map, "GetBindingProperty", "SetBindingProperty", Set::kBinding);    // 6, 7
    AddMethod<DataP>(map, "Open", {}, VT_ERROR, [](DataP& p, DispatchCall&) { return Variant::FromError(p.Open()); });
    AddMethod<DataP>(map, "Close", {}, VT_ERROR, [](DataP& p, DispatchCall&) { return Variant::FromError(p.Close()); });
    AddMethod<DataP>(map, "Preview", {}, VT_BOOL, [](DataP& p, DispatchCall&) { return Variant::FromBool(p.Preview()); });
    AddProperty<DataP>(
        map, "PreviewOnRead", VT_BOOL, [](DataP& p) { return Variant::FromBool(p.GetPreviewOnRead()); },
        [](DataP& p, const Variant& v) { p.SetPreviewOnRead(v.Int64() != 0); }); // 11
    return map;
}

const char* PropertySetName(Set set)
{
    switch (set) {
    case Set::kFilter: return "Filter";
    case Set::kBinding: return "Binding";
    default: return "Provider";
    }
}

// A copy of the value with references followed.
Variant Dereferenced(const Variant& value)
{
    Variant copy;
    if (Failed(value.CopyDeref(&copy)))
        return Variant();
    return copy;
}

} // namespace

const CDispatchMap& DataObjectProxy::Map()
{
    static const CDispatchMap map = MakeDataObjectMap();
    return map;
}

template <class Body>
void DataObjectProxy::WithObject(Body&& body)
{
    IDataObjects* objects = Service<IDataObjects>();
    if (!objects)
        return;
    WithPrimitive([&](CPrimitive& primitive) {
        if (IDataObjectElement* object = objects->Find(primitive))
            body(*object);
    });
}

template <class Body>
void DataObjectProxy::WithProvider(Body&& body)
{
    WithObject([&](IDataObjectElement& object) {
        if (IOrviaDataObject* provider = object.GetProvider(true))
            body(*provider, object);
    });
}

void DataObjectProxy::SetProvider(const Variant& type)
{
    QString text;
    if (Failed(type.ChangeTypeToString(&text)))
        text.clear();
    RunSilently(this,
                QStringLiteral("DataObjectProxy::SetProviderType(this:%1,val=%2)")
                    .arg(QString::asprintf("%p", static_cast<void*>(this)), text),
                false, [&] {
                    WithProvider([&](IOrviaDataObject& provider, IDataObjectElement&) { provider.SetProviderType(text); });
                    return true;
                });
}

Variant DataObjectProxy::GetProperty(PropertySet set, const QString& name)
{
    const QString line = QStringLiteral("DataObjectProxy::Get%1Property(this:%2,prop=%3)")
                             .arg(QLatin1String(PropertySetName(set)), QString::asprintf("%p", static_cast<void*>(this)), name);
    return RunSilently(this, line, Variant(), [&] {
        Variant value;
        WithProvider([&](IOrviaDataObject& provider, IDataObjectElement&) {
            switch (set) {
            case PropertySet::kFilter: provider.GetFilterProperty(name, &value); break;
            case PropertySet::kBinding: provider.GetBindingProperty(name, &value); break;
            default: provider.GetProviderProperty(name, &value); break;
            }
        });
        return value;
    });
}

void DataObjectProxy::SetProperty(PropertySet set, const QString& name, const Variant& value)
{
    const QString line = QStringLiteral("DataObjectProxy::Set%1Property(this:%2,prop=%3,val=%4)")
                             .arg(QLatin1String(PropertySetName(set)), QString::asprintf("%p", static_cast<void*>(this)), name,
                                  QString::fromStdString(VariantToLogString(value)));
    RunSilently(this, line, false, [&] {
        const Variant copy = Dereferenced(value);
        WithProvider([&](IOrviaDataObject& provider, IDataObjectElement&) {
            switch (set) {
            case PropertySet::kFilter: provider.SetFilterProperty(name, copy); break;
            case PropertySet::kBinding: provider.SetBindingProperty(name, copy); break;
            default: provider.SetProviderProperty(name, copy); break;
            }
        });
        return true;
    });
}

HRESULT DataObjectProxy::Open()
{
    return RunSilently(this, EntryLine("DataObjectProxy::Open", this), E_FAIL, [&] {
        HRESULT result = E_POINTER;
        WithProvider([&](IOrviaDataObject& provider, IDataObjectElement& object) {
            QString configuration;
            if (Failed(provider.GetConfiguration(&configuration)))
                return; // E_POINTER, not the provider's code
            object.StoreProviderConfiguration(provider, configuration);
            result = provider.Open();
            if (Succeeded(result))
                result = provider.OpenWithConfiguration(configuration);
        });
        return result;
    });
}

HRESULT DataObjectProxy::Close()
{
    return RunSilently(this, EntryLine("DataObjectProxy::Close", this), E_FAIL, [&] {
        HRESULT result = E_POINTER;
        WithProvider([&](IOrviaDataObject& provider, IDataObjectElement&) { result = provider.Close(); });
        return result;
    });
}

bool DataObjectProxy::Preview()
{
    return RunSilently(this, EntryLine("DataObjectProxy::Preview", this), false, [&] {
        bool previewed = false;
        WithObject([&](IDataObjectElement& object) { previewed = object.Preview(true); });
        return previewed;
    });
}

bool DataObjectProxy::GetPreviewOnRead()
{
    return RunMember(this, "DataObjectProxy::GetPreviewOnRead", EntryLine("DataObjectProxy::GetPreviewOnRead", this),
                     [&] {
                         bool on = false;
                         WithObject([&](IDataObjectElement& object) { on = object.GetPreviewOnRead(); });
                         return on;
                     });
}

void DataObjectProxy::SetPreviewOnRead(bool on)
{
    RunMember(this, "DataObjectProxy::SetPreviewOnRead",
              EntryLine("DataObjectProxy::SetPreviewOnRead", this, QString::asprintf(",enable=%u", on ? 1u : 0u)),
              [&] { WithObject([&](IDataObjectElement& object) { object.SetPreviewOnRead(on); }); });
}

} // namespace orvia::automation
