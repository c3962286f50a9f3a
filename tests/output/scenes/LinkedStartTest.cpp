// How an output's start reaches the buffers linked to it: the alternate
// buffer's output starts first with the pair's pacing set up (and a pair
// that links back is gone round once); the slave of a linked pair plays
// through its back-end's slave side; a start of the output takes every
// message of the canvas when asked to; a message swapped onto the output
// starts with the buffer's cut effect in when there is one.

#include "output/playout/PlayoutTestSupport.h"
#include "output/ports/OutputMainWindow.h"
#include "output/scenes/RecordingFrameBuffer.h"
#include "output/scenes/SceneManager.h"
#include "platform/prompt/PromptCollector.h"
#include "support/LogCapture.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using orvia::CPlayItem;
using orvia::CSceneManager;
using orvia::test::NewItem;
using orvia::test::RecordingFrameBuffer;

// The numbers of the buffers in the order the test's starts reserved their
// render buffers (a play's own reservations, on its thread, do not count).
class StartOrder
{
public:
    void Note(int32_t number)
    {
        if (std::this_thread::get_id() != m_testThread) {
            return;
        }
        std::lock_guard lock(m_orderLock);
        m_numbers.push_back(number);
    }
    std::vector<int32_t> Numbers()
    {
        std::lock_guard lock(m_orderLock);
        return m_numbers;
    }

private:
    const std::thread::id m_testThread = std::this_thread::get_id();
    std::mutex m_orderLock; // guards m_numbers
    std::vector<int32_t> m_numbers;
};

class LinkedBuffer : public RecordingFrameBuffer
{
public:
    LinkedBuffer(int32_t number, StartOrder& order) : m_order(order) { SetNumber(number); }
    bool SizePBufferContext(int32_t standard) override
    {
        m_order.Note(GetNumber());
        return RecordingFrameBuffer::SizePBufferContext(standard);
    }

private:
    StartOrder& m_order;
};

// Waits for the plays the test started to end. The cancel is asked for
// again while waiting: a play that had not begun yet clears a cancel made
// before its start.
void EndPlays(std::initializer_list<RecordingFrameBuffer*> buffers)
{
    for (RecordingFrameBuffer* fb : buffers) {
        bool done = false;
        for (int i = 0; i < 600 && !done; ++i) {
            fb->SetCancelRequested(true);
            done = fb->GetOutputSceneManager()->FinishPlay(100);
        }
        fb->SetCancelRequested(false);
        EXPECT_TRUE(done) << "FB" << fb->GetNumber();
    }
}

TEST(LinkedOutputStart, TheAlternateBufferStartsFirstWithThePairsPacingSetUp)
{
    StartOrder order;
    LinkedBuffer alternate(2, order);
    LinkedBuffer leading(1, order);
    leading.SetAlternateBuffer(&alternate);
    alternate.SetPairingWord(0, 7);
    alternate.SetPairingWord(1, 9);
    ASSERT_TRUE(leading.AddSceneToPlayMap(true, 0, true));
    ASSERT_EQ(leading.Take(false, nullptr, nullptr), 0);
    EXPECT_EQ(order.Numbers(), (std::vector<int32_t>{2, 1}));
    EXPECT_TRUE(alternate.GetOutputSceneManager()->HasPlayThread());
    EXPECT_EQ(leading.GetTagEventName(), QStringLiteral("TagMaster"));
    EXPECT_EQ(alternate.GetTagEventName(), QStringLiteral("TagSlave"));
    EXPECT_EQ(alternate.GetPairingWord(0), 0);
    EXPECT_EQ(alternate.GetPairingWord(1), -1);
    // The pacing events reset themselves when a waiter takes the signal.
    orvia::ThreadEvent* tag = alternate.GetTagEvent();
    ASSERT_NE(tag, nullptr);
    EXPECT_FALSE(tag->TryWait());
    tag->Set();
    EXPECT_TRUE(tag->TryWait());
    EXPECT_FALSE(tag->TryWait());
    EndPlays({&leading, &alternate});
}

