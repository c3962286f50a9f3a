#include "automation/app/browser/BrowserFontProxy.h"

#include "automation/AutomationMember.h"
#include "automation/app/MemberTable.h"
#include "automation/app/browser/BitmapFontProxy.h"
#include "automation/text/FontProxy.h"
#include "automation/text/FontRecords.h"
#include "core/types/FontRecords.h"
#include "text/engine2d/EngineTypes.h"
#include "text/engine2d/effects/EFFPAR.h"
#include "text/window/Window2D.h"

#include <QStringList>

#include <cstring>
#include <vector>

namespace orvia::automation {

namespace {

using FontRecordP = CBrowserFontProxy;

uint8_t BrowserCharacterCode(int32_t character)
{
    return static_cast<uint8_t>(character & 0xFF);
}

// The font description of a style: its typeface (at most the field's
// length less its terminator); the record carries nothing more of it.
LogFontA StyleFont(const BrowserAssetRecord& style)
{
    LogFontA font{};
    const QByteArray face = style.typeface.toLocal8Bit();
    std::strncpy(font.lfFaceName, face.constData(), sizeof font.lfFaceName - 1);
    return font;
}

CDispatchMap MakeFontRecordMap()
{
    CDispatchMap map;
    AddProperty<FontRecordP>(
        map, "StyleName", VT_BSTR, [](FontRecordP& p) { return Variant::FromString(p.GetStyleName()); },
        [](FontRecordP& p, const Variant& v) { p.SetStyleName(v.String()); });
    AddReadOnly<FontRecordP>(map, "TypeFace", VT_BSTR,
                             [](FontRecordP& p) { return Variant::FromString(p.GetTypeFace()); });
    AddReadOnly<FontRecordP>(map, "FontFile", VT_BSTR,
                             [](FontRecordP& p) { return Variant::FromString(p.GetFontFile()); });
    AddReadOnly<FontRecordP>(map, "IsBitmapFont", VT_BOOL,
                             [](FontRecordP& p) { return Variant::FromBool(p.IsBitmapFont()); });
    AddMethod<FontRecordP>(map, "BitmapFont", {VT_I4}, VT_DISPATCH, [](FontRecordP& p, DispatchCall& c) {
        return Variant::FromDispatch(p.BitmapFont(c.Long(0)));
    });
    AddMethod<FontRecordP>(map, "Font", {}, VT_DISPATCH,
                           [](FontRecordP& p, DispatchCall&) { return Variant::FromDispatch(p.Font()); });
    AddProperty<FontRecordP>(
        map, "FontKey", VT_BSTR, [](FontRecordP& p) { return Variant::FromString(p.GetFontKey()); },
        [](FontRecordP& p, const Variant& v) { p.SetFontKey(v.String()); });
    AddMethod<FontRecordP>(map, "Delete", {}, VT_BOOL,
                           [](FontRecordP& p, DispatchCall&) { return Variant::FromBool(p.Delete()); });
    // RGBChar(iChar) reads; RGBChar(iChar) = file writes.
    DispatchMember rgbChar;
    rgbChar.name = QStringLiteral("RGBChar");
    rgbChar.kind = DispatchMemberKind::Property;
    rgbChar.parameters = {VT_I4};
    rgbChar.result = VT_BSTR;
    rgbChar.get = [](CDispatchObject& self, DispatchCall& c) {
        return Variant::FromString(static_cast<FontRecordP&>(self).GetRGBChar(c.Long(0)));
    };
    rgbChar.put = [](CDispatchObject& self, DispatchCall& c, const Variant& value) {
        static_cast<FontRecordP&>(self).SetRGBChar(c.Long(0), value.String());
    };
    map.Add(std::move(rgbChar));
    return map;
}

} // namespace

const CDispatchMap& CBrowserFontProxy::Map()
{
    static const CDispatchMap map = MakeFontRecordMap();
    return map;
}

void CBrowserFontProxy::WriteBack()
{
    if (IBrowserDatabase* database = BrowserDatabase())
        database->UpdateFontStyle(m_dataSource, Record());
}

QString CBrowserFontProxy::GetStyleName()
{
    return RunMember(this, "CBrowserFontProxy::GetStyleName", EntryLine("CBrowserFontProxy::GetStyleName", this),
                     [&] { return Record().styleName; });
}

void CBrowserFontProxy::SetStyleName(const QString& name)
{
    RunMember(this, "CBrowserFontProxy::SetStyleName",
              EntryLine("CBrowserFontProxy::SetStyleName", this, QStringLiteral(",zStyle=\"") + name + '"'), [&] {
                  Record().styleName = name;
                  WriteBack();
              });
}

QString CBrowserFontProxy::GetTypeFace()
{
    return RunMember(this, "CBrowserFontProxy::GetTypeFace", EntryLine("CBrowserFontProxy::GetTypeFace", this),
                     [&] { return Record().typeface; });
}

QString CBrowserFontProxy::GetFontFile()
{
    return RunMember(this, "CBrowserFontProxy::GetFontFile", EntryLine("CBrowserFontProxy::GetFontFile", this),
                     [&] {
                         // The file the font service finds for the style's font.
                         QStringList files;
                         if (!CWindow2D::FindFontFileForBackup({StyleFont(Record())}, &files) || files.isEmpty())
                             return QString();
                         return files.first();
                     });
}

bool CBrowserFontProxy::IsBitmapFont()
{
    return RunMember(this, "CBrowserFontProxy::IsBitmapFont", EntryLine("CBrowserFontProxy::IsBitmapFont", this),
                     [&] { return Record().bitmapFontId != 0; });
}

CDispatchObject* CBrowserFontProxy::BitmapFont(int32_t recordId)
{
    return RunMember(this, "CBrowserFontProxy::BitmapFont",
                     EntryLine("CBrowserFontProxy::BitmapFont", this, QString::asprintf(",recordID=%d", recordId)),
                     [&]() -> CDispatchObject* {
                         // Always the style's own bitmap font, whatever record is named.
                         const int32_t fontId = Record().bitmapFontId;
                         return fontId != 0 ? new CBitmapFontProxy(m_dataSource, fontId) : nullptr;
                     });
}

CDispatchObject* CBrowserFontProxy::Font()
{
    return RunMember(this, "CBrowserFontProxy::Font", EntryLine("CBrowserFontProxy::Font", this),
                     [&]() -> CDispatchObject* {
                         // A font object over its own copies: the style's typeface
                         // and the default effects.
                         const EFFPAR effects;
                         return new CFontProxy(CFontRecords::Copy(StyleFont(Record()), effects));
                     });
}

QString CBrowserFontProxy::GetFontKey()
{
    return RunMember(this, "CBrowserFontProxy::GetFontKey", EntryLine("CBrowserFontProxy::GetFontKey", this),
                     [&] { return Record().hotKey; });
}

void CBrowserFontProxy::SetFontKey(const QString& hotKey)
{
    RunMember(this, "CBrowserFontProxy::SetFontKey",
              EntryLine("CBrowserFontProxy::SetFontKey", this, QStringLiteral(",zHotKey=\"") + hotKey + '"'), [&] {
                  Record().hotKey = hotKey;
                  WriteBack();
              });
}

bool CBrowserFontProxy::Delete()
{
    return RunMember(this, "CBrowserFontProxy::DeleteRecord", EntryLine("CBrowserFontProxy::DeleteRecord", this),
                     [&] {
                         IBrowserDatabase* database = BrowserDatabase();
                         return database && database->DeleteFontStyle(m_dataSource, Record().id);
                     });
}

QString CBrowserFontProxy::GetRGBChar(int32_t character)
{
    return RunMember(this, "CBrowserFontProxy::GetRGBChar",
                     EntryLine("CBrowserFontProxy::GetRGBChar", this, QString::asprintf(",iChar=%d", character)),
                     [&] {
                         IBrowserDatabase* database = BrowserDatabase();
                         if (!IsBitmapFont() || !database)
                             return QString();
                         return database->BitmapFontFile(m_dataSource, Record().bitmapFontId,
                                                         BrowserCharacterCode(character));
                     });
}

void CBrowserFontProxy::SetRGBChar(int32_t character, const QString& file)
{
    RunMember(this, "CBrowserFontProxy::SetRGBChar",
              EntryLine("CBrowserFontProxy::SetRGBChar", this,
                        QString::asprintf(",iChar=%d,zNewFile=\"", character) + file + '"'),
              [&] {
                  IBrowserDatabase* database = BrowserDatabase();
                  if (IsBitmapFont() && database)
                      database->SetBitmapFontFile(m_dataSource, Record().bitmapFontId, BrowserCharacterCode(character),
                                                  file);
              });
}

} // namespace orvia::automation
