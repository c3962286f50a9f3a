#pragma once

// CPlayItemStage: the output's stage over its play items. It lists each
// item of each pass in draw order (first to last, or last to first when
// the last item's scene draws without its playable flag) with the cut
// effects that run for it and the frames they draw, working out from each
// item's play state and effect frame what each pass leaves behind, the way
// the items' words move during a frame: an effect counts one frame a frame
// (on the field-1 pass of an interlaced frame; a clone counts none) and an
// effect that has played its last frame ends (out: the item leaves; in: it
// is on air or playing). Nothing of that is written to an item until the
// frame is drawn (Settle); only an update entering is put on air at once,
// as it is drawn without its cut effect from this frame on.

#include "output/scenes/OutputStage.h"

#include <cstdint>
#include <vector>

class CSceneGraph;

namespace orvia {

class IOutputCutEffect;
struct OnAirEntry;

class CPlayItemStage final : public IOutputStage
{
public:
    CPlayItemStage();
    void Stage(const std::vector<CPlayItem*>& items, const IStageOutput& output, OnAirFrame& frame) override;
    void Settle(const OnAirFrame& frame) override;

private:
    // An item's words as the passes so far have left them.
    struct ItemWords
    {
        uint32_t state = 0;
        int32_t effectFrame = 0;
    };

    void StagePass(const std::vector<CPlayItem*>& items, const IStageOutput& output, int32_t field, bool firstPass,
                   OnAirFrame& frame);
    // The entry of one item in one pass, and the words it leaves.
    void StageItem(CPlayItem& item, ItemWords& words, const IStageOutput& output, int32_t field, bool firstPass,
                   bool interlaced, bool clone, OnAirEntry& entry);
    static void Commit(ItemWords& words, uint32_t state);
    // After a frame on air: the scene's running transformations move on.
    static void AdvanceTransformations(CSceneGraph& scene);

    std::vector<ItemWords> m_words; // one per item of the frame being staged, kept from frame to frame
};

} // namespace orvia
