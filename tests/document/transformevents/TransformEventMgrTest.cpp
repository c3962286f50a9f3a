// A scene's named transitions: the manager that every scene of the program
// gets from the installed factory, reached through the scene (nodes taking
// transformations, the scene activating a transition) and directly for
// the map's own operations; the stored set's bytes.

#include "document/DocumentTestSupport.h"
#include "document/ports/TransitionGpi.h"
#include "document/transformevents/TransformEvent.h"
#include "document/transformevents/FallbackTransition.h"
#include "document/transformevents/TransformEventMgr.h"
#include "document/transformevents/TransformEventsFactory.h"
#include "platform/archive/ArchiveException.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneElements.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneManagerAccess.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/scene/FakeSceneDocument.h"
#include "support/scene/FakeSceneOutput.h"

#include <map>
#include <memory>
#include <vector>

namespace orvia::test {
namespace {

using Bytes = std::vector<uint8_t>;

void Put32(Bytes& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A narrow string as the archive writes it: a one-byte length, the bytes.
void PutText(Bytes& out, const char* text)
{
    const std::string bytes(text);
    out.push_back(static_cast<uint8_t>(bytes.size()));
    out.insert(out.end(), bytes.begin(), bytes.end());
}

class RecordingGpi : public ITransitionGpi
{
public:
    bool AssignTransition(CSceneGraph* scene, int32_t gpi, const QString& transition) override
    {
        if (gpi > 8)
            return false;
        pins[gpi] = transition;
        scenes[gpi] = scene;
        return true;
    }
    void ReleaseTransition(CSceneGraph*, int32_t gpi, const QString&) override { pins.erase(gpi); }
    std::map<int32_t, QString> pins;
    std::map<int32_t, CSceneGraph*> scenes;
};

// A scene manager that is on air (or not).
class AirManager : public ISceneManager
{
public:
    bool IsActive() const override { return onAir; }
    void ReinsertScene(CSceneGraph&, const std::function<void()>& change) override { change(); }
    bool ChangeScenePriority(CSceneGraph&, int32_t) override { return false; }
    bool onAir = true;
};

class TransformEventMgrTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        EnsureUiThread();
        m_scene = std::make_unique<CSceneGraph>(false);
        for (int i = 0; i < 4; ++i) {
            CNode* node = MakeNode(0, QStringLiteral("N%1").arg(i));
            ASSERT_GE(m_scene->AddLink(node, nullptr, -1, false), 0);
            m_nodes.push_back(node);
        }
        m_mgr = dynamic_cast<CTransformEventMgr*>(&m_scene->GetTransformEvents());
        ASSERT_NE(m_mgr, nullptr);
    }
    void TearDown() override
    {
        m_scene.reset();
        SceneTest::TearDown();
    }

    // The nodes take a transformation of the name: the scene lists them in
    // the transition of that name.
    void Give(const QString& name, std::initializer_list<int> nodes)
    {
        for (int index : nodes)
            ASSERT_TRUE(m_nodes[static_cast<std::size_t>(index)]->AddTransformation(name, true, nullptr, -1));
    }
    QString ActiveOf(int index) { return m_nodes[static_cast<std::size_t>(index)]->GetTransformationName(); }

    CTransformEventsFactory m_factory;
    ScopedService<ITransformEventsFactory> m_service{&m_factory};
    std::unique_ptr<CSceneGraph> m_scene;
    std::vector<CNode*> m_nodes;
    CTransformEventMgr* m_mgr = nullptr;
};

TEST_F(TransformEventMgrTest, NodesTakingATransformationAreListedInItsTransition)
{
    Give(QStringLiteral("In"), {0, 2});
    ASSERT_TRUE(m_scene->HasTransform(QStringLiteral("In")));
    const CTransformEvent* in = m_mgr->GetEventForName(QStringLiteral("In"));
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in->Nodes(), (std::vector<CNode*>{m_nodes[0], m_nodes[2]}));
    EXPECT_EQ(m_scene->GetNextNodeInTransform(nullptr, &in->GetName()), m_nodes[0]);
    EXPECT_EQ(m_scene->GetNextNodeInTransform(m_nodes[0], &in->GetName()), m_nodes[2]);
    // A node that leaves the scene leaves every transition.
    ASSERT_TRUE(m_scene->RemoveNodeFromTransforms(m_nodes[0]) >= 1);
    EXPECT_FALSE(in->ContainsNode(m_nodes[0]));
}

