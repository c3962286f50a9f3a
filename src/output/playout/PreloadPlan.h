#pragma once

// How many frames a back-end renders ahead before a play starts (the
// preload), from the message's own preload length, the back-end's limits,
// the frames the message has, and its pauses and loops: a preload never
// runs past the first pause (a soft type-on pause at the limit adds 4 frames
// after it) nor into the first loop.

#include "output/playout/PauseCheck.h"

#include <cstdint>
#include <list>
#include <vector>

namespace orvia {

struct LoopEntry
{
    int32_t iterations = -1; // -1: endless
    int32_t firstFrame = 0;
    int32_t lastFrame = 0;
};

struct PreloadPlan
{
    int32_t frames = 0;      // the limit
    int32_t extraFrames = 0; // rendered after the limit (a soft type-on pause)
};

struct PreloadRequest
{
    int32_t availableFrames = 0; // frames the play has (1 for a static message)
    int32_t messageFrames = -1;  // the message's own preload length; -1 none
    int32_t defaultFrames = 2;   // the main frame's preload default
    int32_t maxFrames = 0;       // the back-end's limits
    int32_t minFrames = 0;
    bool startFromCue = false;
    int32_t cueFrame = 0;
    // The frame the play starts at: the preload renders from it, so a pause
    // or loop limits it by the frames between the start and the pause.
    int32_t startFrame = 0;
};

// Also drops the pauses before the cue frame when the play starts from it.
PreloadPlan PlanPreload(const PreloadRequest& request, std::list<PauseEntry>& pauses,
                        const std::vector<LoopEntry>& loops);

} // namespace orvia
