// The scene's transforms outside the render pass: kinds of names, roles,
// the last-ending node, whether a scene has finished playing, and the
// stretching of the animation to a new length.

#include "support/LogCapture.h"
#include "support/scene/SceneTestSupport.h"

#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneElements.h"
#include "scene/graph/PendingRecord.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/3DMotionPath.h"
#include "scene/ports/AddEventDialog.h"
#include "scene/ports/TransitionRules.h"
#include "support/scene/FakePropertyManager.h"
#include "support/scene/FakeSceneDocument.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

namespace ptype = orvia::ptype;

TEST(SceneTransformKinds, NamesAreComparedWithTheirCase)
{
    const std::pair<const char*, int32_t> cases[] = {
        {"Default", 0},    {"Update In", 1},  {"Update Out", 2}, {"Effect In", 3},
        {"Effect Out", 4}, {"update in", 5},  {"Effect in", 5},  {"Wipe", 5},
        {"", 5},
    };
    for (const auto& [name, kind] : cases) {
        EXPECT_EQ(CSceneGraph::GetTransformKind(QString::fromLatin1(name)), kind) << name;
    }
}

class SceneTransforms : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        m_scene = std::make_unique<CSceneGraph>(false);
        m_events = m_scope.Last();
    }
    void TearDown() override
    {
        m_scene.reset();
        SceneTest::TearDown();
    }
    // A node whose "Default" transformation runs from `start` to `end`.
    CNode* Add(const char* name, int32_t start, int32_t end, CNode* parent = nullptr)
    {
        CNode* node = orvia::test::MakeNode(ptype::Image2D, QString::fromLatin1(name), m_scene.get());
        CTransformation* t = node->FindTransformation(QStringLiteral("Default"));
        t->SetStart(start);
        t->Resize(static_cast<float>(end - start), false, true);
        EXPECT_GE(m_scene->AddLink(node, parent, -1, true), 0);
        return node;
    }
    void AddTransformTo(CNode* node, const QString& name, int32_t start, int32_t end)
    {
        ASSERT_TRUE(node->AddTransformation(name, true, nullptr, start));
        CTransformation* t = node->FindTransformation(name);
        t->SetStart(start);
        t->Resize(static_cast<float>(end - start), false, true);
        m_events->AddNode(name, node);
    }

    orvia::test::ListTransformEventsScope m_scope;
    std::unique_ptr<CSceneGraph> m_scene;
    orvia::test::ListTransformEvents* m_events = nullptr;
};

TEST_F(SceneTransforms, RolesFallBackToTheirDefaultNames)
{
    EXPECT_EQ(m_scene->GetRoleTransformName(3, QStringLiteral("Effect In")), QStringLiteral("Effect In"));
    m_scene->AssignTransformRole(3, QStringLiteral("Fly In"));
    m_scene->AssignTransformRole(7, QStringLiteral("Nothing"));
    EXPECT_EQ(m_scene->GetRoleTransformName(3, QStringLiteral("Effect In")), QStringLiteral("Fly In"));
    EXPECT_EQ(m_scene->GetRoleName(3), QStringLiteral("Fly In"));
    EXPECT_EQ(m_scene->GetRoleName(4), QStringLiteral("Effect Out"));
    EXPECT_EQ(m_scene->GetRoleTransformName(0, QStringLiteral("Mine")), QStringLiteral("Mine"));
    EXPECT_EQ(m_scene->GetRoleTransformName(5, QStringLiteral("Mine")), QStringLiteral("Mine"));
    EXPECT_EQ(m_scene->GetRoleTransformName(6, QStringLiteral("Mine")), QString());
    EXPECT_FALSE(m_scene->HasRoleTransform(3, QStringLiteral("Effect In")));
    m_events->lists[QStringLiteral("Fly In")];
    EXPECT_TRUE(m_scene->HasRoleTransform(3, QStringLiteral("Effect In")));
}

