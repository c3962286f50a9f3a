#include "text/fonts/FontDataRegistry.h"

#include "core/types/FontData.h"
#include "platform/codepages/CodePage.h"
#include "text/fonts/FontFace.h"
#include "text/fonts/GlyphFontCache.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace orvia {

namespace {

// Text metric flag bits of the enumerated font.
constexpr uint32_t kMetricItalic = 0x01;
constexpr uint32_t kMetricBold = 0x20;
constexpr uint32_t kMetricRegular = 0x40;

std::string FaceOf(const LogFontA& logFont)
{
    return std::string(logFont.lfFaceName, ::strnlen(logFont.lfFaceName, kFaceNameSize));
}

std::string KeyOf(const LogFontA& logFont)
{
    return FoldFamilyName(FaceOf(logFont)) + '|' + std::to_string(logFont.lfHeight) + '|'
        + std::to_string(logFont.lfWeight) + '|' + std::to_string(logFont.lfItalic) + '|'
        + std::to_string(logFont.lfCharSet);
}

int32_t Round(double value)
{
    return static_cast<int32_t>(std::lround(value));
}

void CopyNarrow(const std::string& text, char* field, size_t size)
{
    std::memset(field, 0, size);
    std::memcpy(field, text.data(), std::min(text.size(), size - 1));
}

// The metrics of the face at the logical font's height, as font enumeration
// reports them.
NewTextMetricA MetricsOf(const FontFace& face, const LogFontA& logFont)
{
    const double designHeight = face.Ascender() + face.Descender();
    const double pixels = std::abs(static_cast<double>(logFont.lfHeight));
    const double em = logFont.lfHeight < 0 ? pixels : pixels * face.UnitsPerEm() / designHeight;
    const double scale = em / face.UnitsPerEm();
    const int32_t averageWidth = face.GlyphAdvance(face.GlyphForCodepoint(U'x'));

    NewTextMetricA metrics;
    metrics.tmAscent = Round(face.Ascender() * scale);
    metrics.tmDescent = Round(face.Descender() * scale);
    metrics.tmHeight = metrics.tmAscent + metrics.tmDescent;
    metrics.tmInternalLeading = metrics.tmHeight - Round(em);
    metrics.tmExternalLeading = Round(face.LineGap() * scale);
    metrics.tmAveCharWidth = Round(averageWidth * scale);
    metrics.tmMaxCharWidth = Round(face.MaxAdvance() * scale);
    metrics.tmWeight = logFont.lfWeight > 0 ? logFont.lfWeight : 400;
    metrics.tmDigitizedAspectX = 96;
    metrics.tmDigitizedAspectY = 96;
    metrics.tmFirstChar = 0x20;
    metrics.tmLastChar = 0xFF;
    metrics.tmDefaultChar = '?';
    metrics.tmBreakChar = 0x20;
    metrics.tmItalic = logFont.lfItalic ? 1 : 0;
    metrics.tmPitchAndFamily = logFont.lfPitchAndFamily;
    metrics.tmCharSet = logFont.lfCharSet;
    metrics.ntmFlags = (logFont.lfItalic ? kMetricItalic : 0) | (metrics.tmWeight >= 600 ? kMetricBold : 0);
    if (metrics.ntmFlags == 0)
        metrics.ntmFlags = kMetricRegular;
    metrics.ntmSizeEM = static_cast<uint32_t>(face.UnitsPerEm());
    metrics.ntmCellHeight = static_cast<uint32_t>(designHeight);
    metrics.ntmAvgWidth = static_cast<uint32_t>(averageWidth);
    return metrics;
}

} // namespace

FontDataRegistry::FontDataRegistry() = default;
FontDataRegistry::~FontDataRegistry() = default;

CFontData* FontDataRegistry::Acquire(const LogFontA& logFont, CGlyphFontCache& cache)
{
    if (logFont.lfHeight == 0)
        return nullptr;
    const std::string key = KeyOf(logFont);
    {
        std::lock_guard<std::mutex> lock(m_lock);
        auto known = m_byKey.find(key);
        if (known != m_byKey.end()) {
            ++m_byRecord[known->second].references;
            return known->second;
        }
    }
    const FontRequest request{Cp1252ToUtf8(FaceOf(logFont)), logFont.lfWeight, logFont.lfItalic != 0};
    const std::shared_ptr<FontFace> face = cache.FindFont(request);
    if (!face)
        return nullptr;
    EnumLogFontA enumerated;
    enumerated.elfLogFont = logFont;
    CopyNarrow(Utf8ToCp1252(face->FamilyName() + " " + face->StyleName()), enumerated.elfFullName, kFullNameSize);
    CopyNarrow(Utf8ToCp1252(face->StyleName()), enumerated.elfStyle, kFaceNameSize);
    auto made = std::make_unique<CFontData>(enumerated, MetricsOf(*face, logFont));

    std::lock_guard<std::mutex> lock(m_lock);
    auto known = m_byKey.find(key);   // another thread may have made it meanwhile
    if (known != m_byKey.end()) {
        ++m_byRecord[known->second].references;
        return known->second;
    }
    CFontData* record = made.get();
    m_byRecord[record] = Held{std::move(made), key, 1};
    m_byKey[key] = record;
    return record;
}

bool FontDataRegistry::AddReference(CFontData* data)
{
    std::lock_guard<std::mutex> lock(m_lock);
    auto held = m_byRecord.find(data);
    if (held == m_byRecord.end())
        return false;
    ++held->second.references;
    return true;
}

bool FontDataRegistry::Release(CFontData* data)
{
    std::unique_ptr<CFontData> dropped;   // deleted after the lock is let go
    std::lock_guard<std::mutex> lock(m_lock);
    auto held = m_byRecord.find(data);
    if (held == m_byRecord.end())
        return false;
    if (--held->second.references > 0)
        return true;
    m_byKey.erase(held->second.key);
    dropped = std::move(held->second.data);
    m_byRecord.erase(held);
    return true;
}

int32_t FontDataRegistry::References(const CFontData* data) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    auto held = m_byRecord.find(data);
    return held == m_byRecord.end() ? 0 : held->second.references;
}

size_t FontDataRegistry::Count() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_byRecord.size();
}

} // namespace orvia