TEST(LinkedOutputStart, APairThatLinksBackIsGoneRoundOnce)
{
    StartOrder order;
    LinkedBuffer second(2, order);
    LinkedBuffer first(1, order);
    first.SetAlternateBuffer(&second);
    second.SetAlternateBuffer(&first);
    ASSERT_TRUE(first.AddSceneToPlayMap(true, 0, true));
    // Each buffer's start would start the other's first: the start ends,
    // each output started once.
    ASSERT_EQ(first.Take(false, nullptr, nullptr), 0);
    EXPECT_EQ(order.Numbers(), (std::vector<int32_t>{2, 1}));
    orvia::ThreadEvent* masterTag = first.GetTagEvent();
    orvia::ThreadEvent* slaveTag = second.GetTagEvent();
    EndPlays({&first, &second});
    // The other one's start now: the events stay the ones made first.
    ASSERT_TRUE(second.GetOutputSceneManager()->StartOutput());
    EXPECT_EQ(order.Numbers(), (std::vector<int32_t>{2, 1, 1, 2}));
    EXPECT_EQ(first.GetTagEvent(), masterTag);
    EXPECT_EQ(second.GetTagEvent(), slaveTag);
    EXPECT_EQ(first.GetTagEventName(), QStringLiteral("TagMaster"));
    EXPECT_EQ(second.GetTagEventName(), QStringLiteral("TagSlave"));
    EndPlays({&first, &second});
}

TEST(LinkedOutputStart, ABufferWithoutAlternateMakesNoPacingEvent)
{
    RecordingFrameBuffer fb;
    ASSERT_TRUE(fb.AddSceneToPlayMap(true, 0, true));
    ASSERT_EQ(fb.Take(false, nullptr, nullptr), 0);
    EXPECT_EQ(fb.GetTagEvent(), nullptr);
    EXPECT_TRUE(fb.GetTagEventName().isEmpty());
    EndPlays({&fb});
}

TEST(LinkedOutputStart, APairsPlayIsOverWhenBothPlaysAre)
{
    orvia::test::LogCapture log;
    StartOrder order;
    LinkedBuffer alternate(2, order);
    LinkedBuffer leading(1, order);
    leading.SetAlternateBuffer(&alternate);
    ASSERT_GE(alternate.GetOutputSceneManager()->AddScene(NewItem(), 0x2, false), 0);
    ASSERT_TRUE(leading.AddSceneToPlayMap(true, 0, true));
    ASSERT_EQ(leading.Take(false, nullptr, nullptr), 0);
    CSceneManager& output = *leading.GetOutputSceneManager();
    // The leading play ends; the alternate one still plays.
    for (int i = 0; i < 600 && output.IsPlaying(); ++i) {
        leading.SetCancelRequested(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_FALSE(output.IsPlaying());
    ASSERT_TRUE(alternate.GetOutputSceneManager()->IsPlaying());
    EXPECT_FALSE(output.FinishPlay(0));
    EXPECT_EQ(log.Count("OSG", "CSceneManager::FinishPlay timed out after 0 ms"), 1u);
    EndPlays({&alternate});
    EXPECT_TRUE(output.FinishPlay(60000));
    leading.SetCancelRequested(false);
}

TEST(LinkedOutputStart, AnAlternateThatNeverPlayedIsNotWaitedFor)
{
    RecordingFrameBuffer alternate;
    RecordingFrameBuffer leading;
    ASSERT_TRUE(leading.AddSceneToPlayMap(true, 0, true));
    ASSERT_EQ(leading.Take(false, nullptr, nullptr), 0);
    EndPlays({&leading});
    leading.SetAlternateBuffer(&alternate);
    EXPECT_TRUE(leading.GetOutputSceneManager()->FinishPlay(0));
}

// The slave of a linked pair: its back-end's slave side answers as told,
// or throws.
class SlaveBuffer : public RecordingFrameBuffer
{
public:
    enum class Answer
    {
        Played,
        NotPlayed,
        ThrowsError,
        ThrowsOther,
    };
    bool PlaySlave(CSceneManager& manager) override
    {
        {
            std::lock_guard lock(m_callLock);
            calls.push_back({&manager, std::this_thread::get_id(), manager.IsPlaying()});
        }
        switch (answer) {
        case Answer::Played:
            return true;
        case Answer::NotPlayed:
            return false;
        case Answer::ThrowsError:
            throw std::runtime_error("board lost");
        case Answer::ThrowsOther:
            throw 5;
        }
        return false;
    }
    struct Call
    {
        CSceneManager* manager;
        std::thread::id thread;
        bool busy;
    };
    std::vector<Call> Calls()
    {
        std::lock_guard lock(m_callLock);
        return calls;
    }

    Answer answer = Answer::Played;
    std::vector<Call> calls;

private:
    std::mutex m_callLock; // guards calls
};

TEST(LinkedOutputStart, TheSlaveOfAPairPlaysItsBackEndsSlaveSide)
{
    struct Case
    {
        SlaveBuffer::Answer answer;
        int32_t result;
        const char* logged;
    };
    const Case cases[] = {
        {SlaveBuffer::Answer::Played, 0, nullptr},
        {SlaveBuffer::Answer::NotPlayed, 666, nullptr},
        {SlaveBuffer::Answer::ThrowsError, 666, "Slave play thread caught MFC C++ exception: board lost"},
        {SlaveBuffer::Answer::ThrowsOther, 666, "Slave play thread caught exception"},
    };
    for (const Case& c : cases) {
        orvia::test::LogCapture log;
        RecordingFrameBuffer parent;
        SlaveBuffer slave;
        slave.SetCloneParent(&parent);
        slave.answer = c.answer;
        CSceneManager& output = *slave.GetOutputSceneManager();
        ASSERT_TRUE(output.StartOutput());
        ASSERT_TRUE(output.FinishPlay(60000));
        EXPECT_EQ(output.GetLastSlaveResult(), c.result);
        EXPECT_EQ(output.GetPlayThreadEntry(), CSceneManager::PlayEntry::Slave);
        EXPECT_FALSE(output.IsPlaying()) << "the busy flag is clear after the slave play";
        const std::vector<SlaveBuffer::Call> calls = slave.Calls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].manager, &output);
        EXPECT_NE(calls[0].thread, std::this_thread::get_id()) << "on the play thread";
        EXPECT_TRUE(calls[0].busy) << "busy while the slave side plays";
        if (c.logged) {
            EXPECT_EQ(log.Count("FB", c.logged), 1u);
        }
        // The thread stays for the next start.
        ASSERT_TRUE(output.StartOutput());
        ASSERT_TRUE(output.FinishPlay(60000));
        EXPECT_EQ(slave.Calls().size(), 2u);
    }
}

