// The events node's primitive: its container operations and the render
// entry as the scene's render pass reaches it (pauses and loops of the
// transition, each key frame once per pass, the event field, off-line
// renders, the chain's order).

#include "events/EventPrimitive.h"
#include "events/chain/EventKinds.h"
#include "events/chain/PlaybackEvent.h"
#include "events/chain/PlaybackEventCodec.h"
#include "events/kinds/PBEActivation.h"
#include "events/kinds/PBEFrameNotify.h"
#include "events/kinds/PBEMacro.h"
#include "events/kinds/PBESaveAsActivation.h"
#include "events/kinds/PBETimerNotify.h"
#include "events/ports/PlaybackEventHost.h"
#include "gl/GLSelect.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/ports/ScenePlayEntry.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/gl/RecordingGL.h"
#include "support/scene/FakeSceneOutput.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace orvia::events;
namespace attr = orvia::attr;
namespace ptype = orvia::ptype;

class RecordingHost : public orvia::IPlaybackEventHost
{
public:
    bool RunMacro(const QString& text, bool wait) override
    {
        fired.push_back("macro " + text.toStdString() + (wait ? " (sent)" : " (posted)"));
        return true;
    }
    void RefreshDatabaseLinks(CSceneGraph&) override { fired.push_back("db"); }
    bool ActivateGlobalTransition(orvia::ISceneOutput&, bool, const QString&, const QString& transition, int32_t,
                                  int32_t) override
    {
        fired.push_back("external " + transition.toStdString());
        return true;
    }
    bool QueueNetworkTransition(const QString& address) override
    {
        fired.push_back("network " + address.toStdString());
        return true;
    }
    void ReportFrameNotify(const QString& file, const QString& node, uint16_t id) override
    {
        fired.push_back("notify " + file.toStdString() + " " + node.toStdString() + " " + std::to_string(id));
    }
    void RunClockTimerActions(CSceneGraph&, int32_t action) override
    {
        fired.push_back("timer " + std::to_string(action));
    }
    int32_t ExecuteDataCommand(CNode& node, uint32_t commands, int32_t repeatFrames) override
    {
        fired.push_back("data " + node.GetName() + " " + std::to_string(commands) + " " + std::to_string(repeatFrames));
        return dataAnswer;
    }
    int32_t dataAnswer = 0;
    std::vector<std::string> fired;
};

class EventPrimitiveTest : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        CEventPrimitive::RegisterType();
        orvia::RegisterGLObjects(&m_gl, &m_gl, &m_gl, &m_gl, &m_gl);
        orvia::SetCurrentContextType(ContextTypeWin);
        m_scene = std::make_unique<CSceneGraph>(false);
        m_lists = m_transitions.Last();
        m_lists->lists[QStringLiteral("Default")];
        m_scene->SetDefaultFrameBuffer(&m_output);
        bool create = true;
        m_node = m_scene->GetEventsNode(&create, QString());
        ASSERT_NE(m_node, nullptr);
        m_events = dynamic_cast<CEventPrimitive*>(m_node->GetPrimitive());
        ASSERT_NE(m_events, nullptr);
        m_other = orvia::test::MakeNode(ptype::Image2D, QStringLiteral("n"), m_scene.get());
        ASSERT_GE(m_scene->AddLink(m_other, nullptr, -1, true), 0);
    }
    void TearDown() override
    {
        m_scene.reset();
        orvia::SetCurrentContextType(0);
        orvia::RegisterGLObjects(nullptr, nullptr, nullptr, nullptr, nullptr);
        orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Register(ptype::Events, nullptr);
        SceneTest::TearDown();
    }
    void Play()
    {
        m_scene->AttachSceneElements(nullptr);
        m_scene->SetPlayStateWord(0x4);
    }
    // Renders the scene at the frame and field as the output does.
    void Render(int32_t frame, int32_t field = 0) { m_scene->Render(-1, frame, field, 0, false); }
    // A macro event at the frame whose text names it.
    void AddMacro(int32_t frame, const char* text)
    {
        auto* macro = dynamic_cast<CPBEMacro*>(m_events->AddEventAtFrame(kMacro, frame));
        ASSERT_NE(macro, nullptr);
        macro->macroText = QString::fromLatin1(text);
    }

    orvia::test::RecordingGL m_gl;
    orvia::test::FakeSceneOutput m_output;
    orvia::test::ListTransformEventsScope m_transitions;
    CPlaybackEventCodec m_codec;
    orvia::ScopedService<orvia::IEventChainCodec> m_codecService{&m_codec};
    RecordingHost m_host;
    orvia::ScopedService<orvia::IPlaybackEventHost> m_hostService{&m_host};
    std::unique_ptr<CSceneGraph> m_scene;
    orvia::test::ListTransformEvents* m_lists = nullptr;
    CNode* m_node = nullptr;
    CNode* m_other = nullptr;
    CEventPrimitive* m_events = nullptr;
};

