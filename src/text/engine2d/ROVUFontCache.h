#pragma once

// ROVUFontCache: the glyph texture cache of one window. Glyph coverage
// bitmaps (from the process's glyph font cache) are packed into pages of
// `pageSize` x `pageSize` 8-bit alpha texels, shelf by shelf, with one
// texel of space around each glyph; a glyph larger than a page is not
// cached. Each page becomes a GL texture on the first LoadTex with a GL
// interface, and is sent again when glyphs were added to it since.
//
// Any thread may cache and look up glyphs (the entries and pages are guarded
// by one lock); LoadTex and ReleaseTextures run with the window's GL context
// current, whose textures the pages are. The textures are not deleted by the
// destructor: call ReleaseTextures while that context is current.

#include "text/engine2d/CacheChar.h"
#include "text/engine2d/EngineTypes.h"

#include <atomic>
#include <memory>
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

class CGL;
class CGlyphFontCache;

class ROVUFontCache
{
public:
    static constexpr int32_t kDefaultPageSize = 512;

    // Express mode: glyphs are not cached ahead when characters are laid
    // out, only when they are first drawn.
    static std::atomic<bool> M_bExpressCache;

    explicit ROVUFontCache(CGlyphFontCache* glyphs = nullptr, int32_t pageSize = kDefaultPageSize);
    ~ROVUFontCache();
    ROVUFontCache(const ROVUFontCache&) = delete;
    ROVUFontCache& operator=(const ROVUFontCache&) = delete;

    // Faces: the editing side registers each face it measures with, so that
    // any thread can make a key from a face id (display data carries ids).
    void RegisterFace(const std::shared_ptr<orvia::FontFace>& face);
    // The key of a glyph of a registered face at a size (no face: no key).
    CCacheChar KeyFor(int32_t faceId, uint32_t glyph, float emPixels) const;

    // Puts the glyph of the key into a page (when it is not there yet) and
    // fills the entry's record; false without a glyph image or when it does
    // not fit a page.
    bool CacheChar(CCacheChar& entry);
    // Fills the record of a glyph already cached; false when it is not.
    bool GetCacheChar(CCacheChar& entry) const;
    // The cached glyph as a 32-bit picture: white, its coverage as alpha,
    // rows top down (bytes blue, green, red, alpha). False when not cached.
    bool GetCacheCharDIB(const CCacheChar& entry, std::vector<uint32_t>& pixels, int32_t& width,
                         int32_t& height) const;

    // Binds page `texture` on GL_TEXTURE_2D (making or refreshing its texture
    // first); false for a page that does not exist or without GL.
    bool LoadTex(int32_t texture, CGL* gl);
    // The size of a page in texels ((0, 0) for a bad index).
    orvia::engine2d::Point32 TexSize(int32_t texture) const;
    // 0 nearest, 1 linear; applied to the textures as they are bound next.
    void TextureFilter(int32_t filter);
    int32_t TextureFilter() const { return m_nFilter.load(); }

    int32_t PageCount() const;
    size_t EntryCount() const;
    // Forgets every glyph and page (their textures stay until ReleaseTextures).
    void Clear();
    // Deletes the pages' textures with the given GL.
    void ReleaseTextures(CGL* gl);

private:
    struct Page
    {
        std::vector<uint8_t> texels;
        int32_t shelfX = 0;
        int32_t shelfY = 0;
        int32_t shelfHeight = 0;
        bool dirty = true;
        unsigned int texture = 0;
        int32_t filter = -1;   // the filter the texture has
    };
    struct KeyHash
    {
        size_t operator()(const CCacheChar& k) const;
    };
    struct KeyEqual
    {
        bool operator()(const CCacheChar& a, const CCacheChar& b) const { return a.SameKey(b); }
    };

    // Finds room for w x h texels; false when a glyph that size can never fit.
    bool Allocate(int32_t width, int32_t height, int32_t& page, int32_t& x, int32_t& y);

    CGlyphFontCache* m_glyphs;
    const int32_t m_nPageSize;
    std::atomic<int32_t> m_nFilter{1};
    mutable std::mutex m_lock;   // guards m_entries, m_faces, m_pages, m_retired
    std::unordered_map<CCacheChar, CCacheChar, KeyHash, KeyEqual> m_entries;
    std::unordered_map<int32_t, std::shared_ptr<orvia::FontFace>> m_faces;
    std::vector<Page> m_pages;
    std::vector<unsigned int> m_retired;   // textures of cleared pages, deleted by ReleaseTextures
};