TEST(LinkedOutputStart, ASlaveWithoutRenderBufferDoesNotPlay)
{
    orvia::PromptCollector prompts;
    RecordingFrameBuffer parent;
    SlaveBuffer slave;
    slave.SetCloneParent(&parent);
    slave.haveRenderBuffer = false;
    EXPECT_FALSE(slave.GetOutputSceneManager()->StartOutput());
    EXPECT_EQ(slave.GetErrorMessage(), QStringLiteral("NO NONDISPLAYING BUFFER!"));
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_EQ(prompts.Records()[0].text, QStringLiteral("Could not acquire a nondisplay buffer.\nPlay aborted!"));
    EXPECT_TRUE(slave.Calls().empty());
}

TEST(LinkedOutputStart, ABufferNoLongerASlavePlaysTheStandardPlayAgain)
{
    RecordingFrameBuffer parent;
    SlaveBuffer slave;
    slave.SetCloneParent(&parent);
    CSceneManager& output = *slave.GetOutputSceneManager();
    ASSERT_TRUE(output.StartOutput());
    ASSERT_TRUE(output.FinishPlay(60000));
    slave.SetCloneParent(nullptr);
    ASSERT_TRUE(slave.AddSceneToPlayMap(true, 0, true));
    ASSERT_EQ(slave.Take(false, nullptr, nullptr), 0);
    EXPECT_EQ(output.GetPlayThreadEntry(), CSceneManager::PlayEntry::Standard);
    // The play thread is given the time to begin before the play is ended:
    // cancelled first, it would end before its first frame.
    for (int i = 0; i < 1000 && output.GetPlayedFrames() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EndPlays({&slave});
    EXPECT_EQ(slave.Calls().size(), 1u);
    EXPECT_GT(output.GetPlayedFrames(), 0);
}

// ---- the output takes every message of the canvas ----

// Notes, when the output's start reserves its render buffer (before the
// play thread runs), the pending state of the items given.
class StartWatchingBuffer : public RecordingFrameBuffer
{
public:
    bool SizePBufferContext(int32_t standard) override
    {
        for (CPlayItem* item : watched) {
            statesAtStart.push_back(item->GetPendingState());
        }
        return RecordingFrameBuffer::SizePBufferContext(standard);
    }
    std::vector<CPlayItem*> watched;
    std::vector<uint32_t> statesAtStart;
};

TEST(TransferAllToOutput, EveryCanvasMessageJoinsTheOutputAsStarting)
{
    StartWatchingBuffer fb;
    CSceneManager& canvas = *fb.GetCanvasSceneManager();
    CSceneManager& output = *fb.GetOutputSceneManager();
    // Saved messages: the canvas keeps them side by side.
    CPlayItem* first = NewItem(3, QStringLiteral("/msgs/1.orv"));
    CPlayItem* second = NewItem(4, QStringLiteral("/msgs/2.orv"));
    ASSERT_GE(canvas.AddScene(first, 0x200, true), 0);
    ASSERT_GE(canvas.AddScene(second, 0x200, true), 0);
    canvas.SetActiveItem(second);
    fb.watched = {first, second};
    ASSERT_TRUE(output.TransferScenes(&canvas, false));
    EXPECT_EQ(canvas.GetPlayMapSize(), 0);
    EXPECT_EQ(output.GetActiveItem(), second) << "the canvas's active message stays the active one";
    EXPECT_EQ(fb.statesAtStart, (std::vector<uint32_t>{0x2, 0x2}));
    EXPECT_TRUE(fb.GetOutputSelected());
    for (int i = 0; i < 500 && output.GetPlayMapSize() < 2; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(output.ContainsItem(first));
    EXPECT_TRUE(output.ContainsItem(second));
    EndPlays({&fb});
}

TEST(TransferAllToOutput, AnOutputThatCannotStartHandsItsActiveMessageBack)
{
    orvia::PromptCollector prompts;
    RecordingFrameBuffer fb;
    fb.haveRenderBuffer = false;
    CSceneManager& canvas = *fb.GetCanvasSceneManager();
    CSceneManager& output = *fb.GetOutputSceneManager();
    CPlayItem* item = NewItem();
    ASSERT_GE(canvas.AddScene(item, 0x200, true), 0);
    canvas.SetActiveItem(item);
    EXPECT_TRUE(output.TransferScenes(&canvas, false));
    EXPECT_TRUE(canvas.ContainsItem(item));
    EXPECT_FALSE(output.ContainsItem(item));
    EXPECT_EQ(output.GetPendingAddCount(), 0u);
    EXPECT_EQ(fb.GetErrorMessage(), QStringLiteral("NO NONDISPLAYING BUFFER!"));
}

// ---- the scenes a start readies ----

TEST(StartPreparation, AnEditingSystemsStartReadiesTheCanvasMessages)
{
    for (const bool editing : {false, true}) {
        SCOPED_TRACE(editing ? "editing system" : "standard");
        orvia::test::LogCapture log;
        RecordingFrameBuffer fb;
        ASSERT_TRUE(fb.AddSceneToPlayMap(true, 0, true));
        CSceneGraph::SetEditingSystemMode(editing);
        const bool started = fb.GetOutputSceneManager()->StartOutput();
        CSceneGraph::SetEditingSystemMode(false);
        ASSERT_TRUE(started);
        EXPECT_EQ(log.Count("OSG", "Checking 1 scenes already on output"), editing ? 1u : 0u);
        EndPlays({&fb});
    }
}

// ---- messages back to the canvas ----

TEST(TransferToCanvas, AStopTakesEveryMessageOffARunningOutputAndWaitsForItsEnd)
{
    RecordingFrameBuffer fb;
    CSceneManager& canvas = *fb.GetCanvasSceneManager();
    CSceneManager& output = *fb.GetOutputSceneManager();
    ASSERT_TRUE(fb.AddSceneToPlayMap(true, 0, true));
    ASSERT_EQ(fb.Take(false, nullptr, nullptr), 0);
    for (int i = 0; i < 500 && output.GetPlayedFrames() == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(output.IsPlaying());
    ASSERT_TRUE(canvas.TransferScenes(&output, false));
    EXPECT_FALSE(output.IsPlaying()) << "the play was waited for";
    EXPECT_EQ(output.GetPlayMapSize(), 0);
    EXPECT_EQ(output.GetPendingAddCount(), 0u);
}

TEST(TransferToCanvas, ASwapBackLetsTheIdleOutputPlayOutWhatItHasLeft)
{
    struct Case
    {
        const char* name;
        bool currentOnly;
    };
    for (const Case& c : {Case{"swap", true}, Case{"stop", false}}) {
        SCOPED_TRACE(c.name);
        RecordingFrameBuffer fb;
        CSceneManager& canvas = *fb.GetCanvasSceneManager();
        CSceneManager& output = *fb.GetOutputSceneManager();
        CPlayItem* item = NewItem(3, QStringLiteral("/msgs/1.orv"));
        ASSERT_GE(output.AddScene(item, 0, true), 0);
        output.SetActiveItem(item);
        ASSERT_FALSE(output.HasPlayThread()) << "the output never played";
        ASSERT_TRUE(canvas.TransferScenes(&output, c.currentOnly));
        EXPECT_EQ(canvas.ContainsItem(item), c.currentOnly);
        EXPECT_EQ(output.GetPlayMapSize(), 0);
        // The output was started with what it had left (nothing) and its
        // play was over when the transfer returned.
        EXPECT_TRUE(output.HasPlayThread());
        EXPECT_FALSE(output.IsPlaying());
        EXPECT_TRUE(output.FinishPlay(0));
    }
}

// ---- a message swapped onto the output ----

// A main window whose read-next may be waiting for the message on air.
class ReadNextWindow : public orvia::IOutputMainWindow
{
public:
    intptr_t SendOutputMessage(int32_t, uint32_t, int32_t, CPlayItem*, const QString&) override { return 0; }
    void NotifyOutputsStopping() override {}
    void AnnounceFrameRate(float) override {}
    void ReportStreamError(int32_t, bool, orvia::CFrameBuffer&) override {}
    bool IsReadNextInProgress() const override { return readNext; }
    bool readNext = false;
};

// Swaps its canvas message onto the output, from the transition's rendering
// when asked; notes the message's state when the output's start comes and
// refuses the start (no play runs to change the state).
class SwappingBuffer : public RecordingFrameBuffer
{
public:
    bool IsOutputReady() const override { return true; }
    bool RenderEffectFrame(int32_t, int32_t, int32_t, int32_t) override { return Swap() == 0; }
    bool SizePBufferContext(int32_t) override
    {
        if (watched) {
            statesAtStart.push_back(watched->GetPendingState());
            effectsAtStart.push_back(watched->GetEffectIn());
        }
        return false;
    }
    CPlayItem* watched = nullptr;
    std::vector<uint32_t> statesAtStart;
    std::vector<orvia::IOutputCutEffect*> effectsAtStart;
};

TEST(SwapToOutput, TheMessageStartsWithTheBuffersCutEffectIn)
{
    struct Case
    {
        const char* name;
        bool duringTransition;
        bool readNext;
        bool effectIn;
        uint32_t state;
    };
    const Case cases[] = {
        {"plain", false, false, false, 0x2},
        {"with an effect in", false, false, true, 0x200},
        {"during a read-next", false, true, false, 0x4},
        {"during a read-next with an effect in", false, true, true, 0x1000},
        {"during a transition", true, false, false, 0x6004},
        {"during a transition with an effect in", true, false, true, 0x6800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        orvia::PromptCollector prompts;
        ReadNextWindow window;
        window.readNext = c.readNext;
        const orvia::ScopedService<orvia::IOutputMainWindow> installed(&window);
        orvia::test::CountingEffect effect(5);
        SwappingBuffer fb;
        ASSERT_TRUE(fb.AddSceneToPlayMap(true, 0, true));
        fb.watched = fb.GetCanvasSceneManager()->GetCurrentItem();
        fb.SetOutputSelected(false);
        if (c.duringTransition) {
            orvia::CFrameBuffer::CutEffectSet pair;
            pair.in = c.effectIn ? &effect : nullptr;
            fb.RenderCutEffect(&pair);
        } else {
            fb.SetCurrentEffectIn(c.effectIn ? &effect : nullptr);
            fb.Swap();
        }
        EXPECT_EQ(fb.statesAtStart, std::vector<uint32_t>{c.state});
        // Taken over as its own during a transition, the effect is the one
        // the message enters with.
        const bool own = (c.state & 0x800) != 0;
        EXPECT_EQ(fb.effectsAtStart, std::vector<orvia::IOutputCutEffect*>{own ? &effect : nullptr});
        fb.SetCurrentEffectIn(nullptr);
    }
}

} // namespace
