#pragma once

// AnimationClipboardEntry: a copy of what a scene's animation clipboard
// holds (the timeline's and the keyframe graph's copies): one key value,
// the keys of several attributes at one frame, one attribute's key track,
// or a whole transformation. CSceneGraph::GetAnimationClipboard fills it;
// a transformation stays in the scene (CSceneGraph::PasteTimeline applies
// it), so the entry only says that there is one.

#include "scene/animation/KeyFrame.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class CKeyTrack;

struct AnimationClipboardEntry
{
    enum Kind : int32_t { kNone = -1, kValue = 0, kKeys = 1, kKeyTrack = 2, kTimeline = 3, kNode = 4 };

    AnimationClipboardEntry();
    ~AnimationClipboardEntry();
    AnimationClipboardEntry(AnimationClipboardEntry&&) noexcept;
    AnimationClipboardEntry& operator=(AnimationClipboardEntry&&) noexcept;

    int32_t kind = kNone;
    // kValue.
    double value = 0.0;
    // kKeys: the keys in copy order, frames relative to the copied node's start.
    std::vector<KeyFrame> keys;
    // kKeyTrack: a copy of the track, its attribute id and name.
    std::unique_ptr<CKeyTrack> track;
    int32_t attribute = -1;
    QString attributeName;
};
