#include "automation/appproxies/browser/BrowserFontProxy.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/appproxies/browser/BitmapFontProxy.h"
#include "automation/textproxies/FontProxy.h"
#include "automation/textproxies/FontRecords.h"
#include "core/types/FontRecords.h"
#include "render/ImageFileReader.h"
#include "text/engine2d/EngineTypes.h"
#include "text/engine2d/effectparams/EFFPAR.h"
#include "text/engine2d/glyphs/BitmapFontRecord.h"
#include "text/window/Window2D.h"

#include <QStringList>

#include <cstring>
#include <memory>
#include <vector>

namespace orvia::automation {

namespace {

using FontRecordP = CBrowserFontProxy;

uint8_t BrowserCharacterCode(int32_t character)
{
    return static_cast<uint8_t>(character & 0xFF);
}

// The character whose picture gives a bitmap font its height and width,
// and the height of a font whose picture has none.
constexpr int32_t kBitmapSizeCharacter = 'A';
constexpr int32_t kBitmapDefaultHeight = 50;

void PutFaceName(LogFontA* font, const QString& name)
{
    const QByteArray face = name.toLocal8Bit();
    std::memset(font->lfFaceName, 0, sizeof font->lfFaceName);
    std::strncpy(font->lfFaceName, face.constData(), sizeof font->lfFaceName - 1);
}

// The font description of a style as stored; a style stored without one
// (its face name empty) is described by its typeface.
LogFontA StyleFont(const BrowserAssetRecord& style)
{
    LogFontA font = style.font;
    if (font.lfFaceName[0] == '\0')
        PutFaceName(&font, style.typeface);
    return font;
}

// The style's bitmap font read from the data source, named after the
// style. As the browser does when it loads one, the style's face name
// becomes its name and its height and width those of the picture of 'A'
// (50 high without one).
std::shared_ptr<BitmapFontRecord> LoadStyleBitmapFont(IBrowserDatabase& database, const QString& dataSource,
                                                      BrowserAssetRecord* style)
{
    auto font = std::make_shared<BitmapFontRecord>();
    for (const auto& [code, file] : database.BitmapFontFiles(dataSource, style->bitmapFontId))
        font->SetPathAndFile(code, file.toStdString());
    font->SetID(style->bitmapFontId);
    font->Source(dataSource.toStdString(), style->bitmapFontId);
    font->FontName(style->styleName);
    PutFaceName(&style->font, style->styleName);
    if (const char* sizing = font->PathAndFile(kBitmapSizeCharacter)) {
        int32_t width = 0;
        int32_t height = 0;
        if (ImageFileReader::Ping(sizing, &width, &height)) {
            style->font.lfHeight = height;
            style->font.lfWidth = width;
        }
    }
    if (style->font.lfHeight == 0)
        style->font.lfHeight = kBitmapDefaultHeight;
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
                         // A font object over its own copies of the style's font
                         // and effects, taken before a bitmap font is loaded (the
                         // load changes the style's own font, not these).
                         BrowserAssetRecord& style = Record();
                         const LogFontA font = StyleFont(style);
                         EFFPAR effects = style.effects;
                         // A bitmap font only from a data source the browser
                         // window has open.
                         IBrowserDatabase* database = BrowserDatabase();
                         if (style.bitmapFontId != 0 && database && database->IsOpenInBrowser(m_dataSource))
                             effects.SetBitmapFontPointer(LoadStyleBitmapFont(*database, m_dataSource, &style));
                         return new CFontProxy(CFontRecords::Copy(font, effects));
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
