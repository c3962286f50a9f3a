// The transport of a frame buffer: made for the buffer by the transport
// subsystem's factory and gone with it, its timer run at the current
// message's rate, its frame, pauses, jumps and waits, and a buffer without
// one.

#include "gl/CS.h"
#include "output/FakeFrameTarget.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/FrameBufferManager.h"
#include "output/playout/PlayoutTestSupport.h"
#include "output/playout/TransportMgr.h"
#include "output/ports/OutputCanvasView.h"
#include "output/ports/OutputTransport.h"
#include "platform/services/ServiceSlot.h"
#include "render/Dib.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using orvia::CFrameBuffer;

// A transport that notes every call ("Start 40 12 0", "Reset", ...).
class NotedTransport : public orvia::IOutputTransport
{
public:
    NotedTransport(std::vector<std::string>& calls, int& alive) : m_calls(calls), m_alive(alive) { ++m_alive; }
    ~NotedTransport() override { --m_alive; }
    bool Start(int32_t intervalMs, int32_t frame, bool callback) override
    {
        Note("Start " + std::to_string(intervalMs) + " " + std::to_string(frame) + " " + (callback ? "1" : "0"));
        timerRunning = startWorks;
        return startWorks;
    }
    void Stop() override
    {
        Note("Stop");
        timerRunning = false;
    }
    void Reset() override
    {
        Note("Reset");
        timerRunning = false;
    }
    bool IsTimerRunning() const override { return timerRunning; }
    bool Wait(uint32_t timeoutMs) override
    {
        Note("Wait " + std::to_string(timeoutMs));
        return tickComes;
    }
    void SetFrame(int32_t value) override
    {
        Note("SetFrame " + std::to_string(value));
        frame = value;
    }
    int32_t GetFrame() const override { return frame; }
    void Refresh() override { Note("Refresh"); }
    bool PostFrame() override
    {
        Note("PostFrame");
        return posted;
    }
    void AddPause(int32_t at, int32_t value) override
    {
        Note("AddPause " + std::to_string(at) + " " + std::to_string(value));
    }
    void AddJump(int32_t at, int32_t target) override
    {
        Note("AddJump " + std::to_string(at) + " " + std::to_string(target));
    }
    void SetFollowing(bool on) override { following = on; }
    bool IsFollowing() const override { return following; }
    void ClearPauseCountdown() override { Note("ClearPauseCountdown"); }
    bool Tick() override
    {
        Note("Tick");
        return stillRunning;
    }

    bool startWorks = true;
    bool timerRunning = false;
    bool tickComes = true;
    bool posted = true;
    bool stillRunning = true;
    bool following = false;
    int32_t frame = 0;

private:
    void Note(const std::string& call) { m_calls.push_back(call); }
    std::vector<std::string>& m_calls;
    int& m_alive;
};

class NotedTransports : public orvia::IOutputTransportFactory
{
public:
    std::unique_ptr<orvia::IOutputTransport> CreateTransport(CFrameBuffer& buffer) override
    {
        madeFor.push_back(&buffer);
        auto transport = std::make_unique<NotedTransport>(calls, alive);
        last = transport.get();
        return transport;
    }
    std::vector<CFrameBuffer*> madeFor;
    std::vector<std::string> calls;
    int alive = 0;
    NotedTransport* last = nullptr;
};

// The owner of one output, with or without a canvas view.
class TransportOwner : public orvia::IFrameBufferManager
{
public:
    int32_t GetCurrentNumber() const override { return 0; }
    int32_t GetCount() const override { return 0; }
    orvia::ISceneOutput* GetFrameBuffer(int32_t) const override { return nullptr; }
    CSceneGraph* GetScene(int32_t) const override { return nullptr; }
    void SearchBoards() override {}
    void StartFrameBuffers() override {}
    void SetupGpu() override {}
    void Init3D() override {}
    bool HasCanvasView() const override { return canvasView; }
    void StopAll() override {}
    void DeleteAll() override {}
    bool canvasView = true;
};

