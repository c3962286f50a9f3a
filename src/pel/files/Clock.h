#pragma once

// The high-resolution clock of the pel library.

namespace orvia::pel {

// The performance counter (0.0 when it cannot be read).
double GetCounter();
// Its frequency, kept once known.
double GetCounterFrequency();
// Counter divided by frequency; 0.0 without a frequency.
double GetSeconds();

} // namespace orvia::pel
