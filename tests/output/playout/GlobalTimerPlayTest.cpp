// Global timers across messages: message 1's up timer "Timer 1" counts from
// 10 s and has run for 100 s when message 2 is read, which holds a global
// timer of the same name with its own start of 50 s. Message 2's timer
// counts on with the first one from the same moment and value, so on air it
// shows 01:50, not 02:30; its reset ends the sharing and returns it to its
// own start, which the message stores unchanged.

#include "output/playout/PlayoutTestSupport.h"
#include "scene/stream/StreamTestSupport.h"

#include "gl/GLSelect.h"
#include "objects2d/clocks/ClockTimer.h"
#include "objects2d/clocks/ClockTimerAction.h"
#include "objects2d/clocks/FieldTimeBase.h"
#include "objects2d/clocks/MapProperties.h"
#include "platform/dispatch/Variant.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/CanvasEditorView.h"
#include "support/gl/RecordingGL.h"
#include "support/scene/FakeSceneOutput.h"

#include <gtest/gtest.h>

namespace {

using orvia::test::kStandard1080i;
using orvia::test::stream::Bytes;

const QString kTimerName = QStringLiteral("Timer 1");
constexpr int32_t kPlayedFrames = 6;

// The seconds of an "mm:ss" text, -1 for another text.
int32_t SecondsOf(const QString& text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char(':'));
    bool minutesOk = false;
    bool secondsOk = false;
    const int32_t minutes = parts.size() == 2 ? parts[0].toInt(&minutesOk) : 0;
    const int32_t seconds = parts.size() == 2 ? parts[1].toInt(&secondsOk) : 0;
    return minutesOk && secondsOk ? minutes * 60 + seconds : -1;
}

// An output whose messages end after kPlayedFrames frames.
class ShortOutput : public orvia::CSimulatedFrameBuffer
{
public:
    ShortOutput() : CSimulatedFrameBuffer(nullptr, kStandard1080i, {30000, 1001}, true) {}
    ~ShortOutput() override { StopPlayThreads(); }
    bool RenderItem(orvia::CPlayItem& item, int32_t frame, int32_t field, bool firstPass) override
    {
        CFrameBuffer::RenderItem(item, frame, field, firstPass);
        return item.GetOutputFrame() >= kPlayedFrames - 1;
    }
};

class GlobalTimerPlay : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        CClockTimer::RegisterType();
        m_gl.SetRecording(false);
        orvia::RegisterGLObjects(&m_gl, &m_gl, &m_gl, &m_gl, &m_gl);
    }
    void TearDown() override
    {
        orvia::RegisterGLObjects(nullptr, nullptr, nullptr, nullptr, nullptr);
        SceneTest::TearDown();
    }

    // A message with one global up timer of `kTimerName` that starts at `start`.
    static Bytes MessageWithTimer(const std::string& start)
    {
        return MessageWithClock(CWindow2D::kTimerUp, start, true, false);
    }
    // A message with one clock or timer of `kind` named `kTimerName`, stored
    // counting or not.
    static Bytes MessageWithClock(int32_t kind, const std::string& start, bool global, bool running)
    {
        orvia::test::MapProperties properties;
        CSceneGraph scene(false);
        scene.SetPropertyManager(&properties);
        auto* timer = new CClockTimer(kind);
        auto* node = new CNode(timer, &scene, true);
        node->SetName(kTimerName);
        EXPECT_GE(scene.AddLink(node, nullptr, -1, true), 0);
        EXPECT_TRUE(node->FindTransformation(QStringLiteral("Default"))
                        ->Resize(static_cast<float>(kPlayedFrames), false, true));
        if (kind != CWindow2D::kClock) {
            EXPECT_EQ(timer->SetFormat("mm:ss"), 0);
            EXPECT_EQ(timer->SetStartValue(start), 0);
            timer->Reset();
        }
        if (global) {
            EXPECT_TRUE(timer->SetInternalProperty(QString::fromLatin1(CClockTimer::kGlobalTimerProperty),
                                                   orvia::Variant::FromString(QStringLiteral("True")), 0));
        }
        if (running)
            timer->Start(0.0);
        return orvia::test::stream::Store([&scene](CArchive& ar) { scene.SerializeMessage(ar); });
    }
    static CClockTimer* TimerOf(CSceneGraph& scene)
    {
        CNode* node = scene.FindNode(kTimerName.toStdString().c_str(), nullptr);
        return node ? dynamic_cast<CClockTimer*>(node->GetPrimitive()) : nullptr;
    }
    static int LoadInto(CSceneGraph& scene, const Bytes& bytes)
    {
        return orvia::test::stream::Load(bytes, [&scene](CArchive& ar) { scene.LoadScene(ar, -1); });
    }

    orvia::test::RecordingGL m_gl;
    orvia::test::stream::MarkerSections m_sections;
    orvia::ScopedService<orvia::ISceneStreamSections> m_sectionsService{&m_sections};
};

