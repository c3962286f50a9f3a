#pragma once

// OnAirFrame: what is on air in one output frame, as the stage answers it
// (IOutputStage) and the compositor draws it (IOutputCompositor). Plain
// values: one entry for each item of each pass (field), in the order the
// compositor draws them, with the scene, its frame, the field, the cut
// effects that run and the frames they draw, and named flags. The stage
// fills it before the frame is drawn and applies what the entries say after
// it; the compositor reads it and marks the entries it drew. The vectors
// are kept from frame to frame (cleared, never shrunk), so that a playing
// frame allocates nothing.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class CSceneGraph;

namespace orvia {

class CPlayItem;
class IOutputCutEffect;

// The flags of an on-air entry.
namespace OnAirFlag {
// The item's first pass of the frame (field 2 of an interlaced frame).
inline constexpr uint32_t kFirstPass = 0x1;
// The scene masks in output mode 1: the field mask marks the whole stencil byte.
inline constexpr uint32_t kMaskingMode = 0x2;
// After this pass the effect out has moved on by one frame.
inline constexpr uint32_t kEffectOutAdvances = 0x4;
// After this pass the effect out has played its last frame: the item leaves (state 0).
inline constexpr uint32_t kEffectOutEnds = 0x8;
// After this pass the effect in has moved on by one frame.
inline constexpr uint32_t kEffectInAdvances = 0x10;
// After this pass the effect in has played its last frame: the item is on
// air or playing (`stateAfterEffectIn`).
inline constexpr uint32_t kEffectInEnds = 0x20;
// Set by the compositor: the entry was drawn to its end (no exception left
// it). The stage applies only what drawn entries say.
inline constexpr uint32_t kDrawn = 0x40;
// Set by the compositor: the item's draw answered that it has nothing left to play.
inline constexpr uint32_t kRendered = 0x80;
// Set by the compositor: drawing the item threw (reported as site 'R'); the
// item is expelled after the frame.
inline constexpr uint32_t kFailed = 0x100;
} // namespace OnAirFlag

struct OnAirEntry
{
    CPlayItem* item = nullptr;       // what the per-item draw is handed
    CSceneGraph* scene = nullptr;    // null: the item has no scene and is not drawn
    int32_t field = 0;               // 0 progressive; 2 then 1 interlaced
    int32_t outputFrame = 0;         // the frame of its scene this frame shows
    int32_t drawIndex = 0;           // how many items with a scene this pass drew before it
    IOutputCutEffect* effectOut = nullptr; // the cut effect out that runs, else null
    IOutputCutEffect* effectIn = nullptr;  // the cut effect in that runs, else null
    int32_t effectOutFrame = 0;      // the frame of the effect out drawn
    int32_t effectInFrame = 0;       // the frame of the effect in drawn
    uint32_t stateAfterEffectIn = 0; // the play state once the effect in ends
    uint32_t flags = 0;              // OnAirFlag

    bool Has(uint32_t flag) const { return (flags & flag) != 0; }
    bool RunsEffect() const { return effectOut || effectIn; }
};

// One pass of the frame: its field and its entries.
struct OnAirPass
{
    int32_t field = 0;
    size_t first = 0; // index of its first entry
    size_t count = 0;
};

struct OnAirFrame
{
    static constexpr size_t kMaxPasses = 2;

    bool interlaced = false;
    bool clone = false; // a preview clone: draws, advances nothing
    size_t passCount = 0;
    std::array<OnAirPass, kMaxPasses> passes{};
    std::vector<OnAirEntry> entries;
    // The items whose output frame moves on after the frame (every item
    // listed, drawn or not; none on a clone).
    std::vector<CPlayItem*> advancing;

    void Clear()
    {
        passCount = 0;
        entries.clear();
        advancing.clear();
    }
};

} // namespace orvia