TEST_F(TransformEventMgrTest, ANodeRemovedFromTheSceneLeavesEveryTransition)
{
    Give(QStringLiteral("In"), {0, 2});
    Give(QStringLiteral("Out"), {0, 1});
    const CTransformEvent* in = m_mgr->GetEventForName(QStringLiteral("In"));
    const CTransformEvent* out = m_mgr->GetEventForName(QStringLiteral("Out"));
    ASSERT_NE(in, nullptr);
    ASSERT_NE(out, nullptr);
    // Kept as an orphan, so that the pointer stays the node's until the scene goes.
    m_scene->RemoveNode(m_nodes[0], false, true);
    EXPECT_EQ(in->Nodes(), (std::vector<CNode*>{m_nodes[2]}));
    EXPECT_EQ(out->Nodes(), (std::vector<CNode*>{m_nodes[1]}));
    EXPECT_EQ(m_scene->RemoveNodeFromTransforms(m_nodes[0]), 0);
}

TEST_F(TransformEventMgrTest, TheSceneActivatesATransitionOnEveryListedNode)
{
    Give(QStringLiteral("Out"), {1, 3});
    ASSERT_EQ(ActiveOf(1), QStringLiteral("Default"));
    ASSERT_TRUE(m_scene->ActivateTransform(QStringLiteral("Out"), CSceneGraph::kActivateNow));
    EXPECT_EQ(ActiveOf(1), QStringLiteral("Out"));
    EXPECT_EQ(ActiveOf(3), QStringLiteral("Out"));
    EXPECT_EQ(ActiveOf(0), QStringLiteral("Default"));
    EXPECT_EQ(m_scene->GetActiveTransformName(), QStringLiteral("Out"));
    EXPECT_EQ(m_mgr->GetActiveName(), QStringLiteral("Out"));
    // A name without a transition activates nothing.
    EXPECT_FALSE(m_mgr->ActivateByName(QStringLiteral("Missing")));
    EXPECT_FALSE(m_mgr->ActivateByName(QString()));
    EXPECT_EQ(m_mgr->GetActiveName(), QStringLiteral("Out"));
}

TEST_F(TransformEventMgrTest, SpecialTransitionsFollowTheirNames)
{
    EXPECT_EQ(m_mgr->GetSpecialEvent(CTransformEventMgr::kUpdateIn), nullptr);
    Give(QStringLiteral("Update In"), {0});
    m_mgr->RefreshSpecialEvents(false);
    CTransformEvent* updateIn = m_mgr->GetSpecialEvent(CTransformEventMgr::kUpdateIn);
    ASSERT_NE(updateIn, nullptr);
    EXPECT_EQ(updateIn->GetName(), QStringLiteral("Update In"));
    EXPECT_EQ(m_scene->GetRoleName(1), QStringLiteral("Update In"));
    // Renamed away, the special pointer is cleared.
    ASSERT_TRUE(m_mgr->RenameEvent(QStringLiteral("Update In"), QStringLiteral("Refresh")));
    EXPECT_EQ(m_mgr->GetSpecialEvent(CTransformEventMgr::kUpdateIn), nullptr);
    EXPECT_EQ(m_mgr->GetRoleEventName(CTransformEventMgr::kUpdateIn), QString());
    // The role can be bound to another name through the scene.
    m_scene->AssignTransformRole(1, QStringLiteral("Refresh"));
    EXPECT_EQ(m_scene->GetRoleName(1), QStringLiteral("Refresh"));
    // Kinds outside 0 to 4 have no special event.
    EXPECT_EQ(m_mgr->GetSpecialEvent(5), nullptr);
    EXPECT_EQ(m_mgr->GetSpecialEvent(-1), nullptr);
}

