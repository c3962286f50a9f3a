#include "text/engine2d/glyphs/GlyphPageStore.h"

#include "gl/CGL.h"
#include "platform/egl/GLHeaders.h"
#include "platform/services/ServiceSlot.h"
#include "text/fonts/FontFace.h"
#include "text/fonts/GlyphFontCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace {

constexpr int32_t kPadding = 1;

} // namespace

size_t CGlyphPageStore::KeyHash::operator()(const CCacheChar& k) const
{
    size_t h = (static_cast<size_t>(k.m_nFaceId) * 1000003u) ^ (static_cast<size_t>(k.m_nGlyph) * 7919u)
        ^ std::hash<int32_t>()(k.m_nSize26_6) ^ (static_cast<size_t>(k.m_nStyle) * 0x9E3779B1u);
    for (const int32_t v : {k.m_nRampLeft, k.m_nRampTop, k.m_nRampWidth, k.m_nRampHeight})
        h = h * 31u + static_cast<size_t>(static_cast<uint32_t>(v));
    return h;
}

CGlyphPageStore::CGlyphPageStore(CGlyphFontCache* glyphs, int32_t pageSize, int32_t keptUnusedPages)
    : m_glyphs(glyphs ? glyphs : &orvia::ServiceOrDefault<CGlyphFontCache>()),
      m_nPageSize(std::max(pageSize, 16)),
      m_nKeptUnusedPages(std::max(keptUnusedPages, 0))
{
}

CGlyphPageStore::TextureName::~TextureName()
{
    const unsigned int held = name.load();
    if (held)
        orvia::ReleaseTexturesOf(maker, &held, 1);
}

CGlyphPageStore::~CGlyphPageStore()
{
    std::lock_guard guard(m_pagesLock);
    ClearLocked();
}

std::shared_ptr<CGlyphPageStore> CGlyphPageStore::For(CGlyphFontCache* glyphs)
{
    CGlyphFontCache* const drawsFrom = glyphs ? glyphs : &orvia::ServiceOrDefault<CGlyphFontCache>();
    if (CGlyphPageStore* shared = orvia::Service<CGlyphPageStore>(); shared && shared->Glyphs() == drawsFrom)
        return shared->shared_from_this();
    return std::make_shared<CGlyphPageStore>(drawsFrom);
}

CGlyphPageStore::UserId CGlyphPageStore::NewUser()
{
    std::lock_guard guard(m_pagesLock);
    return m_nextUser++;
}

CGlyphPageStore::Face& CGlyphPageStore::FaceLocked(int32_t faceId)
{
    auto [it, made] = m_faces.try_emplace(faceId);
    if (made)
        it->second.unusedSince = ++m_nTick;
    return it->second;
}

void CGlyphPageStore::RegisterFace(const std::shared_ptr<orvia::FontFace>& face, UserId user)
{
    if (!face)
        return;
    std::lock_guard guard(m_pagesLock);
    Face& entry = FaceLocked(face->Id());
    if (!entry.face)
        entry.face = face;
    if (std::find(entry.users.begin(), entry.users.end(), user) == entry.users.end())
        entry.users.push_back(user);
}

void CGlyphPageStore::ReleaseUser(UserId user)
{
    std::lock_guard guard(m_pagesLock);
    for (auto& [id, face] : m_faces) {
        auto it = std::find(face.users.begin(), face.users.end(), user);
        if (it == face.users.end())
            continue;
        face.users.erase(it);
        if (face.users.empty())
            face.unusedSince = ++m_nTick;
    }
    TrimUnusedLocked(m_nKeptUnusedPages, -1);
}

CCacheChar CGlyphPageStore::KeyFor(int32_t faceId, uint32_t glyph, float emPixels) const
{
    CCacheChar key;
    std::lock_guard guard(m_pagesLock);
    auto it = m_faces.find(faceId);
    if (it == m_faces.end() || !it->second.face)
        return key;
    key.m_pFace = it->second.face;
    key.m_nFaceId = faceId;
    key.m_nGlyph = glyph;
    key.m_nSize26_6 = static_cast<int32_t>(std::lround(emPixels * 64.0f));
    return key;
}

