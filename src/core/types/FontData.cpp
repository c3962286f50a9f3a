#include "core/types/FontData.h"

#include <cstring>
#include <limits>

ORVIA_IMPLEMENT_DYNAMIC(CFontData, CNamedObject)

namespace {

// The length of a fixed-size name field up to its first NUL.
std::size_t FieldLength(const char* field, std::size_t size)
{
    const void* nul = std::memchr(field, 0, size);
    return nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - field) : size;
}

char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameFaceName(const char* a, const char* b)
{
    const std::size_t lengthA = FieldLength(a, orvia::kFaceNameSize);
    if (lengthA != FieldLength(b, orvia::kFaceNameSize))
        return false;
    for (std::size_t i = 0; i < lengthA; ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    }
    return true;
}

} // namespace

CFontData::CFontData() = default;

CFontData::CFontData(const orvia::EnumLogFontA& elf, const orvia::NewTextMetricA& ntm)
    : m_EnumLogFont(elf), m_TextMetrics(ntm)
{
    const char* face = elf.elfLogFont.lfFaceName;
    m_strName.assign(face, FieldLength(face, orvia::kFaceNameSize));
}

CFontData::~CFontData() = default;

std::unique_ptr<CNamedObject> CFontData::Duplicate() const
{
    return std::make_unique<CFontData>(*this);
}

bool CFontData::SameLogFont(const CFontData& other) const
{
    return SameLogFont(other.m_EnumLogFont.elfLogFont);
}

bool CFontData::SameLogFont(const orvia::LogFontA& b) const
{
    const orvia::LogFontA& a = m_EnumLogFont.elfLogFont;
    return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfEscapement == b.lfEscapement
        && a.lfOrientation == b.lfOrientation && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic
        && a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut && a.lfCharSet == b.lfCharSet
        && a.lfOutPrecision == b.lfOutPrecision && a.lfClipPrecision == b.lfClipPrecision
        && a.lfQuality == b.lfQuality && a.lfPitchAndFamily == b.lfPitchAndFamily
        && SameFaceName(a.lfFaceName, b.lfFaceName);
}

bool CFontData::SameNTM(const orvia::NewTextMetricA& b) const
{
    const orvia::NewTextMetricA& a = m_TextMetrics;
    return a.tmHeight == b.tmHeight && a.tmAscent == b.tmAscent && a.tmDescent == b.tmDescent
        && a.tmInternalLeading == b.tmInternalLeading && a.tmExternalLeading == b.tmExternalLeading
        && a.tmAveCharWidth == b.tmAveCharWidth && a.tmMaxCharWidth == b.tmMaxCharWidth
        && a.tmWeight == b.tmWeight && a.tmOverhang == b.tmOverhang
        && a.tmDigitizedAspectX == b.tmDigitizedAspectX && a.tmDigitizedAspectY == b.tmDigitizedAspectY
        && a.tmFirstChar == b.tmFirstChar && a.tmLastChar == b.tmLastChar
        && a.tmDefaultChar == b.tmDefaultChar && a.tmBreakChar == b.tmBreakChar && a.tmItalic == b.tmItalic
        && a.tmUnderlined == b.tmUnderlined && a.tmStruckOut == b.tmStruckOut
        && a.tmPitchAndFamily == b.tmPitchAndFamily && a.tmCharSet == b.tmCharSet && a.ntmFlags == b.ntmFlags
        && a.ntmSizeEM == b.ntmSizeEM && a.ntmCellHeight == b.ntmCellHeight && a.ntmAvgWidth == b.ntmAvgWidth;
}

orvia::LogFontA CFontData::CreateConstructionFont() const
{
    orvia::LogFontA font = m_EnumLogFont.elfLogFont;
    const uint32_t em = GetEMSquare();
    if (em > 0 && em <= static_cast<uint32_t>(std::numeric_limits<int32_t>::max()))
        font.lfHeight = -static_cast<int32_t>(em);
    font.lfWidth = 0;
    font.lfEscapement = 0;
    font.lfOrientation = 0;
    font.lfUnderline = 0;
    font.lfStrikeOut = 0;
    return font;
}
