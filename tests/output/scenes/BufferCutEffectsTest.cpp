// An output's own cut effects on a take: the current incoming effect brings
// a message in and the current outgoing one (or the item's own) carries it
// away, through the play loop of a simulated back-end that asks the buffer
// which effects apply.

#include "output/framebuffer/FrameBufferPlayEffects.h"
#include "output/playout/PlayoutTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using orvia::CFrameBuffer;
using orvia::CPlayItem;
using orvia::CSceneManager;
using orvia::IOutputCutEffect;
using orvia::test::CountingEffect;
using orvia::test::kStandard1080i;
using orvia::test::kStandard720p;
using orvia::test::NewAnimatedPlayItem;
using orvia::test::TimedOutput;
using orvia::test::WaitUntil;

constexpr int32_t kEndless = 1 << 30;

// The simulated back-end, with the buffer choosing the effects.
class EffectChoosingOutput : public TimedOutput
{
public:
    explicit EffectChoosingOutput(uint32_t standard) : TimedOutput(standard, {50, 1}, kEndless) {}
    IOutputCutEffect* GetCutEffectIn() override { return CFrameBuffer::GetCutEffectIn(); }
    IOutputCutEffect* GetEffectOutFor(CPlayItem* item) override { return CFrameBuffer::GetEffectOutFor(item); }
};

CPlayItem* Queue(CSceneManager& output, uint32_t flags)
{
    CPlayItem* item = NewAnimatedPlayItem();
    EXPECT_GE(output.AddScene(item, flags, false), 0);
    EXPECT_TRUE(output.StartOutput());
    return item;
}

TEST(BufferCutEffects, TheCurrentEffectInBringsATakeInAndThenTheItemRuns)
{
    CountingEffect effect(4);
    EffectChoosingOutput fb(kStandard1080i);
    fb.SetCurrentEffectIn(&effect);
    CSceneManager& output = *fb.GetOutputSceneManager();
    CPlayItem* item = Queue(output, 0x1000); // enters with the output's cut effect
    ASSERT_TRUE(WaitUntil([&] { return fb.GetRecord().frames > 10; }));
    // Five effect frames (0 to 4), each in both fields, drawn as incoming.
    EXPECT_EQ(effect.renders.load(), 10);
    EXPECT_EQ(effect.lastFrame.load(), 4);
    EXPECT_FALSE(effect.lastOut.load());
    bool running = false;
    ASSERT_TRUE(output.WithItemLocked(item, [&](CPlayItem& held) { running = held.GetPlayState() == 0x4; }));
    EXPECT_TRUE(running) << "an item brought in by the output's effect runs on";
    fb.SetCancelRequested(true);
    ASSERT_TRUE(output.FinishPlay(60000));
}