CCacheChar CGlyphPageStore::KeyFor(int32_t faceId, uint32_t glyph, float emPixels, const EFFPAR& effects,
                                   double xScale, const CGlyphStyle::RampFrame* rampFrame)
{
    CCacheChar key = KeyFor(faceId, glyph, emPixels);
    if (!key.HasKey())
        return key;
    key.m_nStyle = StyleFor(effects, xScale);
    if (key.m_nStyle <= 0 || !rampFrame || rampFrame->IsEmpty())
        return key;
    std::lock_guard guard(m_pagesLock);
    const size_t index = static_cast<size_t>(key.m_nStyle) - 1;
    if (index < m_styles.size() && m_styles[index].HasPlacedFill()) {
        key.m_nRampLeft = rampFrame->left;
        key.m_nRampTop = rampFrame->top;
        key.m_nRampWidth = rampFrame->width;
        key.m_nRampHeight = rampFrame->height;
    }
    return key;
}

int32_t CGlyphPageStore::StyleFor(const EFFPAR& effects, double xScale)
{
    CGlyphStyle style = CGlyphStyle::From(effects, xScale);
    if (style.IsPlain())
        return 0;
    std::lock_guard guard(m_pagesLock);
    auto it = std::find(m_styles.begin(), m_styles.end(), style);
    if (it != m_styles.end())
        return static_cast<int32_t>(it - m_styles.begin()) + 1;
    if (m_styles.size() >= kMaxStyles) {
        ClearLocked();
        m_styles.clear();
    }
    m_styles.push_back(std::move(style));
    return static_cast<int32_t>(m_styles.size());
}

size_t CGlyphPageStore::StyleCount() const
{
    std::lock_guard guard(m_pagesLock);
    return m_styles.size();
}

int32_t CGlyphPageStore::LivePagesLocked() const
{
    return static_cast<int32_t>(
        std::count_if(m_pages.begin(), m_pages.end(), [](const Page& p) { return !p.texels.empty(); }));
}

int32_t CGlyphPageStore::UnusedPagesLocked() const
{
    int32_t pages = 0;
    for (const auto& [id, face] : m_faces) {
        if (face.users.empty())
            pages += static_cast<int32_t>(face.pages.size());
    }
    return pages;
}

int32_t CGlyphPageStore::NewPageLocked(int32_t faceId)
{
    auto slot = std::find_if(m_pages.begin(), m_pages.end(), [](const Page& p) { return p.texels.empty(); });
    if (slot == m_pages.end())
        slot = m_pages.insert(m_pages.end(), Page{});
    slot->texels.assign(static_cast<size_t>(m_nPageSize) * m_nPageSize * 4, 0);
    slot->faceId = faceId;
    slot->shelfX = slot->shelfY = slot->shelfHeight = 0;
    const int32_t index = static_cast<int32_t>(slot - m_pages.begin());
    FaceLocked(faceId).pages.push_back(index);
    return index;
}

bool CGlyphPageStore::Allocate(int32_t faceId, int32_t width, int32_t height, int32_t& page, int32_t& x, int32_t& y)
{
    const int32_t w = width + kPadding;
    const int32_t h = height + kPadding;
    if (w > m_nPageSize || h > m_nPageSize)
        return false;
    Face& face = FaceLocked(faceId);
    Page* p = face.pages.empty() ? nullptr : &m_pages[static_cast<size_t>(face.pages.back())];
    if (p && p->shelfX + w > m_nPageSize) {
        p->shelfY += p->shelfHeight;
        p->shelfX = 0;
        p->shelfHeight = 0;
    }
    if (!p || p->shelfY + h > m_nPageSize) {
        if (LivePagesLocked() >= kMaxPages)
            TrimUnusedLocked(kMaxPages - 1 - (LivePagesLocked() - UnusedPagesLocked()), faceId);
        if (LivePagesLocked() >= kMaxPages)
            ClearLocked();
        p = &m_pages[static_cast<size_t>(NewPageLocked(faceId))];
    }
    page = static_cast<int32_t>(p - m_pages.data());
    x = p->shelfX;
    y = p->shelfY;
    p->shelfX += w;
    p->shelfHeight = std::max(p->shelfHeight, h);
    return true;
}

