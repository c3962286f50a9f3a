#include "views/legacy/VnxFontFile.h"

#include "text/engine2d/LegacyMachineFont.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace {

constexpr size_t kVnxFontHeaderSize = 144;
constexpr size_t kVnxFontNameOffset = 8;
constexpr size_t kVnxFontNameSize = 60;
constexpr size_t kVnxFontDescriptionOffset = 68;
constexpr size_t kVnxFontDescriptionSize = 68;
constexpr uint32_t kVnxFontMaxCodes = 256;
constexpr int32_t kVnxFontMaxHeight = 128;
constexpr uint32_t kVnxFontMaxWidth = 64;
constexpr uint32_t kVnxFontPaletteWords = 257;
constexpr uint32_t kVnxFontMaxBitmapBytes = 16u * 1024u * 1024u;

uint32_t VnxFontBe16(const uint8_t* at)
{
    return (static_cast<uint32_t>(at[0]) << 8) | at[1];
}

uint32_t VnxFontBe32(const uint8_t* at)
{
    return (VnxFontBe16(at) << 16) | VnxFontBe16(at + 2);
}

QString VnxFontText(const uint8_t* at, size_t room)
{
    size_t length = 0;
    while (length < room && at[length] != 0)
        ++length;
    return QString::fromLatin1(reinterpret_cast<const char*>(at), static_cast<qsizetype>(length));
}

std::unique_ptr<orvia::legacy::VnxFontData> VnxFontRefused(QString* error, const char* reason)
{
    if (error)
        *error = QString::fromLatin1(reason);
    return nullptr;
}

} // namespace

namespace orvia::legacy {

bool VnxFontData::IsLowered(uint32_t code) const
{
    return code < characters.size() && characters[code][0] == kLoweredMark;
}

std::optional<uint32_t> VnxFontData::FontNumber() const
{
    const QString base = QFileInfo(fileName).fileName();
    const qsizetype point = base.lastIndexOf(QLatin1Char('.'));
    if (point < 0)
        return std::nullopt;
    bool ok = false;
    const uint32_t number = base.mid(point + 1).toUInt(&ok, 10);
    return ok ? std::optional<uint32_t>(number) : std::nullopt;
}

std::unique_ptr<VnxFontData> ParseVnxFont(const uint8_t* data, size_t size, QString* error)
{
    if (size < kVnxFontHeaderSize)
        return VnxFontRefused(error, "The font file is shorter than its header");
    if (VnxFontBe32(data) != VnxFontData::kNumberedFontTag)
        return VnxFontRefused(error, "The file is no legacy font (format tag)");
    const uint32_t codes = VnxFontBe16(data + 136);
    const int32_t height = static_cast<int32_t>(VnxFontBe16(data + 138));
    const uint32_t paletteWords = VnxFontBe16(data + 140);
    if (codes == 0 || codes > kVnxFontMaxCodes)
        return VnxFontRefused(error, "The font's character count is out of range");
    if (height <= 0 || height > kVnxFontMaxHeight)
        return VnxFontRefused(error, "The font's height is out of range");
    if (paletteWords != 0 && paletteWords != kVnxFontPaletteWords)
        return VnxFontRefused(error, "The font's palette has a wrong size");
    size_t at = kVnxFontHeaderSize;
    const size_t tableBytes = static_cast<size_t>(codes) * VnxFontData::kEntrySize;
    if (size - at < tableBytes + 4)
        return VnxFontRefused(error, "The font file is cut in its character table");
    auto font = std::make_unique<VnxFontData>();
    font->name = VnxFontText(data + kVnxFontNameOffset, kVnxFontNameSize);
    font->description = VnxFontText(data + kVnxFontDescriptionOffset, kVnxFontDescriptionSize);
    font->height = height;
    font->characters.resize(codes);
    for (uint32_t code = 0; code < codes; ++code, at += VnxFontData::kEntrySize)
        std::memcpy(font->characters[code].data(), data + at, VnxFontData::kEntrySize);
    const uint32_t bitmapBytes = VnxFontBe32(data + at);
    at += 4;
    if (bitmapBytes > kVnxFontMaxBitmapBytes || size - at < bitmapBytes)
        return VnxFontRefused(error, "The font file is cut in its bitmaps");
    for (const auto& entry : font->characters) {
        const uint32_t width = entry[1];
        const uint64_t offset = VnxFontBe32(entry.data() + 2);
        const uint64_t glyphBytes = static_cast<uint64_t>((width + 7) / 8) * static_cast<uint64_t>(height);
        if (width > kVnxFontMaxWidth)
            return VnxFontRefused(error, "A character of the font is too wide");
        if (width > 0 && offset + glyphBytes > bitmapBytes)
            return VnxFontRefused(error, "A character's bitmap lies outside the bitmap block");
    }
    font->bitmaps.assign(data + at, data + at + bitmapBytes);
    at += bitmapBytes;
    if (size - at != static_cast<size_t>(paletteWords) * 4)
        return VnxFontRefused(error, "The font file's palette is cut or followed by other bytes");
    font->palette.resize(paletteWords);
    for (uint32_t i = 0; i < paletteWords; ++i, at += 4)
        font->palette[i] = VnxFontBe32(data + at);

    const QByteArray face = font->name.toLatin1().left(static_cast<qsizetype>(sizeof(font->logFont.lfFaceName)) - 1);
    std::memcpy(font->logFont.lfFaceName, face.constData(), static_cast<size_t>(face.size()));
    font->logFont.lfHeight = -height;
    font->logFont.lfCharSet = kLegacyMachineFontCharSet;
    font->logFont.lfOutPrecision = kLegacyMachineFontPrecision;
    font->bitmapFont.dib = font->bitmaps.empty() ? nullptr : font->bitmaps.data();
    for (uint32_t code = 0; code < codes && code < font->bitmapFont.charFlags.size(); ++code)
        font->bitmapFont.charFlags[code] = font->characters[code][0];
    return font;
}

std::unique_ptr<VnxFontData> MakeOrviaFont(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return VnxFontRefused(error, "The font file cannot be opened");
    if (file.size() > static_cast<qint64>(kMaxVnxFontFileBytes))
        return VnxFontRefused(error, "The font file is too large");
    const QByteArray bytes = file.readAll();
    auto font = ParseVnxFont(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size()),
                             error);
    if (font)
        font->fileName = path;
    return font;
}

} // namespace orvia::legacy
