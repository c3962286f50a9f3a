#pragma once

// The program's two rounding rules for pixel sizes and ratios: halves go away
// from zero (x + 0.5 or x - 0.5, then truncation toward zero).

// The nearest integer, halves away from zero. Values beyond the int range
// give the nearest end of the range; NaN gives 0.
int RoundToInt(double value);

// The value rounded to `places` decimal places, halves away from zero
// (scaled by 10^places, rounded, scaled back). Non-finite values and values
// too large to carry that many places come back unchanged.
double RoundToDecimals(double value, int places);

// Whether two values round to the same value at `places` decimal places.
bool EqualAtDecimals(double a, double b, int places);