// A rule's update role given with its notice: the current scene's views
// hear that its transitions changed when the role names another event; the
// same name again, or an effect role, says nothing.
TEST_F(TransformEventMgrTest, AChangedUpdateRoleIsAnnouncedToTheScenesViews)
{
    orvia::test::FakeSceneDocument document;
    CSceneGraph scene(false, &document);
    document.currentScene = &scene;
    CNode* node = MakeNode(0, QStringLiteral("Title"));
    ASSERT_GE(scene.AddLink(node, nullptr, -1, false), 0);
    ASSERT_TRUE(node->AddTransformation(QStringLiteral("Flash In"), true, nullptr, -1));
    ASSERT_TRUE(node->AddTransformation(QStringLiteral("Wipe"), true, nullptr, -1));
    ITransformEvents& events = scene.GetTransformEvents();
    constexpr uint32_t kTransitionsChanged = 22;
    const int before = document.HintCount(kTransitionsChanged);
    events.AssignRoleAndNotify(1, QStringLiteral("Flash In"));
    EXPECT_EQ(scene.GetRoleName(1), QStringLiteral("Flash In"));
    EXPECT_EQ(document.HintCount(kTransitionsChanged), before + 1);
    events.AssignRoleAndNotify(1, QStringLiteral("Flash In"));
    EXPECT_EQ(document.HintCount(kTransitionsChanged), before + 1) << "the same event again";
    events.AssignRoleAndNotify(3, QStringLiteral("Wipe"));
    EXPECT_EQ(scene.GetRoleName(3), QStringLiteral("Wipe"));
    EXPECT_EQ(document.HintCount(kTransitionsChanged), before + 1) << "an effect role";
    // A name without an event clears the role, and that is a change too.
    events.AssignRoleAndNotify(1, QStringLiteral("Missing"));
    EXPECT_EQ(events.GetRoleEventName(1), QString());
    EXPECT_EQ(document.HintCount(kTransitionsChanged), before + 2);
    scene.Clear(CSceneGraph::kClearAll | CSceneGraph::kClearFlagged);
}

TEST_F(TransformEventMgrTest, RenamingMovesEveryNodesTransformation)
{
    Give(QStringLiteral("In"), {0, 1});
    ASSERT_TRUE(m_mgr->RenameEvent(QStringLiteral("In"), QStringLiteral("Intro")));
    EXPECT_FALSE(m_mgr->HasEvent(QStringLiteral("In")));
    const CTransformEvent* intro = m_mgr->GetEventForName(QStringLiteral("Intro"));
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->GetName(), QStringLiteral("Intro"));
    for (int index : {0, 1}) {
        EXPECT_TRUE(m_nodes[static_cast<std::size_t>(index)]->HasTransformation(QStringLiteral("Intro")));
        EXPECT_FALSE(m_nodes[static_cast<std::size_t>(index)]->HasTransformation(QStringLiteral("In")));
    }
}