// An output of a given kind; its play caps keep the kind's value, as a
// back-end's do.
class KindOutput : public CFrameBuffer
{
public:
    KindOutput(orvia::IFrameBufferManager* manager, uint32_t kind) : CFrameBuffer(manager), m_kind(kind) {}
    ~KindOutput() override { StopPlayThreads(); }
    int32_t GetOutputKind() const override { return static_cast<int32_t>(m_kind); }
    uint32_t GetPlayCaps() const override { return m_kind; }

private:
    uint32_t m_kind;
};

// The canvas view a buffer is shown in, as far as its frame changes go.
class ShownInCanvas : public orvia::IOutputCanvasView
{
public:
    bool MakeCurrent(bool) override { return false; }
    void BeginFrame() override {}
    void PresentFrame(int32_t) override {}
    int32_t GetCaptureId() const override { return 0; }
    void PostPlayMessage(uint32_t, intptr_t, intptr_t) override {}
    void Invalidate() override {}
    bool InsertPageGrab(std::unique_ptr<CDib>) override { return false; }
    bool DrawCanvasBackground(const CSceneGraph&, int32_t, int32_t) override { return false; }
    bool DrawCanvasOverlay(int32_t, int32_t) override { return false; }
};

class FrameBufferTransport : public ::testing::Test
{
protected:
    NotedTransports factory;
    orvia::ScopedService<orvia::IOutputTransportFactory> installed{&factory};
    TransportOwner owner;
    orvia::test::PlayEvents events;
};

// Without a factory the buffer runs its own frame clock: the frame is kept
// and set back, steps wait for a running timer, and the timer needs a
// canvas view as with any transport.
TEST(FrameBufferTransportAbsent, WithoutAFactoryTheBufferMakesItsOwnFrameClock)
{
    TransportOwner owner;
    KindOutput fb(&owner, 1);
    ASSERT_TRUE(fb.HasTransport());
    EXPECT_TRUE(fb.SetTransportFrame(5, false));
    EXPECT_EQ(fb.GetTransportFrame(), 5);
    EXPECT_TRUE(fb.SetTransportPosition(7));
    EXPECT_EQ(fb.GetTransportFrame(), 7);
    EXPECT_TRUE(fb.TransportStep(3, 2)) << "nothing queued while the timer is stopped";
    EXPECT_FALSE(fb.TransportIsRunning());
    EXPECT_FALSE(fb.WaitTransportTimer(0));
    EXPECT_EQ(fb.WaitTransport(0), -1) << "the buffer does not run";
    owner.canvasView = false;
    EXPECT_FALSE(fb.StartTransportTimer(40, 0, false));
    owner.canvasView = true;
    ASSERT_TRUE(fb.StartTransportTimer(1, 0, false));
    EXPECT_TRUE(fb.WaitTransportTimer(5000)) << "the clock's timer ticks";
    EXPECT_TRUE(fb.StopTransportTimer());
    EXPECT_FALSE(fb.TransportIsRunning());
}

TEST_F(FrameBufferTransport, EachBufferGetsItsOwnTransportAndItGoesWithTheBuffer)
{
    {
        KindOutput first(&owner, 1);
        KindOutput second(&owner, 1);
        ASSERT_EQ(factory.madeFor.size(), 2u);
        EXPECT_EQ(factory.madeFor[0], &first);
        EXPECT_EQ(factory.madeFor[1], &second);
        EXPECT_TRUE(first.HasTransport());
        EXPECT_EQ(factory.alive, 2);
    }
    EXPECT_EQ(factory.alive, 0);
}

