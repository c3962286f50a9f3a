#pragma once

// CGlyphPageStore: glyph pictures packed into texture pages, shared by the
// text windows that draw from the same glyph font cache (ROVUFontCache is a
// window's hand on it). A glyph is kept once for its key (face, glyph, size,
// style, ramp frame: CCacheChar), so a second window in the same font, or a
// later read of the same message, finds its glyphs drawn and uploaded.
//
// Pages are RGBA, `pageSize` x `pageSize` texels, packed shelf by shelf with
// one texel of space around each glyph; a glyph larger than a page is not
// kept. Each page holds the glyphs of one face only, so that a face's pages
// can be released as a whole.
//
// Users: each window's cache is a user; the faces it measures with are
// registered for it. A face no user has registered is unused: its pages are
// kept for a later read, up to `keptUnusedPages` pages of unused faces; past
// that the pages of the faces unused longest are released. When a glyph
// needs a page past kMaxPages, the pages of unused faces go first, then
// every glyph is forgotten (glyphs are cached anew as they are drawn).
//
// GL: a page's pixels are shared; its textures are made per share group. All
// contexts of the host driver share one group (one texture a page); another
// CGL (a test's) gets a texture of its own over the same pixels. A texture is
// given back (GLObjectRelease: at once with an Orvia context current, else
// through the deferred-deletion queue) once its page is released or
// forgotten and no holder is left: a compiled display list or a vertex
// buffer that binds a page's texture holds it (TextureHold), so that what
// it draws keeps its glyphs when the pages forget them meanwhile.
//
// Page layout: every change that can move a glyph to another page or place
// (the pages forgotten, a face's pages released) starts a new layout. A
// glyph record carries the layout it was read in, and LoadTex of a record
// of an earlier layout fails: the caller reads the record again.
//
// Threads: the editor's canvas and the output's play thread use the same
// store. m_pagesLock guards the faces, users, styles, entries and pages (and
// is held while a page is bound and uploaded); glyphs are rendered without
// it.
//
// The program installs one store as a service at start-up (ServiceSlot);
// For() hands it to windows that draw from its glyph font cache, and a store
// of its own to any other window (tools, tests with a font cache of theirs).

#include "render/GLObjectRelease.h"
#include "text/engine2d/EngineTypes.h"
#include "text/engine2d/elements/DioTlsData.h"
#include "text/engine2d/glyphs/CacheChar.h"
#include "text/engine2d/glyphs/GlyphStyle.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

class CGL;
class CGlyphFontCache;

namespace orvia {
class FontFace;
}

class CGlyphPageStore : public std::enable_shared_from_this<CGlyphPageStore>
{
public:
    using UserId = uint64_t;
    // Keeps a page texture's GL name until the holder lets go.
    using TextureHold = std::shared_ptr<const void>;

    static constexpr int32_t kDefaultPageSize = 512;
    static constexpr int32_t kMaxPages = 32;
    static constexpr size_t kMaxStyles = 4096;
    // Pages of faces no window uses kept for a later read (8 MB at 512).
    static constexpr int32_t kDefaultKeptUnusedPages = 8;

    explicit CGlyphPageStore(CGlyphFontCache* glyphs = nullptr, int32_t pageSize = kDefaultPageSize,
                             int32_t keptUnusedPages = kDefaultKeptUnusedPages);
    ~CGlyphPageStore();
    CGlyphPageStore(const CGlyphPageStore&) = delete;
    CGlyphPageStore& operator=(const CGlyphPageStore&) = delete;

    // The installed store when it draws from `glyphs` (null: the process's
    // glyph font cache), else a new store of its own.
    static std::shared_ptr<CGlyphPageStore> For(CGlyphFontCache* glyphs);
    CGlyphFontCache* Glyphs() const { return m_glyphs; }
    int32_t PageSize() const { return m_nPageSize; }

    // A new user; ReleaseUser lets go of every face registered for it.
    UserId NewUser();
    void RegisterFace(const std::shared_ptr<orvia::FontFace>& face, UserId user);
    void ReleaseUser(UserId user);

    CCacheChar KeyFor(int32_t faceId, uint32_t glyph, float emPixels) const;
    CCacheChar KeyFor(int32_t faceId, uint32_t glyph, float emPixels, const EFFPAR& effects, double xScale,
                      const CGlyphStyle::RampFrame* rampFrame);
    int32_t StyleFor(const EFFPAR& effects, double xScale);
    size_t StyleCount() const;

