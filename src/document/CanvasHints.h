#pragma once

// The change codes of the canvas document's notifications (the low word of
// a hint; the high word is the code's argument). UpdateViews packs them.

#include <cstdint>

namespace orvia::hint {

inline constexpr uint32_t kRefresh = 0;          // a general refresh after an edit
inline constexpr uint32_t kSelectNode = 1;       // select the node (high word 1: show only)
inline constexpr uint32_t kChannelPicked = 2;    // a keyframe channel (high word) was picked
inline constexpr uint32_t kKeysChanged = 3;      // a node's keys or timing changed
inline constexpr uint32_t kStructureChanged = 4; // a node was created, loaded, relinked or removed
inline constexpr uint32_t kNodesLeft = 5;        // nodes left the timeline set (high word 1: a CNodeList)
inline constexpr uint32_t kStereoChanged = 7;
inline constexpr uint32_t kRepaint = 8;
inline constexpr uint32_t kFontChosen = 9;    // high word: what changed (0 the whole LOGFONT, 1 face, 2 height, 3 weight, 4 italic, 5 underline)
inline constexpr uint32_t kRedraw = 10;
inline constexpr uint32_t kAttributeChanged = 11; // high word: attribute id (54: all)
inline constexpr uint32_t kTextStyleChanged = 12; // high word: what changed (0 the whole record, 1 face colour, ... 7 a gradient)
inline constexpr uint32_t kContentReplaced = 13;
inline constexpr uint32_t kTextureAssigned = 14;       // the object: an image name; high word: the surface
inline constexpr uint32_t kSecondTextureAssigned = 15; // the same for the second texture kind
inline constexpr uint32_t kTextureRemoved = 16;        // high word: the surface
inline constexpr uint32_t kUpdatesSuspended = 17; // also output switching
inline constexpr uint32_t kUpdatesResumed = 18;   // also a message was loaded
inline constexpr uint32_t kTransformChanged = 19;
inline constexpr uint32_t kKeyTrackDeleted = 20;
inline constexpr uint32_t kTransformActivated = 22;
inline constexpr uint32_t kSceneChanged = 23;
inline constexpr uint32_t kTextSelectionChanged = 25; // the text editor's selection or its template's text options
inline constexpr uint32_t kOutputSwitching = 1615;
inline constexpr uint32_t kSceneContinued = 1618; // a scene continued from an event (high word: the output's number)

inline constexpr uint32_t Pack(uint32_t low, uint32_t high)
{
    return (high << 16) | (low & 0xFFFFu);
}
inline constexpr uint32_t Code(uint32_t hint) { return hint & 0xFFFFu; }
inline constexpr uint32_t Argument(uint32_t hint) { return hint >> 16; }

} // namespace orvia::hint
