// CWindow2D: putting characters into the window's glyph texture cache and
// drawing cached characters as quads of one open GL_QUADS batch.
//
// The cache texture is bound only when it changes from one character to the
// next (boundGlyphTexture) or the pages change their layout
// (boundGlyphLayout); drawing a background or an embedded image resets it
// to 0 so that the next glyph binds its texture again. A glyph the pages have
// forgotten (they forget every glyph when they are full) is cached again as
// it is drawn.

#include "text/window/Window2D.h"
#include "text/window/Window2DPrivate.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "platform/egl/GLHeaders.h"
#include "platform/log/Logger.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyRotationRecord.h"
#include "text/engine2d/glyphs/CacheChar.h"
#include "text/engine2d/glyphs/ROVUFontCache.h"
#include "text/ports/LegacyFontTable.h"
#include "text/window/LegacyGlyphSelection.h"

#include <algorithm>
#include <stdexcept>

namespace {

// The character's code as one printable byte for the log line.
int PrintableCode(char32_t code)
{
    return code >= 0x20 && code < 0x7F ? static_cast<int>(code) : '?';
}

} // namespace

bool CWindow2D::CacheChar(CMyCharObj* character)
{
    if (!character || character->IsSpace())
        return false;
    CMyDisplayData& data = m_state->engineWindow.DisplayData();
    if (character->FontCacheID() < -1)
        character->GetCharPars(&data);
    if (character->FontCacheID() == -1)
        return false;
    try {
        CCacheChar entry = CCacheChar::For(*character, data);
        if (entry.HasKey() && data.FontCache().CacheChar(entry))
            return true;
        if (character->CALFontID() == CMyCharObj::kNoFont)
            return false;
        // The font entry may have changed since the character was measured.
        return data.RecacheChar(character);
    } catch (const std::invalid_argument&) {
        std::string font;
        LOGFONTA face;
        EFFPAR effects;
        data.FontEffectOf(*character, face, effects);
        font.assign(face.lfFaceName);
        CLogger::Instance().Log(15, "Main", "Exception on Char %c from %s DibArray %d first %d x %d",
                                PrintableCode(character->Code()), font.c_str(), 0, -1, -1);
        return false;
    } catch (...) {
        CLogger::Instance().Log(15, "Main", "Exception caching 2D Character");
        return false;
    }
}

bool CWindow2D::Data::BindGlyphPage(const CCacheChar& glyph, CMyDisplayData& data, CGL* gl,
                              std::vector<std::shared_ptr<const void>>* holds)
{
    std::shared_ptr<const void> hold;
    if (!data.FontCache().LoadTex(glyph, gl, holds ? &hold : nullptr))
        return false;
    boundGlyphTexture.store(static_cast<uint32_t>(glyph.m_nTexture) + 1);
    boundGlyphLayout = glyph.m_nPageLayout;
    if (holds && std::find(holds->begin(), holds->end(), hold) == holds->end())
        holds->push_back(std::move(hold));
    return true;
}

// Emits one quad of a cached character into the open glyph batch; while
// a block's list is compiled, `holds` takes the holds of the textures
// the list binds.
void CWindow2D::DrawCachedGlyphQuad(CMyCharObj* character, CMyDisplayData* data, CGL* gl,
                                    std::vector<std::shared_ptr<const void>>* holds)
{
    CGL& g = gl ? *gl : *GL(ContextTypeCurrent);
    CMyDisplayData& dd = data ? *data : m_state->engineWindow.DisplayData();
    CCacheChar glyph;
    float quad[8];
    bool bound = false;
    for (int32_t attempt = 0; attempt < kWindowGlyphBindAttempts && !bound; ++attempt) {
        // A glyph cached now is sent to its page's texture by the bind.
        const bool cachedNow = !GetCachedCharQuad(&glyph, character, dd, quad, &g);
        if (cachedNow && !GetCachedCharQuad(&glyph, character, dd, quad, &g, true))
            return;
        const uint32_t texture = static_cast<uint32_t>(glyph.m_nTexture) + 1;   // 0 stands for none
        bound = !cachedNow && texture == m_state->boundGlyphTexture.load() && glyph.m_nPageLayout == m_state->boundGlyphLayout;
        if (!bound) {
            EndGlyphBatch(&g);
            bound = m_state->BindGlyphPage(glyph, dd, &g, holds);
        }
    }
    if (!bound)
        return;
    SetGlyphTexEnv(character->IsMask(&dd), &g);
    const float p = static_cast<float>(character->PixelAspectScale(&dd));
    if (!m_state->glyphBatchOpen) {
        g.Begin(GL_QUADS);
        m_state->glyphBatchOpen = true;
    }
    g.TexCoord2f(quad[4], quad[5]);
    g.Vertex2f(quad[0] * p, quad[1]);
    g.TexCoord2f(quad[4], quad[7]);
    g.Vertex2f(quad[0] * p, quad[3]);
    g.TexCoord2f(quad[6], quad[7]);
    g.Vertex2f(quad[2] * p, quad[3]);
    g.TexCoord2f(quad[6], quad[5]);
    g.Vertex2f(quad[2] * p, quad[1]);
}

bool CWindow2D::Data::HasSpecialGlyph(const CMyCharObj* character, bool argument)
{
    // Only characters of legacy bitmap fonts have special glyphs.
    if (!character || !legacyFonts)
        return false;
    const uint16_t rotationKey = character->Key();
    if (rotationKey == 0xFFFF) {
        if (!legacyFontTable)
            return false;
        const int32_t index = LegacyGlyphSelection::NormaliseIndex(character->CALFontID());
        if (!orvia::ILegacyFontTable::IsValidFontIndex(index))
            return false;
        const orvia::ILegacyFontTable::BitmapFont* font = legacyFontTable->GetBitmapFont(index);
        if (!font || !font->dib)
            return false;
        return legacyFontTable->HasSpecialChar(index, static_cast<uint32_t>(character->Code()));
    }
    const CMyRotationRecord* record = engineWindow.DisplayData().RotationMap().Lookup(rotationKey);
    return record ? record->IsUpsideDown(argument) : false;
}
