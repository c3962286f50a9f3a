#include "text/engine2d/DefaultTextStyle.h"

#include "text/engine2d/effectparams/EFFPAR.h"
#include "text/engine2d/glyphs/TextMeasurer.h"

#include <cmath>
#include <cstring>

namespace orvia::engine2d {

namespace {

constexpr uint32_t kDefaultStyleFaceColor = 0xFFFFFF;
constexpr double kDefaultStyleAspect = 1.0;
constexpr int32_t kDefaultStyleSampleRatio = 4;
constexpr int32_t kDefaultStyleAntiAlias = 1;
constexpr int32_t kDefaultStyleEdgeAngle = 135;

// The advance of the space character, measured without a space width or
// kerning of the style's own; false when no font could be opened.
bool DefaultStyleSpaceWidth(const LOGFONTA& font, const EFFPAR& effects, int32_t* width)
{
    EFFPAR plain = effects;
    plain.spaceWidth = 0;
    plain.kerning = 0;
    TextMeasurer measurer;
    if (!measurer.Metrics(font, plain).face)
        return false;
    *width = static_cast<int32_t>(std::lround(measurer.Measure(U' ', font, plain).advance));
    return true;
}

} // namespace

void InitDefaultTextStyle(LOGFONTA* font, EFFPAR* effects, int32_t width)
{
    const bool narrow = width <= kDefaultStyleNarrowWidth;
    LOGFONTA defaults = DefaultLogFont();
    defaults.lfHeight = narrow ? kDefaultStyleNarrowHeight : kDefaultStyleWideHeight;
    if (font)
        *font = defaults;
    if (!effects)
        return;
    const int32_t spaceWidth = effects->spaceWidth;
    effects->SetBitmapFontPointer(nullptr);
    static_cast<EffparRecord&>(*effects) = EffparRecord{};
    effects->faceColor = kDefaultStyleFaceColor;
    effects->aspect = kDefaultStyleAspect;
    effects->sampleRatio = kDefaultStyleSampleRatio;
    effects->antiAlias = kDefaultStyleAntiAlias;
    effects->leading = 0;
    effects->kerning = 0;
    effects->edgeSize[0] = narrow ? kDefaultStyleNarrowEdge : kDefaultStyleWideEdge;
    effects->edgeAngle[0] = kDefaultStyleEdgeAngle;
    effects->edgeColor[0] = 0;
    effects->spaceWidth = spaceWidth;
    int32_t measured = 0;
    if (DefaultStyleSpaceWidth(defaults, *effects, &measured))
        effects->spaceWidth = measured;
}

} // namespace orvia::engine2d