bool CGlyphPageStore::CacheChar(CCacheChar& entry)
{
    if (!entry.HasKey())
        return false;
    {
        std::lock_guard guard(m_pagesLock);
        auto it = m_entries.find(entry);
        if (it != m_entries.end()) {
            entry = it->second;
            entry.m_nPageLayout = m_nPageLayout;
            return true;
        }
    }
    // Rendering runs without the lock; a glyph cached meanwhile by another
    // thread is taken instead.
    const std::shared_ptr<const orvia::GlyphBitmap> bitmap =
        m_glyphs->GetBitmap(*entry.m_pFace, entry.m_nGlyph, entry.m_nSize26_6);
    if (!bitmap)
        return false;
    CGlyphStyle style;
    if (entry.m_nStyle > 0) {
        std::lock_guard guard(m_pagesLock);
        if (entry.m_nStyle > static_cast<int32_t>(m_styles.size()))
            return false;
        style = m_styles[static_cast<size_t>(entry.m_nStyle) - 1];
    }
    // A glyph that cannot fit a page is refused before it is drawn.
    int32_t width = 0, height = 0;
    style.Extent(*bitmap, width, height);
    if (width >= m_nPageSize || height >= m_nPageSize)
        return false;
    const CGlyphStyle::RampFrame rampFrame{entry.m_nRampLeft, entry.m_nRampTop, entry.m_nRampWidth,
                                           entry.m_nRampHeight};
    const CGlyphStyle::Picture picture = style.Render(*bitmap, &rampFrame);
    std::lock_guard guard(m_pagesLock);
    auto it = m_entries.find(entry);
    if (it != m_entries.end()) {
        entry = it->second;
        entry.m_nPageLayout = m_nPageLayout;
        return true;
    }
    int32_t page = 0, x = 0, y = 0;
    if (!Allocate(entry.m_nFaceId, picture.width, picture.height, page, x, y))
        return false;
    // The face keeps its glyphs' face alive (a key's face of no user).
    Face& face = FaceLocked(entry.m_nFaceId);
    if (!face.face)
        face.face = entry.m_pFace;
    Page& written = m_pages[static_cast<size_t>(page)];
    const size_t rowBytes = static_cast<size_t>(picture.width) * 4;
    for (int32_t row = 0; row < picture.height; ++row)
        std::memcpy(&written.texels[(static_cast<size_t>(y + row) * m_nPageSize + x) * 4],
                    &picture.rgba[row * rowBytes], rowBytes);
    for (PageTexture& texture : written.textures) {
        const bool stale = texture.staleBottom > texture.staleTop;
        texture.staleTop = stale ? std::min(texture.staleTop, y) : y;
        texture.staleBottom = stale ? std::max(texture.staleBottom, y + picture.height) : y + picture.height;
    }
    entry.m_nTexture = page;
    entry.m_nTexX = x;
    entry.m_nTexY = y;
    entry.m_nWidth = picture.width;
    entry.m_nHeight = picture.height;
    entry.m_nLeft = picture.left;
    entry.m_nTop = picture.top;
    // Allocate may have started a new layout (the pages forgotten to make room).
    entry.m_nPageLayout = m_nPageLayout;
    m_entries.emplace(entry, entry);
    ++m_nRendered;
    return true;
}

bool CGlyphPageStore::GetCacheChar(CCacheChar& entry) const
{
    std::lock_guard guard(m_pagesLock);
    auto it = m_entries.find(entry);
    if (it == m_entries.end())
        return false;
    entry = it->second;
    entry.m_nPageLayout = m_nPageLayout;
    return true;
}

