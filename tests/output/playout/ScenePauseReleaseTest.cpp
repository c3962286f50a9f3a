// A message on air that stops at its events' key pause: the output's play
// holds it there, for longer than the message lasts, until the operator
// releases the pause through the output (the release that the bus's and the
// remote interface's "release pause" reach, and the main frame's), and then
// plays the rest of it to its end.

#include "output/playout/PlayoutTestSupport.h"

#include "events/EventPrimitive.h"
#include "gl/GLSelect.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/gl/RecordingGL.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using orvia::test::kStandard720p;

constexpr int32_t kPausedMessageLength = 20;
constexpr int32_t kPauseAtFrame = 5;
constexpr int32_t kHeldLongerThanTheMessageMs = 600;

class PausingOutput : public orvia::CSimulatedFrameBuffer
{
public:
    PausingOutput() : CSimulatedFrameBuffer(nullptr, kStandard720p, {50, 1}, false) {}
    ~PausingOutput() override { StopPlayThreads(); }
};

struct PauseReleaseCase
{
    const char* name;
    int32_t kind;
    bool outputSelected;
    bool releases;
};

// The events node is the real one (it enters its key pauses as it plays),
// its transitions a list.
class ScenePauseRelease : public ::testing::TestWithParam<PauseReleaseCase>
{
protected:
    orvia::test::ListTransformEventsScope m_transitions;
};

TEST_P(ScenePauseRelease, AMessageHeldAtItsEventsPauseOnAirGoesOnWhenReleased)
{
    const PauseReleaseCase& c = GetParam();
    orvia::test::RecordingGL gl;
    gl.SetRecording(false);
    orvia::RegisterGLObjects(&gl, &gl, &gl, &gl, &gl);
    {
        PausingOutput output;
        output.SetOutputSelected(c.outputSelected);
        orvia::CPlayItem* item = orvia::test::NewPlayItem();
        CSceneGraph* scene = item->GetScene();
        scene->SetDefaultFrameBuffer(&output);
        auto* events = new CNode(new CEventPrimitive(), scene, true);
        events->SetName(QStringLiteral("Events"));
        ASSERT_GE(scene->AddLink(events, nullptr, -1, true), 0);
        ASSERT_TRUE(events->FindTransformation(QStringLiteral("Default"))
                        ->Resize(static_cast<float>(kPausedMessageLength - 1), false, true));
        // A key pause (enabled, kind 1: the operator's take) at one frame.
        ASSERT_TRUE(events->SetPause(kPauseAtFrame - 1, 0, 0, 0));
        ASSERT_TRUE(events->SetPause(kPauseAtFrame, 1, 1, 0));
        ASSERT_TRUE(events->SetPause(kPauseAtFrame + 1, 0, 0, 0));

        ASSERT_GE(output.GetOutputSceneManager()->AddScene(item, orvia::CSceneManager::kAddSticky | orvia::CSceneManager::kAddRearm, false), 0);
        ASSERT_TRUE(output.GetOutputSceneManager()->StartOutput());
        ASSERT_TRUE(orvia::test::WaitUntil([&] { return scene->IsWaitingAtEvent(); })) << "the pause is reached on air";
        // Held for longer than the whole message lasts (20 frames at 50 a second).
        std::this_thread::sleep_for(std::chrono::milliseconds(kHeldLongerThanTheMessageMs));
        EXPECT_TRUE(output.IsRunning()) << "the play holds the message at its pause";
        EXPECT_TRUE(scene->IsWaitingAtEvent());

        EXPECT_EQ(output.ReleasePause(c.kind), c.releases);
        if (c.releases) {
            EXPECT_TRUE(output.GetOutputSceneManager()->FinishPlay(10000)) << "released, the message plays to its end";
            EXPECT_FALSE(scene->IsWaitingAtEvent());
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            EXPECT_TRUE(scene->IsWaitingAtEvent()) << "the canvas's release leaves the output's message held";
            EXPECT_TRUE(output.ReleasePause(2)) << "both managers";
            EXPECT_TRUE(output.GetOutputSceneManager()->FinishPlay(10000));
        }
        scene->SetDefaultFrameBuffer(nullptr);
    }
    orvia::RegisterGLObjects(nullptr, nullptr, nullptr, nullptr, nullptr);
}

const PauseReleaseCase kPauseReleaseCases[] = {
    {"BothManagers", 2, false, true},
    {"TheSelectedOutput", 1, true, true},
    {"TheSelectedCanvas", 1, false, false},
};

INSTANTIATE_TEST_SUITE_P(Kinds, ScenePauseRelease, ::testing::ValuesIn(kPauseReleaseCases),
                         [](const ::testing::TestParamInfo<PauseReleaseCase>& info) { return info.param.name; });

} // namespace
