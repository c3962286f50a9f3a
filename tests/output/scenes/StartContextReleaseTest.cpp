// A start hands the drawing to the play thread: the thread that starts an
// output gives up the render context it has current (the buffer's own one
// with its use ended), but only when the start goes ahead.

#include "gl/CS.h"
#include "gl/PBufferContext.h"
#include "output/FakeFrameTarget.h"
#include "output/EglTestSupport.h"
#include "output/compositor/FrameBufferContexts.h"
#include "output/scenes/RecordingFrameBuffer.h"
#include "output/scenes/SceneManager.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/threads/ThreadEvent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using orvia::CSceneManager;
using orvia::EglContext;
using orvia::test::RecordingFrameBuffer;

class StartContextRelease : public orvia::test::EglFixture
{
protected:
    orvia::PromptCollector m_prompts;
};

TEST_F(StartContextRelease, TheCallerGivesUpItsContextOnlyWhenTheStartGoesAhead)
{
    struct Case
    {
        const char* name;
        bool take;            // a take from the canvas, else the output's own start
        bool haveRenderBuffer;
        bool released;
    };
    const Case cases[] = {
        // The take lets go before it queues the message, even when the
        // start that follows cannot reserve its buffer.
        {"take", true, true, true},
        {"take without render buffer", true, false, true},
        {"start", false, true, true},
        {"start without render buffer", false, false, false},
    };
    ORVIA_START_GL_OR_SKIP(16, 16);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_context->MakeCurrent());
        RecordingFrameBuffer fb;
        fb.haveRenderBuffer = c.haveRenderBuffer;
        if (c.take) {
            ASSERT_TRUE(fb.AddSceneToPlayMap(true, 0, true));
            fb.Take(false, nullptr, nullptr);
        } else {
            fb.GetOutputSceneManager()->StartOutput();
        }
        EXPECT_EQ(EglContext::Current() == nullptr, c.released);
        EXPECT_EQ(m_context->IsCurrent(), !c.released);
        for (int i = 0; i < 600 && fb.GetOutputSceneManager()->IsPlaying(); ++i) {
            fb.SetCancelRequested(true);
            fb.GetOutputSceneManager()->FinishPlay(100);
        }
    }
}

// A back-end that, hearing its play start (event 30, on the play thread),
// draws in a context of its own and takes the canvas message to air from
// there; it notes whether its context stayed current through the take.
class TakingFromThePlayBuffer : public RecordingFrameBuffer
{
public:
    void SignalEvent(int32_t code) override
    {
        if (code != 30 || !context || taken.exchange(true)) {
            return;
        }
        if (!context->MakeCurrent()) {
            return;
        }
        Take(false, nullptr, nullptr);
        keptCurrent.store(context->IsCurrent());
        context->DoneCurrent();
        done.Set();
    }
    EglContext* context = nullptr;
    std::atomic<bool> taken{false};
    std::atomic<bool> keptCurrent{false};
    orvia::ThreadEvent done;
};

TEST_F(StartContextRelease, APlayThreadThatStartsSomethingKeepsItsContext)
{
    ORVIA_START_GL_OR_SKIP(16, 16);
    m_context->DoneCurrent();
    TakingFromThePlayBuffer fb;
    fb.context = m_context.get();
    // The play starts with nothing; its start event takes the canvas
    // message to air.
    ASSERT_TRUE(fb.AddSceneToPlayMap(true, 0, true));
    ASSERT_TRUE(fb.GetOutputSceneManager()->StartOutput());
    ASSERT_TRUE(fb.done.Wait(60000));
    EXPECT_TRUE(fb.keptCurrent.load());
    for (int i = 0; i < 600 && fb.GetOutputSceneManager()->IsPlaying(); ++i) {
        fb.SetCancelRequested(true);
        fb.GetOutputSceneManager()->FinishPlay(100);
    }
}