bool CGlyphPageStore::GetCacheCharDIB(const CCacheChar& entry, std::vector<uint32_t>& pixels, int32_t& width,
                                      int32_t& height) const
{
    std::lock_guard guard(m_pagesLock);
    auto it = m_entries.find(entry);
    if (it == m_entries.end())
        return false;
    const CCacheChar& e = it->second;
    const std::vector<uint8_t>& texels = m_pages[static_cast<size_t>(e.m_nTexture)].texels;
    width = e.m_nWidth;
    height = e.m_nHeight;
    pixels.assign(static_cast<size_t>(width) * height, 0);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const uint8_t* t = &texels[(static_cast<size_t>(e.m_nTexY + y) * m_nPageSize + e.m_nTexX + x) * 4];
            pixels[static_cast<size_t>(y) * width + x] = (static_cast<uint32_t>(t[3]) << 24)
                | (static_cast<uint32_t>(t[0]) << 16) | (static_cast<uint32_t>(t[1]) << 8) | t[2];
        }
    }
    return true;
}

bool CGlyphPageStore::LoadTex(int32_t index, CGL* gl, int32_t filter)
{
    std::lock_guard guard(m_pagesLock);
    return LoadTexLocked(index, gl, filter) != nullptr;
}

bool CGlyphPageStore::LoadTex(const CCacheChar& glyph, CGL* gl, int32_t filter, TextureHold* hold)
{
    std::lock_guard guard(m_pagesLock);
    if (glyph.m_nPageLayout != m_nPageLayout)
        return false;
    PageTexture* texture = LoadTexLocked(glyph.m_nTexture, gl, filter);
    if (!texture)
        return false;
    if (hold)
        *hold = texture->texture;
    return true;
}

CGlyphPageStore::PageTexture* CGlyphPageStore::LoadTexLocked(int32_t index, CGL* gl, int32_t filter)
{
    if (!gl || index < 0 || index >= static_cast<int32_t>(m_pages.size()))
        return nullptr;
    Page& page = m_pages[static_cast<size_t>(index)];
    if (page.texels.empty())
        return nullptr;
    const orvia::GLObjectMaker maker = orvia::GLObjectMaker::Of(gl);
    CGL* const owner = maker.host ? nullptr : gl;
    auto texture = std::find_if(page.textures.begin(), page.textures.end(),
                                [owner](const PageTexture& t) { return t.owner == owner; });
    if (texture == page.textures.end()) {
        PageTexture made;
        made.owner = owner;
        texture = page.textures.insert(page.textures.end(), std::move(made));
    }
    if (!texture->texture)
        texture->texture = std::make_shared<TextureName>(maker);
    // A name the context could not make (none current yet) is asked for again.
    const bool fresh = texture->texture->name.load() == 0;
    if (fresh) {
        unsigned int name = 0;
        gl->GenTextures(1, &name);
        texture->texture->name.store(name);
    }
    gl->BindTexture(GL_TEXTURE_2D, texture->texture->name.load());
    if (fresh || filter != texture->filter) {
        const int param = filter == 0 ? GL_NEAREST : GL_LINEAR;
        gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, param);
        gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, param);
        texture->filter = filter;
    }
    SendRowsLocked(page, *texture, fresh, gl);
    return &*texture;
}

void CGlyphPageStore::SendRowsLocked(const Page& page, PageTexture& texture, bool fresh, CGL* gl) const
{
    if (!fresh && texture.staleBottom <= texture.staleTop)
        return;
    gl->PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (fresh) {
        gl->TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, m_nPageSize, m_nPageSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                       page.texels.data());
    } else {
        // Only the rows glyphs were written to since the last send.
        const size_t first = static_cast<size_t>(texture.staleTop) * m_nPageSize * 4;
        gl->TexSubImage2D(GL_TEXTURE_2D, 0, 0, texture.staleTop, m_nPageSize, texture.staleBottom - texture.staleTop,
                          GL_RGBA, GL_UNSIGNED_BYTE, page.texels.data() + first);
    }
    texture.staleTop = texture.staleBottom = 0;
}

