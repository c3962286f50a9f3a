#pragma once

// ROVUFontCache: a window's glyph texture cache: its hand on the glyph pages
// (CGlyphPageStore) it shares with the other windows that draw from the same
// glyph font cache, and the window's own texture filter. Glyph pictures are
// packed into pages of `pageSize` x `pageSize` RGBA texels, shelf by shelf,
// with one texel of space around each glyph; a glyph larger than a page is not
// cached. A picture is the glyph's coverage (from the process's glyph font
// cache) drawn in a style (CGlyphStyle): the face colour and alpha, softness,
// stretch and edge layers of its effects; style 0 is a plain white glyph. The
// colours are in the texels, so glyphs are drawn with a white vertex colour
// (times the window's opacity) and GL_MODULATE; texels are straight alpha
// (blend with GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA). Each page becomes a GL
// texture of the share group on the first LoadTex with a GL interface, and is
// sent again when glyphs were added to it since.
//
// Each cache is a user of its pages: the faces registered with it stay in
// use until the cache goes (see CGlyphPageStore for what is kept and
// released then). Any thread may cache and look up glyphs; LoadTex and
// ReleaseTextures run with the window's GL context current.

#include "text/engine2d/EngineTypes.h"
#include "text/engine2d/elements/DioTlsData.h"
#include "text/engine2d/glyphs/CacheChar.h"
#include "text/engine2d/glyphs/GlyphPageStore.h"
#include "text/engine2d/glyphs/GlyphStyle.h"

#include <atomic>
#include <memory>
#include <cstdint>
#include <vector>

class CGL;
class CGlyphFontCache;

class ROVUFontCache
{
public:
    static constexpr int32_t kDefaultPageSize = CGlyphPageStore::kDefaultPageSize;
    // Bounds of what the pages hold: when a glyph needs a page past
    // kMaxPages (and the pages of fonts no window uses are gone), or a style
    // past kMaxStyles is asked for, the pages forget every glyph (and, for
    // styles, every style) and start again; glyphs are cached anew as they
    // are drawn (a key made before then finds nothing).
    static constexpr int32_t kMaxPages = CGlyphPageStore::kMaxPages;
    static constexpr size_t kMaxStyles = CGlyphPageStore::kMaxStyles;

    // Express mode: glyphs are not cached ahead when characters are laid
    // out, only when they are first drawn.
    static std::atomic<bool> M_bExpressCache;

    // On pages of its own.
    explicit ROVUFontCache(CGlyphFontCache* glyphs = nullptr, int32_t pageSize = kDefaultPageSize);
    // On shared pages (CGlyphPageStore::For).
    explicit ROVUFontCache(std::shared_ptr<CGlyphPageStore> pages);
    ~ROVUFontCache();
    ROVUFontCache(const ROVUFontCache&) = delete;
    ROVUFontCache& operator=(const ROVUFontCache&) = delete;

    // Faces: the editing side registers each face it measures with, so that
    // any thread can make a key from a face id (display data carries ids).
    void RegisterFace(const std::shared_ptr<orvia::FontFace>& face);
    // The key of a glyph of a registered face at a size (no face: no key),
    // plain or in the style of effects at a horizontal stretch.
    CCacheChar KeyFor(int32_t faceId, uint32_t glyph, float emPixels) const;
    // A style with a ramp takes the ramp frame into the key (see CCacheChar).
    CCacheChar KeyFor(int32_t faceId, uint32_t glyph, float emPixels, const EFFPAR& effects, double xScale = 1.0,
                      const CGlyphStyle::RampFrame* rampFrame = nullptr);
    // The key of a character glyph of display data (its font table gives the
    // effects, its row box the ramp frame); no key for other glyphs or an
    // unknown font.
    CCacheChar KeyFor(const CDioTlsData::Glyph& glyph, const CDioTlsData& data);
    // The id of a style (0 for the plain one); equal styles share an id.
    int32_t StyleFor(const EFFPAR& effects, double xScale = 1.0);
    size_t StyleCount() const;

    // Puts the glyph of the key into a page (when it is not there yet) and
    // fills the entry's record; false without a glyph image or when it does
    // not fit a page.
    bool CacheChar(CCacheChar& entry);
    // Fills the record of a glyph already cached; false when it is not.
    bool GetCacheChar(CCacheChar& entry) const;
    // The cached glyph as a 32-bit picture: rows top down, each pixel
    // (alpha << 24) | (red << 16) | (green << 8) | blue (bytes blue, green,
    // red, alpha). False when not cached.
    bool GetCacheCharDIB(const CCacheChar& entry, std::vector<uint32_t>& pixels, int32_t& width,
                         int32_t& height) const;

    // Binds page `texture` on GL_TEXTURE_2D (making or refreshing its texture
    // first); false for a page that does not exist or without GL.
    bool LoadTex(int32_t texture, CGL* gl);
    // Binds the page of a glyph record; false as well when the pages have
    // changed their layout since the record was read (read it again).
    // `hold` (may be null) keeps the texture for a list or buffer that binds
    // it later.
    bool LoadTex(const CCacheChar& glyph, CGL* gl, CGlyphPageStore::TextureHold* hold = nullptr);
    // The size of a page in texels ((0, 0) for a bad index).
    orvia::engine2d::Point32 TexSize(int32_t texture) const;
    // 0 nearest, 1 linear; applied to the textures as they are bound next.
    void TextureFilter(int32_t filter);
    int32_t TextureFilter() const { return m_nFilter.load(); }

    // Pages and glyphs held, counted over every window sharing the pages.
    int32_t PageCount() const;
    size_t EntryCount() const;
    // The pages' layout now (CGlyphPageStore::PageLayout).
    uint64_t PageLayout() const;
    // Forgets every glyph and page (also the other windows' on the same
    // pages); their textures are given back once nothing holds them.
    void Clear();
    // Deletes the pages' textures with the given GL (its context current);
    // the pages are sent again by the next LoadTex.
    void ReleaseTextures(CGL* gl);

private:
    const std::shared_ptr<CGlyphPageStore> m_pages;
    const CGlyphPageStore::UserId m_user;
    std::atomic<int32_t> m_nFilter{1};
};