TEST_F(SceneTransforms, LastEndingNodeKeepsTheFirstOfEqualEnds)
{
    CNode* a = Add("a", 0, 40);
    CNode* b = Add("b", 10, 40);
    Add("c", 0, 20);
    EXPECT_EQ(m_scene->FindLastEndingNode(QStringLiteral("Default"), false), a);
    a->GetPrimitive()->SetVisibleFlag(false);
    EXPECT_EQ(m_scene->FindLastEndingNode(QStringLiteral("Default"), true), b);
    EXPECT_EQ(m_scene->FindLastEndingNode(QStringLiteral("Missing"), false), nullptr);
    EXPECT_EQ(m_scene->GetMaxEndFrameAllTransforms(), 40);
}

TEST_F(SceneTransforms, FinishedRules)
{
    EXPECT_TRUE(m_scene->IsFinished(false, false)) << "no nodes: static";

    CNode* a = Add("a", 0, 29);
    AddTransformTo(a, QStringLiteral("Update Out"), 0, 9); // two transformations: not static
    CTransformation* def = a->FindTransformation(QStringLiteral("Default"));
    def->SetHoldLast(true);
    ASSERT_FALSE(m_scene->IsStatic(true));

    def->SetCurrentFrame(10);
    EXPECT_FALSE(m_scene->IsFinished(false, false));
    def->SetCurrentFrame(29);
    EXPECT_TRUE(m_scene->IsFinished(false, false)) << "a held last frame still ends (mode 2)";
    EXPECT_TRUE(m_scene->IsTransformAtEnd(QStringLiteral("Default"), a, 2));
    EXPECT_FALSE(m_scene->IsTransformAtEnd(QStringLiteral("Default"), a, 0));

    def->SetCurrentFrame(10);
    m_scene->SetActiveTransformName(QStringLiteral("Update Out"));
    EXPECT_TRUE(m_scene->IsFinished(false, false)) << "other transforms are finished at once";
    m_scene->SetActiveTransformName(QStringLiteral("Default"));
    EXPECT_FALSE(m_scene->IsFinished(false, false));
}

TEST_F(SceneTransforms, OnlyATransitionThatHasNotEndedHasFramesLeft)
{
    CNode* a = Add("a", 0, 29);
    CNode* hidden = Add("hidden", 0, 29);
    AddTransformTo(a, QStringLiteral("Update Out"), 0, 9);
    AddTransformTo(hidden, QStringLiteral("Update Out"), 0, 19);
    hidden->GetPrimitive()->SetVisibleFlag(false);
    m_events->lists[QStringLiteral("Fly Away")] = {a};
    m_scene->AssignTransformRole(4, QStringLiteral("Fly Away"));
    CTransformation* out = a->FindTransformation(QStringLiteral("Update Out"));
    CTransformation* hiddenOut = hidden->FindTransformation(QStringLiteral("Update Out"));

    // The default animation is no transition, however far it has to go.
    a->FindTransformation(QStringLiteral("Default"))->SetCurrentFrame(3);
    EXPECT_FALSE(m_scene->HasTransitionFrames(false));

    m_scene->SetActiveTransformName(QStringLiteral("Update Out"));
    out->SetCurrentFrame(4);
    hiddenOut->SetCurrentFrame(4);
    EXPECT_TRUE(m_scene->HasTransitionFrames(false));
    out->SetCurrentFrame(9);
    EXPECT_FALSE(m_scene->HasTransitionFrames(false)) << "its last visible node is at its end";
    EXPECT_TRUE(m_scene->HasTransitionFrames(true)) << "deep: the hidden node still plays";
    hiddenOut->SetCurrentFrame(19);
    EXPECT_FALSE(m_scene->HasTransitionFrames(true));

    // A transition bound to a role by another name counts too; a role's
    // default name that the message has no transform of does not.
    m_scene->SetActiveTransformName(QStringLiteral("Fly Away"));
    EXPECT_FALSE(m_scene->HasTransitionFrames(false)) << "no node has a transformation of it";
    m_scene->SetActiveTransformName(QStringLiteral("Effect In"));
    EXPECT_FALSE(m_scene->HasTransitionFrames(false));
}