TEST_F(TransformEventMgrTest, RefusedRenamesChangeNothing)
{
    Give(QStringLiteral("In"), {0});
    Give(QStringLiteral("Out"), {1});
    const QStringList before = m_mgr->GetEventNames();
    struct Case
    {
        const char* from;
        const char* to;
    };
    const Case cases[] = {{"In", "Out"}, {"In", "In"}, {"Missing", "Other"}, {"In", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        EXPECT_FALSE(m_mgr->RenameEvent(QString::fromLatin1(c.from), QString::fromLatin1(c.to)));
        EXPECT_EQ(m_mgr->GetEventNames(), before);
        EXPECT_TRUE(m_nodes[0]->HasTransformation(QStringLiteral("In")));
    }
}

TEST_F(TransformEventMgrTest, NamesRunInByteOrderAndFilterByNode)
{
    Give(QStringLiteral("b"), {0});
    Give(QStringLiteral("B"), {1});
    Give(QStringLiteral("a"), {0});
    QStringList walked;
    for (QString name; m_mgr->GetNextEventName(name, nullptr);)
        walked.append(name);
    // Upper case (0x42) before lower case: bytes, not the alphabet.
    EXPECT_EQ(walked, (QStringList{"B", "a", "b"}));
    QStringList ofNode;
    for (QString name; m_mgr->GetNextEventName(name, m_nodes[0]);)
        ofNode.append(name);
    EXPECT_EQ(ofNode, (QStringList{"a", "b"}));
}

TEST_F(TransformEventMgrTest, ReservedNamesGetTheirEventOnTheNextPlainLookUp)
{
    const QString name = QStringLiteral("Later");
    EXPECT_EQ(m_mgr->FindOrCreateEvent(name, false, false), nullptr);
    EXPECT_EQ(m_mgr->FindOrCreateEvent(name, true, true), nullptr);
    EXPECT_FALSE(m_mgr->HasEvent(name));
    EXPECT_EQ(m_mgr->FindOrCreateEvent(name, false, true), nullptr);
    EXPECT_EQ(m_mgr->FindOrCreateEvent(name, false, false), nullptr);
    EXPECT_NE(m_mgr->FindOrCreateEvent(name, false, false), nullptr);
    EXPECT_EQ(m_mgr->FindOrCreateEvent(QString(), true, false), nullptr);
}

TEST_F(TransformEventMgrTest, NoReactivationSwitchesTheNodesOnlyOnce)
{
    Give(QStringLiteral("Loop"), {0});
    CTransformEvent* loop = m_mgr->GetEventForName(QStringLiteral("Loop"));
    ASSERT_NE(loop, nullptr);
    loop->SetNoReactivation(true);
    ASSERT_TRUE(m_scene->ActivateTransform(QStringLiteral("Loop"), CSceneGraph::kActivateNow));
    ASSERT_EQ(ActiveOf(0), QStringLiteral("Loop"));
    // The node is moved back by hand: a second activation leaves it.
    ASSERT_TRUE(m_nodes[0]->SetActiveTransformation(QStringLiteral("Default")));
    EXPECT_FALSE(m_mgr->Activate(loop));
    EXPECT_EQ(ActiveOf(0), QStringLiteral("Default"));
    loop->SetNoReactivation(false);
    EXPECT_TRUE(m_mgr->Activate(loop));
    EXPECT_EQ(ActiveOf(0), QStringLiteral("Loop"));
}

TEST_F(TransformEventMgrTest, TheNoneTransitionTakesTheNodesOutsideTheActivatedOne)
{
    Give(QStringLiteral("<None>"), {0, 1, 2});
    Give(QStringLiteral("In"), {1});
    ASSERT_TRUE(m_mgr->ActivateByName(QStringLiteral("In")));
    EXPECT_EQ(ActiveOf(0), QStringLiteral("<None>"));
    EXPECT_EQ(ActiveOf(1), QStringLiteral("In"));
    EXPECT_EQ(ActiveOf(2), QStringLiteral("<None>"));
    EXPECT_EQ(ActiveOf(3), QStringLiteral("Default"));
}

TEST_F(TransformEventMgrTest, TheChosenFallbackTransitionTakesTheNodesItHoldsOutsideTheActivatedOne)
{
    Give(QStringLiteral("<None>"), {0, 1, 2});
    Give(QStringLiteral("Hold"), {2, 3});
    Give(QStringLiteral("In"), {1});
    orvia::SetFallbackTransitionName(QStringLiteral("Hold"));
    const bool activated = m_mgr->ActivateByName(QStringLiteral("In"));
    orvia::SetFallbackTransitionName(QString());
    ASSERT_TRUE(activated);
    EXPECT_EQ(orvia::FallbackTransitionName(), QStringLiteral("<None>")) << "an empty name is no fallback";
    EXPECT_EQ(ActiveOf(0), QStringLiteral("Default")) << "not held by the fallback";
    EXPECT_EQ(ActiveOf(1), QStringLiteral("In"));
    EXPECT_EQ(ActiveOf(2), QStringLiteral("Hold"));
    EXPECT_EQ(ActiveOf(3), QStringLiteral("Hold"));
}

TEST_F(TransformEventMgrTest, EffectOutOnOutputSendsTheSceneOutAndSwitchesOnceItsGoingOutStartsIt)
{
    Give(QStringLiteral("Effect Out"), {0, 1});
    Give(QStringLiteral("<None>"), {2});
    CSceneGraph* scene = m_scene.get();
    // The manager outlives its play item, as an output's does.
    AirManager onAir;
    CSceneElements item(std::move(m_scene), CS(), CS(), nullptr);
    item.SetSceneManager(&onAir);
    item.CommitRequest(CSceneElements::kRunning);
    ASSERT_TRUE(scene->UsesFieldRendering());
    ASSERT_EQ(scene->GetPlayEntry(), &item);
    ASSERT_FALSE(item.IsEffectIdle());

    // The operator's "Effect Out" (a hot key, automation) only asks the
    // play item to go out: nothing switches yet.
    ASSERT_TRUE(scene->ActivateTransform(QStringLiteral("Effect Out"), CSceneGraph::kActivateNow));
    EXPECT_EQ(item.GetPendingState(), 0u);
    EXPECT_EQ(item.GetCurrentState(), CSceneElements::kRunning);
    EXPECT_EQ(ActiveOf(0), QStringLiteral("Default"));
    EXPECT_EQ(m_mgr->GetActiveName(), QStringLiteral("Default"));

    // The play loop sends the item out through its "Effect Out" transform,
    // which waits for the next frame and then finds the item effect-idle.
    item.ApplyPendingState();
    EXPECT_EQ(item.GetCurrentState(), CSceneElements::kEffectOutTransform | CSceneElements::kRunning);
    ASSERT_EQ(scene->GetDeferredTransforms(), QStringList{QStringLiteral("Effect Out")});
    EXPECT_EQ(scene->ActivateDeferredTransforms(), 1);
    EXPECT_EQ(ActiveOf(0), QStringLiteral("Effect Out"));
    EXPECT_EQ(ActiveOf(1), QStringLiteral("Effect Out"));
    EXPECT_EQ(m_mgr->GetActiveName(), QStringLiteral("Effect Out"));
    // On output the nodes outside the transition keep theirs: no "<None>".
    EXPECT_EQ(ActiveOf(2), QStringLiteral("Default"));
    EXPECT_EQ(item.GetPendingState(), 0u);
}

TEST_F(TransformEventMgrTest, OnTheCanvasEffectOutSwitchesAtOnceWithTheNoneTransition)
{
    Give(QStringLiteral("Effect Out"), {0});
    Give(QStringLiteral("<None>"), {1});
    CSceneGraph* scene = m_scene.get();
    // The manager outlives its play item, as an output's does.
    AirManager canvas;
    CSceneElements item(std::move(m_scene), CS(), CS(), nullptr);
    canvas.onAir = false;
    item.SetSceneManager(&canvas);
    item.CommitRequest(CSceneElements::kRunning);
    ASSERT_FALSE(scene->UsesFieldRendering());

    ASSERT_TRUE(scene->ActivateTransform(QStringLiteral("Effect Out"), CSceneGraph::kActivateNow));
    EXPECT_EQ(ActiveOf(0), QStringLiteral("Effect Out"));
    EXPECT_EQ(ActiveOf(1), QStringLiteral("<None>"));
    EXPECT_EQ(item.GetPendingState(), CSceneElements::kReset) << "the play item is left alone";
}

TEST_F(TransformEventMgrTest, OnOutputOnlyTheEffectOutTransitionSendsTheSceneOut)
{
    // "Effect Out" found through the role bound to another name.
    Give(QStringLiteral("Leave"), {0});
    Give(QStringLiteral("Update"), {1});
    Give(QStringLiteral("<None>"), {2});
    m_mgr->SetSpecialEvent(CTransformEventMgr::kEffectOut, QStringLiteral("Leave"));
    // The manager outlives its play item, as an output's does.
    AirManager onAir;
    CSceneElements item(std::move(m_scene), CS(), CS(), nullptr);
    item.SetSceneManager(&onAir);
    item.CommitRequest(CSceneElements::kRunning);

    ASSERT_TRUE(m_mgr->ActivateByName(QStringLiteral("Update")));
    EXPECT_EQ(ActiveOf(1), QStringLiteral("Update"));
    EXPECT_EQ(ActiveOf(2), QStringLiteral("Default"));
    EXPECT_EQ(item.GetPendingState(), CSceneElements::kReset);

    ASSERT_TRUE(m_mgr->ActivateByName(QStringLiteral("Leave")));
    EXPECT_EQ(ActiveOf(0), QStringLiteral("Default"));
    EXPECT_EQ(item.GetPendingState(), 0u);
    // Asked again while nothing is pending, it switches.
    ASSERT_TRUE(m_mgr->ActivateByName(QStringLiteral("Leave")));
    EXPECT_EQ(ActiveOf(0), QStringLiteral("Leave"));
}

TEST_F(TransformEventMgrTest, AnOutputPlayingFieldByFieldRendersLikeOutputWithoutAPlayItem)
{
    Give(QStringLiteral("Effect Out"), {0});
    Give(QStringLiteral("<None>"), {1});
    FakeSceneOutput output;
    output.fieldPlay = true;
    m_scene->SetDefaultFrameBuffer(&output);
    ASSERT_TRUE(m_scene->UsesFieldRendering());
    // No play item to send out: the transition switches, still without "<None>".
    ASSERT_TRUE(m_mgr->ActivateByName(QStringLiteral("Effect Out")));
    EXPECT_EQ(ActiveOf(0), QStringLiteral("Effect Out"));
    EXPECT_EQ(ActiveOf(1), QStringLiteral("Default"));
    output.fieldPlay = false;
    EXPECT_FALSE(m_scene->UsesFieldRendering());
    m_scene->SetDefaultFrameBuffer(nullptr);
}

TEST_F(TransformEventMgrTest, HotKeysMatchTheirModifiersExactly)
{
    constexpr uint16_t kF1 = 0x3B;
    Give(QStringLiteral("Flash"), {2});
    CTransformEvent* flash = m_mgr->GetEventForName(QStringLiteral("Flash"));
    ASSERT_NE(flash, nullptr);
    flash->SetHotKey((uint32_t{kF1} << 16) | 1u); // Ctrl+F1
    EXPECT_EQ(flash->GetHotKey(), 0x3B0001u);
    struct Case
    {
        uint16_t scanCode;
        bool ctrl, alt, shift;
        bool matches;
    };
    const Case cases[] = {
        {kF1, true, false, false, true},  {kF1, false, false, false, false}, {kF1, true, true, false, false},
        {kF1, true, false, true, false},  {0x3C, true, false, false, false}, {0, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scanCode << " " << c.ctrl << c.alt << c.shift);
        ASSERT_TRUE(m_nodes[2]->SetActiveTransformation(QStringLiteral("Default")));
        EXPECT_EQ(m_mgr->ActivateByHotKey(c.scanCode, c.ctrl, c.alt, c.shift), c.matches);
        EXPECT_EQ(ActiveOf(2), c.matches ? QStringLiteral("Flash") : QStringLiteral("Default"));
        // The scene's key activation reaches the same events.
        ASSERT_TRUE(m_nodes[2]->SetActiveTransformation(QStringLiteral("Default")));
        EXPECT_EQ(m_scene->ActivateTransformByKey(c.scanCode, c.shift, c.ctrl, c.alt), c.matches);
        EXPECT_EQ(ActiveOf(2), c.matches ? QStringLiteral("Flash") : QStringLiteral("Default"));
    }
    EXPECT_FALSE(m_scene->ActivateTransformByKey(0x1003Bu, false, true, false)) << "beyond a scan code";
}

TEST_F(TransformEventMgrTest, CopiedTransitionsCarryTheKeysUnderTheNewName)
{
    Give(QStringLiteral("In"), {0, 1});
    CTransformation* source = m_nodes[0]->FindTransformation(QStringLiteral("In"));
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(source->SetStart(40));
    CTransformEvent* in = m_mgr->GetEventForName(QStringLiteral("In"));
    in->SetHotKey(0x200004u);
    in->SetVisible(false);
    CTransformEvent* copy = m_mgr->CopyEvent(QStringLiteral("In Again"), QStringLiteral("In"), false);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Nodes(), in->Nodes());
    const CTransformation* copied = m_nodes[0]->FindTransformation(QStringLiteral("In Again"));
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->GetName(), QStringLiteral("In Again"));
    EXPECT_EQ(copied->GetStart(), 40);
    EXPECT_EQ(copy->GetHotKey(), 0x200004u);
    EXPECT_FALSE(copy->IsVisible());
    EXPECT_EQ(copy->GetLastFrame(), in->GetLastFrame());
    // An existing name is kept unless replacing is asked for.
    EXPECT_EQ(m_mgr->CopyEvent(QStringLiteral("In Again"), QStringLiteral("In"), false), nullptr);
    EXPECT_EQ(m_mgr->CopyEvent(QStringLiteral("In Again"), QStringLiteral("In"), true), copy);
    EXPECT_EQ(m_mgr->CopyEvent(QStringLiteral("Other"), QStringLiteral("Missing"), false), nullptr);
}

