// Stepping through a scene: the nearest key frames over the nodes and the
// timeline nodes, the earliest start, the pausable-node pass, the pause
// status texts on the output, the control nodes made on demand, and the
// event frames of the events node.

#include "support/scene/FakePauseGpi.h"
#include "support/scene/FakeSceneOutput.h"
#include "support/scene/SceneTestSupport.h"

#include "platform/prompt/PromptCollector.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/control/LoopPrimitive.h"
#include "scene/control/PausePrimitive.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/EventTimelineRole.h"
#include "scene/ports/OutputStatus.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

namespace attr = orvia::attr;
namespace ptype = orvia::ptype;
using orvia::test::MakeNode;

class NavigationStatusOutput : public orvia::test::FakeSceneOutput, public orvia::IOutputStatus
{
public:
    void ShowStatus(const QString& text) override { texts.push_back(text); }
    std::vector<QString> texts;
};

class NavigationPausablePrimitive : public orvia::test::TestPrimitive
{
public:
    explicit NavigationPausablePrimitive(bool answer) : TestPrimitive(ptype::Image2D), m_answer(answer) {}
    bool IsPausable(int32_t argument) override
    {
        arguments.push_back(argument);
        return m_answer;
    }
    std::vector<int32_t> arguments;

private:
    bool m_answer;
};

class NavigationEventPrimitive : public orvia::test::TestPrimitive
{
public:
    NavigationEventPrimitive() : TestPrimitive(ptype::Events) {}
    bool IsEventPrimitive() const override { return true; }
};

std::unique_ptr<CPrimitive> MakeNavigationEvents(int32_t, int32_t)
{
    return std::make_unique<NavigationEventPrimitive>();
}

class SceneNavigation : public orvia::test::SceneTest
{
protected:
    CNode* Add(const QString& name, int32_t start = 0)
    {
        CNode* node = MakeNode(ptype::Image2D, name, &m_scene);
        EXPECT_GE(m_scene.AddLink(node, nullptr, -1, true), 0);
        node->SetStartFrame(start, false);
        return node;
    }
    CSceneGraph m_scene{false};
};

TEST_F(SceneNavigation, TheNearestKeyAfterAndBeforeAFrame)
{
    EXPECT_EQ(m_scene.GetNextKeyFrame(10), 0);
    EXPECT_EQ(m_scene.GetPreviousKeyFrame(0), 0);
    EXPECT_EQ(m_scene.GetMinStartFrame(), INT32_MAX);

    CNode* a = Add(QStringLiteral("A"));
    CNode* b = Add(QStringLiteral("B"), 4);
    ASSERT_TRUE(a->SetKeyFrame(attr::XPosition, 10, 1.0, -1, 1, nullptr, false));
    ASSERT_TRUE(a->SetKeyFrame(attr::XPosition, 40, 2.0, -1, 1, nullptr, false));
    ASSERT_TRUE(b->SetKeyFrame(attr::YPosition, 25, 2.0, -1, 1, nullptr, false));
    EXPECT_EQ(m_scene.GetNextKeyFrame(10), 25);
    EXPECT_EQ(m_scene.GetNextKeyFrame(25), 40);
    EXPECT_EQ(m_scene.GetNextKeyFrame(40), m_scene.GetMaxEndFrame());
    EXPECT_EQ(m_scene.GetPreviousKeyFrame(40), 25);
    EXPECT_EQ(m_scene.GetPreviousKeyFrame(25), 10);
    EXPECT_EQ(m_scene.GetMinStartFrame(), 0);

    // Only timeline nodes count for the timeline's own steps.
    EXPECT_EQ(m_scene.GetPreviousTimelineKeyFrame(40), 0);
    ASSERT_TRUE(m_scene.AddTimelineNode(b));
    EXPECT_EQ(m_scene.GetNextTimelineKeyFrame(10), 25);
    EXPECT_EQ(m_scene.GetPreviousTimelineKeyFrame(40), 25);
}

TEST_F(SceneNavigation, ThePausablePassAsksVisiblePrimitives)
{
    EXPECT_TRUE(m_scene.ForEachPausableNode(3));
    auto* yes = new NavigationPausablePrimitive(true);
    ASSERT_GE(m_scene.AddLink(new CNode(yes, &m_scene, true), nullptr, -1, true), 0);
    EXPECT_TRUE(m_scene.ForEachPausableNode(3));
    EXPECT_EQ(yes->arguments, std::vector<int32_t>{3});
    // The base answer is false.
    ASSERT_GE(m_scene.AddLink(MakeNode(ptype::Image2D, QStringLiteral("Plain"), &m_scene), nullptr, -1, true), 0);
    EXPECT_FALSE(m_scene.ForEachPausableNode(3));
}