// A buffer with a render context of its own, as a back-end has it: reserving
// the render buffer sizes the context, leaves it current and begins its use.
class OwnContextBuffer : public RecordingFrameBuffer
{
public:
    ~OwnContextBuffer() override
    {
        StopPlayThreads();
        m_contexts.ReleaseCurrent();
    }
    bool SizePBufferContext(int32_t) override
    {
        CS own;
        GetCS(&own);
        if (!m_contexts.SizePBufferContext(3, own, false)) {
            return false;
        }
        m_contexts.GetPrimary()->LockContext();
        return true;
    }
    CPBufferContext* GetRenderContext(bool) override
    {
        // The play thread asks for the context before it makes it current:
        // held here until the starting thread has looked at the context, it
        // cannot take the context up while the test checks that the start
        // let it go.
        if (std::this_thread::get_id() != m_starter) {
            playThreadGate.Wait(60000);
        }
        return m_contexts.GetPrimary();
    }
    bool IsOwnContextCurrent() const override { return m_contexts.IsOwnContextCurrent(); }

    orvia::CFrameBufferContexts m_contexts{0};
    // Set when the play thread may use the context; tests that do not look
    // at the context between start and play leave it open.
    orvia::ThreadEvent playThreadGate{orvia::ThreadEvent::ResetMode::Manual, true};

private:
    const std::thread::id m_starter = std::this_thread::get_id();
};

TEST_F(StartContextRelease, TheBuffersOwnContextGoesToThePlayThread)
{
    ORVIA_START_GL_OR_SKIP(16, 16);
    m_context->DoneCurrent();
    for (const bool slave : {false, true}) {
        SCOPED_TRACE(slave ? "slave" : "standard");
        RecordingFrameBuffer parent;
        OwnContextBuffer fb;
        fb.playThreadGate.Reset();
        if (slave) {
            fb.SetCloneParent(&parent);
        }
        CSceneManager& output = *fb.GetOutputSceneManager();
        const bool started = output.StartOutput();
        CPBufferContext* primary = fb.m_contexts.GetPrimary();
        const bool current = primary && primary->IsCurrent();
        const bool locked = primary && primary->IsLocked();
        fb.playThreadGate.Set();
        ASSERT_TRUE(started);
        ASSERT_NE(primary, nullptr);
        EXPECT_FALSE(current);
        EXPECT_FALSE(locked) << "its use ended";
        EXPECT_EQ(EglContext::Current(), nullptr);
        EXPECT_TRUE(output.FinishPlay(60000));
    }
}

// Notes, for each output frame its play renders, whether the buffer's own
// context is current on the play thread and in use.
class PlayContextNotingBuffer : public OwnContextBuffer
{
public:
    void BeforeFrame()
    {
        CPBufferContext* primary = m_contexts.GetPrimary();
        const bool held = primary && primary->IsCurrent() && primary->IsLocked();
        {
            std::lock_guard lock(m_noteLock);
            framesHeld.push_back(held);
        }
    }
    orvia::test::FrameBeforeTarget m_frameTarget{*this, [this] { BeforeFrame(); }};
    std::vector<bool> FramesHeld()
    {
        std::lock_guard lock(m_noteLock);
        return framesHeld;
    }

private:
    std::mutex m_noteLock; // guards framesHeld
    std::vector<bool> framesHeld;
};

TEST_F(StartContextRelease, ThePlayDrawsInTheBuffersContextAndGivesItBack)
{
    ORVIA_START_GL_OR_SKIP(16, 16);
    m_context->DoneCurrent();
    PlayContextNotingBuffer fb;
    CSceneManager& output = *fb.GetOutputSceneManager();
    ASSERT_TRUE(fb.AddSceneToPlayMap(true, 0, true));
    ASSERT_EQ(fb.Take(false, nullptr, nullptr), 0);
    for (int i = 0; i < 500 && fb.FramesHeld().empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    bool done = false;
    for (int i = 0; i < 600 && !done; ++i) {
        fb.SetCancelRequested(true);
        done = output.FinishPlay(100);
    }
    ASSERT_TRUE(done);
    const std::vector<bool> held = fb.FramesHeld();
    ASSERT_FALSE(held.empty());
    EXPECT_EQ(std::count(held.begin(), held.end(), false), 0) << "current and in use in every frame";
    CPBufferContext* primary = fb.m_contexts.GetPrimary();
    EXPECT_FALSE(primary->IsLocked()) << "its use ended with the play";
    // Given up by the play thread: this thread can take it.
    EXPECT_TRUE(primary->MakeCurrent(true));
    primary->MakeCurrent(false);
}

} // namespace
