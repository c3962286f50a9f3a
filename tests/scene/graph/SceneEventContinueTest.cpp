// Continuing a scene that waits at an event: the events transformation's
// pause is released through its play state (a take, a continue request, a
// GPI input), the document's window hears of the continue, and a follow
// node's transformation is resumed with the events.

#include "platform/services/ServiceSlot.h"
#include "scene/animation/Transformation.h"
#include "scene/animation/TransformationPlayState.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/scene/FakePauseGpi.h"
#include "support/scene/FakeSceneDocument.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

namespace {

using PlayState = CTransformationPlayState;

class SceneEventContinue : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        CNode* events = orvia::test::MakeNode(orvia::ptype::Events, QStringLiteral("Events"), &m_scene);
        ASSERT_GE(m_scene.AddLink(events, nullptr, -1, true), 0);
        m_events = m_scene.GetEventsTransformation();
        ASSERT_NE(m_events, nullptr);
    }
    void TearDown() override
    {
        m_scene.Clear(CSceneGraph::kClearAll);
        SceneTest::TearDown();
    }

    orvia::test::FakeSceneDocument m_document;
    CSceneGraph m_scene{false, &m_document};
    CTransformation* m_events = nullptr;
};

TEST_F(SceneEventContinue, APauseIsContinuedByItsKind)
{
    struct Case
    {
        int32_t kind;
        int32_t argument;
        bool triggered;   // TriggerEventsTransformation's answer
        bool continued;   // a continue was requested and posted
        bool pauseOver;   // the pause ends at its next check
    };
    const Case cases[] = {
        {PlayState::kPauseTake, 0, true, true, true},
        {PlayState::kPauseEvent, 0, true, true, true},
        {PlayState::kPauseGpi, 9, true, true, true},
        {PlayState::kPauseTimed, 30, false, false, false},
        {PlayState::kNoPause, 0, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        m_document.continues.clear();
        m_events->ResetPlayState(0);
        m_events->SetPause(c.kind, c.argument);
        EXPECT_EQ(m_scene.TriggerEventsTransformation(m_events), c.triggered);
        EXPECT_EQ(m_events->GetPlayState().IsContinueRequested(), c.continued);
        EXPECT_EQ(m_document.continues.size(), c.continued ? 1u : 0u);
        EXPECT_EQ(m_events->IsPauseOver(1, 0), c.pauseOver);
    }
    EXPECT_FALSE(m_scene.TriggerEventsTransformation(nullptr));
}

TEST_F(SceneEventContinue, ContinuingTheEventsOrOnlyClearingThem)
{
    m_events->SetPause(PlayState::kPauseTake, 0);
    EXPECT_TRUE(m_scene.ContinueEvents(nullptr, true));
    EXPECT_FALSE(m_events->IsPaused()) << "clear-only ends the pause";
    EXPECT_TRUE(m_document.continues.empty()) << "and tells no one";
    EXPECT_TRUE(m_scene.ContinueEvents(nullptr, false));
    EXPECT_TRUE(m_events->GetPlayState().IsContinueRequested());
    ASSERT_EQ(m_document.continues.size(), 1u);
    EXPECT_EQ(m_document.continues[0], std::make_pair(&m_scene, 0)) << "no output: frame buffer 0";

    CSceneGraph bare(false);
    EXPECT_FALSE(bare.ContinueEvents(nullptr, false)) << "no events node";
    EXPECT_FALSE(bare.ResumeEvents());
}

// A GPI pause on output with the board's input line waits for the line:
// the trigger hands it the input and answers false.
TEST_F(SceneEventContinue, AGpiPauseTakesItsInputWithTheBoardOn)
{
    orvia::test::FakePauseGpi gpi;
    gpi.enabled = true;
    gpi.modes[{1, 0}] = orvia::IPauseGpi::kModeInput;
    orvia::ScopedService<orvia::IPauseGpi> service(&gpi);
    m_events->SetPause(PlayState::kPauseGpi, 9);
    EXPECT_TRUE(m_scene.SignalEventsGpiPause());
    EXPECT_TRUE(m_events->IsPauseOver(1, 0));
    // Not on output: the pause is continued instead.
    m_events->ResetPlayState(0);
    m_events->SetPause(PlayState::kPauseGpi, 9);
    EXPECT_TRUE(m_scene.TriggerEventsTransformation(m_events));
    EXPECT_EQ(m_document.continues.size(), 1u);
    m_events->ResetPlayState(0);
    m_events->SetPause(PlayState::kPauseTimed, 9);
    EXPECT_FALSE(m_scene.SignalEventsGpiPause()) << "only a GPI pause takes an input";
}

TEST_F(SceneEventContinue, TheFollowNodeResumesWithTheEvents)
{
    CNode* follow = orvia::test::MakeNode(0, QStringLiteral("Follow"), &m_scene);
    ASSERT_GE(m_scene.AddLink(follow, nullptr, -1, true), 0);
    m_scene.SetFollowNode(follow);
    EXPECT_FALSE(m_scene.IsWaitingAtEvent()) << "not playing";
    follow->GetActiveTransformation()->SetPause(PlayState::kPauseTake, 0);
    EXPECT_TRUE(m_scene.ResumeEvents());
    EXPECT_TRUE(follow->GetActiveTransformation()->GetPlayState().IsContinueRequested());
    EXPECT_FALSE(m_events->GetPlayState().IsContinueRequested()) << "the events were not paused";

    // A removed follow node is forgotten.
    m_scene.RemoveNode(follow, true, false);
    EXPECT_EQ(m_scene.GetFollowNode(), nullptr);
}

TEST_F(SceneEventContinue, ContinuingATransformEventReleasesItsOtherNodes)
{
    orvia::test::ListTransformEventsScope scope;
    orvia::test::FakeSceneDocument document;
    CSceneGraph scene(false, &document);
    CNode* a = orvia::test::MakeNode(0, QStringLiteral("A"), &scene);
    CNode* b = orvia::test::MakeNode(0, QStringLiteral("B"), &scene);
    ASSERT_GE(scene.AddLink(a, nullptr, -1, true), 0);
    ASSERT_GE(scene.AddLink(b, nullptr, -1, true), 0);
    CTransformation* ta = a->GetActiveTransformation();
    CTransformation* tb = b->GetActiveTransformation();
    scope.Last()->AddNode(ta->GetName(), a);
    scope.Last()->AddNode(ta->GetName(), b);
    ta->SetPause(PlayState::kPauseTake, 0);
    tb->SetPause(PlayState::kPauseTake, 0);
    EXPECT_TRUE(scene.ContinueTransformEvent(ta));
    EXPECT_FALSE(ta->IsPaused());
    EXPECT_FALSE(tb->IsPaused());
    EXPECT_EQ(document.continues.size(), 1u);

    CTransformation unnamed;
    unnamed.SetName(QStringLiteral("Nowhere"));
    EXPECT_FALSE(scene.ContinueTransformEvent(&unnamed)) << "no transform event of that name";
    scene.Clear(CSceneGraph::kClearAll);
}

} // namespace