// The timer runs at the current message's rate, the callback while the
// output runs; a running output that this program does not draw announces
// its start (event 8), a rendered one does not.
TEST_F(FrameBufferTransport, APlayRunsTheTimerAtTheCurrentMessagesRate)
{
    struct Case
    {
        float rate;
        bool running;
        uint32_t kind;
        const char* start;
        bool announced;
    };
    const Case cases[] = {
        {25.0f, false, 1, "Start 40 12 0", false},  {29.97f, false, 1, "Start 33 12 0", false},
        {59.94f, true, 1, "Start 16 12 1", true},   {25.0f, true, 16, "Start 40 12 1", false},
        {25.0f, true, 2, "Start 40 12 1", true},
    };
    for (const Case& c : cases) {
        factory.calls.clear();
        const size_t startsBefore = events.Numbers({8}).size();
        KindOutput fb(&owner, c.kind);
        fb.SetResolution(CS(720, 576, 1, 1, 0, 0, c.rate));
        EXPECT_FALSE(fb.TransportPlay(12)) << "no current message";
        ASSERT_NE(fb.AddScene(), nullptr);
        fb.SetRunning(c.running);
        EXPECT_TRUE(fb.TransportPlay(12)) << c.start;
        ASSERT_FALSE(factory.calls.empty());
        EXPECT_EQ(factory.calls.back(), c.start);
        const bool sawStart = events.Numbers({8}).size() > startsBefore;
        EXPECT_EQ(sawStart, c.announced) << c.start << " kind " << c.kind;
        fb.SetRunning(false);
    }
}

TEST_F(FrameBufferTransport, TheTimerNeedsACanvasViewAndATimerThatStarts)
{
    KindOutput fb(&owner, 1);
    ASSERT_NE(fb.AddScene(), nullptr);
    owner.canvasView = false;
    EXPECT_FALSE(fb.StartTransportTimer(40, 0, false));
    EXPECT_FALSE(fb.TransportPlay(0));
    EXPECT_TRUE(factory.calls.empty()) << "nothing reached the transport";
    owner.canvasView = true;
    EXPECT_TRUE(fb.StartTransportTimer(40, 7, true));
    EXPECT_EQ(factory.calls.back(), "Start 40 7 1");
    factory.last->startWorks = false;
    EXPECT_FALSE(fb.StartTransportTimer(40, 7, false));
    EXPECT_FALSE(fb.TransportPlay(0));
    EXPECT_TRUE(fb.StopTransportTimer());
    EXPECT_EQ(factory.calls.back(), "Stop");
}

// Steps, stops and the running question reach the transport only while
// its timer runs.
TEST_F(FrameBufferTransport, StepsAndStopsActOnlyWhileTheTimerRuns)
{
    KindOutput fb(&owner, 1);
    NotedTransport& transport = *factory.last;
    EXPECT_TRUE(fb.TransportStep(30, 5));
    EXPECT_TRUE(fb.TransportStop());
    EXPECT_FALSE(fb.TransportIsRunning());
    EXPECT_TRUE(factory.calls.empty());

    transport.timerRunning = true;
    EXPECT_TRUE(fb.TransportStep(30, 5));
    EXPECT_TRUE(fb.TransportStep(31, 0));
    EXPECT_TRUE(fb.TransportStop());
    EXPECT_TRUE(fb.TransportIsRunning());
    transport.stillRunning = false;
    EXPECT_FALSE(fb.TransportIsRunning());
    const std::vector<std::string> expected = {"AddPause 30 5", "ClearPauseCountdown", "ClearPauseCountdown", "Tick",
                                               "Tick"};
    EXPECT_EQ(factory.calls, expected);
}

TEST_F(FrameBufferTransport, TheFrameIsStoredRefreshedWhileRunningAndPostedWhenAsked)
{
    KindOutput fb(&owner, 1);
    NotedTransport& transport = *factory.last;
    EXPECT_TRUE(fb.SetTransportFrame(10, false));
    EXPECT_EQ(fb.GetTransportFrame(), 10);
    fb.SetRunning(true);
    EXPECT_TRUE(fb.SetTransportFrame(11, false));
    transport.timerRunning = true;
    EXPECT_TRUE(fb.SetTransportFrame(12, false)) << "the timer's own step refreshes it";
    transport.posted = false;
    EXPECT_FALSE(fb.SetTransportFrame(13, true));
    fb.SetRunning(false);
    const std::vector<std::string> expected = {"SetFrame 10", "SetFrame 11", "Refresh", "SetFrame 12", "SetFrame 13",
                                               "PostFrame"};
    EXPECT_EQ(factory.calls, expected);

    factory.calls.clear();
    EXPECT_TRUE(fb.SetTransportPosition(40));
    EXPECT_EQ(factory.calls, (std::vector<std::string>{"SetFrame 40", "Reset"}));
    EXPECT_FALSE(transport.timerRunning);
}

