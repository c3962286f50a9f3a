#pragma once

// The play-state word of a play item as the output reads and writes it. An
// item keeps two such words: the pending one, which requests go into
// (CPlayItem::SetPlayState), and the current one, which a commit copies the
// pending word into and which the frame's drawing and the removal rules read.
// Both live in the item's scene (CSceneElements names the same bits on the
// scene's side), so the scene's own code sees what the output wrote.
//
// An item on an output goes: added (kOnAir, or kEffectInThenPlay,
// kEffectInThenOnAir, kPlaying by takes) -> its cut effect in -> on air or
// playing -> leaving (kGoingOut, kEffectOutTransform, kUpdateOut) -> kReset
// (back to the canvas) or 0 (dropped) -> taken off by the removal rules.

#include <cstdint>

namespace orvia::PlayState {

// Nothing is asked of the item: it is idle (as it is with kFinal).
inline constexpr uint32_t kNone = 0x0;
// Leave the output and go back to the canvas; the state of an item at rest.
inline constexpr uint32_t kReset = 0x1;
// Playing: set when a cut effect in has finished, or by takes and swaps.
inline constexpr uint32_t kPlaying = 0x2;
// On air.
inline constexpr uint32_t kOnAir = 0x4;
// The scene was ended (a cancel): it leaves whatever is asked of it later.
inline constexpr uint32_t kSceneEnded = 0x8;
// The phase of a message a canvas playback plays.
inline constexpr uint32_t kCanvasPhase = 0x10;
// Its scene's "Effect Out" transition runs.
inline constexpr uint32_t kEffectOutTransform = 0x20;
// Entering by an update transition: it never runs a cut effect in.
inline constexpr uint32_t kUpdateIn = 0x40;
// Leaving by an update transition.
inline constexpr uint32_t kUpdateOut = 0x80;
// Leaving by the output's cut effect out.
inline constexpr uint32_t kGoingOut = 0x100;
// Entering by the output's cut effect in, then playing.
inline constexpr uint32_t kEffectInThenPlay = 0x200;
// Leaving by the cut effect out chosen for it (its own, else the output's).
inline constexpr uint32_t kChosenEffectOut = 0x400;
// Entering by its own cut effect in, then on air.
inline constexpr uint32_t kOwnEffectIn = 0x800;
// Entering by the output's cut effect in, then on air (a take while the
// main frame reads the next message).
inline constexpr uint32_t kEffectInThenOnAir = 0x1000;
// Sticky: the scene's transform-event update runs once the word is committed.
inline constexpr uint32_t kSticky = 0x2000;
// Re-arm (a request only).
inline constexpr uint32_t kRearm = 0x4000;
// Final: the item is idle.
inline constexpr uint32_t kFinal = 0x8000;

// A cut effect out runs while one of these is set.
inline constexpr uint32_t kEffectOutWanted = kGoingOut | kChosenEffectOut;
// A cut effect in runs while one of these is set.
inline constexpr uint32_t kEffectInWanted = kEffectInThenPlay | kEffectInThenOnAir | kOwnEffectIn;
// The output's cut effect in (not the item's own) runs while one of these is set.
inline constexpr uint32_t kOutputEffectIn = kEffectInThenPlay | kEffectInThenOnAir;
// After its cut effect in an item with one of these is on air, else playing.
inline constexpr uint32_t kOnAirAfterEffectIn = kOwnEffectIn | kEffectInThenOnAir;
// The output phases that count the frames of a cut effect: a commit into
// one of them (whatever modifiers come with it) starts the effect's frame
// counter from 0.
inline constexpr uint32_t kEffectPhases = kGoingOut | kEffectInThenPlay | kChosenEffectOut | kOwnEffectIn
                                          | kEffectInThenOnAir;

// The state of a message a canvas playback draws (20).
inline constexpr uint32_t kCanvasPlaying = kCanvasPhase | kOnAir;

// The pending word of a start: on air, sticky and re-armed on an output
// (sticky only on the canvas), not committed until the play takes it.
inline constexpr uint32_t kOutputStart = kOnAir | kSticky | kRearm;
inline constexpr uint32_t kCanvasStart = kOnAir | kSticky;
inline constexpr uint32_t kRestart = kOnAir | kRearm;

// The bits a word may carry beside its phase: sticky and re-arm ask for
// work at the commit and say nothing of where the item is.
inline constexpr uint32_t kPhaseModifiers = kSticky | kRearm;

// The phase of a word, without the modifiers.
constexpr uint32_t PhaseOf(uint32_t word)
{
    return word & ~kPhaseModifiers;
}

// Exactly one of the effect phases.
constexpr bool IsEffectPhase(uint32_t word)
{
    return word != 0 && (word & (word - 1)) == 0 && (word & kEffectPhases) == word;
}

// Idle: no state, or the final bit.
constexpr bool IsIdle(uint32_t word)
{
    return word == kNone || (word & kFinal) != 0;
}

} // namespace orvia::PlayState
