#include "objects2d/spacing/SpacingText.h"

#include <cmath>

namespace orvia {

QString ShownSpacingText(double storedSpacing, bool vertical)
{
    double shown = vertical ? -storedSpacing : storedSpacing;
    // Values that print as zero lose their sign ("-0.000" is never shown).
    if (std::fabs(shown) < 0.0005 || !std::isfinite(shown))
        shown = std::isfinite(shown) ? 0.0 : shown;
    return QString::asprintf("%.3f", shown);
}

} // namespace orvia
