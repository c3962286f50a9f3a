#pragma once

// The texts an auto-spacing group's settings are shown with: spacings as
// the operator sees them (a vertical group's stored spacing negated), with
// three decimals and never a negative zero.

#include <QString>

namespace orvia {

// "%.3f" of the spacing as shown; 0 (and anything that rounds to it) is "0.000".
QString ShownSpacingText(double storedSpacing, bool vertical);

} // namespace orvia
