#pragma once

// ViewFontList: the canvas view's fonts for 3D text.
//
// A font edit leaves a pending font request (a logical font) for the next
// 3D font lookup, which consumes it. The request can also be realised as a
// font of the view: the realised fonts are counted records of the glyph font
// cache, each held with one reference, with one of them the current font
// (the font new 3D text starts in when nothing else gives one).
//
// Threads: the user-interface thread only (the canvas view's).

#include "core/types/FontRecords.h"

#include <QString>

#include <cstdint>
#include <vector>

class CFontData;
class CGlyphFontCache;

namespace orvia::views {

class ViewFontList
{
public:
    // Bit of CreatePending's flags: the request asks for a scalable font.
    static constexpr uint32_t kPendingScalable = 0x1;
    // CreatePending's flags for a realised font, and the bold one.
    static constexpr uint32_t kPendingRealise = 0x2;
    static constexpr uint32_t kPendingRealiseBold = 0x3;

    ViewFontList() = default;
    // Every reference the list holds goes back to the cache.
    ~ViewFontList();
    ViewFontList(const ViewFontList&) = delete;
    ViewFontList& operator=(const ViewFontList&) = delete;

    void SetPending(const LogFontA& font);
    bool IsPending() const { return m_pending; }
    const LogFontA& PendingFont() const { return m_request; }
    bool PendingAsksScalable() const { return m_scalable; }

    // The 3D font data of the request, one reference for the caller; null
    // when its face has none. Consumes the request.
    CFontData* TakePendingFontData();
    // Realises a pending request (nothing pending: null). The request is
    // consumed at once; flag bit 0 records that it asks for a scalable font.
    // The font comes with one reference for the caller; null when the cache
    // has none for the face, whose name then goes to `missingFace`.
    CFontData* CreatePending(uint32_t flags, QString* missingFace);
    // Makes the font current. A current font of the same face name is kept
    // (false); another one is released first. True when the list's current
    // font is now the given one (or none was given).
    bool SetCurrent(CFontData* font);
    CFontData* Current() const { return m_current; }
    // A font CreatePending made, kept as a font of the list: an equal font
    // already in the list is answered (the new one's reference released),
    // else the new font joins the list (with the caller's reference) and
    // becomes current. Null for null.
    CFontData* Keep(CFontData* made);
    size_t Count() const { return m_fonts.size(); }

private:
    // The installed glyph font cache, else the process's.
    static CGlyphFontCache& Cache();

    bool m_pending = false;
    bool m_scalable = false;
    LogFontA m_request{};
    std::vector<CFontData*> m_fonts; // one reference each
    CFontData* m_current = nullptr;  // one reference of its own
};

} // namespace orvia::views
