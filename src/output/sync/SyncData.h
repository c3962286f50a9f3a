#pragma once

// The member records of a synchronised group of outputs (CSyncXfer,
// CSyncPlay): an output, its place in the drawing order and the frames its
// effect starts after the group's; a transfer's member also carries the
// multi-effect dialog's effect entry for that output.

#include <cstdint>
#include <functional>

namespace orvia {

class CFrameBuffer;

// One output's effect in the multi-effect dialog, as a transfer reads it.
struct SyncEffectEntry
{
    // Non-zero: the effect loops (its frame is held at its length).
    int32_t loop = 0;
    // The effect's length in frames.
    int32_t length = 0;
    // The effect object's switch: whether it is on, and to turn it on or
    // off (empty: the entry has no effect object).
    std::function<bool()> isEnabled;
    std::function<void(bool on)> enable;
};

struct SyncData
{
    CFrameBuffer* frameBuffer = nullptr; // not owned; null entries are skipped
    int32_t orderKey = 0;
    int32_t startOffset = 0; // frames
};

struct SyncXferData : SyncData
{
    const SyncEffectEntry* entry = nullptr; // not owned
};

} // namespace orvia
