#include "ui/effectdialogs/FontSamplePlan.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr double kSamplePlanDegrees = 3.14159265358979323846 / 180.0;
constexpr double kSamplePlanRightAngle = 90.0;

// Whether an edge of this kind is moved along its angle.
bool SamplePlanEdgeHasAngle(int32_t type)
{
    return type == EFFPAR::kEdgeDropShadow || type == EFFPAR::kEdgeOffset;
}

// A size times a factor, halves rounded up.
int32_t SamplePlanScaled(int32_t value, double factor)
{
    return static_cast<int32_t>(std::floor(value * factor + 0.5));
}

} // namespace

int32_t FontSamplePlan::HeightOf(const LOGFONTA& font)
{
    const int32_t height = std::abs(font.lfHeight);
    return height == 0 ? kZeroHeight : height;
}

int32_t FontSamplePlan::EdgeTotal(const EFFPAR& effects, bool* drawable)
{
    *drawable = true;
    double total = 0.0;
    const int32_t count = std::clamp(effects.edgeCount, 0, kEdgeSlots);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t type = effects.edgeType[i];
        if (type < EFFPAR::kEdgeBorder || type > EFFPAR::kEdgeGlow) {
            *drawable = false;
            return 0;
        }
        total += effects.edgeSize[i];
        if (SamplePlanEdgeHasAngle(type))
            total *= std::fabs(std::sin((effects.edgeAngle[i] - kSamplePlanRightAngle) * kSamplePlanDegrees));
    }
    return static_cast<int32_t>(total);
}

FontSamplePlan FontSamplePlan::Make(const LOGFONTA& font, const EFFPAR& effects, int32_t areaHeight,
                                    const Metrics& atH, bool doubleByte, bool thumbnail)
{
    FontSamplePlan plan;
    plan.effects = effects;
    plan.edgeTotal = EdgeTotal(effects, &plan.drawable);
    if (!plan.drawable)
        return plan;
    plan.h = HeightOf(font);
    const double reference = static_cast<double>(kReferenceHeight) / plan.h;
    if (thumbnail) {
        plan.height = kReferenceHeight;
        plan.scale = reference;
    } else {
        plan.height = plan.h;
    }
    const double cell = plan.h + atH.internalLeading + atH.descent;
    const double drawnCell = static_cast<double>(plan.height) + atH.internalLeading + atH.descent;
    plan.ratio = cell > 0.0 && drawnCell > 0.0 ? plan.height / drawnCell : 0.0;
    if (plan.ratio != 0.0 && reference < 1.0) {
        const double factor = reference * plan.ratio;
        const int32_t count = std::clamp(effects.edgeCount, 0, kEdgeSlots);
        for (int32_t i = 0; i < count; ++i) {
            plan.effects.edgeSize[i] = SamplePlanScaled(effects.edgeSize[i], factor);
            plan.effects.edgeBlur[i] = SamplePlanScaled(effects.edgeBlur[i], factor);
        }
    }
    const int32_t room = doubleByte ? 2 * plan.height : plan.height;
    if (areaHeight > 0 && areaHeight < room) {
        plan.height = doubleByte ? areaHeight / 2 : areaHeight;
        plan.fitted = true;
        plan.ratio = cell > 0.0 ? plan.height / cell : 0.0;
    }
    plan.baseline = areaHeight - (font.lfUnderline ? kUnderlineLift : 0);
    const bool unmeasured = plan.ratio == 0.0 && !plan.fitted;
    plan.upperMarker = plan.baseline -
        (unmeasured ? kMarkerHeight : static_cast<int32_t>(kMarkerHeight * plan.ratio * plan.scale));
    return plan;
}

LOGFONTA FontSamplePlan::DrawnFont(const LOGFONTA& font) const
{
    LOGFONTA drawn = font;
    drawn.lfHeight = font.lfHeight > 0 ? height : -height;
    drawn.lfWidth = 0;
    return drawn;
}