TEST_F(SceneTransforms, FinishedFollowsAnIdlePlayItem)
{
    CNode* a = Add("a", 0, 29);
    AddTransformTo(a, QStringLiteral("Update Out"), 0, 9);
    a->FindTransformation(QStringLiteral("Default"))->SetCurrentFrame(3);
    auto item = std::make_unique<CSceneElements>(std::move(m_scene), CS(), CS(), nullptr);
    CSceneGraph& scene = *item->GetScene();
    EXPECT_FALSE(scene.IsFinished(false, false));
    item->CommitRequest(0x8000);
    EXPECT_TRUE(scene.IsFinished(false, false));
    item->CommitRequest(0);
    EXPECT_TRUE(scene.IsFinished(false, false));
}

TEST_F(SceneTransforms, DoublingTheLengthMovesStartsAndScalesEnds)
{
    CNode* a = Add("a", 10, 29);
    EXPECT_TRUE(m_scene->SetAnimationLength(58.0f, 0, CSceneGraph::kLengthMoveStarts, false));
    EXPECT_EQ(a->GetStartFrame(), 20);
    EXPECT_EQ(a->GetEndFrame(), 58);
    EXPECT_FALSE(m_scene->IsResizing());
    EXPECT_FLOAT_EQ(m_scene->GetTimeScale(), 1.0f);
}

TEST_F(SceneTransforms, RefusedLengthsChangeNothing)
{
    CNode* a = Add("a", 10, 29);
    EXPECT_FALSE(m_scene->SetAnimationLength(0.0f, 0, CSceneGraph::kLengthMoveStarts, false));
    EXPECT_FALSE(m_scene->SetAnimationLength(-5.0f, 0, CSceneGraph::kLengthMoveStarts, false));
    EXPECT_FALSE(m_scene->ResizeAnimationFrom(10, 10, false));
    EXPECT_EQ(a->GetStartFrame(), 10);
    EXPECT_EQ(a->GetEndFrame(), 29);
    CSceneGraph empty(false);
    EXPECT_FALSE(empty.SetAnimationLength(30.0f, 0, 0, false));
}

TEST_F(SceneTransforms, EndsAloneOrExtendedToTheNewLength)
{
    CNode* a = Add("a", 10, 29);
    CNode* b = Add("b", 0, 9);
    EXPECT_TRUE(m_scene->SetAnimationLength(58.0f, 0, 0, false));
    EXPECT_EQ(a->GetStartFrame(), 10) << "starts stay without the move flags";
    EXPECT_EQ(a->GetEndFrame(), 58);
    EXPECT_EQ(b->GetEndFrame(), 18);
    EXPECT_TRUE(m_scene->SetAnimationLength(70.0f, 0, CSceneGraph::kLengthExtendEnd, false));
    EXPECT_EQ(a->GetEndFrame(), 70);
    EXPECT_EQ(b->GetEndFrame(), 70);
}

TEST_F(SceneTransforms, ChildrenMoveWithTheirParent)
{
    CNode* parent = Add("parent", 10, 29);
    CNode* child = Add("child", 10, 19, parent);
    EXPECT_TRUE(m_scene->SetAnimationLength(58.0f, 0, CSceneGraph::kLengthMoveStarts, false));
    EXPECT_EQ(parent->GetStartFrame(), 20);
    EXPECT_EQ(child->GetStartFrame(), 20) << "carried by the parent";
    EXPECT_EQ(child->GetEndFrame(), 29) << "not resized on its own";
}