orvia::engine2d::Point32 CGlyphPageStore::TexSize(int32_t index) const
{
    std::lock_guard guard(m_pagesLock);
    if (index < 0 || index >= static_cast<int32_t>(m_pages.size()))
        return {};
    if (m_pages[static_cast<size_t>(index)].texels.empty())
        return {};
    return {m_nPageSize, m_nPageSize};
}

int32_t CGlyphPageStore::PageCount() const
{
    std::lock_guard guard(m_pagesLock);
    return LivePagesLocked();
}

int32_t CGlyphPageStore::UnusedPageCount() const
{
    std::lock_guard guard(m_pagesLock);
    return UnusedPagesLocked();
}

size_t CGlyphPageStore::EntryCount() const
{
    std::lock_guard guard(m_pagesLock);
    return m_entries.size();
}

uint64_t CGlyphPageStore::PageLayout() const
{
    std::lock_guard guard(m_pagesLock);
    return m_nPageLayout;
}

uint64_t CGlyphPageStore::RenderedCount() const
{
    std::lock_guard guard(m_pagesLock);
    return m_nRendered;
}

void CGlyphPageStore::Clear()
{
    std::lock_guard guard(m_pagesLock);
    ClearLocked();
}

void CGlyphPageStore::ReleasePageTexturesLocked(Page& page)
{
    // Each name goes back with its last hold: at once unless a compiled list
    // or a buffer still binds it.
    page.textures.clear();
}

void CGlyphPageStore::ClearLocked()
{
    for (Page& page : m_pages)
        ReleasePageTexturesLocked(page);
    m_pages.clear();
    m_entries.clear();
    for (auto& [id, face] : m_faces)
        face.pages.clear();
    ++m_nPageLayout;
}

void CGlyphPageStore::ReleaseFacePagesLocked(int32_t faceId)
{
    auto it = m_faces.find(faceId);
    if (it == m_faces.end())
        return;
    for (const int32_t index : it->second.pages) {
        Page& page = m_pages[static_cast<size_t>(index)];
        ReleasePageTexturesLocked(page);
        page.texels.clear();
        page.texels.shrink_to_fit();
        page.faceId = -1;
    }
    it->second.pages.clear();
    // The freed slots take other faces' pages.
    ++m_nPageLayout;
    for (auto entry = m_entries.begin(); entry != m_entries.end();) {
        if (entry->first.m_nFaceId == faceId)
            entry = m_entries.erase(entry);
        else
            ++entry;
    }
}

void CGlyphPageStore::TrimUnusedLocked(int32_t limit, int32_t keep)
{
    while (UnusedPagesLocked() > limit) {
        int32_t oldest = -1;
        uint64_t since = 0;
        for (const auto& [id, face] : m_faces) {
            if (!face.users.empty() || face.pages.empty() || id == keep)
                continue;
            if (oldest < 0 || face.unusedSince < since) {
                oldest = id;
                since = face.unusedSince;
            }
        }
        if (oldest < 0)
            return;
        ReleaseFacePagesLocked(oldest);
    }
}

void CGlyphPageStore::ReleaseTextures(CGL* gl)
{
    std::lock_guard guard(m_pagesLock);
    if (!gl)
        return;
    CGL* const owner = orvia::GLObjectMaker::Of(gl).host ? nullptr : gl;
    std::vector<unsigned int> names;
    for (Page& page : m_pages) {
        auto texture = std::find_if(page.textures.begin(), page.textures.end(),
                                    [owner](const PageTexture& t) { return t.owner == owner; });
        if (texture == page.textures.end())
            continue;
        // Deleted here with the context: a hold left on it gives back nothing.
        if (texture->texture) {
            if (const unsigned int name = texture->texture->name.exchange(0))
                names.push_back(name);
        }
        page.textures.erase(texture);
    }
    if (!names.empty())
        gl->DeleteTextures(static_cast<int>(names.size()), names.data());
}
