#include "text/engine2d/records/PoponFile.h"

#include "text/engine2d/records/CompoundFile.h"

#include <cstring>

namespace {

bool Refuse(std::string* error, const std::string& reason)
{
    if (error)
        *error = reason;
    return false;
}

int32_t Int32At(const std::vector<uint8_t>& bytes, size_t offset)
{
    uint32_t v = 0;
    std::memcpy(&v, &bytes[offset], 4);
    return static_cast<int32_t>(v);
}

} // namespace

bool CPoponFile::Read(std::span<const uint8_t> bytes, std::string* error)
{
    CCompoundFile file;
    std::string reason;
    if (!file.Open(bytes, &reason))
        return Refuse(error, reason);
    return ReadContent(file, error);
}

bool CPoponFile::ReadFile(const std::string& path, std::string* error)
{
    CCompoundFile file;
    std::string reason;
    if (!file.OpenFile(path, &reason))
        return Refuse(error, reason);
    return ReadContent(file, error);
}

bool CPoponFile::ReadContent(const CCompoundFile& file, std::string* error)
{
    std::string reason;
    const auto text = file.ReadStream(QStringLiteral("Text"), &reason);
    if (!text)
        return Refuse(error, reason.empty() ? "the pop-on file has no \"Text\" stream" : reason);
    if (text->size() % 2 != 0)
        return Refuse(error, "the pop-on text has an odd number of bytes");
    if (text->size() / 2 > static_cast<size_t>(kMaxTextUnits))
        return Refuse(error, "the pop-on text is too long");
    std::u16string units(text->size() / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>((*text)[i * 2] | ((*text)[i * 2 + 1] << 8));
    QString read = QString::fromStdU16String(units);
    int32_t rows = 1;
    for (qsizetype i = 0; i < read.size(); ++i) {
        if (read[i] == u'\r' || read[i] == u'\n') {
            if (read[i] == u'\r' && i + 1 < read.size() && read[i + 1] == u'\n')
                ++i;
            ++rows;
        } else if (read[i] == u'\0') {
            return Refuse(error, "the pop-on text holds a NUL character");
        }
    }
    if (rows > kMaxRows)
        return Refuse(error, "the pop-on text has too many rows");

    std::optional<LOGFONTA> font;
    if (const auto bytes = file.ReadStream(QStringLiteral("Font"), &reason)) {
        if (bytes->size() != sizeof(LOGFONTA))
            return Refuse(error, "the pop-on font is not 60 bytes");
        LOGFONTA f;
        std::memcpy(&f, bytes->data(), sizeof(LOGFONTA));
        if (f.lfHeight < -4096 || f.lfHeight > 4096 || f.lfWidth < 0 || f.lfWidth > 4096 || f.lfWeight < 0
            || f.lfWeight > 1000)
            return Refuse(error, "the pop-on font's size or weight is out of range");
        f.lfFaceName[sizeof(f.lfFaceName) - 1] = 0;
        font = f;
    } else if (!reason.empty()) {
        return Refuse(error, reason);
    }

    std::optional<EFFPAR> effects;
    if (const auto bytes = file.ReadStream(QStringLiteral("Effects"), &reason)) {
        if (bytes->size() != EFFPAR::kRecordSize)
            return Refuse(error, "the pop-on effects are not 3,680 bytes");
        EFFPAR e;
        e.ReadRecord(bytes->data());
        e.SetBitmapFontPointer(nullptr);
        e.hasBitmapFont = 0;
        e.bitmapFontId = 0;
        e.Validate();
        effects = e;
    } else if (!reason.empty()) {
        return Refuse(error, reason);
    }

    int32_t justification = 0;
    std::optional<int32_t> leading;
    if (const auto bytes = file.ReadStream(QStringLiteral("Layout"), &reason)) {
        if (bytes->size() != 12 || Int32At(*bytes, 0) != 1)
            return Refuse(error, "the pop-on layout is not of version 1");
        justification = Int32At(*bytes, 4);
        const int32_t lead = Int32At(*bytes, 8);
        if (justification < 0 || justification > orvia::engine2d::kJustifyFull || lead < -4096 || lead > 4096)
            return Refuse(error, "the pop-on layout is out of range");
        leading = lead;
    } else if (!reason.empty()) {
        return Refuse(error, reason);
    }

    m_text = std::move(read);
    m_font = font;
    m_effects = effects;
    m_nJustification = justification;
    m_leading = leading;
    return true;
}
