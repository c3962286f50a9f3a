// What a play tells the subsystems around the output, through their ports
// with fakes in their place: the streaming inputs (started and stopped with
// the output, told where each field pass begins and ends), the profiler
// plug-in (around each item's drawing) and the timing of the output's frames.

#include "output/playout/PlayoutTestSupport.h"
#include "output/playout/PlayTimingStats.h"
#include "output/ports/OutputProfiler.h"
#include "output/ports/OverlayLayer.h"
#include "output/ports/StreamingInputs.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>

namespace {

using orvia::CPlayItem;

// Streaming inputs that note each call ("start 0", "begin 0", ...).
class NotedInputs : public orvia::IStreamingInputs
{
public:
    void StartInputs(int32_t fb) override { Note("start", fb); }
    void StopInputs(int32_t fb) override { Note("stop", fb); }
    void BeginFrame(int32_t fb) override { Note("begin", fb); }
    void EndFrame(int32_t fb) override { Note("end", fb); }
    int32_t AttachInputs(int32_t fb) override
    {
        Note("attach", fb);
        return 0;
    }
    void DetachInputs(int32_t fb) override { Note("detach", fb); }
    std::vector<std::string> Calls()
    {
        std::lock_guard lock(m_lock);
        return m_calls;
    }

private:
    void Note(const char* what, int32_t fb)
    {
        std::lock_guard lock(m_lock);
        m_calls.push_back(std::string(what) + " " + std::to_string(fb));
    }
    std::mutex m_lock; // guards m_calls
    std::vector<std::string> m_calls;
};

// Plays a message of `frames` frames to its end.
void PlayToTheEnd(orvia::test::TimedOutput& fb)
{
    fb.GetOutputSceneManager()->AddScene(orvia::test::NewAnimatedPlayItem(), 0x6000, false);
    ASSERT_TRUE(fb.GetOutputSceneManager()->StartOutput());
    ASSERT_TRUE(fb.GetOutputSceneManager()->FinishPlay(60000));
}

TEST(PlayoutPortsTest, AnOutputsStreamingInputsRunWithItsPlayAndHearOfEveryPass)
{
    const struct
    {
        uint32_t standard;
        int32_t outputIndex;
        bool started;
        size_t passes;
    } cases[] = {
        {orvia::test::kStandard1080i, 0, true, 6}, // 3 frames of two fields
        {orvia::test::kStandard720p, 2, true, 3},
        {orvia::test::kStandard720p, -1, false, 3}, // not an output of the table
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outputIndex);
        NotedInputs inputs;
        orvia::ScopedService<orvia::IStreamingInputs> service(&inputs);
        orvia::test::TimedOutput fb(c.standard, {50, 1}, 3);
        fb.SetOutputIndex(c.outputIndex);
        PlayToTheEnd(fb);
        std::vector<std::string> expected;
        if (c.started) {
            expected.push_back("start 0");
        }
        for (size_t i = 0; i < c.passes; ++i) {
            expected.push_back("begin 0");
            expected.push_back("end 0");
        }
        if (c.started) {
            expected.push_back("stop 0");
        }
        EXPECT_EQ(inputs.Calls(), expected);
    }
}

// A profiler that notes the events it got.
class NotedProfiler : public orvia::IOutputProfiler
{
public:
    void EventEx(int32_t event, int32_t itemId) override { events.emplace_back(event, itemId); }
    std::vector<std::pair<int32_t, int32_t>> events;
};

TEST(PlayoutPortsTest, TheProfilerHearsOfEachItemOnlyWhileItIsLoaded)
{
    for (const bool loaded : {true, false}) {
        SCOPED_TRACE(loaded);
        orvia::test::PlayEvents events;
        NotedProfiler profiler;
        std::unique_ptr<orvia::ScopedService<orvia::IOutputProfiler>> service;
        if (loaded) {
            service = std::make_unique<orvia::ScopedService<orvia::IOutputProfiler>>(&profiler);
        }
        orvia::test::TimedOutput fb(orvia::test::kStandard720p, {50, 1}, 100);
        CPlayItem* first = orvia::test::NewAnimatedPlayItem();
        CPlayItem* second = orvia::test::NewAnimatedPlayItem();
        ASSERT_GE(fb.GetOutputSceneManager()->AddScene(first, 0x2, true), 0);
        ASSERT_GE(fb.GetOutputSceneManager()->AddScene(second, 0x2, true), 0);
        // Both draw with the playable flag: first to last.
        first->GetScene()->SetRenderingMode(1);
        second->GetScene()->SetRenderingMode(1);
        second->GetScene()->UpdatePlayableFlag(true);
        std::vector<CPlayItem*> items{first, second};
        fb.GetOutputSceneManager()->RenderFrame(16, 16, nullptr, 0x80E1, 0, nullptr, &items);
        std::vector<QString> ends;
        for (const auto& [event, value] : events.Events()) {
            if (event == 44) {
                ends.push_back(value);
            }
        }
        if (loaded) {
            EXPECT_EQ(profiler.events,
                      (std::vector<std::pair<int32_t, int32_t>>{{43, first->GetId()}, {43, second->GetId()}}));
            EXPECT_EQ(ends, (std::vector<QString>{QString::number(first->GetId()), QString::number(second->GetId())}));
        } else {
            EXPECT_TRUE(ends.empty());
        }
    }
}

TEST(PlayoutPortsTest, TheOutputsFramesAreTimedWhileTimingIsOn)
{
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        orvia::test::TimedOutput fb(orvia::test::kStandard720p, {50, 1}, 5);
        fb.SetTimingStatistics(on);
        PlayToTheEnd(fb);
        const orvia::CPlayTimingStats& stats = std::as_const(fb).GetTimingStats();
        if (on) {
            EXPECT_GE(stats.GetLastMs(), 0.0f);
            EXPECT_GE(stats.GetLongestMs(), stats.GetLastMs());
            EXPECT_FALSE(stats.IsRunning());
        } else {
            EXPECT_EQ(stats.GetLastMs(), -1.0f);
        }
    }
}

// An overlay layer that notes where the play stands.
class NotedOverlay : public orvia::IOverlayLayer
{
public:
    explicit NotedOverlay(std::vector<OutputEvent>* events) : m_events(events) {}
    bool RefreshLayerObject() override { return true; }
    void OnOutputEvent(OutputEvent event) override { m_events->push_back(event); }

private:
    std::vector<OutputEvent>* m_events;
};

TEST(PlayoutPortsTest, TheOverlayLayerHearsOfTheOutputAndEachFrame)
{
    using Event = orvia::IOverlayLayer::OutputEvent;
    std::vector<Event> events;
    orvia::test::TimedOutput fb(orvia::test::kStandard1080i, {50, 1}, 3);
    fb.SetOverlayLayer(std::make_unique<NotedOverlay>(&events));
    PlayToTheEnd(fb);
    // One frame begins per frame (both of its fields), between the output's
    // beginning and its end.
    const std::vector<Event> expected{Event::OutputBegins, Event::FrameBegins, Event::FrameBegins,
                                      Event::FrameBegins, Event::OutputEnds};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(fb.GetRecord().frames, 3);
}

} // namespace
