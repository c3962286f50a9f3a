// The scene proxy's play and its key-frame recording: Play to output with
// its wait on the injected clock (a static scene: five polls, then the
// preload plus twelve frames), the option that never waits, the Escape key
// ending the wait, TakeState's bits; and the key-frame edits of a drag
// written as one KeyFrame line per node, attribute and frame.

#include "automation/ports/FrameBufferHost.h"
#include "automation/safeaccess/SafeAccessSleeper.h"
#include "automation/AutomationWaits.h"
#include "automation/sceneproxy/SceneProxy.h"
#include "automation/sceneproxy/SceneTakeState.h"
#include "automation/sceneproxy/ScriptConstantNames.h"
#include "document/ports/MacroEngine.h"
#include "output/framebuffer/FrameBuffer.h"
#include "platform/dispatch/DispatchException.h"
#include "platform/dispatch/DispatchObject.h"
#include "platform/services/ServiceSlot.h"
#include "platform/threads/UiThread.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/AutomationProxy.h"
#include "scene/ports/MacroRecording.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace orvia;
using namespace orvia::automation;

// The clock of the wait: records each sleep instead of sleeping.
class PlayClock : public ISafeAccessSleeper
{
public:
    void Sleep(uint32_t milliseconds) override { sleeps.push_back(milliseconds); }
    std::vector<uint32_t> sleeps;
};

class PlayHost : public IFrameBufferHost
{
public:
    CFrameBuffer* FindFrameBuffer(int32_t) const override { return nullptr; }
    int32_t CurrentFrameBufferNumber() const override { return 1; }
    bool HasMainFrame() const override { return true; }
    bool IsAlphanumericMessaging() const override { return false; }
    QString MessageFilePath(int32_t) const override { return {}; }
    int32_t ReadIntoFrameBuffer(int32_t, const QString&, bool) override { return 0; }
    int32_t PlayFrameBuffer(int32_t number, std::shared_ptr<ThreadEvent>) override
    {
        played.push_back(number);
        return 1;
    }
    bool IgnoreEvent24() const override { return false; }
    void RequestStopCurrentFrameBuffer() override {}

    std::vector<int32_t> played;
};

class PlayMacroEngine : public IMacroEngine
{
public:
    int32_t ExecuteMacroStatement(const QString&) override { return 0; }
    QString GetMacroErrorText() const override { return {}; }
    bool HasMacro(const QString&) const override { return false; }
    void StopExecutingMacro() override {}
    bool IsMacroExecuting() const override { return true; }
};

class KeyFrameRecorder : public IMacroRecorder
{
public:
    bool IsRecording() const override { return true; }
    void RecordLine(const QString& line) override { text += line; }
    QString text;
};

class SceneProxyPlay : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        UiThread::Initialize();
        m_scene = std::make_unique<CSceneGraph>(false);
        m_scene->SetDefaultFrameBuffer(&m_buffer);
        m_proxy = new CSceneProxy(*m_scene, static_cast<CDispatchObject*>(nullptr));
        m_proxy->SetPlaySleeper(&m_clock);
    }

    void TearDown() override
    {
        m_proxy->Release();
        m_scene.reset();
        SetScriptAbort(false);
        SceneTest::TearDown();
    }

    PlayHost m_host;
    ScopedService<IFrameBufferHost> m_hostService{&m_host};
    CFrameBuffer m_buffer{nullptr};
    std::unique_ptr<CSceneGraph> m_scene;
    CSceneProxy* m_proxy = nullptr;
    PlayClock m_clock;
};

TEST_F(SceneProxyPlay, PlayAndWaitOnAStaticSceneWaitsFivePollsThenThePreloadAndTwelveFrames)
{
    m_proxy->Play(1, 1);
    ASSERT_EQ(m_host.played.size(), 1u);
    const double rate = m_buffer.GetFrameRate();
    ASSERT_GT(rate, 0.0);
    const int32_t preload = std::max(2, m_scene->GetPreloadFrames());
    const auto tail = static_cast<uint32_t>(static_cast<double>(preload + 12) / rate * 1000.0);
    const std::vector<uint32_t> expected = {10, 10, 10, 10, 10, tail};
    EXPECT_EQ(m_clock.sleeps, expected);
    if (preload == 2 && std::abs(rate - 29.97) < 0.01) {
        EXPECT_EQ(tail, 467u);
    }
}

TEST_F(SceneProxyPlay, PlayImmediateAndThePlayOfTheCurrentFrameNeverWait)
{
    m_proxy->Play(1, 0);
    EXPECT_EQ(m_host.played.size(), 1u);
    m_proxy->Play(3, 1); // no canvas view: nothing to play, nothing to wait for
    EXPECT_EQ(m_host.played.size(), 1u);
    EXPECT_TRUE(m_clock.sleeps.empty());
}

TEST_F(SceneProxyPlay, TheEscapeKeyEndsTheWaitWithItsScriptError)
{
    PlayMacroEngine engine;
    ScopedService<IMacroEngine> engineService(&engine);
    SetScriptAbort(true);
    DispatchError error;
    Variant result;
    const HRESULT hr = m_proxy->InvokeByName(QStringLiteral("Play"), DISPATCH_METHOD,
                                             {Variant::FromI2(1), Variant::FromI2(1)}, &result, &error);
    EXPECT_EQ(hr, DISP_E_EXCEPTION);
    EXPECT_EQ(error.code, eorvErrAbort);
    EXPECT_EQ(error.text, QStringLiteral("Escape key hit"));
    EXPECT_EQ(m_clock.sleeps.size(), 1u) << "the first poll's sleep, then the abort";
    EXPECT_EQ(m_proxy->TakeState(), 1) << "off air";
}

