#include "templates3d/textmgr/TypeOnPause.h"

#include "templates3d/textmgr/TypeOnState.h"

#include <cmath>

namespace orvia {

bool FindTypeOnPauseFrame(int32_t frame, double framesPerStep, const TypeOnState* state,
                          TypeOnPausePosition* position)
{
    TypeOnPausePosition walk;
    if (position)
        *position = walk;
    if (!state || state->paragraphEnds.empty() || !(framesPerStep >= 0.0))
        return false;
    // Pause frames are compared as doubles: a huge step count times the
    // frames per step stays a number, never an integer overflow.
    double lastPause = -1.0;
    const auto& ends = state->paragraphEnds;
    for (size_t i = 0; i < ends.size(); ++i) {
        const double pause = std::trunc((static_cast<double>(ends[i]) + 1.0) * framesPerStep + static_cast<double>(i + 1));
        if (pause > static_cast<double>(frame))
            break;
        lastPause = pause;
        walk.passed = static_cast<int32_t>(i + 1);
        walk.reached = ends[i] + 1;
    }
    if (position)
        *position = walk;
    return walk.passed > 0 && lastPause == static_cast<double>(frame);
}

} // namespace orvia