    bool CacheChar(CCacheChar& entry);
    bool GetCacheChar(CCacheChar& entry) const;
    bool GetCacheCharDIB(const CCacheChar& entry, std::vector<uint32_t>& pixels, int32_t& width,
                         int32_t& height) const;

    // Binds page `page`'s texture of `gl`'s share group on GL_TEXTURE_2D with
    // `filter` (0 nearest, 1 linear), making or refreshing it first.
    bool LoadTex(int32_t page, CGL* gl, int32_t filter);
    // The same for the page of a glyph record, false when the record was
    // read in an earlier page layout; `hold` (may be null) is given the
    // texture's hold.
    bool LoadTex(const CCacheChar& glyph, CGL* gl, int32_t filter, TextureHold* hold);
    orvia::engine2d::Point32 TexSize(int32_t page) const;

    // Pages holding glyphs, and of them those of faces no user has.
    int32_t PageCount() const;
    int32_t UnusedPageCount() const;
    size_t EntryCount() const;
    // Raised by every change of the pages' layout: a record read in the same
    // layout still tells where its glyph lies.
    uint64_t PageLayout() const;
    // Glyph pictures drawn into pages since the store was made.
    uint64_t RenderedCount() const;

    void Clear();
    // Deletes the pages' textures of `gl`'s share group (its context current).
    void ReleaseTextures(CGL* gl);

private:
    // A texture's GL name, given back when the last hold on it goes (0 once
    // deleted with its context by ReleaseTextures).
    struct TextureName
    {
        explicit TextureName(const orvia::GLObjectMaker& made) : maker(made) {}
        TextureName(const TextureName&) = delete;
        TextureName& operator=(const TextureName&) = delete;
        ~TextureName();

        const orvia::GLObjectMaker maker;
        std::atomic<unsigned int> name{0};
    };
    // One texture of a page in one share group (owner null: the host's).
    struct PageTexture
    {
        CGL* owner = nullptr;
        std::shared_ptr<TextureName> texture;   // null until made
        // Rows written since the texture was last sent, [staleTop,
        // staleBottom); empty when equal.
        int32_t staleTop = 0;
        int32_t staleBottom = 0;
        int32_t filter = -1;
    };
    struct Page
    {
        std::vector<uint8_t> texels;   // RGBA; empty for a free slot
        int32_t faceId = -1;
        int32_t shelfX = 0;
        int32_t shelfY = 0;
        int32_t shelfHeight = 0;
        std::vector<PageTexture> textures;
    };
    // A face's users and pages (its last page takes new glyphs).
    struct Face
    {
        std::shared_ptr<orvia::FontFace> face;
        std::vector<UserId> users;
        std::vector<int32_t> pages;
        uint64_t unusedSince = 0;   // m_nTick when its last user went
    };
    struct KeyHash
    {
        size_t operator()(const CCacheChar& k) const;
    };
    struct KeyEqual
    {
        bool operator()(const CCacheChar& a, const CCacheChar& b) const { return a.SameKey(b); }
    };

    // All under m_pagesLock.
    PageTexture* LoadTexLocked(int32_t page, CGL* gl, int32_t filter);
    // Sends a page's rows that its texture lacks (all of them to a new one).
    void SendRowsLocked(const Page& page, PageTexture& texture, bool fresh, CGL* gl) const;
    void ClearLocked();
    Face& FaceLocked(int32_t faceId);
    bool Allocate(int32_t faceId, int32_t width, int32_t height, int32_t& page, int32_t& x, int32_t& y);
    int32_t NewPageLocked(int32_t faceId);
    void ReleaseFacePagesLocked(int32_t faceId);
    void ReleasePageTexturesLocked(Page& page);
    // Releases pages of unused faces, the longest unused first, until at
    // most `limit` of them are left (never `keep`'s).
    void TrimUnusedLocked(int32_t limit, int32_t keep);
    int32_t UnusedPagesLocked() const;
    int32_t LivePagesLocked() const;

    CGlyphFontCache* const m_glyphs;
    const int32_t m_nPageSize;
    const int32_t m_nKeptUnusedPages;
    mutable std::mutex m_pagesLock;   // guards every member below
    std::unordered_map<CCacheChar, CCacheChar, KeyHash, KeyEqual> m_entries;
    std::unordered_map<int32_t, Face> m_faces;
    std::vector<CGlyphStyle> m_styles;   // style id n is m_styles[n - 1]
    std::vector<Page> m_pages;
    UserId m_nextUser = 1;
    uint64_t m_nTick = 0;
    uint64_t m_nRendered = 0;
    uint64_t m_nPageLayout = 1;   // raised by every change of page layout
};
