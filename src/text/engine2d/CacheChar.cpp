#include "text/engine2d/CacheChar.h"

#include "text/engine2d/MyCharObj.h"
#include "text/engine2d/MyDisplayData.h"


CCacheChar CCacheChar::For(const CMyCharObj& character, CMyDisplayData& data)
{
    const CMyCharObj::Metrics& m = character.GetMetrics();
    if (m.faceId < 0)
        return CCacheChar();
    LOGFONTA font;
    EFFPAR effects;
    data.FontEffectOf(character, font, effects);
    const double xScale = data.Measurer().Metrics(font, effects).xScale;
    return data.FontCache().KeyFor(m.faceId, m.glyph, m.emPixels, effects, xScale);
}
