#pragma once

// Where a browser view's page scroll bar goes: for a scroll-bar action
// (QAbstractSlider's) and for the wheel, kept inside 0 .. maximum.

#include <cstdint>

namespace orvia::assetbrowser {

// -1 for an action that moves nothing. `bottom` is where "to the end"
// goes (the icon views' maximum, the report's one less).
int32_t BrowserScrollTarget(int action, int32_t value, int32_t position, int32_t page, int32_t maximum, int32_t bottom);
// The wheel's notches (120 each) in the system's lines per notch; away
// from the user goes up. -1 when the position would not change.
int32_t BrowserWheelTarget(int delta, int32_t value, int32_t page, int32_t maximum);

} // namespace orvia::assetbrowser
