#include "output/scenes/PlayItemStage.h"

#include "output/ports/OutputCutEffect.h"
#include "output/scenes/OnAirFrame.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/PlayStates.h"
#include "output/scenes/StageOutput.h"
#include "platform/log/Logger.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"

namespace orvia {

namespace {

// The number of items a frame is staged for without growing the lists.
constexpr size_t kItemsReserved = 64;

// A scene in output mode 1 masks through the low stencil values.
constexpr int32_t kMaskingOutputMode = 1;

// The items are drawn first to last unless the last one's scene draws
// without its playable flag: then last to first.
bool DrawsBackToFront(const std::vector<CPlayItem*>& items)
{
    if (items.empty() || !items.back() || !items.back()->GetScene()) {
        return false;
    }
    return !items.back()->GetScene()->UpdatePlayableFlag(false);
}

} // namespace

CPlayItemStage::CPlayItemStage()
{
    m_words.reserve(kItemsReserved);
}

void CPlayItemStage::Commit(ItemWords& words, uint32_t state)
{
    // As CPlayItem::CommitPending: a new effect phase counts from frame 0.
    const uint32_t phase = PlayState::PhaseOf(state);
    if (phase != PlayState::PhaseOf(words.state) && PlayState::IsEffectPhase(phase)) {
        words.effectFrame = 0;
    }
    words.state = state;
}

void CPlayItemStage::Stage(const std::vector<CPlayItem*>& items, const IStageOutput& output, OnAirFrame& frame)
{
    frame.Clear();
    frame.interlaced = output.IsInterlaced();
    frame.clone = output.IsClone();
    if (frame.entries.capacity() < kItemsReserved * OnAirFrame::kMaxPasses) {
        frame.entries.reserve(kItemsReserved * OnAirFrame::kMaxPasses);
        frame.advancing.reserve(kItemsReserved);
    }
    m_words.assign(items.size(), ItemWords{});
    for (size_t n = 0; n < items.size(); ++n) {
        if (const CPlayItem* item = items[n]) {
            m_words[n] = ItemWords{item->GetPlayState(), item->GetEffectFrame()};
        }
    }
    const size_t passes = frame.interlaced ? 2 : 1;
    for (size_t p = 0; p < passes; ++p) {
        const int32_t field = frame.interlaced ? 2 - static_cast<int32_t>(p) : 0;
        StagePass(items, output, field, p == 0, frame);
    }
    if (!frame.clone) {
        for (CPlayItem* item : items) {
            if (item) {
                frame.advancing.push_back(item);
            }
        }
    }
}

void CPlayItemStage::StagePass(const std::vector<CPlayItem*>& items, const IStageOutput& output, int32_t field,
                               bool firstPass, OnAirFrame& frame)
{
    OnAirPass& pass = frame.passes[frame.passCount++];
    pass.field = field;
    pass.first = frame.entries.size();
    const bool backward = DrawsBackToFront(items);
    int32_t drawIndex = 0;
    const size_t count = items.size();
    for (size_t n = 0; n < count; ++n) {
        const size_t index = backward ? count - 1 - n : n;
        CPlayItem* item = items[index];
        if (!item) {
            CLogger::Instance().Log(7, "OSG", "Null scene being captured");
            continue;
        }
        OnAirEntry& entry = frame.entries.emplace_back();
        entry.drawIndex = drawIndex;
        StageItem(*item, m_words[index], output, field, firstPass, frame.interlaced, frame.clone, entry);
        if (entry.scene) {
            ++drawIndex;
        }
    }
    pass.count = frame.entries.size() - pass.first;
}

void CPlayItemStage::StageItem(CPlayItem& item, ItemWords& words, const IStageOutput& output, int32_t field,
                               bool firstPass, bool interlaced, bool clone, OnAirEntry& entry)
{
    entry.item = &item;
    entry.field = field;
    entry.outputFrame = item.GetOutputFrame();
    entry.flags = firstPass ? OnAirFlag::kFirstPass : 0;
    const uint32_t state = words.state;
    // Bit 0x800: the item brings its own effect in; bit 0x400: it leaves by
    // the effect out chosen for it (its own, else the output's); otherwise
    // the output's effects.
    IOutputCutEffect* in = (state & PlayState::kOwnEffectIn) != 0 ? item.GetEffectIn() : output.EffectIn();
    IOutputCutEffect* out = output.EffectOutFor((state & PlayState::kChosenEffectOut) != 0 ? &item : nullptr);
    const bool outActive = out && (state & PlayState::kEffectOutWanted) != 0;
    bool inActive = in && (state & PlayState::kEffectInWanted) != 0;
    if (inActive && (state & PlayState::kUpdateIn) != 0) {
        // An update enters without a cut effect: on air from this pass on.
        inActive = false;
        item.SetPlayState(PlayState::kOnAir, true);
        Commit(words, PlayState::kOnAir);
    }
    entry.effectOut = outActive ? out : nullptr;
    entry.effectIn = inActive ? in : nullptr;
    entry.scene = item.GetScene();
    if (!entry.scene) {
        // Not drawn: its effects do not move on.
        return;
    }
    if (entry.scene->GetMaskingMode() == kMaskingOutputMode) {
        entry.flags |= OnAirFlag::kMaskingMode;
    }
    if (outActive) {
        entry.effectOutFrame = words.effectFrame;
        // Once per frame: progressive, or the field-1 pass of an interlaced frame.
        if ((!interlaced || field == 1) && !clone) {
            ++words.effectFrame;
            entry.flags |= OnAirFlag::kEffectOutAdvances;
        }
        if (words.effectFrame > out->GetLength()) {
            Commit(words, PlayState::kNone);
            entry.flags |= OnAirFlag::kEffectOutEnds;
        }
    }
    if (inActive) {
        entry.effectInFrame = words.effectFrame;
        if (interlaced && field == 2) {
            return;
        }
        if (!clone) {
            ++words.effectFrame;
            entry.flags |= OnAirFlag::kEffectInAdvances;
        }
        if (words.effectFrame > in->GetLength()) {
            entry.stateAfterEffectIn =
                (words.state & PlayState::kOnAirAfterEffectIn) != 0 ? PlayState::kOnAir : PlayState::kPlaying;
            Commit(words, entry.stateAfterEffectIn);
            entry.flags |= OnAirFlag::kEffectInEnds;
        }
    }
}

void CPlayItemStage::Settle(const OnAirFrame& frame)
{
    for (const OnAirEntry& entry : frame.entries) {
        if (!entry.Has(OnAirFlag::kDrawn)) {
            continue;
        }
        CPlayItem& item = *entry.item;
        if (entry.Has(OnAirFlag::kEffectOutAdvances)) {
            item.SetEffectFrame(entry.effectOutFrame + 1);
        }
        if (entry.Has(OnAirFlag::kEffectOutEnds)) {
            item.SetPlayState(PlayState::kNone, true);
        }
        if (entry.Has(OnAirFlag::kEffectInAdvances)) {
            item.SetEffectFrame(entry.effectInFrame + 1);
        }
        if (entry.Has(OnAirFlag::kEffectInEnds)) {
            item.SetPlayState(entry.stateAfterEffectIn, true);
        }
    }
    for (CPlayItem* item : frame.advancing) {
        item->AdvanceOutputFrame();
        if (CSceneGraph* scene = item->GetScene()) {
            AdvanceTransformations(*scene);
        }
    }
}

void CPlayItemStage::AdvanceTransformations(CSceneGraph& scene)
{
    // Every running transformation moves one frame on with the output: its
    // current frame stays with the frames shown, so an events loop jumps
    // back from it and a transformation that has played to its end lets
    // its node go on to the next of its chain. One held at a pause stands
    // still while the output's frames go on: each frame it is held moves
    // its time base on (and a timed pause counts down), so that the next
    // frame shows the paused frame again and the animation goes on from
    // there once released.
    for (CNode* node = scene.GetNextNode(nullptr); node; node = scene.GetNextNode(node)) {
        CTransformation* active = node->GetActiveTransformation();
        if (active && active->IsRunning()) {
            active->Advance();
        }
    }
}

} // namespace orvia