TEST_F(SceneNavigation, PauseStatusTextsGoToTheOutput)
{
    EXPECT_FALSE(m_scene.ShowPauseStatus(1, 0));
    NavigationStatusOutput output;
    m_scene.SetDefaultFrameBuffer(&output);
    m_scene.SetMessageName(QStringLiteral("Headlines"));
    const std::vector<std::pair<std::pair<int32_t, int32_t>, QString>> cases = {
        {{1, 0}, QStringLiteral("<Headlines>: Paused for Keypress")},
        {{2, 0}, QStringLiteral("<Headlines>: Paused for Delay")},
        {{3, 0}, QStringLiteral("<Headlines>: Paused for GPI")},
        {{3, 4}, QStringLiteral("<Headlines>: Paused for GPI 4")},
        {{9, 0}, QStringLiteral("<Headlines>: Paused")},
        {{0, 7}, QString()},
    };
    for (const auto& [arguments, text] : cases) {
        EXPECT_TRUE(m_scene.ShowPauseStatus(arguments.first, arguments.second));
        EXPECT_EQ(m_scene.GetStatusText(), text);
        EXPECT_EQ(output.texts.back(), text);
    }
    m_scene.SetDefaultFrameBuffer(nullptr);
}

TEST_F(SceneNavigation, LoopsAndPausesNodesAreMadeOnce)
{
    bool create = false;
    EXPECT_EQ(m_scene.GetLoopsNode(&create), nullptr);
    create = true;
    CNode* loops = m_scene.GetLoopsNode(&create);
    ASSERT_NE(loops, nullptr);
    EXPECT_TRUE(create);
    EXPECT_EQ(loops->GetNodeName(), QStringLiteral("Loops"));
    EXPECT_EQ(m_scene.GetLoopNode(), loops);
    EXPECT_NE(dynamic_cast<CLoopPrimitive*>(loops->GetPrimitive()), nullptr);
    EXPECT_EQ(m_scene.GetLoopsNode(&create), loops);
    EXPECT_FALSE(create);

    create = true;
    CNode* pauses = m_scene.GetPauseNode(&create);
    ASSERT_NE(pauses, nullptr);
    EXPECT_EQ(pauses->GetNodeName(), QStringLiteral("Pauses"));
    EXPECT_FALSE(m_scene.IsPausedAt(10, 0));
    ASSERT_TRUE(pauses->SetPause(10, 1, 2, 5));
    EXPECT_TRUE(m_scene.IsPausedAt(10, 0));
    EXPECT_TRUE(m_scene.IsPausedAt(10, 2));
    EXPECT_FALSE(m_scene.IsPausedAt(10, 1));
}

class SceneEvents : public SceneNavigation
{
protected:
    void SetUp() override
    {
        SceneNavigation::SetUp();
        orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Register(ptype::Events, &MakeNavigationEvents);
    }
    void TearDown() override
    {
        orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Register(ptype::Events, nullptr);
        SceneNavigation::TearDown();
    }
};

TEST_F(SceneEvents, EventFramesComeFromTheEventsNode)
{
    CNode* other = Add(QStringLiteral("Other"), 3);
    ASSERT_NE(other, nullptr);
    const int32_t maxEnd = m_scene.GetMaxEndFrame();
    EXPECT_EQ(m_scene.GetEventFrame(2), maxEnd);
    EXPECT_EQ(m_scene.GetNextEventFrame(0), maxEnd);
    EXPECT_EQ(m_scene.GetPreviousEventFrame(50), 0);

    CNode* events = m_scene.AddEventNode(QString());
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(events->GetNodeName(), QStringLiteral("Events"));
    for (int32_t frame : {20, 60, 90}) {
        ASSERT_TRUE(events->SetPause(frame, 1, 4, 0));
    }
    ASSERT_TRUE(events->SetPause(40, 1, 1, 0)); // a key pause is no event

    EXPECT_EQ(m_scene.GetNextEventFrame(20), 60);
    EXPECT_EQ(m_scene.GetNextEventFrame(90), m_scene.GetMaxEndFrame());
    EXPECT_EQ(m_scene.GetPreviousEventFrame(60), 20);
    EXPECT_EQ(m_scene.GetPreviousEventFrame(20), 0);

    NavigationStatusOutput output;
    output.displayFrame = 30;
    const std::vector<std::pair<int32_t, int32_t>> withoutOutput = {
        {-6, 90}, {-4, m_scene.GetMaxEndFrame()}, {-3, 0}, {-1, 0}, {0, 0}, {1, 0}, {2, 20}, {3, 60}, {4, 90},
        {5, m_scene.GetMaxEndFrame()}};
    for (const auto& [code, frame] : withoutOutput) {
        EXPECT_EQ(m_scene.GetEventFrame(code), frame) << code;
    }
    m_scene.SetDefaultFrameBuffer(&output);
    EXPECT_EQ(m_scene.GetEventFrame(-4), 60);
    EXPECT_EQ(m_scene.GetEventFrame(-3), 20);
    m_scene.SetDefaultFrameBuffer(nullptr);

    CNode* second = m_scene.AddEventNode(QString());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetNodeName(), QStringLiteral("Event 2"));
}