TEST(BufferCutEffects, AnItemLeavesWithItsOwnEffectOutElseTheCurrentOne)
{
    const struct
    {
        const char* name;
        bool own;
    } cases[] = {{"current", false}, {"own", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CountingEffect current(15);
        CountingEffect own(15);
        EffectChoosingOutput fb(kStandard720p);
        fb.SetCurrentEffectOut(&current);
        CSceneManager& output = *fb.GetOutputSceneManager();
        CPlayItem* item = Queue(output, 0x6000);
        if (c.own) {
            item->SetEffectOut(&own);
        }
        CFrameBuffer& buffer = fb;
        EXPECT_EQ(buffer.GetEffectOutFor(item), c.own ? &own : &current);
        EXPECT_EQ(buffer.GetEffectOutFor(nullptr), &current);
        ASSERT_TRUE(WaitUntil([&] { return fb.GetRecord().frames > 3; }));
        ASSERT_TRUE(output.WithItemLocked(item, [](CPlayItem& held) { held.SetPlayState(0x400, false); }));
        ASSERT_TRUE(output.FinishPlay(60000));
        CountingEffect& used = c.own ? own : current;
        CountingEffect& unused = c.own ? current : own;
        // Frames 0 to 15 of a 15-frame effect, then the item leaves.
        EXPECT_EQ(used.renders.load(), 16);
        EXPECT_EQ(used.lastFrame.load(), 15);
        EXPECT_TRUE(used.lastOut.load());
        EXPECT_EQ(unused.renders.load(), 0);
        EXPECT_EQ(output.GetPlayMapSize(), 0);
    }
}

// A take with an outgoing effect chosen for it (a play's "Dissolve"): its
// message keeps that effect as its own, the buffer has none current after
// the take, and the message leaves by it when the next take sends it out;
// the next message has no effect of its own (the default is its).
TEST(BufferCutEffects, ATakesChosenEffectOutStaysWithItsMessage)
{
    EffectChoosingOutput fb(kStandard720p);
    CFrameBuffer& buffer = fb;
    auto dissolve = std::make_shared<CountingEffect>(15);
    const std::weak_ptr<CountingEffect> chosen = dissolve;
    orvia::ChoosePlayEffects(fb, nullptr, dissolve);
    dissolve.reset(); // the client that chose it lets go
    CSceneManager& canvas = *fb.GetCanvasSceneManager();
    CSceneManager& output = *fb.GetOutputSceneManager();
    const auto take = [&](CPlayItem* item) {
        ASSERT_GE(canvas.AddScene(item, CSceneManager::kAddBackToCanvas, true), 0);
        canvas.SetActiveItem(item);
        ASSERT_TRUE(output.StartPlay(&canvas));
    };

    CPlayItem* first = NewAnimatedPlayItem();
    take(first);
    const std::shared_ptr<CountingEffect> kept = chosen.lock();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(first->GetEffectOut(), kept.get());
    EXPECT_EQ(buffer.GetEffectOutFor(first), kept.get());
    EXPECT_EQ(buffer.GetCurrentEffect(true), nullptr);
    EXPECT_EQ(buffer.GetEffectOutFor(nullptr), buffer.GetDefaultCutEffect(true));
    // The buffer's next choice does not take it from the message.
    orvia::ChoosePlayEffects(fb, nullptr, nullptr);
    EXPECT_EQ(buffer.GetEffectOutFor(first), kept.get());
    ASSERT_TRUE(WaitUntil([&] { return fb.GetRecord().frames > 3; }));
    EXPECT_EQ(kept->renders.load(), 0);

    CPlayItem* second = NewAnimatedPlayItem();
    take(second);
    EXPECT_EQ(second->GetEffectOut(), nullptr);
    EXPECT_EQ(buffer.GetEffectOutFor(second), buffer.GetDefaultCutEffect(true));
    // Frames 0 to 15 of the 15-frame effect carry the first message away.
    ASSERT_TRUE(WaitUntil([&] { return kept->renders.load() >= 16; }));
    EXPECT_TRUE(kept->lastOut.load());
    fb.SetCancelRequested(true);
    ASSERT_TRUE(output.FinishPlay(60000));
}

TEST(BufferCutEffects, APairNoLongerCurrentDrawsNothing)
{
    CountingEffect effect(4);
    EffectChoosingOutput fb(kStandard720p);
    fb.SetCurrentEffectIn(&effect);
    fb.SetCurrentEffectOut(&effect);
    fb.SetCurrentEffectIn(nullptr);
    fb.SetCurrentEffectOut(nullptr);
    CFrameBuffer& buffer = fb;
    EXPECT_EQ(buffer.GetCutEffectIn(), nullptr);
    EXPECT_EQ(buffer.GetEffectOutFor(nullptr), nullptr);
    CSceneManager& output = *fb.GetOutputSceneManager();
    CPlayItem* item = Queue(output, 0x1000);
    ASSERT_TRUE(WaitUntil([&] { return fb.GetRecord().frames > 3; }));
    ASSERT_TRUE(output.WithItemLocked(item, [](CPlayItem& held) { held.SetPlayState(0x400, false); }));
    ASSERT_TRUE(WaitUntil([&] { return fb.GetRecord().frames > 8; }));
    fb.SetCancelRequested(true);
    ASSERT_TRUE(output.FinishPlay(60000));
    EXPECT_EQ(effect.renders.load(), 0) << "the take cuts in and out";
}

// An item that carries its own effect in (state 0x800) enters with it, not
// with the output's; one taken with the output's effect (0x1000) enters
// with the output's whatever it carries.
TEST(BufferCutEffects, AnItemBringsItsOwnEffectInOnlyWhenItCarriesIt)
{
    const struct
    {
        const char* name;
        uint32_t flags;
        bool ownRuns;
    } cases[] = {{"its own", 0x800, true}, {"the output's", 0x1000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CountingEffect current(4);
        CountingEffect own(4);
        EffectChoosingOutput fb(kStandard720p);
        fb.SetCurrentEffectIn(&current);
        CPlayItem* item = NewAnimatedPlayItem();
        item->SetEffectIn(&own);
        CSceneManager& output = *fb.GetOutputSceneManager();
        ASSERT_GE(output.AddScene(item, c.flags, false), 0);
        ASSERT_TRUE(output.StartOutput());
        ASSERT_TRUE(WaitUntil([&] { return fb.GetRecord().frames > 8; }));
        fb.SetCancelRequested(true);
        ASSERT_TRUE(output.FinishPlay(60000));
        CountingEffect& used = c.ownRuns ? own : current;
        CountingEffect& unused = c.ownRuns ? current : own;
        // Frames 0 to 4, once each on a progressive output.
        EXPECT_EQ(used.renders.load(), 5);
        EXPECT_FALSE(used.lastOut.load());
        EXPECT_EQ(unused.renders.load(), 0);
    }
}

// Leaving by the output's cut effect out (0x100) runs the output's effect
// even for an item with one of its own; leaving by the effect chosen for it
// (0x400) runs its own. Either way the item goes once that effect is over.
TEST(BufferCutEffects, AnItemLeavingByTheOutputsEffectOutIgnoresItsOwn)
{
    const struct
    {
        const char* name;
        uint32_t state;
        bool ownRuns;
        int32_t renders;
    } cases[] = {
        // Taken off once the counter reaches the effect's length: frames 0 to 5.
        {"the output's", 0x100, false, 6},
        // Its state is cleared once the counter passes the length: frames 0 to 6.
        {"the one chosen for it", 0x400, true, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CountingEffect current(6);
        CountingEffect own(6);
        EffectChoosingOutput fb(kStandard720p);
        fb.SetCurrentEffectOut(&current);
        CSceneManager& output = *fb.GetOutputSceneManager();
        CPlayItem* item = Queue(output, 0x6000);
        item->SetEffectOut(&own);
        ASSERT_TRUE(WaitUntil([&] { return fb.GetRecord().frames > 3; }));
        ASSERT_TRUE(output.WithItemLocked(item, [&](CPlayItem& held) { held.SetPlayState(c.state, false); }));
        ASSERT_TRUE(output.FinishPlay(60000));
        CountingEffect& used = c.ownRuns ? own : current;
        CountingEffect& unused = c.ownRuns ? current : own;
        EXPECT_EQ(used.renders.load(), c.renders);
        EXPECT_TRUE(used.lastOut.load());
        EXPECT_EQ(unused.renders.load(), 0);
        EXPECT_EQ(output.GetPlayMapSize(), 0);
    }
}

} // namespace