TEST_F(FrameBufferTransport, ARunningOutputWaitsForTheTick)
{
    KindOutput fb(&owner, 1);
    NotedTransport& transport = *factory.last;
    EXPECT_EQ(fb.WaitTransport(20), -1) << "not running";
    EXPECT_TRUE(factory.calls.empty());
    fb.SetRunning(true);
    EXPECT_EQ(fb.WaitTransport(20), 0);
    transport.tickComes = false;
    EXPECT_EQ(fb.WaitTransport(20), 1);
    EXPECT_FALSE(fb.WaitTransportTimer(5));
    transport.tickComes = true;
    EXPECT_TRUE(fb.WaitTransportTimer(5));
    fb.SetRunning(false);
    EXPECT_EQ(factory.calls, (std::vector<std::string>{"Wait 20", "Wait 20", "Wait 5", "Wait 5"}));
}

TEST(RenderedOutput, EveryKindButThePlainWindowIsRenderedAndTheLightModelIsNotCounted)
{
    struct Case
    {
        uint32_t kind;
        bool rendered;
        bool notLight;
    };
    const Case cases[] = {{1, false, false},  {2, true, false},    {8, true, true},     {16, true, true},
                          {32, true, true},   {64, true, true},    {128, true, true},   {256, true, true},
                          {0, false, false},  {9, false, false},   {512, false, false}};
    for (const Case& c : cases) {
        KindOutput fb(nullptr, c.kind);
        EXPECT_EQ(fb.IsRenderedOutput(), c.rendered) << c.kind;
        EXPECT_EQ(fb.IsRenderedOutputNotLight(), c.notLight) << c.kind;
    }
}

// The end of a transport-driven play: the timer stops, and a timer that
// was running on a running output reports the play's end (9 after a
// cancel, else 13).
TEST_F(FrameBufferTransport, EndingATransportPlayReportsTheEndOfARunningTimer)
{
    struct Case
    {
        bool timerRunning;
        bool running;
        bool cancel;
        bool stopped;
        std::vector<int32_t> reported;
    };
    const Case cases[] = {
        {true, true, false, true, {13}},  {true, true, true, true, {9}},  {true, false, false, true, {}},
        {false, true, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.timerRunning << c.running << c.cancel);
        const size_t before = events.Numbers({9, 13}).size();
        KindOutput fb(&owner, 1);
        factory.calls.clear();
        factory.last->timerRunning = c.timerRunning;
        fb.SetRunning(c.running);
        fb.SetCancelRequested(c.cancel);
        EXPECT_EQ(fb.EndTransportPlay(), c.stopped);
        EXPECT_EQ(factory.calls, (std::vector<std::string>{"Stop"}));
        EXPECT_FALSE(factory.last->timerRunning);
        const std::vector<int32_t> all = events.Numbers({9, 13});
        EXPECT_EQ(std::vector<int32_t>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()), c.reported);
        fb.SetRunning(false);
    }
    orvia::ScopedService<orvia::IOutputTransportFactory> noFactory(nullptr);
    KindOutput bare(&owner, 1);
    EXPECT_FALSE(bare.EndTransportPlay()) << "no transport";
}

// A software play that ends after its second frame.
class TwoFrameOutput : public KindOutput
{
public:
    explicit TwoFrameOutput(orvia::IFrameBufferManager* manager) : KindOutput(manager, 0) {}
    ~TwoFrameOutput() override { StopPlayThreads(); }
    int32_t ReplacedFrame(int32_t frame, bool, const std::vector<orvia::CPlayItem*>*)
    {
        return frame >= 1 ? kOutputFrameEnded : 0;
    }
    orvia::test::ReplacedFrameTarget m_frameTarget{*this, [this](const orvia::OutputFrameStep& step) {
        return ReplacedFrame(step.frame, step.progressive, step.items);
    }};
};

