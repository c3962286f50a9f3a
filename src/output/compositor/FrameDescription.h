#pragma once

// FrameDescription: one output frame as the compositor draws it, a small
// value made once per frame by the frame buffer side before the frame is
// drawn (CFrameBufferItemDrawer::Describe): the items on air by pass, where
// the frame goes, and the output's answers the compositor reads (its
// number, cue frame, field order, read-back and timing). Nothing in it is
// copied from the frame's data: the items stay in the channel's on-air list.

#include "output/compositor/OutputCompositor.h"

#include <cstdint>

namespace orvia {

class CPlayTimingStats;
struct OnAirFrame;

struct FrameDescription
{
    OnAirFrame* onAir = nullptr;        // the entries by pass (never null); the compositor marks those it drew
    CompositeTarget target;             // sizes, pixel format, CSceneManager::kRender* flags
    int32_t bufferNumber = 0;           // the output's number, for its log lines
    int32_t cueFrame = 0;               // the output's cue frame, handed to each item's draw
    bool fieldOneFirst = false;         // option 27: the caller's field order the other way round
    bool readBack = true;               // false when the output reads nothing back
    bool yuvaOutput = false;            // option 37: the output takes YUVA
    int32_t readbackStrips = 1;         // strips the frame is read back in (0: none)
    CPlayTimingStats* timing = nullptr; // the playback's frame times, when they are kept
};

} // namespace orvia
