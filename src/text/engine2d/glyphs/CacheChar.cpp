#include "text/engine2d/glyphs/CacheChar.h"

#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"


CCacheChar CCacheChar::For(const CMyCharObj& character, CMyDisplayData& data)
{
    const CMyCharObj::Metrics& m = character.GetMetrics();
    if (m.faceId < 0)
        return CCacheChar();
    LOGFONTA font;
    EFFPAR effects;
    data.FontEffectOf(character, font, effects);
    const double xScale = data.Measurer().Metrics(font, effects).xScale;
    // The glyph's picture stands with its pen at the character's x and its
    // baseline `ascent` below the character's top.
    const CGlyphStyle::RampFrame frame =
        CGlyphStyle::RowRampFrame(character.RowBox(), character.GetX(), character.GetY() + m.ascent);
    return data.FontCache().KeyFor(m.faceId, m.glyph, m.emPixels, effects, xScale, &frame);
}
