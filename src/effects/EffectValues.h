#pragma once

// The comparison by which effects and their dialogs decide whether a value
// changed enough to rebuild what they cached from it.

namespace orvia::effects {

// `value` rounded to `decimals` decimals, halves away from zero.
double RoundToDecimals(double value, int decimals);

// True when a and b, each rounded to `decimals` decimals, differ by more
// than `tolerance` (a difference equal to it counts as unchanged).
bool EffectValuesDiffer(float a, float b, int decimals, float tolerance);

} // namespace orvia::effects
