#include "text/engine2d/CacheChar.h"

#include "text/engine2d/MyCharObj.h"
#include "text/engine2d/MyDisplayData.h"


CCacheChar CCacheChar::For(const CMyCharObj& character, CMyDisplayData& data)
{
    const CMyCharObj::Metrics& m = character.GetMetrics();
    if (m.faceId < 0)
        return CCacheChar();
    return data.FontCache().KeyFor(m.faceId, m.glyph, m.emPixels);
}
