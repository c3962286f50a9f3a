#include "text/engine2d/glyphs/ROVUFontCache.h"

#include "gl/CGL.h"
#include "platform/gl/GLHeaders.h"
#include "text/fonts/FontFace.h"
#include "text/fonts/GlyphFontCache.h"

#include <algorithm>
#include <cstring>
#include <cmath>
#include <functional>

std::atomic<bool> ROVUFontCache::M_bExpressCache{false};

namespace {

constexpr int32_t kPadding = 1;

} // namespace

size_t ROVUFontCache::KeyHash::operator()(const CCacheChar& k) const
{
    size_t h = (static_cast<size_t>(k.m_nFaceId) * 1000003u) ^ (static_cast<size_t>(k.m_nGlyph) * 7919u)
        ^ std::hash<int32_t>()(k.m_nSize26_6) ^ (static_cast<size_t>(k.m_nStyle) * 0x9E3779B1u);
    for (const int32_t v : {k.m_nRampLeft, k.m_nRampTop, k.m_nRampWidth, k.m_nRampHeight})
        h = h * 31u + static_cast<size_t>(static_cast<uint32_t>(v));
    return h;
}

ROVUFontCache::ROVUFontCache(CGlyphFontCache* glyphs, int32_t pageSize)
    : m_glyphs(glyphs ? glyphs : &CGlyphFontCache::Instance()), m_nPageSize(std::max(pageSize, 16))
{
}

ROVUFontCache::~ROVUFontCache()
{
    std::lock_guard guard(m_lock);
    ClearLocked();
}

void ROVUFontCache::RegisterFace(const std::shared_ptr<orvia::FontFace>& face)
{
    if (!face)
        return;
    std::lock_guard guard(m_lock);
    m_faces.emplace(face->Id(), face);
}

CCacheChar ROVUFontCache::KeyFor(int32_t faceId, uint32_t glyph, float emPixels) const
{
    CCacheChar key;
    std::lock_guard guard(m_lock);
    auto it = m_faces.find(faceId);
    if (it == m_faces.end())
        return key;
    key.m_pFace = it->second;
    key.m_nFaceId = faceId;
    key.m_nGlyph = glyph;
    key.m_nSize26_6 = static_cast<int32_t>(std::lround(emPixels * 64.0f));
    return key;
}

CCacheChar ROVUFontCache::KeyFor(int32_t faceId, uint32_t glyph, float emPixels, const EFFPAR& effects,
                                 double xScale, const CGlyphStyle::RampFrame* rampFrame)
{
    CCacheChar key = KeyFor(faceId, glyph, emPixels);
    if (!key.HasKey())
        return key;
    key.m_nStyle = StyleFor(effects, xScale);
    if (key.m_nStyle <= 0 || !rampFrame || rampFrame->IsEmpty())
        return key;
    std::lock_guard guard(m_lock);
    const size_t index = static_cast<size_t>(key.m_nStyle) - 1;
    if (index < m_styles.size() && m_styles[index].HasPlacedFill()) {
        key.m_nRampLeft = rampFrame->left;
        key.m_nRampTop = rampFrame->top;
        key.m_nRampWidth = rampFrame->width;
        key.m_nRampHeight = rampFrame->height;
    }
    return key;
}

CCacheChar ROVUFontCache::KeyFor(const CDioTlsData::Glyph& glyph, const CDioTlsData& data)
{
    if (glyph.kind != orvia::engine2d::kElementCharacter || glyph.faceId < 0 || !data.m_fonts)
        return CCacheChar();
    auto it = data.m_fonts->find(glyph.fontId);
    if (it == data.m_fonts->end())
        return CCacheChar();
    const CGlyphStyle::RampFrame frame = CGlyphStyle::RowRampFrame(glyph.rowBox, glyph.x, glyph.y + glyph.ascent);
    return KeyFor(glyph.faceId, glyph.glyphIndex, glyph.emPixels, it->second.m_effects, glyph.xScale, &frame);
}