TEST_F(EventPrimitiveTest, TheEventsNodeIsAPlaybackControlOfTheSevenTimelineAttributes)
{
    EXPECT_TRUE(m_events->IsEventPrimitive());
    EXPECT_EQ(m_events->GetRenderPassMask(), ptype::kMaskTimelineControl);
    for (int32_t id : {15, 19, 20, 21, 22, 23, 46}) {
        EXPECT_TRUE(m_events->IsAttributeAvailable(id, nullptr)) << id;
    }
    EXPECT_FALSE(m_events->IsAttributeAvailable(attr::XPosition, nullptr));
    EXPECT_FALSE(m_events->IsKindAllowed(0));
    EXPECT_FALSE(m_events->IsKindAllowed(kDataCommand));
    EXPECT_TRUE(m_events->IsKindAllowed(kMacro));
    EXPECT_TRUE(m_events->IsKeyframeTrigger(1));
    EXPECT_FALSE(m_events->IsKeyframeTrigger(2));
    EXPECT_EQ(m_events->AddEvent(0, kMacro, 5), nullptr);
}

TEST_F(EventPrimitiveTest, AFrameHoldsOneEventOfEachKind)
{
    const int32_t end = m_node->GetEndFrame();
    CPlaybackEvent* first = m_events->AddEventAtFrame(kMacro, end + 10);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(m_node->GetEndFrame(), end + 10);
    EXPECT_EQ(m_events->AddEventAtFrame(kMacro, end + 10), first);
    // Whatever the triggers.
    CPlaybackEvent* timer = m_events->AddEvent(2, kTimer, end + 10);
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->GetTrigger(), 2);
    EXPECT_EQ(m_events->FindEvent(2, kTimer, end + 10), timer);
    EXPECT_EQ(m_events->FindEvent(1, kTimer, end + 10), nullptr);
    // Adding it again answers it, with the trigger given.
    EXPECT_EQ(m_events->AddEvent(1, kTimer, end + 10), timer);
    EXPECT_EQ(timer->GetTrigger(), 1);
    EXPECT_EQ(m_events->CountEventsAt(end + 10), 2);
    EXPECT_EQ(m_events->GetEvent(0, end + 10), first);
    EXPECT_EQ(m_events->GetEvent(kTimer, end + 10), timer);
    EXPECT_EQ(m_events->AddEventAtFrame(10, end + 10), nullptr);
}

TEST_F(EventPrimitiveTest, RemovingEventsTakesTheKeyWithTheLastOne)
{
    AddMacro(20, "a");
    ASSERT_NE(m_events->AddEventAtFrame(kTimer, 20), nullptr);
    // The first of two: the second starts the chain, under the same key.
    EXPECT_TRUE(m_events->RemoveEventAtFrame(kMacro, 20));
    ASSERT_NE(m_events->GetEvent(0, 20), nullptr);
    EXPECT_EQ(m_events->GetEvent(0, 20)->GetKind(), kTimer);
    EXPECT_FALSE(m_events->RemoveEventAtFrame(kMacro, 20));
    EXPECT_TRUE(m_events->RemoveEventAtFrame(kTimer, 20));
    CTransformation* t = m_node->GetActiveTransformation();
    EXPECT_EQ(t->GetFirstKeyFrame(attr::PlaybackEvent), -1);
    EXPECT_TRUE(t->GetEventChains().empty());
}

TEST_F(EventPrimitiveTest, AKeyFrameFiresOncePerPassOnTheEventField)
{
    AddMacro(10, "ten");
    Play();
    // Before play nothing fires.
    m_scene->SetPlayStateWord(0);
    Render(10);
    EXPECT_TRUE(m_host.fired.empty());
    Play();
    Render(9);
    Render(10);
    Render(10); // a repaint
    EXPECT_EQ(m_host.fired, std::vector<std::string>{"macro ten (posted)"});

    // Interlaced, option 27 clear: field 2 only.
    m_host.fired.clear();
    m_output.fieldOneFirst = false;
    m_output.fieldPlay = true;
    m_node->GetActiveTransformation()->GetPlayState().SetLastProcessedFrame(-1);
    Render(10, 1);
    EXPECT_TRUE(m_host.fired.empty());
    Render(10, 2);
    EXPECT_EQ(m_host.fired.size(), 1u);
}