TEST_F(SceneTransforms, ATimelineTransformationStepsFromNodeToNode)
{
    CNode* nodes[] = {Add("a", 5, 14), Add("b", 5, 14), Add("c", 7, 14)};
    for (CNode* node : nodes) {
        ASSERT_TRUE(m_scene->AddTimelineNode(node));
    }
    CTransformation source;
    source.SetStart(0);
    source.Resize(29.0f, false, true);
    m_scene->ApplyTransformationToTimelineNodes(source, 10);
    EXPECT_EQ(nodes[0]->GetStartFrame(), 0);
    EXPECT_EQ(nodes[1]->GetStartFrame(), 10);
    EXPECT_EQ(nodes[2]->GetStartFrame(), 20);
    EXPECT_EQ(nodes[2]->GetEndFrame(), 49);

    m_scene->ApplyTransformationToTimelineNodes(source, 10 | CSceneGraph::kApplyKeepStarts | CSceneGraph::kApplyExtendEnds);
    EXPECT_EQ(nodes[1]->GetStartFrame(), 10) << "each keeps its own start";
    EXPECT_EQ(nodes[0]->GetEndFrame(), 49) << "every node ends with the last";
    EXPECT_FALSE(m_scene->AddTimelineNodeIfHeld(nodes[0])) << "already entered";
}

TEST_F(SceneTransforms, APendingTransformationIsAppliedToTheTimelineNodes)
{
    CNode* nodes[] = {Add("a", 5, 14), Add("b", 5, 14), Add("c", 7, 14)};
    for (CNode* node : nodes) {
        ASSERT_TRUE(m_scene->AddTimelineNode(node));
    }
    EXPECT_FALSE(m_scene->ProcessPendingTransformation(10)) << "nothing is pending";
    m_scene->SetPendingValue(2.5);
    EXPECT_FALSE(m_scene->ProcessPendingTransformation(10)) << "a value is not a transformation";
    EXPECT_EQ(nodes[1]->GetStartFrame(), 5);

    CTransformation copied;
    copied.SetStart(0);
    copied.Resize(29.0f, false, true);
    m_scene->SetPendingTransformation(copied);
    ASSERT_TRUE(m_scene->ProcessPendingTransformation(10));
    EXPECT_EQ(nodes[0]->GetStartFrame(), 0);
    EXPECT_EQ(nodes[1]->GetStartFrame(), 10);
    EXPECT_EQ(nodes[2]->GetStartFrame(), 20);
    EXPECT_EQ(nodes[2]->GetEndFrame(), 49);
    ASSERT_NE(m_scene->GetPendingRecord(), nullptr) << "the record stays for another paste";
    EXPECT_EQ(m_scene->GetPendingRecord()->GetKind(), CPendingRecord::kTransformation);
}