int32_t ROVUFontCache::StyleFor(const EFFPAR& effects, double xScale)
{
    CGlyphStyle style = CGlyphStyle::From(effects, xScale);
    if (style.IsPlain())
        return 0;
    std::lock_guard guard(m_lock);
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

size_t ROVUFontCache::StyleCount() const
{
    std::lock_guard guard(m_lock);
    return m_styles.size();
}

bool ROVUFontCache::Allocate(int32_t width, int32_t height, int32_t& page, int32_t& x, int32_t& y)
{
    const int32_t w = width + kPadding;
    const int32_t h = height + kPadding;
    if (w > m_nPageSize || h > m_nPageSize)
        return false;
    if (m_pages.empty())
        m_pages.push_back(Page{std::vector<uint8_t>(static_cast<size_t>(m_nPageSize) * m_nPageSize * 4, 0)});
    Page* p = &m_pages.back();
    if (p->shelfX + w > m_nPageSize) {
        p->shelfY += p->shelfHeight;
        p->shelfX = 0;
        p->shelfHeight = 0;
    }
    if (p->shelfY + h > m_nPageSize) {
        if (static_cast<int32_t>(m_pages.size()) >= kMaxPages)
            ClearLocked();
        m_pages.push_back(Page{std::vector<uint8_t>(static_cast<size_t>(m_nPageSize) * m_nPageSize * 4, 0)});
        p = &m_pages.back();
    }
    page = static_cast<int32_t>(m_pages.size()) - 1;
    x = p->shelfX;
    y = p->shelfY;
    p->shelfX += w;
    p->shelfHeight = std::max(p->shelfHeight, h);
    p->dirty = true;
    return true;
}

bool ROVUFontCache::CacheChar(CCacheChar& entry)
{
    if (!entry.HasKey())
        return false;
    {
        std::lock_guard guard(m_lock);
        auto it = m_entries.find(entry);
        if (it != m_entries.end()) {
            entry = it->second;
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
        std::lock_guard guard(m_lock);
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
    std::lock_guard guard(m_lock);
    auto it = m_entries.find(entry);
    if (it != m_entries.end()) {
        entry = it->second;
        return true;
    }
    int32_t page = 0, x = 0, y = 0;
    if (!Allocate(picture.width, picture.height, page, x, y))
        return false;
    std::vector<uint8_t>& texels = m_pages[static_cast<size_t>(page)].texels;
    const size_t rowBytes = static_cast<size_t>(picture.width) * 4;
    for (int32_t row = 0; row < picture.height; ++row)
        std::memcpy(&texels[(static_cast<size_t>(y + row) * m_nPageSize + x) * 4], &picture.rgba[row * rowBytes],
                    rowBytes);
    entry.m_nTexture = page;
    entry.m_nTexX = x;
    entry.m_nTexY = y;
    entry.m_nWidth = picture.width;
    entry.m_nHeight = picture.height;
    entry.m_nLeft = picture.left;
    entry.m_nTop = picture.top;
    m_entries.emplace(entry, entry);
    return true;
}

bool ROVUFontCache::GetCacheChar(CCacheChar& entry) const
{
    std::lock_guard guard(m_lock);
    auto it = m_entries.find(entry);
    if (it == m_entries.end())
        return false;
    entry = it->second;
    return true;
}

bool ROVUFontCache::GetCacheCharDIB(const CCacheChar& entry, std::vector<uint32_t>& pixels, int32_t& width,
                                    int32_t& height) const
{
    std::lock_guard guard(m_lock);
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

bool ROVUFontCache::LoadTex(int32_t texture, CGL* gl)
{
    std::lock_guard guard(m_lock);
    if (!gl || texture < 0 || texture >= static_cast<int32_t>(m_pages.size()))
        return false;
    Page& page = m_pages[static_cast<size_t>(texture)];
    const bool fresh = page.texture == 0;
    if (fresh) {
        gl->GenTextures(1, &page.texture);
        m_textureMaker = orvia::GLObjectMaker::Of(gl);
    }
    gl->BindTexture(GL_TEXTURE_2D, page.texture);
    const int32_t filter = m_nFilter.load();
    if (fresh || filter != page.filter) {
        const int param = filter == 0 ? GL_NEAREST : GL_LINEAR;
        gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, param);
        gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, param);
        page.filter = filter;
    }
    if (fresh || page.dirty) {
        gl->PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        if (fresh)
            gl->TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, m_nPageSize, m_nPageSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                           page.texels.data());
        else
            gl->TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, m_nPageSize, m_nPageSize, GL_RGBA, GL_UNSIGNED_BYTE,
                              page.texels.data());
        page.dirty = false;
    }
    return true;
}

orvia::engine2d::Point32 ROVUFontCache::TexSize(int32_t texture) const
{
    std::lock_guard guard(m_lock);
    if (texture < 0 || texture >= static_cast<int32_t>(m_pages.size()))
        return {};
    return {m_nPageSize, m_nPageSize};
}

void ROVUFontCache::TextureFilter(int32_t filter)
{
    m_nFilter.store(filter == 0 ? 0 : 1);
}

int32_t ROVUFontCache::PageCount() const
{
    std::lock_guard guard(m_lock);
    return static_cast<int32_t>(m_pages.size());
}

size_t ROVUFontCache::EntryCount() const
{
    std::lock_guard guard(m_lock);
    return m_entries.size();
}

void ROVUFontCache::Clear()
{
    std::lock_guard guard(m_lock);
    ClearLocked();
}

void ROVUFontCache::ClearLocked()
{
    std::vector<unsigned int> names;
    for (const Page& page : m_pages) {
        if (page.texture)
            names.push_back(page.texture);
    }
    ReleaseNamesLocked(names);
    m_pages.clear();
    m_entries.clear();
}

void ROVUFontCache::ReleaseNamesLocked(std::vector<unsigned int>& names)
{
    orvia::ReleaseTexturesOf(m_textureMaker, names.data(), static_cast<int>(names.size()));
    names.clear();
}

void ROVUFontCache::ReleaseTextures(CGL* gl)
{
    std::lock_guard guard(m_lock);
    if (!gl)
        return;
    std::vector<unsigned int> names;
    for (Page& page : m_pages) {
        if (page.texture)
            names.push_back(page.texture);
        page.texture = 0;
        page.dirty = true;
        page.filter = -1;
    }
    if (!names.empty())
        gl->DeleteTextures(static_cast<int>(names.size()), names.data());
}
