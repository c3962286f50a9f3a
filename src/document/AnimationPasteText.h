#pragma once

// The menu text and enabling of the paste command of a scene's animation
// clipboard (what the keyframe and timeline copies put there): "Paste"
// followed by what the entry holds. The update handler of that paste
// command gives what the clipboard's entry holds; null for an empty one.

#include <QString>

#include <cstdint>

namespace orvia {

struct AnimationClipboardSummary
{
    // 0 one key value, 1 keys of several attributes, 2 one attribute's key
    // track, 3 a whole transformation, 4 a node.
    int32_t kind = 0;
    // Kind 2: the attribute of the track.
    int32_t attribute = -1;
    // Kind 1: how many attributes.
    int32_t count = 0;
};

struct PasteCommandText
{
    QString text;
    bool enabled = false;
};

PasteCommandText AnimationPasteText(const AnimationClipboardSummary* entry);

} // namespace orvia