TEST_F(SceneTransforms, TransformEventsAreFoundOrMadeAsAsked)
{
    const struct
    {
        bool create;
        bool noCreateEvent;
        bool found;
    } cases[] = {{false, false, false}, {true, true, false}, {true, false, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(m_scene->GetTransformEvent(QStringLiteral("Wipe"), c.create, c.noCreateEvent), c.found)
            << c.create << c.noCreateEvent;
    }
    EXPECT_TRUE(m_scene->HasTransform(QStringLiteral("Wipe")));
    EXPECT_TRUE(m_scene->GetTransformEvent(QStringLiteral("Wipe"), false, false)) << "found without making";
    EXPECT_FALSE(m_scene->GetTransformEvent(QString(), true, false)) << "no event has an empty name";
}

TEST(SceneTransformEventsWithoutManager, AskingToCreateMakesTheManagerAfresh)
{
    CSceneGraph scene(false);
    EXPECT_FALSE(scene.GetTransformEvent(QStringLiteral("Wipe"), true, false)) << "no factory, no manager";
    orvia::test::ListTransformEventsScope factory;
    EXPECT_FALSE(scene.GetTransformEvent(QStringLiteral("Wipe"), false, false));
    EXPECT_FALSE(scene.GetTransformEvents().IsManager());
    ASSERT_TRUE(scene.GetTransformEvent(QStringLiteral("Wipe"), true, false));
    EXPECT_TRUE(scene.GetTransformEvents().IsManager());
    ASSERT_NE(factory.Last(), nullptr);
    EXPECT_TRUE(factory.Last()->HasEvent(QStringLiteral("Wipe")));
}

// Rules that count their evaluations and note their end.
class CountedRules : public orvia::ITransitionRules
{
public:
    explicit CountedRules(int& deleted) : m_deleted(deleted) {}
    ~CountedRules() override { ++m_deleted; }
    void Reset() override {}
    int32_t Evaluate(int32_t) override { return 7; }

private:
    int& m_deleted;
};

class CountedRulesFactory : public orvia::ITransitionRulesFactory
{
public:
    std::unique_ptr<orvia::ITransitionRules> Create(CSceneGraph&) override
    {
        return std::make_unique<CountedRules>(deleted);
    }
    int deleted = 0;
    orvia::ScopedService<orvia::ITransitionRulesFactory> service{this};
};

TEST(SceneTransitionRules, DeletedRulesAreNoLongerEvaluatedOnLoad)
{
    CountedRulesFactory factory;
    CSceneGraph scene(false);
    EXPECT_EQ(scene.Load(), 7) << "the load evaluates the scene's rules";
    scene.DeleteTransitionRules();
    EXPECT_EQ(factory.deleted, 1);
    EXPECT_EQ(scene.Load(), 0);
    scene.Clear(CSceneGraph::kClearAll);
    EXPECT_EQ(factory.deleted, 1);
}

TEST_F(SceneTransforms, TheLengthIsTheLastEndOfTheActiveTransform)
{
    EXPECT_EQ(m_scene->GetMaxEndFrame(), 0) << "no nodes";
    CNode* a = Add("a", 0, 29);
    CNode* b = Add("b", 5, 44);
    AddTransformTo(a, QStringLiteral("Effect In"), 0, 14);
    EXPECT_EQ(m_scene->GetMaxEndFrame(), 44);
    m_scene->SetActiveTransformName(QStringLiteral("Effect In"));
    a->SetActiveTransformation(QStringLiteral("Effect In"));
    EXPECT_EQ(m_scene->GetMaxEndFrame(), 14) << "b is not in the active transform";
    (void)b;
}

TEST_F(SceneTransforms, ANamedTransformIsRetimedAloneByItsOwnEnds)
{
    CNode* a = Add("a", 0, 29);
    CNode* b = Add("b", 5, 44);
    AddTransformTo(a, QStringLiteral("Effect In"), 0, 14);
    const QString effectIn = QStringLiteral("Effect In");
    EXPECT_TRUE(m_scene->FollowTransform(30.0f, CSceneGraph::kLengthMoveStarts, &effectIn));
    EXPECT_EQ(a->FindTransformation(effectIn)->GetLength(), 30) << "frames 0 to 29";
    EXPECT_EQ(a->GetEndFrame(), 29) << "the active transform is as it was";
    EXPECT_EQ(b->GetEndFrame(), 44);
    EXPECT_EQ(m_scene->GetMaxEndFrame(), 44);
    const QString unknown = QStringLiteral("Nowhere");
    EXPECT_FALSE(m_scene->FollowTransform(30.0f, CSceneGraph::kLengthMoveStarts, &unknown)) << "no nodes to time";
    EXPECT_FALSE(m_scene->FollowTransform(0.0f, CSceneGraph::kLengthMoveStarts, &effectIn));
}

// A timed pause (type 2) and a key-press pause (type 1) on an events node.
struct PauseCase
{
    float factor;
    uint32_t flags;
    int32_t delay;     // timeout of the timed pause afterwards
    int32_t keyPress;  // timeout of the key-press pause afterwards
};

TEST_F(SceneTransforms, TimedPausesOfEventsScaleWithTheAnimation)
{
    using L = CSceneGraph;
    const PauseCase cases[] = {
        {2.0f, L::kLengthMoveStarts | L::kLengthPauseTimeouts, 30, 7},
        {1.5f, L::kLengthMoveStarts | L::kLengthPauseTimeouts, 22, 7}, // 15 x 1.5 = 22.5, truncated
        {2.0f, L::kLengthMoveStarts, 15, 7},                           // not asked for
        {2.0f, L::kLengthPauseTimeouts, 15, 7},                        // only with moved starts
    };
    for (const PauseCase& c : cases) {
        m_scene = std::make_unique<CSceneGraph>(false);
        m_events = m_scope.Last();
        CNode* events = orvia::test::MakeNode(ptype::Events, QStringLiteral("Events"), m_scene.get());
        CTransformation* t = events->FindTransformation(QStringLiteral("Default"));
        t->Resize(39.0f, false, true);
        ASSERT_GE(m_scene->AddLink(events, nullptr, -1, true), 0);
        ASSERT_TRUE(events->SetPause(10, 1, 2, 15));
        ASSERT_TRUE(events->SetPause(20, 1, 1, 7));
        ASSERT_TRUE(m_scene->SetAnimationLength(39.0f * c.factor, 0, c.flags, false));
        double timeout = 0.0;
        ASSERT_GE(t->GetNextKeyFrame(orvia::attr::PauseTimeout, -1, &timeout), 0);
        EXPECT_EQ(timeout, c.delay) << c.factor << " flags " << c.flags;
        const int32_t first = t->GetNextKeyFrame(orvia::attr::PauseTimeout, -1);
        ASSERT_GE(t->GetNextKeyFrame(orvia::attr::PauseTimeout, first, &timeout), 0);
        EXPECT_EQ(timeout, c.keyPress) << c.factor << " flags " << c.flags;
    }
}

TEST_F(SceneTransforms, LoadScalingRescalesPausesAndThePreviewFrame)
{
    orvia::test::FakePropertyManager manager;
    m_scene->SetPropertyManager(&manager);
    ASSERT_GE(m_scene->AddLink(orvia::test::MakeLightNode(0, QStringLiteral("Global Light")), nullptr, -1, true), 0);
    CNode* events = orvia::test::MakeNode(ptype::Events, QStringLiteral("Events"), m_scene.get());
    events->FindTransformation(QStringLiteral("Default"))->Resize(59.0f, false, true);
    ASSERT_GE(m_scene->AddLink(events, nullptr, -1, true), 0);
    ASSERT_TRUE(events->SetPause(10, 1, 2, 25));
    ASSERT_TRUE(m_scene->SetPreviewFrame(21));

    m_scene->ScaleAnimationLength(1.5f);
    int32_t preview = 0;
    ASSERT_TRUE(m_scene->GetSceneSettingLong(QStringLiteral("Preview Frame"), &preview));
    EXPECT_EQ(preview, 32) << "21 x 1.5 = 31.5, rounded half up";
    double timeout = 0.0;
    events->GetActiveTransformation()->GetNextKeyFrame(orvia::attr::PauseTimeout, -1, &timeout);
    EXPECT_EQ(timeout, 37.0) << "25 x 1.5, truncated";
    EXPECT_EQ(events->GetEndFrame(), 89);
    m_scene->Clear(CSceneGraph::kClearAll);
}

TEST_F(SceneTransforms, WithoutAPreviewFrameNoneIsWritten)
{
    orvia::test::FakePropertyManager manager;
    m_scene->SetPropertyManager(&manager);
    ASSERT_GE(m_scene->AddLink(orvia::test::MakeLightNode(0, QStringLiteral("Global Light")), nullptr, -1, true), 0);
    Add("a", 0, 29);
    m_scene->ScaleAnimationLength(2.0f);
    EXPECT_EQ(manager.values.count(QStringLiteral("Preview Frame")), 0u);
    m_scene->Clear(CSceneGraph::kClearAll);
}

TEST_F(SceneTransforms, AResizeRebuildsTheMotionPathFromThePositionKeys)
{
    CNode* a = Add("a", 0, 29);
    auto path = std::make_unique<C3DMotionPath>(a->GetPrimitive());
    C3DMotionPath::Segment spline;
    spline.kind = 1;
    path->AddSegment(spline);
    a->GetPrimitive()->SetMotionPath(path.get());
    CTransformation* t = a->GetActiveTransformation();
    for (const auto& [attribute, frame] : {std::pair{orvia::attr::XPosition, 0}, {orvia::attr::YPosition, 10},
                                          {orvia::attr::XPosition, 20}, {orvia::attr::ZPosition, 20}}) {
        ASSERT_TRUE(t->SetKey(attribute, frame, 1.0));
    }
    EXPECT_TRUE(m_scene->SetAnimationLength(58.0f, 0, CSceneGraph::kLengthMoveStarts, false));
    ASSERT_EQ(path->GetSegmentCount(), 2) << "keys at three frames: two intervals";
    EXPECT_EQ(path->GetSegments()[0].kind, 1) << "the existing segment keeps its shape";
    EXPECT_EQ(path->GetSegments()[1].kind, 0);
    a->GetPrimitive()->SetMotionPath(nullptr);
}

// A manager whose activation throws.
class ThrowingEvents : public orvia::test::ListTransformEvents
{
public:
    bool ActivateEvent(const QString& name) override
    {
        if (name == QStringLiteral("Broken")) {
            throw std::runtime_error("broken transform");
        }
        return HasEvent(name);
    }
};

class ThrowingEventsFactory : public orvia::ITransformEventsFactory
{
public:
    std::unique_ptr<orvia::ITransformEvents> Create(CSceneGraph&) override
    {
        auto events = std::make_unique<ThrowingEvents>();
        events->lists[QStringLiteral("Default")];
        events->lists[QStringLiteral("Effect In")];
        return events;
    }
};

TEST(SceneTransformFailures, AThrowingActivationIsLoggedAndReleasesTheSceneLock)
{
    ThrowingEventsFactory factory;
    orvia::ScopedService<orvia::ITransformEventsFactory> service(&factory);
    CSceneGraph scene(false);
    orvia::test::LogCapture log;
    EXPECT_TRUE(scene.SetActiveTransform({QStringLiteral("Effect In"), QStringLiteral("Broken"),
                                          QStringLiteral("Default")}));
    EXPECT_EQ(scene.GetActiveTransformName(), QStringLiteral("Effect In")) << "the walk stops at the throw";
    const auto lines = log.LevelLines("OSG");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].first, 15);
    EXPECT_NE(lines[0].second.find("CSceneGraph::SetActiveTransform caught exception"), std::string::npos);
    // The lock was left: the next activation takes it again.
    EXPECT_TRUE(scene.SetActiveTransform({QStringLiteral("Default")}));
    EXPECT_EQ(scene.GetActiveTransformName(), QStringLiteral("Default"));
}

} // namespace

