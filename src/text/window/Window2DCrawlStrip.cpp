// A playing crawl on whole output pixels: the frame's mapping and state are
// read, the element list's draw over the strip's range is summed up into a
// key, and CCrawlStrip draws the strip anew when that key changed and copies
// the frame's part of it. What the strip cannot stand for is drawn directly,
// moved onto the same whole pixels.

#include "text/window/Window2D.h"
#include "text/window/Window2DPrivate.h"

#include "platform/egl/GLHeaders.h"
#include "platform/registry/RegistryStore.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementOL.h"
#include "text/engine2d/elements/MyElementObj.h"
#include "text/engine2d/glyphs/CacheChar.h"
#include "text/window/CrawlStrip.h"

#include <cmath>
#include <functional>

namespace {

// Text pixels beyond the strip's range whose elements still count: a glyph
// reaches past its box by its bearing.
constexpr int32_t kClipMargin = 2;
// The rotation key of a character drawn upright in its row.
constexpr uint16_t kUprightCharacter = 0xFFFF;

// Whether crawls stand on whole output pixels (the "WHOLE PIXEL CRAWLS"
// preference; on when absent, 0 turns it off). Off, each frame draws the
// text where the crawl stands, between pixels.
bool WholePixelCrawls()
{
    return orvia::ServiceOrDefault<CRegistryStore>().GetProfileInt(QStringLiteral("Preference"), QStringLiteral("WHOLE PIXEL CRAWLS"),
                                                    1) != 0;
}

// How much wider than its text pixels a character is drawn (the output's
// pixel aspect, the same for every character).
double DrawingAspect(const CMyDisplayData& data)
{
    for (const auto& element : data.ElementList().Elements()) {
        if (element->Kind() == orvia::engine2d::kElementCharacter)
            return static_cast<const CMyCharObj*>(element.get())->PixelAspectScale(&data);
    }
    return 1.0;
}

} // namespace

// Draws the content of a playing crawl on whole output pixels: from a
// strip drawn once at the output's size (CCrawlStrip) where it can,
// else directly with its projection moved onto whole pixels. False,
// with nothing drawn, for a crawl drawn between pixels (the setting
// off, a camera's or a node's turn or scale, another kind of window).
bool CWindow2D::Data::DrawCrawlFromStrip(CAnimationState* state, const Rect32& clip, bool renderFlag, CGL* gl)
{
    if (kind != kCrawl || !gl || legacyFontTable || owner.UsesTextBlocks())
        return false;
    if (!crawlStrip)
        crawlStrip = std::make_unique<CCrawlStrip>();
    if (crawlStrip->SettingsChanged(orvia::ServiceOrDefault<CRegistryStore>().Revision()))
        crawlStrip->SetEnabled(WholePixelCrawls());
    if (!crawlStrip->IsEnabled())
        return false;
    // A crawl seen through a camera, turned or scaled by its node is drawn
    // where it stands, between pixels.
    CCrawlStrip::FrameMapping frame;
    if (!frame.Read())
        return false;
    // The strip's range is in the drawing's units: text pixels widened by
    // the output's pixel aspect.
    const double aspect = DrawingAspect(engineWindow.DisplayData());
    const auto clipOf = [&](const CCrawlStrip::Range& range) {
        return Rect32{static_cast<int32_t>(std::floor(range.left / aspect)) - kClipMargin, clip.top,
                      static_cast<int32_t>(std::ceil(range.right / aspect)) + kClipMargin, clip.bottom};
    };
    const auto drawContent = [&](const CCrawlStrip::Range& range) {
        const Rect32 stripClip = clipOf(range);
        DrawContentOfKind(state, &stripClip, renderFlag, gl);
    };
    CCrawlStripKey key;
    // Handed by reference: a frame allocates nothing.
    if (CCrawlStrip::StateAllows(&key) && owner.CrawlStripKey(clipOf(crawlStrip->RangeFor(frame)), renderFlag, gl, &key)
        && crawlStrip->Draw(frame, key.Value(), std::cref(drawContent)))
        return true;
    // Drawn directly, on whole pixels as the strip's copies are: a frame
    // drawn either way shows the text in the same place.
    const bool snapped = CCrawlStrip::SnapToWholePixels(frame);
    DrawContentOfKind(state, &clip, renderFlag, gl);
    if (snapped)
        CCrawlStrip::EndSnap();
    return true;
}

// Sums up what the element list draws inside `clip` apart from the
// move; false when the strip cannot stand for it (pictures, template
// fields, turned characters, a glyph that cannot be cached).
bool CWindow2D::CrawlStripKey(const Rect32& clip, bool renderFlag, CGL* gl, CCrawlStripKey* key) const
{
    CMyDisplayData& data = const_cast<CMyDisplayData&>(m_state->engineWindow.DisplayData());
    CCrawlStripKey& sum = *key;
    sum.Add(renderFlag);
    sum.Add(IsFrontFirst());
    sum.Add(m_state->cullEnabled);
    sum.Add(DrawingAspect(data));
    // The colour the glyphs are drawn with (the window's opacity).
    GLfloat colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glGetFloatv(GL_CURRENT_COLOR, colour);
    sum.Add(colour);
    // The glyph records kept from the frame before stand in for the cache's
    // while nothing they were read from changed (CCrawlStripGlyphs).
    if (!m_state->crawlStrip)
        m_state->crawlStrip = std::make_unique<CCrawlStrip>();
    CCrawlStripGlyphs& glyphs = m_state->crawlStrip->Glyphs();
    glyphs.Begin(data, data.FontCache().PageLayout());
    const auto lookup = [&](const CMyCharObj& character, CCrawlStripGlyphs::Glyph* found) {
        CCacheChar glyph;
        // A glyph not cached yet is cached now (its page's texture takes it
        // when the strip is drawn).
        if (!GetCachedCharQuad(&glyph, &character, data, found->quad, gl, true))
            return false;
        found->texture = glyph.m_nTexture;
        found->pageLayout = glyph.m_nPageLayout;
        return true;
    };
    for (const auto& owned : data.ElementList().Elements()) {
        const CMyElementObj* element = owned.get();
        if (element->IsDeleted() || element->AnimationMode())
            continue;
        // Template fields and pictures draw themselves: no strip for them.
        if (element->Kind() == orvia::engine2d::kElementRowBased)
            return false;
        if (element->Kind() != orvia::engine2d::kElementCharacter) {
            if (element->IsImage())
                return false;
            continue;
        }
        const auto* character = static_cast<const CMyCharObj*>(element);
        if (character->IsSpace() || !character->GetRect(&data).Intersects(clip))
            continue;
        if (character->Key() != kUprightCharacter)
            return false;
        const CCrawlStripGlyphs::Glyph* glyph = glyphs.Next(*character, lookup);
        if (!glyph)
            return false;
        sum.Add(glyph->quad);
        sum.Add(glyph->texture);
        sum.Add(glyph->pageLayout);
        sum.Add(character->IsMask(&data));
        sum.Add(character->IsUnderline());
        sum.Add(character->Line());
    }
    return true;
}