TEST_F(EventPrimitiveTest, PausesApplyToTheTransitionBeforeTheChainFires)
{
    m_lists->AddNode(QStringLiteral("Default"), m_node);
    m_lists->AddNode(QStringLiteral("Default"), m_other);
    ASSERT_TRUE(m_node->SetPause(30, 1, 1, 0));
    AddMacro(30, "a");
    ASSERT_NE(m_events->AddEventAtFrame(kGlobalActivation, 30), nullptr);
    ASSERT_NE(m_events->AddEventAtFrame(kTimer, 30), nullptr);
    Play();
    Render(30);
    EXPECT_EQ(m_host.fired, (std::vector<std::string>{"macro a (posted)", "external ", "timer 2"}));
    EXPECT_TRUE(m_node->GetActiveTransformation()->IsPaused());
    EXPECT_TRUE(m_other->GetActiveTransformation()->IsPaused());
    // While paused nothing fires again.
    m_host.fired.clear();
    Render(31);
    EXPECT_TRUE(m_host.fired.empty());
}

// A pause is its key: the value a lone pause key holds after it, and the
// ramp up to it from frame 0, pause nothing; a timed pause's ramped type
// does not make a take pause before its key.
TEST_F(EventPrimitiveTest, APauseActsAtItsKeyAlone)
{
    m_lists->AddNode(QStringLiteral("Default"), m_node);
    m_lists->AddNode(QStringLiteral("Default"), m_other);
    constexpr int32_t kTimed = 2;
    ASSERT_TRUE(m_node->SetPause(30, 5, kTimed, 4));
    Play();
    Render(15);
    EXPECT_FALSE(m_node->GetActiveTransformation()->IsPaused()) << "before the key";
    EXPECT_FALSE(m_other->GetActiveTransformation()->IsPaused());
    Render(30);
    EXPECT_EQ(m_node->GetActiveTransformation()->GetPlayState().GetPauseKind(), kTimed);
    EXPECT_EQ(m_other->GetActiveTransformation()->GetPlayState().GetPauseKind(), kTimed);
}

// The events' take pause released: the nodes it held go on with them, and
// the frames after the key do not pause again.
TEST_F(EventPrimitiveTest, AReleasedTakePauseLetsTheTransitionGoOn)
{
    m_lists->AddNode(QStringLiteral("Default"), m_node);
    m_lists->AddNode(QStringLiteral("Default"), m_other);
    ASSERT_TRUE(m_node->SetPause(30, 5, 1, 0));
    Play();
    Render(30);
    ASSERT_TRUE(m_other->GetActiveTransformation()->IsPaused());
    ASSERT_TRUE(m_scene->ContinueFromPause());
    Render(30);
    EXPECT_FALSE(m_node->GetActiveTransformation()->IsPaused());
    EXPECT_FALSE(m_other->GetActiveTransformation()->IsPaused()) << "held by the events' pause";
    Render(31);
    EXPECT_FALSE(m_node->GetActiveTransformation()->IsPaused()) << "no key at 31";
    EXPECT_FALSE(m_other->GetActiveTransformation()->IsPaused());
}

TEST_F(EventPrimitiveTest, AnExportFiresEventsButNeverPauses)
{
    m_lists->AddNode(QStringLiteral("Default"), m_node);
    ASSERT_TRUE(m_node->SetPause(40, 1, 1, 0));
    AddMacro(40, "{THIS_SCENE_INDEX}/{THIS_SCENE_INDEX}");
    m_output.renderingOffline = true;
    m_output.exporting = true;
    m_scene->AttachSceneElements(nullptr);
    Render(40);
    const std::string serial = std::to_string(m_scene->GetSerial());
    EXPECT_EQ(m_host.fired, std::vector<std::string>{"macro " + serial + "/" + serial + " (sent)"});
    EXPECT_FALSE(m_node->GetActiveTransformation()->IsPaused());
    // A thumbnail (off line, not an export) runs no macro.
    m_host.fired.clear();
    m_output.exporting = false;
    Render(41);
    m_node->GetActiveTransformation()->GetPlayState().SetLastProcessedFrame(-1);
    Render(40);
    EXPECT_TRUE(m_host.fired.empty());
}

// The play item that holds the scene, as it names its message file.
class MessageFileEntry : public orvia::IScenePlayEntry
{
public:
    bool IsEffectIdle() const override { return false; }
    void SetPlayState(uint32_t, bool) override {}
    QString GetMessageFilePath() const override { return path; }
    QString path;
};

