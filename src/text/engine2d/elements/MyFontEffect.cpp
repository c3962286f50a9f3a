#include "text/engine2d/elements/MyFontEffect.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveReads.h"
#include "text/engine2d/glyphs/BitmapFontRecord.h"

#include <cstring>
#include <vector>

namespace {

using orvia::archive::ReadExactly;

void WriteLogFont(CArchive& ar, const LOGFONTA& font)
{
    ar.Write(&font, sizeof(LOGFONTA));
}

} // namespace

CMyFontEffect::CMyFontEffect() : m_font(orvia::engine2d::DefaultLogFont())
{
}

CMyFontEffect::CMyFontEffect(const LOGFONTA& font, const EFFPAR& effects) : m_font(font), m_effects(effects)
{
}

bool CMyFontEffect::Matches(const LOGFONTA& font, const EFFPAR& effects) const
{
    return orvia::engine2d::SameLogFont(m_font, font) && m_effects == effects;
}

void CMyFontEffect::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kRecordVersion;
        WriteLogFont(ar, m_font);
        uint8_t bytes[EFFPAR::kRecordSize];
        m_effects.WriteRecord(bytes);
        ar.Write(bytes, sizeof(bytes));
        if (m_effects.BitmapFont())
            ar << m_effects.BitmapFont()->FontName();
        return;
    }
    uint32_t version = 0;
    ar >> version;
    if (version != kRecordVersion)
        throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName);
    LOGFONTA font;
    ReadExactly(ar, &font, sizeof(LOGFONTA));
    std::vector<uint8_t> bytes(EFFPAR::kRecordSize);
    ReadExactly(ar, bytes.data(), bytes.size());
    EFFPAR effects;
    effects.ReadRecord(bytes.data());
    if (effects.hasBitmapFont) {
        QString name;
        ar >> name;
        effects.SetBitmapFontPointer(BitmapFontRecord::FindMapping(name));
    }
    // A font that is not loaded in this process leaves no trace.
    if (!effects.BitmapFont()) {
        effects.hasBitmapFont = 0;
        effects.bitmapFontId = 0;
    }
    m_font = font;
    m_effects = effects;
}