namespace {

// The add-transition dialog answering as the test says, noting what it was given.
class ScriptedDialog : public orvia::IAddEventDialog
{
public:
    bool Run(orvia::AddEventRecord& record) override
    {
        given.push_back(record);
        if (!ok) {
            return false;
        }
        record.name = answer;
        record.selected = selected;
        return true;
    }
    bool ok = true;
    QString answer;
    bool selected = false;
    std::vector<orvia::AddEventRecord> given;
};

class SceneAddEvent : public SceneTransforms
{
protected:
    ScriptedDialog m_dialog;
    orvia::ScopedService<orvia::IAddEventDialog> m_dialogService{&m_dialog};
};

TEST_F(SceneAddEvent, TheDialogLearnsWhichStandardNamesAreFree)
{
    m_events->lists[QStringLiteral("Effect Out")];
    m_events->lists[QStringLiteral("Update In")];
    m_dialog.ok = false;
    EXPECT_EQ(m_scene->AddEventWithDialog(QString()), QString()) << "Cancel";
    ASSERT_EQ(m_dialog.given.size(), 1u);
    const orvia::AddEventRecord& record = m_dialog.given[0];
    EXPECT_EQ(record.mode, 0);
    EXPECT_EQ(record.currentName, QStringLiteral("Default"));
    EXPECT_TRUE(record.effectInFree);
    EXPECT_FALSE(record.effectOutFree);
    EXPECT_FALSE(record.updateInFree);
    EXPECT_TRUE(record.updateOutFree);
    EXPECT_FALSE(m_events->HasEvent(QStringLiteral("Transition")));
}

TEST_F(SceneAddEvent, ChosenNamesAreMadeUnique)
{
    m_events->lists[QStringLiteral("Wipe")];
    m_events->lists[QStringLiteral("Wipe 2")];
    struct Case
    {
        const char* answer;
        const char* added;
    };
    for (const Case& c : {Case{"Fade", "Fade"}, Case{"Wipe", "Wipe 3"}, Case{"", "Transition"},
                          Case{"Fade", "Fade 2"}}) {
        m_dialog.answer = QString::fromLatin1(c.answer);
        EXPECT_EQ(m_scene->AddEventWithDialog(QString()), QString::fromLatin1(c.added));
        EXPECT_TRUE(m_events->HasEvent(QString::fromLatin1(c.added)));
    }
}

TEST_F(SceneAddEvent, AGivenNameIsRenamed)
{
    CNode* a = Add("a", 0, 29);
    m_events->lists[QStringLiteral("Old")] = {a};
    m_dialog.answer = QStringLiteral("New");
    EXPECT_EQ(m_scene->AddEventWithDialog(QStringLiteral("Old")), QStringLiteral("New"));
    EXPECT_EQ(m_dialog.given[0].mode, 1);
    EXPECT_EQ(m_dialog.given[0].name, QStringLiteral("Old"));
    EXPECT_FALSE(m_events->HasEvent(QStringLiteral("Old")));
    EXPECT_EQ(m_events->lists[QStringLiteral("New")], std::vector<CNode*>{a});
    // A name that names no transition is not renamed, and nothing is added.
    m_dialog.answer = QStringLiteral("Other");
    EXPECT_EQ(m_scene->AddEventWithDialog(QStringLiteral("Missing")), QString());
    EXPECT_FALSE(m_events->HasEvent(QStringLiteral("Other")));
}

TEST_F(SceneAddEvent, FromTheCurrentStateEveryTimelineNodeTakesPart)
{
    orvia::test::FakeSceneDocument document;
    auto scene = std::make_unique<CSceneGraph>(false, &document);
    orvia::test::ListTransformEvents* events = m_scope.Last();
    CNode* a = orvia::test::MakeNode(ptype::Image2D, QStringLiteral("a"), scene.get());
    CNode* b = orvia::test::MakeNode(ptype::Image2D, QStringLiteral("b"), scene.get());
    for (CNode* node : {a, b}) {
        ASSERT_GE(scene->AddLink(node, nullptr, -1, true), 0);
    }
    ASSERT_TRUE(scene->AddTimelineNode(a));
    m_dialog.answer = QStringLiteral("Fly");
    m_dialog.selected = true;
    EXPECT_EQ(scene->AddEventWithDialog(QString()), QStringLiteral("Fly"));
    EXPECT_NE(a->FindTransformation(QStringLiteral("Fly")), nullptr);
    EXPECT_EQ(b->FindTransformation(QStringLiteral("Fly")), nullptr) << "not a timeline node";
    EXPECT_EQ(events->lists[QStringLiteral("Fly")], std::vector<CNode*>{a});
    EXPECT_EQ(document.HintCount(23), 1);
}

TEST(SceneAddEventWithoutParts, NothingWithoutDialogOrManager)
{
    CSceneGraph scene(false);
    EXPECT_EQ(scene.AddEventWithDialog(QString()), QString()) << "no dialog";
    ScriptedDialog dialog;
    dialog.answer = QStringLiteral("Fade");
    orvia::ScopedService<orvia::IAddEventDialog> service(&dialog);
    EXPECT_EQ(scene.AddEventWithDialog(QString()), QString()) << "no manager";
}

} // namespace
