#pragma once

// Multisample (full-scene antialiasing) modes of the off-screen render
// contexts: a small number 0 to 8 that the operator chooses per frame buffer.
//
//   mode     0  1  2  3  4  5  6   7   8   other
//   samples  0  2  2  4  4  8  8  16  16   4
//   nicest   -  -  y  -  y  -  y   -   y   -
//
// "Nicest" asks the driver for its best multisample resolve filter. Sample
// counts are capped at the setting "MAX_FSAA_SAMPLES" of section "Settings"
// (default 8).

// The setting "MAX_FSAA_SAMPLES" (section "Settings", default 8). A negative
// value counts as 0 (no multisampling), with a log line.
int GetMaxFsaaSamples();

// The sample count of a mode, capped at the setting. Sets *nicest (when the
// pointer is not null) for modes 2, 4, 6 and 8 and leaves it otherwise.
int SamplesForMode(int mode, bool* nicest);

// The mode of a sample count: the count is first capped at the setting; 2, 4,
// 8 and 16 give modes 1, 3, 5 and 7 (plus 1 when nicest), any other count 0.
int ModeForSamples(int samples, bool nicest);

namespace orvia {

// Asks the driver for its fastest (or, with `nicest`, best) multisample
// resolve filter, on the context current on the calling thread. The hint is
// an NVIDIA extension (GL_NV_multisample_filter_hint); a driver without it
// gets no hint, which is logged once per process.
void ApplyMultisampleFilterHint(bool nicest);
// Whether the hint has been skipped for want of the extension.
bool MultisampleFilterHintSkipped();

} // namespace orvia
