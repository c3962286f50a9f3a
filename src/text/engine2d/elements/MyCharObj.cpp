#include "text/engine2d/elements/MyCharObj.h"

#include "platform/archive/Archive.h"
#include "platform/codepages/CodePage.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/glyphs/TextMeasurer.h"

#include <cmath>
#include <cstdio>

std::atomic<int32_t> CMyCharObj::M_bUnicodeOnly{0};

char32_t CMyCharObj::ToTypedCode(char32_t code)
{
    if (M_bUnicodeOnly.load(std::memory_order_relaxed) == 0 && code >= 0x80 && code <= 0x9F)
        return orvia::Cp1252ToUnicode(static_cast<unsigned char>(code));
    return code;
}

CMyCharObj::CMyCharObj(char32_t code, uint16_t fontId) : CMyElementObj(orvia::engine2d::kElementCharacter), m_code(code), m_wFontId(fontId)
{
}

std::unique_ptr<CMyElementObj> CMyCharObj::Clone() const
{
    return std::unique_ptr<CMyElementObj>(new CMyCharObj(*this));
}

bool CMyCharObj::GetCharPars(CMyDisplayData* dd)
{
    if (m_nFontCacheId == -2 && dd)
        dd->MeasureChar(*this);
    return m_nFontCacheId >= 0;
}

bool CMyCharObj::CacheChar(CMyDisplayData* dd)
{
    if (!dd)
        return false;
    if (ROVUFontCache::M_bExpressCache.load()) {
        dd->MeasureChar(*this);
        return m_nFontCacheId >= 0;
    }
    return dd->RecacheChar(this);
}

void CMyCharObj::SetMetrics(const Metrics& metrics)
{
    m_metrics = metrics;
    m_nFontCacheId = metrics.faceId;
    const int32_t width = static_cast<int32_t>(std::lround(metrics.advance));
    SetSize(width < 0 ? 0 : width, metrics.ascent + metrics.descent);
}

bool CMyCharObj::IsSpace() const
{
    return orvia::engine2d::IsSpaceCode(m_code);
}

bool CMyCharObj::IsNextTo(const CMyCharObj* previous) const
{
    if (!previous || previous->Line() != Line())
        return false;
    const float end = static_cast<float>(previous->GetX()) + previous->Advance();
    return std::fabs(end - static_cast<float>(GetX())) <= 1.0f;
}

double CMyCharObj::PixelAspectScale(const CMyDisplayData* dd) const
{
    const double aspect = CMyDisplayData::PixelAspect();
    return aspect > 0.0 ? 0.9 / aspect : 1.0;
}

bool CMyCharObj::Resize(int32_t horizontalPercent, int32_t verticalPercent, CMyDisplayData* dd, LOGFONTA* fontOut)
{
    if (!dd || horizontalPercent <= 0 || verticalPercent <= 0)
        return false;
    LOGFONTA font;
    EFFPAR effects;
    if (!dd->GetFontEffect(this, &font, &effects))
        return false;
    const auto& metrics = dd->Measurer().Metrics(font, effects);
    const double em = metrics.emPixels * verticalPercent / 100.0;
    const double normalWidth = font.lfWidth > 0 ? font.lfWidth : metrics.emPixels * 0.5;
    font.lfHeight = -static_cast<int32_t>(std::lround(em));
    font.lfWidth = static_cast<int32_t>(std::lround(normalWidth * horizontalPercent / 100.0));
    SetFontId(dd->FontIdFor(font, effects));
    CacheChar(dd);
    if (fontOut)
        *fontOut = font;
    return true;
}

std::string CMyCharObj::Name(const CMyDisplayData* dd) const
{
    if (m_code == U' ')
        return "Space";
    if (m_code > 0x20 && m_code < 0x7F)
        return std::string(1, static_cast<char>(m_code));
    char text[24];
    std::snprintf(text, sizeof(text), "U+%u", static_cast<unsigned>(m_code));
    return text;
}

QString CMyCharObj::NameW(const CMyDisplayData* dd) const
{
    if (m_code == U' ')
        return QStringLiteral("Space");
    if (m_code > 0x20 && !orvia::engine2d::IsSpaceCode(m_code))
        return QString::fromUcs4(&m_code, 1);
    return QString::fromStdString(Name(dd));
}

void CMyCharObj::StoreContent(CArchive& ar) const
{
    const orvia::engine2d::Point32 offset = Offset();
    ar << static_cast<uint32_t>(m_code) << m_wFontId << m_wFontVariant << Key()
       << static_cast<uint16_t>(Flags() & kStoredFlags) << offset.x << offset.y;
}

void CMyCharObj::LoadContent(CArchive& ar)
{
    uint32_t code = 0;
    uint16_t fontId = 0;
    uint16_t variant = 0;
    uint16_t key = 0;
    uint16_t flags = 0;
    orvia::engine2d::Point32 offset;
    ar >> code >> fontId >> variant >> key >> flags >> offset.x >> offset.y;
    if (code > 0x10FFFF || (flags & ~kStoredFlags) != 0)
        throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName);
    m_code = code;
    m_wFontId = fontId;
    m_wFontVariant = variant;
    SetKey(key);
    SetFlags(flags);
    SetOffset(offset);
    m_nFontCacheId = -2;
}
