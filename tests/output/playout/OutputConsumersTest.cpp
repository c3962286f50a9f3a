// The consumers of an output's frames, reached through the output's play
// loop: each frame the simulated output composes goes to its own consumer
// (its pacing and record) and then to each attached consumer, each in turn
// beginning, pacing and taking it once; at the run's end each hears the
// stop once. A consumer removed hears nothing more; attaching one twice, a
// null one, or removing one never attached is refused.

#include "output/playout/PlayoutTestSupport.h"

#include "output/OutputConsumer.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace {

using orvia::CPlayItem;
using orvia::IOutputConsumer;
using orvia::OutputFrame;
using orvia::test::TimedOutput;

constexpr int32_t kMessageFrames = 6;

// The calls every recorder heard, in the order they came, as
// "<name> <step> <frame> <index>" (the stop as "<name> stop").
class CallLog
{
public:
    void Add(std::string line)
    {
        std::lock_guard lock(m_lock);
        m_lines.push_back(std::move(line));
    }
    std::vector<std::string> Lines()
    {
        std::lock_guard lock(m_lock);
        return m_lines;
    }

private:
    std::mutex m_lock; // guards m_lines
    std::vector<std::string> m_lines;
};

class RecordingConsumer : public IOutputConsumer
{
public:
    RecordingConsumer(std::string name, CallLog& log, TimedOutput& output)
        : m_name(std::move(name)), m_log(log), m_output(output)
    {
    }
    void BeginFrame(int32_t frame, int64_t index) override
    {
        m_index = index;
        // The output's own consumer has taken the frame already.
        if (m_output.GetRecord().frames != index + 1)
            m_log.Add(m_name + " began before the output took frame " + std::to_string(frame));
        Note("begin", frame);
    }
    void PaceFrame(int32_t frame) override { Note("pace", frame); }
    bool DeliverFrame(const OutputFrame& frame) override
    {
        if (frame.width != m_output.GetWidth() || frame.height != m_output.GetHeight())
            m_log.Add(m_name + " took a frame of another size");
        Note("deliver", frame.frame);
        return true;
    }
    void StopConsuming() override { m_log.Add(m_name + " stop"); }

private:
    void Note(const char* step, int32_t frame)
    {
        m_log.Add(m_name + " " + step + " " + std::to_string(frame) + " " + std::to_string(m_index));
    }

    const std::string m_name;
    CallLog& m_log;
    TimedOutput& m_output;
    int64_t m_index = -1; // play thread
};

class OutputConsumersTest : public orvia::test::SceneTest
{
protected:
    // Plays one message of kMessageFrames frames to its end.
    void Play()
    {
        CPlayItem* item = orvia::test::NewAnimatedPlayItem();
        ASSERT_GE(m_output.GetOutputSceneManager()->AddScene(item, 0x6000, false), 0);
        ASSERT_TRUE(m_output.GetOutputSceneManager()->StartOutput());
        ASSERT_TRUE(m_output.GetOutputSceneManager()->FinishPlay(60000));
    }
    // What `names` hear of a run of `frames` frames, one consumer after
    // the other each frame.
    static std::vector<std::string> Expected(const std::vector<std::string>& names, int64_t frames)
    {
        std::vector<std::string> lines;
        for (int64_t index = 0; index < frames; ++index) {
            for (const std::string& name : names) {
                for (const char* step : {"begin", "pace", "deliver"})
                    lines.push_back(name + " " + step + " " + std::to_string(index) + " " + std::to_string(index));
            }
        }
        for (const std::string& name : names)
            lines.push_back(name + " stop");
        return lines;
    }

    TimedOutput m_output{orvia::test::kStandard720p, {50, 1}, kMessageFrames};
    CallLog m_log;
};

TEST_F(OutputConsumersTest, EachFrameGoesToTheOutputThenToEachConsumerOnceInTurn)
{
    RecordingConsumer first("first", m_log, m_output);
    RecordingConsumer second("second", m_log, m_output);
    orvia::CFrameBuffer& face = m_output;
    ASSERT_TRUE(face.AddOutputConsumer(&first));
    ASSERT_TRUE(face.AddOutputConsumer(&second));
    Play();
    const int64_t frames = m_output.GetRecord().frames;
    EXPECT_GE(frames, kMessageFrames);
    EXPECT_EQ(m_output.GetRecord().finishes, 1);
    EXPECT_EQ(m_log.Lines(), Expected({"first", "second"}, frames));
    EXPECT_TRUE(face.RemoveOutputConsumer(&first));
    EXPECT_TRUE(face.RemoveOutputConsumer(&second));
}

TEST_F(OutputConsumersTest, AConsumerRemovedHearsNothingOfTheNextRun)
{
    RecordingConsumer kept("kept", m_log, m_output);
    RecordingConsumer removed("removed", m_log, m_output);
    ASSERT_TRUE(m_output.AddOutputConsumer(&kept));
    ASSERT_TRUE(m_output.AddOutputConsumer(&removed));
    Play();
    const std::vector<std::string> firstRun = m_log.Lines();
    ASSERT_TRUE(m_output.RemoveOutputConsumer(&removed));
    Play();
    const std::vector<std::string> lines = m_log.Lines();
    ASSERT_GE(lines.size(), firstRun.size());
    const std::vector<std::string> secondRun(lines.begin() + static_cast<std::ptrdiff_t>(firstRun.size()), lines.end());
    // The second run starts its count again at 0.
    EXPECT_EQ(secondRun, Expected({"kept"}, m_output.GetRecord().frames));
    EXPECT_TRUE(m_output.RemoveOutputConsumer(&kept));
}

TEST_F(OutputConsumersTest, AttachingAndRemovingAnswersWhatChanged)
{
    RecordingConsumer consumer("consumer", m_log, m_output);
    const struct
    {
        const char* name;
        bool add;
        IOutputConsumer* consumer;
        bool answer;
    } steps[] = {
        {"a null consumer", true, nullptr, false},
        {"one never attached removed", false, &consumer, false},
        {"attached", true, &consumer, true},
        {"attached again", true, &consumer, false},
        {"removed", false, &consumer, true},
        {"removed again", false, &consumer, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        EXPECT_EQ(step.add ? m_output.AddOutputConsumer(step.consumer) : m_output.RemoveOutputConsumer(step.consumer),
                  step.answer);
    }
    Play();
    EXPECT_TRUE(m_log.Lines().empty());
}

} // namespace