// The event node of a transform: the timeline's event nodes first, then the
// transform's own, then the events node (made on request).
TEST_F(SceneEvents, TheEventNodeOfATransformIsLookedForInTheTimelineFirst)
{
    const QString out = QStringLiteral("Effect Out");
    EXPECT_EQ(m_scene.FindEventNodeForTransform(false, QString()), nullptr) << "no events node, none made";
    CNode* events = m_scene.FindEventNodeForTransform(true, QString());
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(events, m_scene.GetEventsNode());
    CNode* second = m_scene.AddEventNode(QString());
    ASSERT_NE(second, nullptr);

    EXPECT_EQ(m_scene.FindEventNodeForTransform(false, out), events) << "nothing of the transform: the events node";
    EXPECT_FALSE(events->HasTransformation(out)) << "and it is not given the transform";

    CNode* title = Add(QStringLiteral("Title"));
    ASSERT_TRUE(m_scene.AddTimelineNode(title));
    ASSERT_TRUE(m_scene.AddTimelineNode(second));
    EXPECT_EQ(m_scene.FindEventNodeForTransform(false, QString()), second) << "the timeline's first event node";

    second->SetHoldLastFrame(true);
    EXPECT_EQ(m_scene.FindEventNodeForTransform(true, out), second);
    ASSERT_TRUE(second->HasTransformation(out));
    ASSERT_NE(second->GetActiveTransformation(), nullptr);
    EXPECT_EQ(second->GetActiveTransformation()->GetName(), out);
    EXPECT_FALSE(second->GetHoldLastFrame());
    EXPECT_FALSE(events->HasTransformation(out));
    EXPECT_EQ(m_scene.FindEventNodeForTransform(false, out), second) << "found by its transformation";
}

TEST_F(SceneNavigation, GpiPausesOnGlobalLinesAreReported)
{
    orvia::test::FakePauseGpi gpi;
    gpi.globalNumbers = {4};
    orvia::ScopedService<orvia::IPauseGpi> service(&gpi);
    NavigationStatusOutput output;
    m_scene.SetDefaultFrameBuffer(&output);
    bool create = true;
    CNode* node = m_scene.GetPauseNode(&create);
    ASSERT_NE(node, nullptr);
    ASSERT_TRUE(node->SetPause(0, 1, 1, 0));
    ASSERT_TRUE(node->SetPause(10, 1, 3, 4));
    ASSERT_TRUE(node->SetPause(12, 1, 1, 0));
    orvia::PromptCollector prompts;
    m_scene.CheckGpiPauseConflicts();
    // One warning for every frame that pauses for the line (the step key
    // holds until the key pause at frame 12).
    const std::vector<orvia::PromptRecord> records = prompts.Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].text, QStringLiteral("Use of GPI 4 for pause at frame 10 may yield unexpected results"));
    EXPECT_EQ(records[1].text, QStringLiteral("Use of GPI 4 for pause at frame 11 may yield unexpected results"));
    EXPECT_EQ(records[0].caption, QStringLiteral("Global GPI Conflict!"));
    gpi.enabled = false;
    prompts.Clear();
    m_scene.CheckGpiPauseConflicts();
    EXPECT_EQ(prompts.Count(), 0u);
    m_scene.SetDefaultFrameBuffer(nullptr);
}

} // namespace

namespace {

// An events primitive that notes which playback events it was asked to reset.
class ResettableEvents : public orvia::test::TestPrimitive, public orvia::IEventTimelineRole
{
public:
    ResettableEvents() : TestPrimitive(ptype::Events) {}
    bool IsEventPrimitive() const override { return true; }
    std::unique_ptr<LoopSpan> GetLoopAt(int32_t) override { return nullptr; }
    QStringList GetActivationNames(const CTransformation&, int32_t) const override { return {}; }
    int32_t ResetFiredEvents(const CTransformation& transformation, int32_t keyFrame, int32_t kind) override
    {
        resets.push_back(transformation.GetName() + QStringLiteral(" %1 %2").arg(keyFrame).arg(kind));
        return 2;
    }
    std::vector<QString> resets;
};

TEST_F(SceneNavigation, EventsThatFireOncePerFileRenderAreResetAtTheirFirstKey)
{
    EXPECT_EQ(m_scene.ResetKind8PlaybackEvents(), 0) << "an empty scene";
    auto* events = new ResettableEvents;
    auto* node = new CNode(events, &m_scene, true);
    ASSERT_GE(m_scene.AddLink(node, nullptr, -1, true), 0);
    CTransformation* base = node->GetActiveTransformation();
    base->Resize(29.0f, false, true);
    ASSERT_TRUE(base->SetKey(attr::PlaybackEvent, 9, 1.0));
    ASSERT_TRUE(base->SetKey(attr::PlaybackEvent, 5, 1.0));
    ASSERT_TRUE(node->AddTransformation(QStringLiteral("Effect Out"), true, nullptr, 0));
    // An ordinary node's keys on the attribute are no events of the scene.
    CNode* image = Add(QStringLiteral("Image"));
    image->GetActiveTransformation()->Resize(29.0f, false, true);
    image->GetActiveTransformation()->SetKey(attr::PlaybackEvent, 3, 1.0);

    EXPECT_EQ(m_scene.ResetKind8PlaybackEvents(), 2);
    const std::vector<QString> expected = {QStringLiteral("Default 5 8")};
    EXPECT_EQ(events->resets, expected) << "a transformation without events keys is passed over";
}

} // namespace