// The software play puts the transport at the cue frame before its first
// frame; at its end the transport's timer stops and, on the current
// output, the transport control goes back to frame 0.
TEST_F(FrameBufferTransport, ASoftwarePlayDrivesTheTransportFromTheCueBackToZero)
{
    TwoFrameOutput fb(&owner);
    ASSERT_NE(fb.AddScene(), nullptr);
    factory.calls.clear();
    ASSERT_TRUE(fb.Play(false, -1));
    ASSERT_TRUE(orvia::test::WaitUntil([&] { return !fb.IsPlaying() && !fb.IsOutputPlayThreadBusy(); }));
    const std::vector<std::string> expected = {"SetFrame 0", "Reset", "Stop", "SetFrame 0", "Refresh", "PostFrame"};
    EXPECT_EQ(factory.calls, expected);
    EXPECT_EQ(fb.GetCurrentFrame(), 2);
}

} // namespace

namespace {

// A buffer shown in the canvas view that renders field 2 hands each frame
// change to a following transport as a jump from the frame it stood at; a
// buffer not shown there, another field, a transport that does not follow,
// and a cue move of a running play queue nothing.
TEST_F(FrameBufferTransport, AFollowingTransportTakesFrameChangesAsJumps)
{
    struct Case
    {
        const char* name;
        bool shown;
        int32_t field;
        bool following;
        bool jumps;
    };
    const Case cases[] = {
        {"all three", true, 2, true, true},        {"not in the canvas view", false, 2, true, false},
        {"field 1", true, 1, true, false},         {"whole frames", true, 0, true, false},
        {"not following", true, 2, false, false},
    };
    ShownInCanvas view;
    for (const Case& c : cases) {
        KindOutput fb(&owner, 1);
        NotedTransport& transport = *factory.last;
        fb.SetCanvasView(c.shown ? &view : nullptr);
        fb.SetTransportMode(c.field);
        transport.SetFollowing(c.following);
        fb.SetCurrentFrame(10);
        factory.calls.clear();
        fb.SetCurrentFrame(25, false);
        fb.SetCurrentFrameOrCue(40, false);
        EXPECT_EQ(fb.GetCurrentFrame(), 40) << c.name;
        const std::vector<std::string> jumps = {"AddJump 10 25", "AddJump 25 40"};
        EXPECT_EQ(factory.calls, c.jumps ? jumps : std::vector<std::string>{}) << c.name;
        fb.SetCanvasView(nullptr);
    }
    KindOutput running(&owner, 1);
    running.SetCanvasView(&view);
    running.SetTransportMode(2);
    factory.last->SetFollowing(true);
    running.SetRunning(true);
    factory.calls.clear();
    running.SetCurrentFrameOrCue(30, true);
    EXPECT_TRUE(factory.calls.empty()) << "the running play's cue moves, its frame does not";
    EXPECT_EQ(running.GetCueFrame(), 30);
    running.SetRunning(false);
    running.SetCanvasView(nullptr);
}

// The frame clock acts on the jump a frame change queued: at the frame it
// stood at it goes on from the new frame, once.
TEST(FrameBufferTransportAbsent, TheFrameClockJumpsWhereTheFollowedFrameWent)
{
    TransportOwner owner;
    KindOutput fb(&owner, 1);
    ShownInCanvas view;
    fb.SetCanvasView(&view);
    fb.SetTransportMode(2);
    orvia::CTransportMgr clock(fb);
    clock.SetFollowing(true);
    fb.SetCurrentFrame(12);
    orvia::MoveFollowingTransport(fb, clock, 50);
    EXPECT_EQ(clock.GetCommandCount(), 1u);
    clock.SetFrame(12);
    ASSERT_TRUE(clock.Start(1000, 12, false));
    clock.Tick();
    EXPECT_EQ(clock.GetFrame(), 50);
    EXPECT_EQ(clock.GetCommandCount(), 0u) << "each jump acts once";
    clock.Stop();
    fb.SetCanvasView(nullptr);
}

} // namespace