TEST(SceneTakeState, TheBitsOfEachPlayState)
{
    struct Case
    {
        bool on, animating, paused, transfer, atEnd;
        int32_t expected;
    };
    const Case cases[] = {
        {false, false, false, false, false, 1},
        {true, false, false, false, false, 2},
        {true, true, true, false, false, 14},
        {true, true, false, false, true, 22},
        {false, false, false, true, false, 38},
        {true, true, true, true, false, 46},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SceneTakeStateBits(c.on, c.animating, c.paused, c.transfer, c.atEnd), c.expected);
}

TEST(SceneScriptConstants, EachTableNamesItsValuesAndNothingPastItsEnd)
{
    EXPECT_STREQ(GetKeyFrameAttributeName(0), "kfXPos");
    EXPECT_STREQ(GetKeyFrameAttributeName(18), "kfUnused");
    EXPECT_EQ(GetKeyFrameAttributeName(24), nullptr);
    EXPECT_EQ(GetKeyFrameAttributeName(-1), nullptr);
    EXPECT_STREQ(GetInterpolationName(6), "kfEaseOutIn");
    EXPECT_EQ(GetInterpolationName(7), nullptr);
    EXPECT_STREQ(GetPlayOutputName(3), "PlayOutputCurrentFrame");
    EXPECT_STREQ(GetPlayWaitName(1), "PlayWait");
    EXPECT_STREQ(GetObjectTypeName(24), "otPicture");
    EXPECT_STREQ(GetEraseModeName(10), "EraseScenes");
    EXPECT_STREQ(GetOffsetModeName(1), "soRelative");
    // The scroll directions, as a text window node's ScrollDirection takes
    // them.
    EXPECT_STREQ(GetRollDirectionName(0), "BottomToTop");
    EXPECT_STREQ(GetRollDirectionName(1), "TopToBottom");
    EXPECT_STREQ(GetCrawlDirectionName(0), "RightToLeft");
    EXPECT_STREQ(GetCrawlDirectionName(1), "LeftToRight");
    EXPECT_EQ(GetRollDirectionName(2), nullptr);
    EXPECT_EQ(GetCrawlDirectionName(2), nullptr);
}

class SceneKeyFrameRecording : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        m_scene = std::make_unique<CSceneGraph>(false);
    }

    void TearDown() override
    {
        m_scene.reset();
        SceneTest::TearDown();
    }

    CNode* Add(const char* name, int32_t id)
    {
        CNode* node = orvia::test::MakeNode(ptype::Image2D, QString::fromLatin1(name), m_scene.get());
        EXPECT_EQ(m_scene->AddLink(node, nullptr, id, true), id);
        return node;
    }

    KeyFrameRecorder m_recorder;
    ScopedService<IMacroRecorder> m_recorderService{&m_recorder};
    CSceneProxyFactory m_factory;
    ScopedService<ISceneOwnProxyFactory> m_factoryService{&m_factory};
    std::unique_ptr<CSceneGraph> m_scene;
};

TEST_F(SceneKeyFrameRecording, KeyingOneAttributeTwiceInADragWritesOneLineWithTheLastValue)
{
    CNode* box = Add("Box", 1);
    EXPECT_TRUE(box->SetKeyFrame(attr::XPosition, 10, 3.0, 0, 1, nullptr, true));
    EXPECT_TRUE(box->SetKeyFrame(attr::XPosition, 10, 5.0, 0, 1, nullptr, true));
    ASSERT_NE(m_scene->GetKeptProxy(), nullptr);
    EXPECT_TRUE(m_recorder.text.isEmpty()) << "nothing before the edit is over";
    m_scene->GetKeptProxy()->FlushKeyFrames();
    EXPECT_EQ(m_recorder.text, QStringLiteral("ActiveCanvas.Scene.ActiveObject.KeyFrame kfXPos, 10, 5.000000, kfLinear\r\n"));
    m_scene->GetKeptProxy()->FlushKeyFrames();
    EXPECT_EQ(m_recorder.text.count(QStringLiteral("KeyFrame")), 1) << "a flush forgets what it wrote";
}

TEST_F(SceneKeyFrameRecording, SeveralEditsMakeAWithBlockInKeyOrderAndNameNodesOtherThanTheActiveOne)
{
    auto* proxy = new CSceneProxy(*m_scene, static_cast<CDispatchObject*>(nullptr));
    proxy->RecordKeyFrame(QStringLiteral("Box"), 30, 4, 1.5, 9);   // an unnamed attribute and interpolation
    proxy->RecordKeyFrame(QStringLiteral("Box"), 18, 4, 2.0, 1);
    proxy->FlushKeyFrames();
    EXPECT_EQ(m_recorder.text, QStringLiteral("With ActiveCanvas.Scene.ActiveObject\r\n"
                                              "   .SuppressUpdates true\r\n"
                                              "   .KeyFrame kfUnused, 4, 2.000000, kfSpline\r\n"
                                              "   .KeyFrame 30, 4, 1.500000\r\n"
                                              "   .SuppressUpdates false\r\nEnd With\r\n"));
    // Stored nothing while the record flag is clear.
    m_recorder.text.clear();
    proxy->SetRecordingOn(false);
    proxy->RecordKeyFrame(QStringLiteral("Box"), 0, 1, 1.0, 0);
    proxy->FlushKeyFrames();
    EXPECT_TRUE(m_recorder.text.isEmpty());
    proxy->Release();
}

} // namespace
