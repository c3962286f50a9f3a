#pragma once

// orvia::ReconcileResolution: the standard a message stored for one canvas
// takes on the output it is read into. The result keeps the file's raster
// size; its pixel aspect and frame rate follow the rules of the canvas
// resolution conversion (SD and HD rasters, 0.9/1.2 and 1.067/1.422 aspect
// pairs, the output's rate). Without automatic conversion the file's own
// standard comes back and the change word is 0.
//
// Change word: bit 0 the rate changed (the scene is re-timed by
// rateRatio), bit 1 the aspect changed, bit 2 the raster differs from the
// output's.

#include "gl/CS.h"

#include <cstdint>

namespace orvia {

struct ReconciledStandard
{
    CS standard;
    uint32_t changeWord = 0;
    // Output rate / file rate when bit 0 is set, else 1.
    double rateRatio = 1.0;
};

ReconciledStandard ReconcileResolution(const CS& file, const CS& output, bool autoConversion);

} // namespace orvia