TEST_F(TransformEventMgrTest, TheStoredSetHasItsLayoutAndReadsBack)
{
    Give(QStringLiteral("In"), {0});
    CTransformEvent* in = m_mgr->GetEventForName(QStringLiteral("In"));
    in->SetHotKey(0x3B0001u);
    in->SetGPI(3);
    in->SetNoReactivation(true);
    m_mgr->SetPlayName(QStringLiteral("In"));
    m_mgr->FindOrCreateEvent(QStringLiteral("Held"), true, true);
    Bytes expected;
    Put32(expected, 2);
    Put32(expected, 2);
    PutText(expected, "In");
    PutText(expected, "Held");
    Put32(expected, 0);
    PutText(expected, "In");
    Put32(expected, 1);
    Put32(expected, 2);
    Put32(expected, 0x3B0001u);
    Put32(expected, 3);
    Put32(expected, 3);
    const Bytes stored = m_mgr->StoreBlob();
    EXPECT_EQ(stored, expected);

    // Read into the manager of another scene: the records come back.
    CSceneGraph other(false);
    auto* otherMgr = dynamic_cast<CTransformEventMgr*>(&other.GetTransformEvents());
    ASSERT_NE(otherMgr, nullptr);
    otherMgr->LoadBlob(stored);
    EXPECT_EQ(otherMgr->GetPlayName(), QStringLiteral("In"));
    const CTransformEvent* read = otherMgr->GetEventForName(QStringLiteral("In"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetHotKey(), 0x3B0001u);
    EXPECT_EQ(read->GetGPI(), 3);
    EXPECT_TRUE(read->GetNoReactivation());
    EXPECT_TRUE(read->IsVisible());
    EXPECT_TRUE(otherMgr->GetEventNames().contains(QStringLiteral("Held")));
    EXPECT_FALSE(otherMgr->HasEvent(QStringLiteral("Held")));
    EXPECT_EQ(otherMgr->StoreBlob(), stored);
}

TEST_F(TransformEventMgrTest, OlderSetsReadAndNewerOnesAreRefused)
{
    Give(QStringLiteral("Kept"), {0});
    const QStringList before = m_mgr->GetEventNames();
    // Version 1: no play name (it is "Play"); an event record of version 1 has no flags word.
    Bytes v1;
    Put32(v1, 1);
    Put32(v1, 1);
    PutText(v1, "Old");
    Put32(v1, 1);
    Put32(v1, 1);
    Put32(v1, 0);
    Put32(v1, 0xFFFFFFFFu);
    m_mgr->LoadBlob(v1);
    EXPECT_EQ(m_mgr->GetPlayName(), QStringLiteral("Play"));
    ASSERT_NE(m_mgr->GetEventForName(QStringLiteral("Old")), nullptr);
    EXPECT_TRUE(m_mgr->GetEventForName(QStringLiteral("Old"))->IsVisible());

    struct Case
    {
        const char* label;
        Bytes bytes;
        int cause;
    };
    Bytes newer;
    Put32(newer, 3);
    Put32(newer, 0);
    Bytes newerRecord;
    Put32(newerRecord, 2);
    Put32(newerRecord, 1);
    PutText(newerRecord, "Play");
    PutText(newerRecord, "New");
    Put32(newerRecord, 1);
    Put32(newerRecord, 3);
    Bytes cut(v1.begin(), v1.end() - 3);
    Bytes nulName;
    Put32(nulName, 2);
    Put32(nulName, 1);
    PutText(nulName, "Play");
    nulName.push_back(1);
    nulName.push_back(0);
    Put32(nulName, 0);
    const Case cases[] = {
        {"newer set", newer, CArchiveException::badSchema},
        {"newer event record", newerRecord, CArchiveException::badSchema},
        {"cut short", cut, CArchiveException::endOfFile},
        {"a name that is one NUL", nulName, CArchiveException::genericException},
    };
    const QStringList loaded = m_mgr->GetEventNames();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        try {
            m_mgr->LoadBlob(c.bytes);
            ADD_FAILURE() << "accepted";
        } catch (const CArchiveException& error) {
            EXPECT_EQ(error.m_cause, c.cause);
        }
        EXPECT_EQ(m_mgr->GetEventNames(), loaded);
        EXPECT_EQ(m_mgr->GetPlayName(), QStringLiteral("Play"));
    }
    EXPECT_TRUE(loaded.contains(before.front()));
}

