#include "views/ViewFontList.h"

#include "core/types/FontData.h"
#include "platform/services/ServiceSlot.h"
#include "text/fonts/GlyphFontCache.h"

#include <cstring>

namespace orvia::views {

namespace {

QString ViewFontFaceName(const LogFontA& font)
{
    return QString::fromLatin1(font.lfFaceName, static_cast<int>(::strnlen(font.lfFaceName, sizeof font.lfFaceName)));
}

} // namespace

ViewFontList::~ViewFontList()
{
    CGlyphFontCache& cache = Cache();
    for (CFontData* font : m_fonts)
        cache.ReleaseCachedFont(font);
    if (m_current)
        cache.ReleaseCachedFont(m_current);
}

CGlyphFontCache& ViewFontList::Cache()
{
    return ServiceOrDefault<CGlyphFontCache>();
}

void ViewFontList::SetPending(const LogFontA& font)
{
    m_request = font;
    m_scalable = false;
    m_pending = true;
}

CFontData* ViewFontList::TakePendingFontData()
{
    m_pending = false;
    return Cache().AcquireFontData(m_request);
}

CFontData* ViewFontList::CreatePending(uint32_t flags, QString* missingFace)
{
    if (!m_pending)
        return nullptr;
    m_pending = false;
    if ((flags & kPendingScalable) != 0 && !m_scalable)
        m_scalable = true;
    CFontData* font = Cache().AcquireFontData(m_request);
    if (!font && missingFace)
        *missingFace = ViewFontFaceName(m_request);
    return font;
}

bool ViewFontList::SetCurrent(CFontData* font)
{
    CGlyphFontCache& cache = Cache();
    if (m_current && m_current != font) {
        if (font && QString::fromLatin1(m_current->GetName()).compare(QString::fromLatin1(font->GetName()),
                                                                      Qt::CaseInsensitive) == 0)
            return false;
        cache.ReleaseCachedFont(m_current);
        m_current = nullptr;
    }
    if (font && m_current != font && cache.AddFontDataReference(font))
        m_current = font;
    return true;
}

CFontData* ViewFontList::Keep(CFontData* made)
{
    if (!made)
        return nullptr;
    CGlyphFontCache& cache = Cache();
    for (CFontData* held : m_fonts) {
        if (held == made || held->SameLogFont(*made)) {
            cache.ReleaseCachedFont(made);
            return held;
        }
    }
    m_fonts.push_back(made);
    // The new font is current whatever font was current before.
    if (m_current)
        cache.ReleaseCachedFont(m_current);
    m_current = cache.AddFontDataReference(made) ? made : nullptr;
    return made;
}

} // namespace orvia::views
