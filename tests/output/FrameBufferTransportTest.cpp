// The transport of a frame buffer: made for the buffer by the transport
// subsystem's factory and gone with it, its timer run at the current
// message's rate, its frame, pauses and waits, and a buffer without one.

#include "gl/CS.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/FrameBufferManager.h"
#include "output/playout/PlayoutTestSupport.h"
#include "output/ports/OutputTransport.h"
#include "platform/services/ServiceSlot.h"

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

// An output of a given play-caps kind.
class KindOutput : public CFrameBuffer
{
public:
    KindOutput(orvia::IFrameBufferManager* manager, uint32_t kind) : CFrameBuffer(manager), m_kind(kind) {}
    ~KindOutput() override { StopPlayThreads(); }
    uint32_t GetPlayCaps() const override { return m_kind; }

private:
    uint32_t m_kind;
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
    int32_t RenderOutputFrame(int32_t frame, bool, const std::vector<orvia::CPlayItem*>*) override
    {
        return frame >= 1 ? kOutputFrameEnded : 0;
    }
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