TEST_F(TransformEventMgrTest, GpiInputsAreAssignedAndReleased)
{
    RecordingGpi gpi;
    ScopedService<ITransitionGpi> service(&gpi);
    LogCapture log;
    CTransformEvent source(QStringLiteral("Source"));
    source.SetGPI(2);
    ASSERT_NE(m_mgr->AddEvent(QStringLiteral("Cue"), &source, false), nullptr);
    EXPECT_EQ(gpi.pins[2], QStringLiteral("Cue"));
    EXPECT_EQ(gpi.scenes[2], m_scene.get());
    EXPECT_EQ(log.Count("Main", "Assigned GPI 2 to transition \"Cue\""), 1u);
    ASSERT_TRUE(m_mgr->RenameEvent(QStringLiteral("Cue"), QStringLiteral("Go")));
    EXPECT_EQ(gpi.pins[2], QStringLiteral("Go"));
    ASSERT_TRUE(m_mgr->RemoveEvent(QStringLiteral("Go")));
    EXPECT_EQ(gpi.pins.count(2), 0u);
    source.SetGPI(12);
    ASSERT_NE(m_mgr->AddEvent(QStringLiteral("Far"), &source, false), nullptr);
    EXPECT_EQ(log.Count("Main", "Cannot assign GPI 12 to transition \"Far\" - pin not found"), 1u);
    // A scene that goes takes its transitions' inputs with it.
    source.SetGPI(5);
    ASSERT_NE(m_mgr->AddEvent(QStringLiteral("Last"), &source, false), nullptr);
    EXPECT_EQ(gpi.pins[5], QStringLiteral("Last"));
    m_scene.reset();
    EXPECT_TRUE(gpi.pins.empty());
}

