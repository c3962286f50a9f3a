#include "text/engine2d/glyphs/ROVUFontCache.h"

#include "text/fonts/FontFace.h"

#include <utility>

std::atomic<bool> ROVUFontCache::M_bExpressCache{false};

ROVUFontCache::ROVUFontCache(CGlyphFontCache* glyphs, int32_t pageSize)
    : ROVUFontCache(std::make_shared<CGlyphPageStore>(glyphs, pageSize))
{
}

ROVUFontCache::ROVUFontCache(std::shared_ptr<CGlyphPageStore> pages)
    : m_pages(pages ? std::move(pages) : std::make_shared<CGlyphPageStore>()), m_user(m_pages->NewUser())
{
}

ROVUFontCache::~ROVUFontCache()
{
    m_pages->ReleaseUser(m_user);
}

void ROVUFontCache::RegisterFace(const std::shared_ptr<orvia::FontFace>& face)
{
    m_pages->RegisterFace(face, m_user);
}

CCacheChar ROVUFontCache::KeyFor(int32_t faceId, uint32_t glyph, float emPixels) const
{
    return m_pages->KeyFor(faceId, glyph, emPixels);
}

CCacheChar ROVUFontCache::KeyFor(int32_t faceId, uint32_t glyph, float emPixels, const EFFPAR& effects,
                                 double xScale, const CGlyphStyle::RampFrame* rampFrame)
{
    return m_pages->KeyFor(faceId, glyph, emPixels, effects, xScale, rampFrame);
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
    return m_pages->StyleFor(effects, xScale);
}

size_t ROVUFontCache::StyleCount() const
{
    return m_pages->StyleCount();
}

bool ROVUFontCache::CacheChar(CCacheChar& entry)
{
    return m_pages->CacheChar(entry);
}

bool ROVUFontCache::GetCacheChar(CCacheChar& entry) const
{
    return m_pages->GetCacheChar(entry);
}

bool ROVUFontCache::GetCacheCharDIB(const CCacheChar& entry, std::vector<uint32_t>& pixels, int32_t& width,
                                    int32_t& height) const
{
    return m_pages->GetCacheCharDIB(entry, pixels, width, height);
}

bool ROVUFontCache::LoadTex(int32_t texture, CGL* gl)
{
    const int32_t filter = m_nFilter.load();
    return m_pages->LoadTex(texture, gl, filter);
}

bool ROVUFontCache::LoadTex(const CCacheChar& glyph, CGL* gl, CGlyphPageStore::TextureHold* hold)
{
    return m_pages->LoadTex(glyph, gl, m_nFilter.load(), hold);
}

orvia::engine2d::Point32 ROVUFontCache::TexSize(int32_t texture) const
{
    return m_pages->TexSize(texture);
}

void ROVUFontCache::TextureFilter(int32_t filter)
{
    m_nFilter.store(filter == 0 ? 0 : 1);
}

int32_t ROVUFontCache::PageCount() const
{
    return m_pages->PageCount();
}

size_t ROVUFontCache::EntryCount() const
{
    return m_pages->EntryCount();
}

uint64_t ROVUFontCache::PageLayout() const
{
    return m_pages->PageLayout();
}

void ROVUFontCache::Clear()
{
    m_pages->Clear();
}

void ROVUFontCache::ReleaseTextures(CGL* gl)
{
    m_pages->ReleaseTextures(gl);
}
