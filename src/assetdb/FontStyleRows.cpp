// FontStyles rows: the record's fields in the table's column order.

#include "assetdb/FontStyleRows.h"

#include "assetdb/FontStyleTexture.h"

#include "assetdb/MessageRows.h"

#include <QSqlQuery>
#include <QtEndian>

#include <cstring>

namespace orvia::assetdb {

namespace {

// Every column but ID (0), SmallThumbnailBitmap (2), SortOrder (10) and
// GUIDString (61) is written, in this order.
const char* const kFontStyleWrittenColumns[] = {
    "LargeThumbnailBitmap", "StyleName", "Typeface", "Comments", "Keywords", "Height", "Edge", "LastModified",
    "FXBodyColor", "FXBodyHShear", "FXBodyVShear", "FXBodyRotate", "FXBodyHFlip", "FXBodyVFlip", "FXBodyASP",
    "FXSampleRatio", "FXAntiF", "FXAnitA", "FXTransparency", "FXTransparencyDO", "FXSoftness", "FXLeading",
    "FXKerning", "FXSpaceWidth", "FXEdgeHShear", "FXEdgeVShear", "FXEdgeHFlip", "FXEdgeVFlip", "FXEdgeDistance",
    "FXEdgeAngle", "FXEdgeBlur", "FXEdgeChoice", "FXEdgeColor", "FXEdgeTransparency", "FXEdgeTransparencyDO",
    "FXEdgeSoftness", "FontHeight", "FontWidth", "FontEscapement", "FontOrientation", "FontWeight", "FontItalic",
    "FontUnderline", "FontStrikeOut", "FontCharSet", "FontOutPrecision", "FontClipPrecision", "FontQuality",
    "FontPitchAndFamily", "FontFaceName", "Reserved1", "Reserved2", "FXTexturePath", "PackedEffectData",
    "TexturePath", "UseTexture", "FXUseTexture", "HotKey", "Texture", "VaranoxFontFile",
};

// Column positions read.
enum FontStyleColumn : int
{
    kFsId = 0, kFsThumbnail = 1, kFsStyleName = 3, kFsTypeface, kFsComments, kFsKeywords, kFsHeight, kFsEdge,
    kFsLastModified, kFsBodyColor = 11, kFsBodyHShear, kFsBodyVShear, kFsBodyRotate, kFsBodyHFlip, kFsBodyVFlip,
    kFsBodyAspect, kFsSampleRatio, kFsAntiF, kFsAntiA, kFsTransparency, kFsTransparencyDO, kFsSoftness, kFsLeading,
    kFsKerning, kFsSpaceWidth, kFsEdgeHShear, kFsEdgeVShear, kFsEdgeHFlip, kFsEdgeVFlip, kFsEdgeDistance,
    kFsEdgeAngle, kFsEdgeBlur, kFsEdgeChoice, kFsEdgeColor, kFsEdgeTransparency, kFsEdgeTransparencyDO,
    kFsEdgeSoftness, kFsFontHeight, kFsFontWidth, kFsFontEscapement, kFsFontOrientation, kFsFontWeight,
    kFsFontItalic, kFsFontUnderline, kFsFontStrikeOut, kFsFontCharSet, kFsFontOutPrecision, kFsFontClipPrecision,
    kFsFontQuality, kFsFontPitchAndFamily, kFsFontFaceName, kFsReserved1, kFsReserved2, kFsFxTexturePath,
    kFsPackedEffectData, kFsTexturePath, kFsUseTexture, kFsFxUseTexture, kFsHotKey, kFsGuidString, kFsTexture,
    kFsVaranoxFontFile,
};
static_assert(kFsVaranoxFontFile == kFontStyleColumns - 1);

constexpr int kPackedLayers = 5;
constexpr int kPackedGuidOffset = 320;
constexpr int kPackedTextureOffset = 340;
constexpr int kPackedTextureSize = 255;
constexpr const char16_t* kUninitializedText = u"Uninitialized";

void PutDoubles(uint8_t* at, const double* values)
{
    for (int i = 0; i < kPackedLayers; ++i)
        qToLittleEndian(values[i + 1], at + 8 * i);
}

void PutInts(uint8_t* at, const int32_t* values)
{
    for (int i = 0; i < kPackedLayers; ++i)
        qToLittleEndian(values[i + 1], at + 4 * i);
}

void GetDoubles(const uint8_t* at, double* values)
{
    for (int i = 0; i < kPackedLayers; ++i)
        values[i + 1] = qFromLittleEndian<double>(at + 8 * i);
}

void GetInts(const uint8_t* at, int32_t* values)
{
    for (int i = 0; i < kPackedLayers; ++i)
        values[i + 1] = qFromLittleEndian<int32_t>(at + 4 * i);
}

// The texture paths' use flags (one byte per layer in the effect record).
void PutFlags(uint8_t* at, const uint8_t* flags)
{
    for (int i = 0; i < kPackedLayers; ++i)
        qToLittleEndian<int32_t>(flags[i + 1] ? 1 : 0, at + 4 * i);
}

void GetFlags(const uint8_t* at, uint8_t* flags)
{
    for (int i = 0; i < kPackedLayers; ++i)
        flags[i + 1] = qFromLittleEndian<int32_t>(at + 4 * i) == 1 ? 1 : 0;
}

QString CStringText(const char* text, std::size_t size)
{
    return QString::fromLatin1(text, static_cast<qsizetype>(strnlen(text, size)));
}

void SetCString(char* out, std::size_t size, const QString& text)
{
    const QByteArray bytes = text.toLatin1().left(static_cast<qsizetype>(size) - 1);
    std::memset(out, 0, size);
    std::memcpy(out, bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

bool StartsWithMark(const QByteArray& bytes)
{
    return bytes.startsWith(UninitializedTextureMark());
}

void PrepareFontStyle(FontStyleRecord* record)
{
    // The row's texture block carries the style's ramps.
    CopyFontStyleRecord(record->effects, *record, StyleBlockDirection::IntoRecord);
    record->styleName = CutText(record->styleName);
    record->typeface = CutText(record->typeface);
    record->comments = CutText(record->comments);
    record->keywords = CutText(record->keywords);
    record->heightText = CutText(record->heightText);
    record->edgeText = CutText(record->edgeText);
    record->hotKey = CutText(record->hotKey);
    const QByteArray block(reinterpret_cast<const char*>(record->texture.data()), kTextureBlockSize);
    if (StartsWithMark(block))
        record->texture.fill(0);
}

QVariantList FontStyleValues(const FontStyleRecord& r)
{
    const EFFPAR& e = r.effects;
    const LogFontA& f = r.font;
    return {StoredBytes(r.thumbnail), r.styleName, r.typeface, r.comments, r.keywords, r.heightText, r.edgeText,
            StoredTime(r.lastModified), static_cast<qlonglong>(e.faceColor), e.hShear, e.vShear, e.rotate, e.hFlip,
            e.vFlip, e.aspect, e.sampleRatio, e.antiAliasFilter, e.antiAlias, e.transparency, e.transparency,
            e.softness, e.leading, e.kerning, e.spaceWidth, e.edgeHShear[0], e.edgeVShear[0], e.edgeHFlip[0],
            e.edgeVFlip[0], e.edgeSize[0], e.edgeAngle[0], e.edgeBlur[0], e.edgeType[0],
            static_cast<qlonglong>(e.edgeColor[0]), e.edgeTransparency[0], e.edgeTransparencyDO[0], e.edgeSoftness[0],
            f.lfHeight, f.lfWidth, f.lfEscapement, f.lfOrientation, f.lfWeight, f.lfItalic, f.lfUnderline,
            f.lfStrikeOut, f.lfCharSet, f.lfOutPrecision, f.lfClipPrecision, f.lfQuality, f.lfPitchAndFamily,
            CStringText(f.lfFaceName, sizeof(f.lfFaceName)), r.bitmapFontId, e.edgeCount,
            CStringText(e.edgeTexture[0], sizeof(e.edgeTexture[0])), PackEffectLayers(e), r.faceTexturePath,
            r.useTexture ? 1 : 0, e.edgeHasTexture[0] ? 1 : 0, r.hotKey,
            QByteArray(reinterpret_cast<const char*>(r.texture.data()), kTextureBlockSize), r.varanoxFontFile};
}

} // namespace

QByteArray UninitializedTextureMark()
{
    return QByteArray(reinterpret_cast<const char*>(kUninitializedText),
                      static_cast<qsizetype>(std::char_traits<char16_t>::length(kUninitializedText) * 2));
}

QByteArray PackEffectLayers(const EFFPAR& e)
{
    QByteArray packed(kPackedEffectDataSize, '\0');
    auto* at = reinterpret_cast<uint8_t*>(packed.data());
    PutDoubles(at + 0, e.edgeHShear);
    PutDoubles(at + 40, e.edgeVShear);
    PutInts(at + 80, e.edgeHFlip);
    PutInts(at + 100, e.edgeVFlip);
    PutInts(at + 120, e.edgeSize);
    PutInts(at + 140, e.edgeAngle);
    PutInts(at + 160, e.edgeBlur);
    PutInts(at + 180, e.edgeType);
    PutInts(at + 200, reinterpret_cast<const int32_t*>(e.edgeColor));
    PutInts(at + 220, e.edgeTransparency);
    PutInts(at + 240, e.edgeTransparencyDO);
    PutInts(at + 260, e.edgeSoftness);
    PutFlags(at + 280, e.edgeHasTexture);
    PutInts(at + 300, e.edgeDrawingCase);
    std::memcpy(at + kPackedGuidOffset, e.guid, sizeof(e.guid));
    for (int i = 0; i < kPackedLayers; ++i) {
        char* path = reinterpret_cast<char*>(at + kPackedTextureOffset + kPackedTextureSize * i);
        std::memcpy(path, e.edgeTexture[i + 1], kPackedTextureSize);
        path[kPackedTextureSize - 1] = '\0';
    }
    return packed;
}

bool UnpackEffectLayers(const QByteArray& packed, EFFPAR* e)
{
    if (packed.size() != kPackedEffectDataSize)
        return false;
    const auto* at = reinterpret_cast<const uint8_t*>(packed.constData());
    GetDoubles(at + 0, e->edgeHShear);
    GetDoubles(at + 40, e->edgeVShear);
    GetInts(at + 80, e->edgeHFlip);
    GetInts(at + 100, e->edgeVFlip);
    GetInts(at + 120, e->edgeSize);
    GetInts(at + 140, e->edgeAngle);
    GetInts(at + 160, e->edgeBlur);
    GetInts(at + 180, e->edgeType);
    GetInts(at + 200, reinterpret_cast<int32_t*>(e->edgeColor));
    GetInts(at + 220, e->edgeTransparency);
    GetInts(at + 240, e->edgeTransparencyDO);
    GetInts(at + 260, e->edgeSoftness);
    GetFlags(at + 280, e->edgeHasTexture);
    GetInts(at + 300, e->edgeDrawingCase);
    std::memcpy(e->guid, at + kPackedGuidOffset, sizeof(e->guid));
    for (int i = 0; i < kPackedLayers; ++i) {
        const char* path = reinterpret_cast<const char*>(at + kPackedTextureOffset + kPackedTextureSize * i);
        std::memset(e->edgeTexture[i + 1], 0, kPackedTextureSize);
        std::memcpy(e->edgeTexture[i + 1], path, strnlen(path, kPackedTextureSize - 1));
    }
    return true;
}

void ReadFontStyleRow(const QSqlQuery& q, FontStyleRecord* r)
{
    EFFPAR& e = r->effects;
    LogFontA& f = r->font;
    r->thumbnail = ReadBytes(q.value(kFsThumbnail));
    UnpackEffectLayers(q.value(kFsPackedEffectData).toByteArray(), &e);
    r->styleName = q.value(kFsStyleName).toString();
    r->typeface = q.value(kFsTypeface).toString();
    r->comments = q.value(kFsComments).toString();
    r->keywords = q.value(kFsKeywords).toString();
    r->heightText = q.value(kFsHeight).toString();
    r->edgeText = q.value(kFsEdge).toString();
    r->lastModified = ReadTime(q.value(kFsLastModified));
    r->id = q.value(kFsId).toInt();
    e.faceColor = static_cast<uint32_t>(q.value(kFsBodyColor).toLongLong());
    e.hShear = q.value(kFsBodyHShear).toDouble();
    e.vShear = q.value(kFsBodyVShear).toDouble();
    e.rotate = q.value(kFsBodyRotate).toInt();
    e.hFlip = q.value(kFsBodyHFlip).toInt();
    e.vFlip = q.value(kFsBodyVFlip).toInt();
    e.aspect = q.value(kFsBodyAspect).toDouble();
    e.sampleRatio = q.value(kFsSampleRatio).toInt();
    e.antiAliasFilter = q.value(kFsAntiF).toInt();
    e.antiAlias = q.value(kFsAntiA).toInt();
    e.transparency = q.value(kFsTransparency).toInt();
    e.softness = q.value(kFsSoftness).toInt();
    e.leading = q.value(kFsLeading).toInt();
    e.kerning = q.value(kFsKerning).toInt();
    e.spaceWidth = q.value(kFsSpaceWidth).toInt();
    e.edgeHShear[0] = q.value(kFsEdgeHShear).toDouble();
    e.edgeVShear[0] = q.value(kFsEdgeVShear).toDouble();
    e.edgeHFlip[0] = q.value(kFsEdgeHFlip).toInt();
    e.edgeVFlip[0] = q.value(kFsEdgeVFlip).toInt();
    e.edgeSize[0] = q.value(kFsEdgeDistance).toInt();
    e.edgeAngle[0] = q.value(kFsEdgeAngle).toInt();
    e.edgeBlur[0] = q.value(kFsEdgeBlur).toInt();
    e.edgeType[0] = q.value(kFsEdgeChoice).toInt();
    e.edgeColor[0] = static_cast<uint32_t>(q.value(kFsEdgeColor).toLongLong());
    e.edgeTransparency[0] = q.value(kFsEdgeTransparency).toInt();
    e.edgeTransparencyDO[0] = q.value(kFsEdgeTransparencyDO).toInt();
    e.edgeSoftness[0] = q.value(kFsEdgeSoftness).toInt();
    e.edgeHasTexture[0] = q.value(kFsFxUseTexture).toInt() == 1 ? 1 : 0;
    r->useTexture = q.value(kFsUseTexture).toInt() == 1;
    int32_t layers = q.value(kFsReserved2).toInt();
    if (layers == 0 && e.edgeType[0] != 0)
        layers = 1;
    e.edgeCount = layers;
    SetCString(e.edgeTexture[0], sizeof(e.edgeTexture[0]), CutText(q.value(kFsFxTexturePath).toString()));
    r->faceTexturePath = CutText(q.value(kFsTexturePath).toString());
    f.lfHeight = q.value(kFsFontHeight).toInt();
    f.lfWidth = q.value(kFsFontWidth).toInt();
    f.lfEscapement = q.value(kFsFontEscapement).toInt();
    f.lfOrientation = q.value(kFsFontOrientation).toInt();
    f.lfWeight = q.value(kFsFontWeight).toInt();
    f.lfItalic = static_cast<uint8_t>(q.value(kFsFontItalic).toInt() & 0xFF);
    f.lfUnderline = static_cast<uint8_t>(q.value(kFsFontUnderline).toInt());
    f.lfStrikeOut = static_cast<uint8_t>(q.value(kFsFontStrikeOut).toInt());
    f.lfCharSet = static_cast<uint8_t>(q.value(kFsFontCharSet).toInt());
    f.lfOutPrecision = static_cast<uint8_t>(q.value(kFsFontOutPrecision).toInt());
    f.lfClipPrecision = static_cast<uint8_t>(q.value(kFsFontClipPrecision).toInt());
    f.lfQuality = static_cast<uint8_t>(q.value(kFsFontQuality).toInt());
    f.lfPitchAndFamily = static_cast<uint8_t>(q.value(kFsFontPitchAndFamily).toInt());
    // At most 31 characters and the terminator.
    SetCString(f.lfFaceName, sizeof(f.lfFaceName), q.value(kFsFontFaceName).toString());
    r->hotKey = q.value(kFsHotKey).toString();
    r->varanoxFontFile = q.value(kFsVaranoxFontFile).toString();
    r->bitmapFontId = q.value(kFsReserved1).toInt();
    e.bitmapFontId = r->bitmapFontId;
    e.edgeDrawingCase[kEdgeSlots - 1] = 0;
    QByteArray texture = q.value(kFsTexture).toByteArray();
    if (StartsWithMark(texture))
        texture.fill('\0');
    texture = texture.leftJustified(kTextureBlockSize, '\0', true);
    std::memcpy(r->texture.data(), texture.constData(), kTextureBlockSize);
    CopyFontStyleRecord(r->effects, *r, StyleBlockDirection::IntoEffects);
}

BoundStatement InsertFontStyleRow(FontStyleRecord* record)
{
    PrepareFontStyle(record);
    QStringList columns, places;
    for (const char* column : kFontStyleWrittenColumns) {
        columns.append(QLatin1String(column));
        places.append(QStringLiteral("?"));
    }
    return {QStringLiteral("INSERT INTO FontStyles (") + columns.join(QStringLiteral(", ")) +
                QStringLiteral(") VALUES (") + places.join(QStringLiteral(", ")) + u')',
            FontStyleValues(*record)};
}

BoundStatement UpdateFontStyleRow(FontStyleRecord* record)
{
    PrepareFontStyle(record);
    QStringList sets;
    for (const char* column : kFontStyleWrittenColumns)
        sets.append(QLatin1String(column) + QStringLiteral(" = ?"));
    BoundStatement statement{QStringLiteral("Update FontStyles Set ") + sets.join(QStringLiteral(", ")) +
                                 QStringLiteral(" Where ID = ?"),
                             FontStyleValues(*record)};
    statement.values.append(record->id);
    return statement;
}

} // namespace orvia::assetdb