TEST_F(TransformEventMgrTest, RemoveAllGoesBackToDefault)
{
    Give(QStringLiteral("Effect In"), {0});
    ASSERT_TRUE(m_mgr->ActivateByName(QStringLiteral("Effect In")));
    m_mgr->SetPlayName(QStringLiteral("Effect In"));
    m_scene->Clear(CSceneGraph::kClearAll);
    EXPECT_FALSE(m_mgr->HasEvents());
    EXPECT_EQ(m_mgr->GetActiveName(), QStringLiteral("Default"));
    EXPECT_EQ(m_mgr->GetPlayName(), QStringLiteral("Default"));
    EXPECT_EQ(m_mgr->GetSpecialEvent(CTransformEventMgr::kEffectIn), nullptr);
}

// An automation object that wraps a transition holds its liveness token:
// once the transition is removed (or renamed away and back, which keeps
// it), the object is refused instead of reaching freed memory.
TEST_F(TransformEventMgrTest, ATransitionsAutomationHandleIsRefusedOnceTheTransitionIsGone)
{
    Give(QStringLiteral("In"), {0});
    CTransformEvent* in = m_mgr->GetEventForName(QStringLiteral("In"));
    ASSERT_NE(in, nullptr);
    const std::shared_ptr<LivenessToken> handle = in->GetLivenessToken();
    ASSERT_TRUE(m_mgr->RenameEvent(QStringLiteral("In"), QStringLiteral("Entry")));
    QString seen;
    EXPECT_TRUE(handle->Access([&] { seen = in->GetName(); }));
    EXPECT_EQ(seen, QStringLiteral("Entry"));
    ASSERT_TRUE(m_mgr->RemoveEvent(QStringLiteral("Entry")));
    EXPECT_FALSE(handle->IsAlive());
    EXPECT_FALSE(handle->Access([] { FAIL() << "reached a removed transition"; }));
}

} // namespace
} // namespace orvia::test
