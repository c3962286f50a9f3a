#pragma once

// CanvasTextEntryState: what the canvas view keeps for typing into text
// windows between keys: the keyboard's translation mode and the characters
// a key translated to, the dead-key mark, the place in the template-field
// order and among the scene's text windows, the node text-edit undo events
// are made for, the row-shift lock and the text-entry font.

#include "text/engine2d/EngineTypes.h"

#include <array>
#include <cstdint>

class CNode;

namespace orvia::views {

// Translation modes of the keyboard (the bit marks a translated character
// waiting for the character handler).
inline constexpr int32_t kTranslateOff = 0;
inline constexpr int32_t kTranslateOn = 1;
inline constexpr int32_t kTranslateOnce = 2;
inline constexpr int32_t kTranslatePending = 4;

struct CanvasTextEntryState
{
    // The characters the last key translated to (UTF-16 code units).
    static constexpr int32_t kTranslatedCapacity = 100;
    std::array<char16_t, kTranslatedCapacity> translated{};
    int32_t translatedCount = 0;
    bool deadKey = false;
    // The template-field order: the current field's position and the
    // field count when the order was last collected.
    int32_t templateField = 0;
    int32_t templateFieldCount = 0;
    // The current window among the scene's text windows and their count.
    int32_t textWindowIndex = 0;
    int32_t textWindowCount = 0;
    // Text-edit undo events are made for this node (never owned).
    CNode* textUndoNode = nullptr;
    // A window was activated for typing.
    bool textWindowActive = false;
    // The template bar shows the field the last click into a window hit.
    bool templateFieldShown = false;
    bool rowShiftLocked = false;
    // An input-method composition is under way (its text not committed yet).
    bool composing = false;
    // The key held down since the last release (the re-sort on release).
    int32_t keyState = 0;
    // The font typed text starts in: the keyboard's language picks it.
    bool entryFontPending = false;
    LOGFONTA entryFont{};
};

} // namespace orvia::views
