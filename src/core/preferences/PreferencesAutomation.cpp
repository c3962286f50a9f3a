#include "core/preferences/PreferencesAutomation.h"

#include "core/preferences/Preferences.h"
#include "platform/dispatch/MethodFrame.h"
#include "platform/services/ServiceSlot.h"

#include <QByteArray>

namespace orvia {

namespace {

using Self = CPreferencesAutomation;

CPreferences* Store()
{
    return Service<CPreferences>();
}

template <class Body>
auto Run(const Self* self, const char* member, const QString& arguments, Body&& body)
{
    const QString entry = QStringLiteral("CPreferences::%1(this:%2%3)")
                              .arg(QLatin1String(member))
                              .arg(QString::asprintf("%p", static_cast<const void*>(self)))
                              .arg(arguments);
    return RunInMethodFrame(MethodFrame{member, entry, {}}, std::forward<Body>(body));
}

QString ValueText(int32_t value)
{
    return QString::asprintf(",value=%d", value);
}

void AddSwitch(CDispatchMap& map, const char* name, PrefInt slot, bool byteOnly)
{
    DispatchMember member;
    member.name = QString::fromLatin1(name);
    member.kind = DispatchMemberKind::Property;
    member.result = VT_BOOL;
    member.get = [name, slot](CDispatchObject& self, DispatchCall&) {
        return Variant::FromBool(static_cast<Self&>(self).GetSwitch(name, slot));
    };
    member.put = [name, slot, byteOnly](CDispatchObject& self, DispatchCall&, const Variant& value) {
        const int32_t given = static_cast<int32_t>(value.Int64());
        if (byteOnly)
            static_cast<Self&>(self).SetByteSwitch(name, slot, given);
        else
            static_cast<Self&>(self).SetSwitch(name, slot, given);
    };
    map.Add(std::move(member));
}

CDispatchMap MakeMap()
{
    CDispatchMap map;
    AddSwitch(map, "PromptToPlay", PrefInt::PromptToPlay, false);
    AddSwitch(map, "AutoPlay", PrefInt::AutoPlayOnRead, false);
    AddSwitch(map, "ConfirmOverwrite", PrefInt::ConfirmOnOverwrite, false);
    AddSwitch(map, "EnableNumberpad", PrefInt::NumberPadEntry, false);
    AddSwitch(map, "ReturnToCanvas", PrefInt::OsgSendCanvas, false);
    DispatchMember undo;
    undo.name = QStringLiteral("EnableCGUndo");
    undo.kind = DispatchMemberKind::Property;
    undo.result = VT_BOOL;
    undo.get = [](CDispatchObject& self, DispatchCall&) {
        return Variant::FromBool(static_cast<Self&>(self).GetEnableCGUndo());
    };
    undo.put = [](CDispatchObject& self, DispatchCall&, const Variant& value) {
        static_cast<Self&>(self).SetEnableCGUndo(static_cast<int32_t>(value.Int64()));
    };
    map.Add(std::move(undo));
    DispatchMember preview;
    preview.name = QStringLiteral("PreviewMode");
    preview.kind = DispatchMemberKind::Property;
    preview.result = VT_BOOL;
    preview.get = [](CDispatchObject& self, DispatchCall&) {
        return Variant::FromBool(static_cast<Self&>(self).GetPreviewMode());
    };
    preview.put = [](CDispatchObject& self, DispatchCall&, const Variant& value) {
        static_cast<Self&>(self).SetSwitch("PreviewMode", PrefInt::PreviewMode, static_cast<int32_t>(value.Int64()));
    };
    map.Add(std::move(preview));
    AddSwitch(map, "ExportAllTransitions", PrefInt::ExportAllTransitions, false);
    DispatchMember path;
    path.name = QStringLiteral("DefaultPath");
    path.kind = DispatchMemberKind::IndexedProperty;
    path.parameters = {VT_BSTR};
    path.result = VT_VARIANT;
    path.get = [](CDispatchObject& self, DispatchCall& call) {
        return Variant::FromString(static_cast<Self&>(self).GetDefaultPath(call.Text(0)));
    };
    path.put = [](CDispatchObject& self, DispatchCall& call, const Variant& value) {
        static_cast<Self&>(self).SetDefaultPath(call.Text(0), value.String());
    };
    map.Add(std::move(path));
    AddSwitch(map, "ShiftPageMode", PrefInt::ShiftPage, true);
    AddSwitch(map, "AutoIncrement", PrefInt::AutoIncrementOnSave, true);
    return map;
}

} // namespace

const CDispatchMap& CPreferencesAutomation::Map()
{
    static const CDispatchMap map = MakeMap();
    return map;
}

bool CPreferencesAutomation::GetSwitch(const char* member, PrefInt slot)
{
    return Run(this, member, QString(), [&] {
        const CPreferences* store = Store();
        return store && store->Get(slot) != 0;
    });
}

void CPreferencesAutomation::SetSwitch(const char* member, PrefInt slot, int32_t value)
{
    Run(this, member, ValueText(value), [&] {
        if (CPreferences* store = Store())
            store->Set(slot, value);
    });
}

void CPreferencesAutomation::SetByteSwitch(const char* member, PrefInt slot, int32_t value)
{
    Run(this, member, ValueText(value), [&] {
        if (CPreferences* store = Store())
            store->Set(slot, static_cast<int32_t>(static_cast<uint8_t>(value)));
    });
}

bool CPreferencesAutomation::GetEnableCGUndo()
{
    return Run(this, "EnableCGUndo", QString(), [] {
        const CPreferences* store = Store();
        return store && store->Get(PrefInt::DisableCgUndo) == 0;
    });
}

void CPreferencesAutomation::SetEnableCGUndo(int32_t value)
{
    Run(this, "EnableCGUndo", ValueText(value), [&] {
        if (CPreferences* store = Store())
            store->Set(PrefInt::DisableCgUndo, value != 0 ? 0 : 1);
    });
}

bool CPreferencesAutomation::GetPreviewMode()
{
    return Run(this, "PreviewMode", QString(), [] {
        const CPreferences* store = Store();
        return store && store->Get(PrefInt::PreviewMode) > 0;
    });
}

QString CPreferencesAutomation::GetDefaultPath(const QString& kind)
{
    return Run(this, "DefaultPath", QStringLiteral(",kind=\"") + kind + QStringLiteral("\""), [&] {
        const CPreferences* store = Store();
        AssetKind asset{};
        return store && CPreferences::AssetKindFromName(kind, &asset) ? store->GetAssetPath(asset) : QString();
    });
}

void CPreferencesAutomation::SetDefaultPath(const QString& kind, const QString& folder)
{
    Run(this, "DefaultPath",
        QStringLiteral(",kind=\"") + kind + QStringLiteral("\",path=\"") + folder + QStringLiteral("\""), [&] {
            CPreferences* store = Store();
            AssetKind asset{};
            if (store && !folder.isEmpty() && CPreferences::AssetKindFromName(kind, &asset))
                store->SetStoredAssetPath(asset, folder);
        });
}

} // namespace orvia