// A Frame Notify reports its id with the message's file and the events
// node's name on live playout; a thumbnail or an export reports nothing.
TEST_F(EventPrimitiveTest, AFrameNotifyReportsTheMessageFileOnLivePlayoutOnly)
{
    auto* notify = dynamic_cast<CPBEFrameNotify*>(m_events->AddEventAtFrame(kFrameNotify, 10));
    ASSERT_NE(notify, nullptr);
    ASSERT_TRUE(notify->SetNotifyId(7));
    MessageFileEntry entry;
    entry.path = QStringLiteral("/messages/00000005.orv");
    Play();
    m_scene->SetPlayEntry(&entry);
    Render(10);
    EXPECT_EQ(m_host.fired, std::vector<std::string>{"notify /messages/00000005.orv " + m_node->GetName() + " 7"});
    for (const bool exporting : {false, true}) {
        m_host.fired.clear();
        m_output.renderingOffline = true;
        m_output.exporting = exporting;
        m_node->GetActiveTransformation()->GetPlayState().SetLastProcessedFrame(-1);
        Render(10);
        EXPECT_TRUE(m_host.fired.empty()) << (exporting ? "an export" : "a thumbnail");
    }
    m_scene->SetPlayEntry(nullptr);
}

TEST_F(EventPrimitiveTest, ActivationNamesAreReadFromTheChainOfAKey)
{
    auto* activation = m_events->AddEventAtFrame(kActivation, 12);
    ASSERT_NE(activation, nullptr);
    dynamic_cast<CPBEActivation&>(*activation).AddTransition(QStringLiteral("Out"));
    AddMacro(12, "x");
    const CTransformation& t = *m_node->GetActiveTransformation();
    EXPECT_EQ(m_events->GetActivationNames(t, 12 - t.GetStart()), QStringList{"Out"});
    EXPECT_EQ(m_events->ResetFiredEvents(t, 12 - t.GetStart(), kMacro), 1);
}

// An export reaching a Save-As activation with a hold pauses on its key
// frame for the hold, then processes that frame again and activates once.
TEST_F(EventPrimitiveTest, AHeldSaveAsActivationHoldsTheExportAndThenFiresOnce)
{
    m_lists->lists[QStringLiteral("Out")];
    auto* saveAs = dynamic_cast<CPBESaveAsActivation*>(m_events->AddEventAtFrame(kSaveAsActivation, 20));
    ASSERT_NE(saveAs, nullptr);
    saveAs->AddTransition(QStringLiteral("Out"));
    saveAs->SetHold(3.0F);
    m_output.renderingOffline = true;
    m_output.exporting = true;
    m_scene->AttachSceneElements(nullptr);
    CTransformation* t = m_node->GetActiveTransformation();

    Render(20);
    EXPECT_TRUE(t->IsPaused());
    EXPECT_NE(m_scene->GetActiveTransformName(), QStringLiteral("Out"));
    // The hold's frames: the output's clock runs on while the transition
    // stays on its key frame, and nothing fires.
    for (int32_t clock = 21; clock <= 22; ++clock) {
        EXPECT_FALSE(t->Advance()) << clock;
        Render(clock);
        EXPECT_NE(m_scene->GetActiveTransformName(), QStringLiteral("Out")) << clock;
    }
    EXPECT_TRUE(t->Advance()); // the hold ends
    Render(23);                // the key frame once more
    EXPECT_FALSE(t->IsPaused());
    EXPECT_EQ(m_scene->GetActiveTransformName(), QStringLiteral("Out"));
    EXPECT_FALSE(saveAs->IsHoldDone());

    // The frame again (a repaint) fires nothing more.
    m_scene->SetActiveTransform(QStringList{QStringLiteral("Default")});
    Render(23);
    EXPECT_NE(m_scene->GetActiveTransformName(), QStringLiteral("Out"));
}

} // namespace

namespace {

TEST_F(EventPrimitiveTest, ADataCommandOnAKeyFrameIsHandedToItsNodeThroughTheHost)
{
    CPlaybackEvent* event = m_events->AddEventAtFrame(kDataCommand, 10);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->GetTypeName(), QStringLiteral("Data Command"));
    Play();
    Render(10);
    const std::string expected = "data " + m_node->GetName() + " 255 0";
    EXPECT_EQ(m_host.fired, std::vector<std::string>{expected});
    // The host's answer is the event's: negative when no data object takes it.
    m_host.dataAnswer = -1;
    EXPECT_FALSE(event->Fire());
    m_host.dataAnswer = 3;
    EXPECT_TRUE(event->Fire());
    // Without a host it does nothing.
    orvia::ScopedService<orvia::IPlaybackEventHost> none{nullptr};
    m_host.fired.clear();
    EXPECT_FALSE(event->Fire());
    EXPECT_TRUE(m_host.fired.empty());
}

} // namespace