TEST_F(GlobalTimerPlay, ASecondMessagesTimerOfTheSameNameShowsTheFirstOnesTimeOnAir)
{
    // Message 1 is read and its timer started 100 s ago.
    orvia::test::MapProperties firstProperties;
    CSceneGraph first(false);
    first.SetPropertyManager(&firstProperties);
    ASSERT_EQ(LoadInto(first, MessageWithTimer("00:10")), -1);
    CClockTimer* firstTimer = TimerOf(first);
    ASSERT_NE(firstTimer, nullptr);
    ASSERT_TRUE(firstTimer->IsGlobalTimer());
    EXPECT_FALSE(firstTimer->IsRunning()) << "no timer of its name runs yet";
    firstTimer->DoAction(orvia::CClockTimerAction::kStart, orvia::CFieldTimeBase::MonotonicSeconds() - 100.0);

    // Message 2 is read into a play item and played.
    const Bytes second = MessageWithTimer("00:50");
    orvia::test::MapProperties secondProperties;
    {
        ShortOutput output;
        orvia::CPlayItem* item = orvia::test::NewPlayItem();
        CSceneGraph* scene = item->GetScene();
        scene->SetPropertyManager(&secondProperties);
        scene->SetDefaultFrameBuffer(&output);
        ASSERT_EQ(LoadInto(*scene, second), -1);
        CClockTimer* timer = TimerOf(*scene);
        ASSERT_NE(timer, nullptr);
        EXPECT_TRUE(timer->IsRunning()) << "it counts on with message 1's timer";
        EXPECT_TRUE(timer->IsStartApplied());

        ASSERT_GE(output.GetOutputSceneManager()->AddScene(item, 0x6000, false), 0);
        ASSERT_TRUE(output.GetOutputSceneManager()->StartOutput());
        // A running timer keeps its output drawing: the play is stopped
        // once the message's frames are on air.
        orvia::CSceneManager& manager = *output.GetOutputSceneManager();
        ASSERT_TRUE(orvia::test::WaitUntil([&] { return manager.GetPlayedFrames() >= kPlayedFrames; }));
        output.SetStopRequested(true);
        ASSERT_TRUE(manager.FinishPlay(60000));
        const int32_t shown = SecondsOf(timer->GetLastText());
        EXPECT_GE(shown, 110) << timer->GetLastText().toStdString();
        EXPECT_LT(shown, 120) << "10 s and the 100 s since, not its own 50 s: " << timer->GetLastText().toStdString();

        // A reset ends the sharing: message 2's timer is back at its own start.
        timer->Reset();
        EXPECT_FALSE(timer->IsStartApplied());
        orvia::GlobalTimerStart stored;
        EXPECT_FALSE(CClockTimer::FindGlobalStart(kTimerName, &stored));
        EXPECT_EQ(SecondsOf(QString::fromStdString(timer->Value().GetText(false))), 50);
        const Bytes again = orvia::test::stream::Store([scene](CArchive& ar) { scene->SerializeMessage(ar); });
        scene->SetDefaultFrameBuffer(nullptr);

        // Stored again and read with no timer of its name running, it keeps its own start.
        orvia::test::MapProperties thirdProperties;
        CSceneGraph third(false);
        third.SetPropertyManager(&thirdProperties);
        ASSERT_EQ(LoadInto(third, again), -1);
        ASSERT_NE(TimerOf(third), nullptr);
        EXPECT_FALSE(TimerOf(third)->IsRunning());
        EXPECT_EQ(TimerOf(third)->Value().GetStartValue(), 50.0);
    }
    firstTimer->Reset();
}

// A canvas view in LIVE mode or not, for the reads below.
class LoadingCanvasView : public orvia::ICanvasEditorView
{
public:
    explicit LoadingCanvasView(bool liveMode) : m_live(liveMode) {}
    bool AreOutlinesShown() const override { return false; }
    bool IsOutlineSuppressed() const override { return false; }
    const CPrimitive* GetCurrentObject() const override { return nullptr; }
    const CSceneGraph* GetDocumentScene() const override { return nullptr; }
    bool IsDocumentTimelineNode(const CNode*) const override { return false; }
    int32_t GetCurrentFrame() const override { return 0; }
    void DrawMotionPath(const C3DMotionPath&, const CNode&) override {}
    bool IsLiveRendering() const override { return m_live; }

private:
    bool m_live;
};

TEST_F(GlobalTimerPlay, AReadClockRunsOnlyOnALiveCanvasOrWithATimerOfItsNameRunning)
{
    struct Case
    {
        const char* what;
        int32_t kind;
        bool global;
        bool storedRunning;
        bool nameRunsElsewhere;
        bool liveCanvas;
        bool runsAfterRead;
    };
    const Case cases[] = {
        {"stored counting, read on a LIVE canvas", CWindow2D::kTimerUp, false, true, false, true, true},
        {"stored counting, read off LIVE", CWindow2D::kTimerDown, false, true, false, false, false},
        {"stored stopped, read on a LIVE canvas", CWindow2D::kTimerUp, false, false, false, true, false},
        {"a global timer of a name that runs", CWindow2D::kTimerUp, true, false, true, false, true},
        {"a global clock of a name that runs", CWindow2D::kClock, true, false, true, false, false},
    };
    for (const Case& c : cases) {
        const Bytes message = MessageWithClock(c.kind, "00:10", c.global, c.storedRunning);
        if (c.nameRunsElsewhere)
            CClockTimer::StoreGlobalStart(kTimerName, {orvia::CFieldTimeBase::MonotonicSeconds() - 20.0, 10.0});
        LoadingCanvasView view(c.liveCanvas);
        orvia::test::FakeSceneOutput output;
        output.editorView = &view;
        orvia::test::MapProperties properties;
        CSceneGraph scene(false);
        scene.SetPropertyManager(&properties);
        scene.SetDefaultFrameBuffer(&output);
        ASSERT_EQ(LoadInto(scene, message), -1) << c.what;
        CClockTimer* read = TimerOf(scene);
        ASSERT_NE(read, nullptr) << c.what;
        EXPECT_EQ(read->IsRunning(), c.runsAfterRead) << c.what;
        read->Stop(0.0);
        scene.SetDefaultFrameBuffer(nullptr);
        CClockTimer::RemoveGlobalStart(kTimerName);
    }
}

} // namespace
