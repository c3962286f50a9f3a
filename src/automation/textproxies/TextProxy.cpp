#include "automation/textproxies/TextProxy.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/MemberTable.h"
#include "core/strings/StringConversions.h"
#include "platform/dispatch/DispatchException.h"

namespace orvia::automation {

namespace {

using TextP = CTextProxy;

constexpr uint16_t kTextNotSupported = 0xF200;

CDispatchMap MakeTextMap()
{
    CDispatchMap map;
    AddProperty<TextP>(
        map, "Font", VT_DISPATCH, [](TextP& p) { return DispatchValue(p.GetFont()); },
        [](TextP& p, const Variant& v) { p.SetFont(DispatchOf(v)); });
    AddMethod<TextP>(map, "TextNoTrim", {}, VT_BSTR,
                     [](TextP& p, DispatchCall&) { return Variant::FromString(p.GetTextNoTrim()); });
    AddProperty<TextP>(
        map, "Text", VT_BSTR, [](TextP& p) { return Variant::FromString(p.GetText()); },
        [](TextP& p, const Variant& v) { p.SetTextWithUpdate(v.String()); });
    AddProperty<TextP>(
        map, "TextNoUpdate", VT_BSTR, [](TextP& p) { return Variant::FromString(p.GetText()); },
        [](TextP& p, const Variant& v) { p.SetTextNoUpdate(v.String()); });
    AddMethod<TextP>(map, "CharsFont", {VT_I4}, VT_DISPATCH,
                     [](TextP& p, DispatchCall& c) { return DispatchValue(p.GetCharsFont(c.Long(0))); });
    AddMethod<TextP>(map, "CharsRect", {VT_I4}, VT_DISPATCH,
                     [](TextP& p, DispatchCall& c) { return DispatchValue(p.GetCharsRect(c.Long(0))); });
    AddProperty<TextP>(
        map, "UnicodeText", VT_VARIANT, [](TextP& p) { return p.GetUnicodeText(); },
        [](TextP& p, const Variant& v) { p.SetUnicodeTextWithUpdate(v); });
    AddReadOnly<TextP>(map, "IsUnicode", VT_BOOL, [](TextP& p) { return Variant::FromBool(p.IsUnicode()); });
    AddMethod<TextP>(map, "CharacterData", {VT_I4}, VT_DISPATCH,
                     [](TextP& p, DispatchCall& c) { return DispatchValue(p.CharacterData(c.Long(0))); });
    map.SetDefaultMember(QStringLiteral("Text"));
    return map;
}

} // namespace

const CDispatchMap& CTextProxy::Map()
{
    static const CDispatchMap map = MakeTextMap();
    return map;
}

QString CTextProxy::ThroughAnsiPage(const QString& text)
{
    return AnsiToWide(WideToAnsi(text));
}

#define ORVIA_TEXT_MEMBER(name) "CTextProxy::" name, EntryLine("CTextProxy::" name, this)

void CTextProxy::StoreUnicodeText(const Variant&, bool)
{
    ThrowMacroError(kTextNotSupported, QStringLiteral("Freeform text not yet supported"));
}

void CTextProxy::SetTextWithUpdate(const QString& text)
{
    RunMember(this, "CTextProxy::SetTextWithUpdate",
              EntryLine("CTextProxy::SetTextWithUpdate", this, QStringLiteral(",\"%1\"").arg(text)),
              [&] { StoreText(ThroughAnsiPage(text), true); });
}

void CTextProxy::SetTextNoUpdate(const QString& text)
{
    RunMember(this, "CTextProxy::SetTextNoUpdate",
              EntryLine("CTextProxy::SetTextNoUpdate", this, QStringLiteral(",\"%1\"").arg(text)),
              [&] { StoreText(ThroughAnsiPage(text), false); });
}

QString CTextProxy::GetText()
{
    return RunMember(this, ORVIA_TEXT_MEMBER("GetText"), [this] { return ThroughAnsiPage(FetchText(true)); });
}

QString CTextProxy::GetTextNoTrim()
{
    return RunMember(this, ORVIA_TEXT_MEMBER("GetTextNoTrim"), [this] { return ThroughAnsiPage(FetchText(false)); });
}

bool CTextProxy::IsUnicode()
{
    return RunMember(this, ORVIA_TEXT_MEMBER("IsUnicode"), [] { return false; });
}

Variant CTextProxy::GetUnicodeText()
{
    return RunMember(this, ORVIA_TEXT_MEMBER("GetUnicodeText"), []() -> Variant {
        ThrowMacroError(kTextNotSupported, QStringLiteral("Freeform text not yet supported"));
    });
}

void CTextProxy::SetUnicodeTextWithUpdate(const Variant& text)
{
    QString logged;
    text.ChangeTypeToString(&logged);
    RunMember(this, "CTextProxy::SetUnicodeTextWithUpdate",
              EntryLine("CTextProxy::SetUnicodeTextWithUpdate", this, QStringLiteral(",\"%1\"").arg(logged)),
              [&] { StoreUnicodeText(text, true); });
}

CDispatchObject* CTextProxy::GetFont()
{
    return RunMember(this, ORVIA_TEXT_MEMBER("GetFont"), []() -> CDispatchObject* { return nullptr; });
}

void CTextProxy::SetFont(CDispatchObject*)
{
    RunMember(this, ORVIA_TEXT_MEMBER("SetFont"), [] {});
}

CDispatchObject* CTextProxy::GetCharsFont(int32_t)
{
    return RunMember(this, ORVIA_TEXT_MEMBER("GetCharsFont"), []() -> CDispatchObject* { return nullptr; });
}

CDispatchObject* CTextProxy::GetCharsRect(int32_t)
{
    return RunMember(this, ORVIA_TEXT_MEMBER("GetCharsRect"), []() -> CDispatchObject* { return nullptr; });
}

CDispatchObject* CTextProxy::CharacterData(int32_t)
{
    return RunMember(this, ORVIA_TEXT_MEMBER("CharacterData"), []() -> CDispatchObject* { return nullptr; });
}

#undef ORVIA_TEXT_MEMBER

} // namespace orvia::automation
