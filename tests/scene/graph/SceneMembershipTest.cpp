// A scene's membership: ids, AddLink, RemoveNode, clears, lights, cameras,
// orphans, the timeline-node set, the default content and the settings of a
// new scene.

#include "support/scene/SceneTestSupport.h"

#include "scene/animation/Transformation.h"
#include "scene/safety/LivenessToken.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/NodeList.h"
#include "scene/graph/SceneLock.h"
#include "scene/node/Node.h"
#include "scene/ports/AutomationProxy.h"
#include "scene/ports/PlayItemProperties.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <thread>

namespace {

namespace ptype = orvia::ptype;
using orvia::test::MakeLightNode;
using orvia::test::MakeNode;
using orvia::test::TestLight;
using orvia::test::TestPrimitive;

class SceneMembership : public orvia::test::SceneTest
{
protected:
    // A node added to the scene; the scene holds the only reference.
    CNode* Add(int32_t type, const QString& name, int32_t id = -1, CNode* parent = nullptr)
    {
        CNode* node = MakeNode(type, name);
        EXPECT_GE(m_scene.AddLink(node, parent, id, false), 0);
        return node;
    }

    CSceneGraph m_scene{false};
};

TEST_F(SceneMembership, NewSceneDefaults)
{
    EXPECT_EQ(m_scene.GetFormatVersion(), 17);
    EXPECT_EQ(m_scene.GetMaskingMode(), 4);
    EXPECT_EQ(m_scene.GetTwoPassBlendMode(), 2);
    EXPECT_EQ(m_scene.GetRenderingMode(), -1);
    EXPECT_EQ(m_scene.GetScenePriority(), 3);
    EXPECT_EQ(m_scene.GetMessageName(), "Untitled");
    EXPECT_EQ(m_scene.GetTimeScale(), 1.0f);
    EXPECT_EQ(m_scene.GetDrawOrderByte(), 255);
    EXPECT_EQ(m_scene.GetBuildCode(), -1);
    EXPECT_EQ(m_scene.GetStoredTransformName(), "Default");
    EXPECT_EQ(m_scene.GetActiveTransformName(), "Default");
    EXPECT_EQ(m_scene.GetTransformSetName(), "Default");
    EXPECT_TRUE(m_scene.IsPristine());
    EXPECT_TRUE(m_scene.GetStaticFlag());
    EXPECT_FALSE(m_scene.UsesQuaternions());
    EXPECT_EQ(m_scene.GetCachedClockCount(), -1);
    EXPECT_EQ(m_scene.NodeCount(), 0);
    EXPECT_EQ(m_scene.GetCamera(), nullptr);
    EXPECT_EQ(m_scene.GetGlobalLight(), nullptr);
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(m_scene.GetOrderFlag(i));
    }
    EXPECT_EQ(m_scene.GetRenderVersion(), 0);
    m_scene.ApplyNewSceneDefaults();
    EXPECT_EQ(m_scene.GetRenderVersion(), 1);
    EXPECT_EQ(m_scene.GetMaskingMode(), 4);
    EXPECT_TRUE(m_scene.GetVersionAndBuild().startsWith(QStringLiteral(ORVIA_VERSION_STRING " ")));
}

TEST_F(SceneMembership, AllocatingPastTakenIds)
{
    CNode* five = Add(ptype::Group, "5", 5);
    Add(ptype::Group, "6", 6);
    EXPECT_EQ(five->GetId(), 5);
    CNode* fresh = MakeNode(ptype::Group, "fresh");
    fresh->AddRef();
    bool found = true;
    EXPECT_EQ(m_scene.AllocateNodeId(fresh, 5, &found), 7);
    EXPECT_FALSE(found);
    EXPECT_EQ(m_scene.AllocateNodeId(five, 5, &found), 5);
    EXPECT_TRUE(found);
    // The counter moved once per collision above it: -1 hands out 2 next.
    EXPECT_EQ(m_scene.AllocateNodeId(fresh, -1, &found), 2);
    fresh->Release();
}

TEST_F(SceneMembership, NegativeAndTopmostRequestsStayInRange)
{
    Add(ptype::Group, "0", 0);
    // A negative request (other than -1) asks for the next id.
    CNode* negative = Add(ptype::Group, "negative", -33554432);
    EXPECT_EQ(negative->GetId(), 1);
    // The topmost id is given once; a second request for it finds no id
    // above it and is refused instead of running past the range.
    constexpr int32_t kTop = std::numeric_limits<int32_t>::max();
    CNode* top = Add(ptype::Group, "top", kTop);
    EXPECT_EQ(top->GetId(), kTop);
    CNode* again = MakeNode(ptype::Group, "again");
    again->AddRef();
    bool found = true;
    EXPECT_EQ(m_scene.AllocateNodeId(again, kTop, &found), -1);
    EXPECT_FALSE(found);
    EXPECT_EQ(m_scene.AddLink(again, nullptr, kTop, false), -1);
    EXPECT_EQ(again->GetScene(), nullptr);
    again->Release();
    EXPECT_EQ(m_scene.GetNextNodeId(), 2) << "the counter is not moved by the topmost id";
}

TEST_F(SceneMembership, AddLinkGivesTheNextFreeIdWhenTheRequestedOneIsTaken)
{
    CNode* first = Add(ptype::Group, "First", 3);
    CNode* second = Add(ptype::Group, "Second", 3);
    EXPECT_EQ(first->GetId(), 3);
    EXPECT_EQ(second->GetId(), 4);
    EXPECT_EQ(second->GetScene(), &m_scene);
    EXPECT_EQ(second->GetRefCount(), 1);
    EXPECT_EQ(m_scene.GetNodeById(4), second);
    EXPECT_TRUE(m_scene.IsInRenderSet(second));
    EXPECT_FALSE(m_scene.IsPristine());
    EXPECT_EQ(m_scene.GetRootNodeCount(), 2u);
}

TEST_F(SceneMembership, AddLinkOfAHeldNodeKeepsItsId)
{
    CNode* group = Add(ptype::Group, "Group");
    CNode* node = Add(ptype::Image2D, "Node");
    const int32_t id = node->GetId();
    EXPECT_EQ(m_scene.AddLink(node, nullptr, 40, true), id);
    EXPECT_EQ(node->GetRefCount(), 1);
    EXPECT_EQ(m_scene.AddLink(node, group, 40, true), id);
    EXPECT_EQ(node->GetParent(), group);
    EXPECT_EQ(group->GetNextChild(nullptr), node);
    EXPECT_EQ(node->GetRefCount(), 2);
    EXPECT_EQ(m_scene.GetRootNodeCount(), 1u);

    CNode* bare = new CNode(nullptr, nullptr, true);
    bare->AddRef();
    EXPECT_EQ(m_scene.AddLink(bare, nullptr, -1, false), -1); // no primitive
    EXPECT_EQ(m_scene.AddLink(nullptr, nullptr, -1, false), -1);
    bare->Release();
}

TEST_F(SceneMembership, AddLinkWithAParentEntersTheChildMap)
{
    CNode* group = Add(ptype::Group, "Group");
    CNode* child = Add(ptype::Image2D, "Child", -1, group);
    EXPECT_EQ(child->GetParent(), group);
    EXPECT_EQ(group->GetNextChild(nullptr), child);
    EXPECT_EQ(child->GetRefCount(), 2); // the scene and the group
    EXPECT_EQ(m_scene.GetRootNodeCount(), 1u);
    EXPECT_EQ(m_scene.GetNextRootNode(nullptr), group);
}

TEST_F(SceneMembership, ALightSlotClashIsRefusedAndFreesTheNode)
{
    CNode* first = MakeLightNode(2);
    ASSERT_GE(m_scene.AddLink(first, nullptr, -1, false), 0);
    EXPECT_EQ(m_scene.GetLightCount(), 1);
    EXPECT_EQ(m_scene.GetLightNode(2), first);
    EXPECT_FALSE(static_cast<TestLight*>(first->GetPrimitive())->IsDetached());

    CNode* clash = MakeLightNode(2, "Clash");
    const auto token = clash->GetLivenessToken();
    EXPECT_EQ(m_scene.AddLink(clash, nullptr, -1, false), -1);
    EXPECT_FALSE(token->IsAlive());
    EXPECT_EQ(m_scene.NodeCount(), 1);
    EXPECT_EQ(m_scene.GetLightCount(), 1);

    // A clashing light that someone else holds survives, outside the scene.
    CNode* held = MakeLightNode(2, "Held");
    held->AddRef();
    EXPECT_EQ(m_scene.AddLink(held, nullptr, -1, false), -1);
    EXPECT_EQ(held->GetRefCount(), 1);
    EXPECT_EQ(held->GetScene(), nullptr);
    EXPECT_FALSE(m_scene.ContainsNode(held));
    EXPECT_EQ(m_scene.GetRootNodeCount(), 1u);
    held->Release();
}

TEST_F(SceneMembership, CamerasAndTheGlobalLightStayOnRemoval)
{
    CNode* group = Add(ptype::Group, "Group");
    CNode* camera = MakeNode(ptype::PerspectiveCamera, "Camera");
    camera->GetPrimitive()->SetRemovable(false);
    ASSERT_GE(m_scene.AddLink(camera, group, -1, false), 0);
    EXPECT_EQ(m_scene.GetCamera(), camera->GetPrimitive());
    EXPECT_EQ(m_scene.GetReferenceNode(), camera);
    CNode* global = MakeLightNode(0, "Global Light");
    ASSERT_GE(m_scene.AddLink(global, nullptr, -1, false), 0);
    EXPECT_EQ(m_scene.GetGlobalLight(), global->GetPrimitive());
    EXPECT_EQ(m_scene.GetLightCount(), 0);

    EXPECT_EQ(m_scene.RemoveNode(camera, false, false), camera);
    EXPECT_EQ(m_scene.GetNodeById(camera->GetId()), camera);
    EXPECT_EQ(camera->GetParent(), nullptr);
    EXPECT_EQ(group->GetChildCount(), 0);
    EXPECT_EQ(camera->GetRefCount(), 1);
    EXPECT_EQ(m_scene.GetCamera(), camera->GetPrimitive());

    EXPECT_EQ(m_scene.RemoveNode(global, false, false), global);
    EXPECT_TRUE(m_scene.ContainsNode(global));
    EXPECT_EQ(m_scene.GetLightNode(0), global);
    EXPECT_EQ(m_scene.GetGlobalLight(), global->GetPrimitive());

    // A second camera replaces the first as the scene's camera.
    CNode* second = Add(ptype::PerspectiveCamera, "Second");
    EXPECT_EQ(m_scene.GetCamera(), second->GetPrimitive());
}

TEST_F(SceneMembership, RemovingAnOrdinaryNodeReleasesIt)
{
    CNode* a = Add(ptype::Image2D, "A");
    CNode* b = Add(ptype::Image2D, "B");
    CNode* c = Add(ptype::Image2D, "C");
    const auto token = b->GetLivenessToken();
    m_scene.AddTimelineNode(b);
    EXPECT_EQ(m_scene.RemoveNode(b, false, false), c);
    EXPECT_FALSE(token->IsAlive());
    EXPECT_FALSE(m_scene.IsNodeInTimeline(c));
    EXPECT_EQ(m_scene.GetTimelineNodeCount(), 0);
    EXPECT_EQ(m_scene.RemoveNode(c, false, false), nullptr); // the last one
    EXPECT_EQ(m_scene.NodeCount(), 1);

    // A node the scene does not hold: nothing removed, the first node back.
    CNode* foreign = MakeNode(ptype::Image2D, "Foreign");
    foreign->AddRef();
    EXPECT_EQ(m_scene.RemoveNodeChecked(foreign, false, false), a);
    EXPECT_EQ(m_scene.RemoveNode(foreign, false, false), nullptr);
    EXPECT_EQ(foreign->GetRefCount(), 1);
    foreign->Release();
    EXPECT_EQ(m_scene.RemoveNode(nullptr, false, false), nullptr);

    CSceneGraph empty(false);
    CNode* stranger = MakeNode(ptype::Image2D, "Stranger");
    stranger->AddRef();
    EXPECT_EQ(empty.RemoveNodeChecked(stranger, false, false), nullptr);
    stranger->Release();
}

TEST_F(SceneMembership, RemovingAGroupWithItsChildren)
{
    CNode* group = Add(ptype::Group, "Group");
    group->AddRef(); // held elsewhere too
    CNode* shared = Add(ptype::Image2D, "Shared", -1, group);
    shared->AddRef(); // count 3: group, scene, us
    CNode* plain = Add(ptype::Image2D, "Plain", -1, group);

    m_scene.RemoveNode(group, true, false);
    EXPECT_EQ(m_scene.NodeCount(), 0);
    EXPECT_EQ(shared->GetParent(), group);
    EXPECT_EQ(shared->GetScene(), nullptr);
    EXPECT_EQ(shared->GetRefCount(), 2);
    EXPECT_EQ(plain->GetParent(), nullptr);
    EXPECT_EQ(plain->GetRefCount(), 1); // only the group's entry is left
    EXPECT_EQ(group->GetScene(), nullptr);
    EXPECT_EQ(group->GetRefCount(), 1);
    shared->Release();
    group->Release();
}

TEST_F(SceneMembership, ClearByFlags)
{
    struct Case
    {
        uint32_t flags;
        int32_t left;           // nodes left of two flagged and two plain
        bool flaggedLeft;
    };
    for (const Case& c : {Case{4, 2, true}, Case{8, 2, false}, Case{12, 0, false}}) {
        SCOPED_TRACE(c.flags);
        CSceneGraph scene(false);
        for (int i = 0; i < 4; ++i) {
            CNode* node = MakeNode(i < 2 ? ptype::WavefrontObject : ptype::Image2D, QStringLiteral("N%1").arg(i));
            node->GetPrimitive()->SetHoldsFrames(i < 2);
            ASSERT_GE(scene.AddLink(node, nullptr, -1, false), 0);
        }
        CNode* light = MakeLightNode(1);
        light->GetPrimitive()->SetHoldsFrames(true);
        ASSERT_GE(scene.AddLink(light, nullptr, -1, false), 0);
        EXPECT_EQ(scene.GetMeshCount(), 2);
        EXPECT_EQ(scene.GetLightCount(), 1);
        scene.Clear(c.flags);
        const int32_t expected = c.left + ((c.flags & 8) ? 0 : 1);
        EXPECT_EQ(scene.NodeCount(), expected);
        const CNode* first = scene.GetNextNode(nullptr);
        if (c.left > 0) {
            ASSERT_NE(first, nullptr);
            EXPECT_EQ(first->GetPrimitive()->HoldsFrames(), c.flaggedLeft);
        }
        if (c.flags & 4) {
            EXPECT_EQ(scene.GetLightCount(), 0);
            EXPECT_EQ(scene.GetMeshCount(), 0);
            EXPECT_EQ(scene.GetCachedClockCount(), 0);
            EXPECT_TRUE(scene.GetStaticFlag());
            EXPECT_EQ(scene.GetLightNode(1), nullptr);
            EXPECT_EQ(scene.GetRootNodeCount(), 0u);
        } else {
            EXPECT_EQ(scene.GetLightCount(), 0); // the flagged light and meshes went
            EXPECT_EQ(scene.GetMeshCount(), 0);
            for (CNode* node = scene.GetNextNode(nullptr); node; node = scene.GetNextNode(node)) {
                EXPECT_TRUE(scene.IsInRenderSet(node));
            }
        }
    }
}

// A primitive whose flag query throws once, as a faulty subclass might.
class ThrowingPrimitive : public TestPrimitive
{
public:
    bool HoldsFrames() const override
    {
        if (throws) {
            throws = false;
            throw std::runtime_error("flag query failed");
        }
        return false;
    }
    mutable bool throws = true;
};

TEST_F(SceneMembership, ClearLogsAnExceptionWithItsTextAndReleasesEveryLock)
{
    orvia::test::LogCapture log;
    auto* node = new CNode(new ThrowingPrimitive, nullptr, true);
    ASSERT_GE(m_scene.AddLink(node, nullptr, -1, false), 0);
    m_scene.Clear(4);
    EXPECT_EQ(log.Count("Main", "CSceneGraph::Clear caught exception"), 1u);
    EXPECT_EQ(log.Count("Main", "flag query failed"), 1u);
    bool sceneLockFree = false;
    int32_t count = -1;
    std::thread other([&] {
        sceneLockFree = m_scene.GetSceneLock().Enter(0);
        if (sceneLockFree) {
            m_scene.GetSceneLock().Leave();
        }
        count = m_scene.NodeCount();
    });
    other.join();
    EXPECT_TRUE(sceneLockFree);
    EXPECT_EQ(count, 1);
    m_scene.Clear(4);
    EXPECT_EQ(m_scene.NodeCount(), 0);
}

class ThrowingHookPrimitive : public TestPrimitive
{
public:
    void OnLeftScene() override { throw std::runtime_error("hook failed"); }
};

TEST_F(SceneMembership, AFailingPrimitiveDoesNotStopTheFullClear)
{
    orvia::test::LogCapture log;
    ASSERT_GE(m_scene.AddLink(new CNode(new ThrowingHookPrimitive, nullptr, true), nullptr, -1, false), 0);
    CNode* plain = Add(ptype::Image2D, "Plain");
    const auto token = plain->GetLivenessToken();
    m_scene.Clear(4);
    EXPECT_EQ(m_scene.NodeCount(), 0);
    EXPECT_FALSE(token->IsAlive());
    EXPECT_EQ(log.Count("Main", "CSceneGraph::NotifyAllLeftScene caught exception"), 1u);
    EXPECT_EQ(log.Count("Main", "hook failed"), 1u);
}

TEST_F(SceneMembership, DestructionReleasesEveryNode)
{
    CNode* kept = nullptr;
    std::shared_ptr<orvia::LivenessToken> gone;
    {
        CSceneGraph scene(false);
        kept = MakeNode(ptype::Image2D, "Kept");
        kept->AddRef();
        ASSERT_GE(scene.AddLink(kept, nullptr, -1, false), 0);
        CNode* dropped = MakeNode(ptype::Image2D, "Dropped");
        gone = dropped->GetLivenessToken();
        ASSERT_GE(scene.AddLink(dropped, nullptr, -1, false), 0);
    }
    EXPECT_FALSE(gone->IsAlive());
    EXPECT_EQ(kept->GetRefCount(), 1);
    EXPECT_EQ(kept->GetScene(), nullptr);
    kept->Release();
}

class ThrowingProxy : public orvia::IAutomationProxy
{
public:
    void Release() override
    {
        delete this;
        throw std::runtime_error("proxy release failed");
    }
};

class ThrowingManager : public orvia::IPropertyManager
{
public:
    void RemoveContainer(const QString&, uint32_t) override { throw std::runtime_error("container removal failed"); }
    bool HasContainer(const QString&) const override { return true; }
};

// A failure inside the scene's or a primitive's destruction is logged with
// its text and the destruction goes on: every node goes, every lock is free.
TEST_F(SceneMembership, DestructionFailuresAreLoggedAndDestructionGoesOn)
{
    orvia::test::LogCapture log;
    ThrowingManager manager;
    std::shared_ptr<orvia::LivenessToken> gone;
    {
        CSceneGraph scene(false);
        scene.SetPropertyManager(&manager);
        CNode* node = MakeNode(ptype::Image2D, "Keyed");
        node->GetPrimitive()->SetPropertyKey(QStringLiteral("{key}"));
        gone = node->GetLivenessToken();
        ASSERT_GE(scene.AddLink(node, nullptr, -1, false), 0);
        scene.SetProxy(new ThrowingProxy);
    }
    EXPECT_FALSE(gone->IsAlive());
    EXPECT_EQ(log.Count("Main", "CSceneGraph destructor caught exception"), 1u);
    EXPECT_EQ(log.Count("Main", "proxy release failed"), 1u);
    EXPECT_EQ(log.Count("Main", "CPrimitive::~CPrimitive (property container) caught exception"), 1u);
    EXPECT_EQ(log.Count("Main", "container removal failed"), 1u);
}

TEST_F(SceneMembership, OrphansHoldAReferenceAndMoveAsideOnACollision)
{
    CNode* member = Add(ptype::Image2D, "Member", 4);
    CNode* loose = MakeNode(ptype::Image2D, "Loose");
    loose->SetId(4);
    m_scene.AddOrphan(member);
    EXPECT_TRUE(m_scene.IsOrphan(member));
    EXPECT_EQ(member->GetRefCount(), 2);
    m_scene.AddOrphan(member); // once only
    EXPECT_EQ(member->GetRefCount(), 2);
    m_scene.AddOrphan(loose);  // id 4 is taken: the newcomer moves to a free id
    EXPECT_TRUE(m_scene.IsOrphan(loose));
    EXPECT_EQ(loose->GetRefCount(), 1);
    EXPECT_EQ(loose->GetId(), 5);
    m_scene.AddOrphan(nullptr);
}

TEST_F(SceneMembership, ContainsNodeComparesThePointerNotTheId)
{
    CNode* held = Add(ptype::Image2D, "Held", 2);
    CNode* lookalike = MakeNode(ptype::Image2D, "Lookalike");
    lookalike->AddRef();
    lookalike->SetId(2);
    EXPECT_TRUE(m_scene.ContainsNode(held));
    EXPECT_FALSE(m_scene.ContainsNode(lookalike));
    EXPECT_FALSE(m_scene.ContainsNode(nullptr));
    lookalike->Release();
}

TEST_F(SceneMembership, TimelineNodes)
{
    EXPECT_EQ(m_scene.GetPreviousTimelineNode(nullptr), nullptr);
    CNode* a = Add(ptype::Group, "A");
    CNode* b = Add(ptype::Group, "B");
    CNode* child = Add(ptype::Image2D, "Child", -1, b);
    EXPECT_TRUE(m_scene.AddTimelineNode(a));
    EXPECT_TRUE(m_scene.AddTimelineNode(b));
    EXPECT_FALSE(m_scene.AddTimelineNode(b));
    EXPECT_EQ(m_scene.GetNextTimelineNode(nullptr), a);
    EXPECT_EQ(m_scene.GetNextTimelineNode(a), b);
    EXPECT_EQ(m_scene.GetNextTimelineNode(b), nullptr);
    EXPECT_EQ(m_scene.GetPreviousTimelineNode(nullptr), b);
    EXPECT_EQ(m_scene.GetPreviousTimelineNode(a), nullptr);
    EXPECT_TRUE(m_scene.HasTimelineAncestor(child));
    EXPECT_FALSE(m_scene.HasTimelineAncestor(a));
    EXPECT_EQ(m_scene.GetNextTimelineNode(child), nullptr); // not in the set
    int visited = 0;
    m_scene.ForEachTimelinePrimitive([&](CPrimitive& primitive) {
        primitive.SetPositionLocked(true);
        ++visited;
    });
    EXPECT_EQ(visited, 2);
    EXPECT_TRUE(b->GetPrimitive()->IsPositionLocked());

    a->AddRef();
    m_scene.RemoveNode(a, false, false);
    EXPECT_EQ(m_scene.GetNextTimelineNode(a), nullptr); // no longer in the scene
    EXPECT_EQ(m_scene.GetNextTimelineNode(nullptr), b);
    a->Release();
    EXPECT_TRUE(m_scene.RemoveTimelineNodeById(b));
    EXPECT_EQ(m_scene.GetTimelineNodeCount(), 0);
}

TEST_F(SceneMembership, LightsOfOnePassGetConsecutiveGLLights)
{
    EXPECT_EQ(m_scene.GetGLLightId(5), 16384u);
    EXPECT_EQ(m_scene.GetGLLightId(2), 16385u);
    EXPECT_EQ(m_scene.GetGLLightId(5), 16384u);
    m_scene.ResetLightPass();
    EXPECT_EQ(m_scene.GetGLLightId(2), 16384u);
}

class EventPrimitive : public TestPrimitive
{
public:
    EventPrimitive() : TestPrimitive(ptype::Events) {}
    bool IsEventPrimitive() const override { return true; }
};

TEST_F(SceneMembership, SearchesByTypeAndEvents)
{
    Add(ptype::Image2D, "I1");
    CNode* text = Add(ptype::TextWindow, "T");
    CNode* i2 = Add(ptype::Image2D, "I2");
    auto* events = new CNode(new EventPrimitive, nullptr, true);
    ASSERT_GE(m_scene.AddLink(events, nullptr, -1, false), 0);
    EXPECT_EQ(m_scene.GetEventsNode(), events);
    int32_t ordinal = 0;
    EXPECT_EQ(m_scene.FindNodeByPrimitiveId(ptype::Image2D, text, &ordinal), i2);
    EXPECT_EQ(ordinal, 2);
    EXPECT_EQ(m_scene.FindNodeByPrimitiveId(ptype::Clip, nullptr, &ordinal), nullptr);
    EXPECT_EQ(ordinal, 0);
    EXPECT_EQ(m_scene.GetFirstTextWindowNode(), text);
    EXPECT_EQ(m_scene.GetLastNode(false), events);
    EXPECT_TRUE(m_scene.HasNodeOfType(ptype::TextWindow));
    EXPECT_FALSE(m_scene.HasClockTimerNodes());

    m_scene.AddTimelineNode(events);
    m_scene.AddTimelineNode(text);
    EXPECT_EQ(m_scene.GetSingleEventNode(), events);
    EXPECT_EQ(m_scene.FindLastTimelinePrimitiveOfType(ptype::TextWindow), text->GetPrimitive());
    auto* second = new CNode(new EventPrimitive, nullptr, true);
    ASSERT_GE(m_scene.AddLink(second, nullptr, -1, false), 0);
    m_scene.AddTimelineNode(second);
    EXPECT_EQ(m_scene.GetSingleEventNode(), nullptr);
    EXPECT_EQ(m_scene.CountEventPrimitiveNodes(QString()), 2);
}

TEST_F(SceneMembership, CollectNodesByCriterion)
{
    CNode* a = Add(ptype::Image2D, "A");
    CNode* b = Add(ptype::TextWindow, "B");
    CNode* c = Add(ptype::Template3D, "C");
    a->SetLightMask(0x8);
    b->SetLightMask(0x2);
    c->SetLightMask(0x4);
    ASSERT_TRUE(b->AddTransformation("Update In", false, nullptr, -1));
    m_scene.SetChildrenInRenderSet(nullptr, false);
    {
        // C leaves the render set.
        CNode* group = Add(ptype::Group, "G");
        ASSERT_TRUE(group->AddChild(c));
        m_scene.SetChildrenInRenderSet(group, false);
        ASSERT_TRUE(group->RemoveChild(c));
        m_scene.RemoveNode(group, false, false);
    }
    const auto names = [&](int32_t criterion, bool select, const QString* text) {
        CNodeList list;
        m_scene.CollectNodes(list, criterion, select, text);
        std::string out;
        for (CNode* node : list.Nodes()) {
            out += node->GetName();
        }
        return out;
    };
    const QString three = QStringLiteral("3");
    const QString zero = QStringLiteral("0");
    const QString negative = QStringLiteral("-2");
    const QString word = QStringLiteral("x");
    const QString updateIn = QStringLiteral("Update In");
    EXPECT_EQ(names(0, false, nullptr), "ABC");
    EXPECT_EQ(names(1, true, nullptr), "AB");
    EXPECT_EQ(names(1, false, nullptr), "C");
    EXPECT_EQ(names(2, true, nullptr), "AC"); // the active transform name "Default"
    EXPECT_EQ(names(2, false, nullptr), "B");
    EXPECT_EQ(names(2, true, &updateIn), "B");
    EXPECT_EQ(names(3, true, &three), "A");   // bit 1 << 3
    EXPECT_EQ(names(3, true, &zero), "B");    // value 2
    EXPECT_EQ(names(3, true, &negative), "B");
    EXPECT_EQ(names(3, false, &word), "AC");
    EXPECT_EQ(names(4, false, nullptr), "BC");
    EXPECT_EQ(names(5, true, nullptr), "");
    EXPECT_EQ(names(6, false, nullptr), "C");
    EXPECT_EQ(names(7, true, nullptr), "");
}

TEST_F(SceneMembership, MeshCountFollowsMeshesAndCharacters)
{
    CNode* mesh = Add(ptype::WavefrontObject, "M");
    Add(ptype::Character3D, "C");
    Add(ptype::Image2D, "I");
    EXPECT_EQ(m_scene.GetMeshCount(), 2);
    m_scene.RemoveNode(mesh, false, false);
    EXPECT_EQ(m_scene.GetMeshCount(), 1);
}

// Makers for the default content: a camera, and lights by index.
std::unique_ptr<CPrimitive> MakeDefaultPrimitive(int32_t type, int32_t index)
{
    if (type == ptype::PerspectiveCamera) {
        auto camera = std::make_unique<TestPrimitive>(type);
        camera->SetRemovable(false);
        return camera;
    }
    return std::make_unique<TestLight>(index);
}

TEST_F(SceneMembership, DefaultContent)
{
    auto& factory = orvia::ServiceOrDefault<orvia::PrimitiveFactory>();
    for (int32_t type : {ptype::PerspectiveCamera, ptype::GlobalLight, ptype::PositionalLight}) {
        factory.Register(type, &MakeDefaultPrimitive);
    }
    {
        CSceneGraph scene(true);
        EXPECT_EQ(scene.NodeCount(), 3);
        EXPECT_TRUE(scene.IsPristine());
        CNode* camera = scene.FindNode("Camera", nullptr);
        ASSERT_NE(camera, nullptr);
        EXPECT_EQ(scene.GetCamera(), camera->GetPrimitive());
        CNode* global = scene.GetLightNode(0);
        ASSERT_NE(global, nullptr);
        EXPECT_EQ(global->GetNodeName(), "Global Light");
        EXPECT_EQ(scene.GetGlobalLight(), global->GetPrimitive());
        CNode* light1 = scene.GetLightNode(1);
        ASSERT_NE(light1, nullptr);
        EXPECT_EQ(light1->GetNodeName(), "Light 1");
        EXPECT_EQ(scene.GetLightCount(), 1);
        EXPECT_FALSE(light1->GetPrimitive()->ApplyPendingVisibility());
        EXPECT_EQ(scene.GetOrCreateLight(0), global);
        EXPECT_EQ(scene.GetOrCreateLight(8), nullptr);
        EXPECT_EQ(scene.GetLightNode(8), nullptr);
        EXPECT_EQ(scene.GetRenderVersion(), 1);
    }
    for (int32_t type : {ptype::PerspectiveCamera, ptype::GlobalLight, ptype::PositionalLight}) {
        factory.Register(type, nullptr);
    }
    CSceneGraph bare(true); // nothing can be made: no content, still a scene
    EXPECT_EQ(bare.NodeCount(), 0);
    EXPECT_TRUE(bare.IsPristine());
}

TEST_F(SceneMembership, NoMoreThanSevenLights)
{
    auto& factory = orvia::ServiceOrDefault<orvia::PrimitiveFactory>();
    factory.Register(ptype::PositionalLight, &MakeDefaultPrimitive);
    for (uint32_t index = 1; index <= 7; ++index) {
        CNode* light = m_scene.GetOrCreateLight(index);
        ASSERT_NE(light, nullptr);
        ASSERT_GE(m_scene.AddLink(light, nullptr, -1, false), 0);
    }
    EXPECT_EQ(m_scene.GetLightCount(), 7);
    m_scene.RemoveNode(m_scene.GetLightNode(3), false, false);
    EXPECT_EQ(m_scene.GetLightCount(), 6);
    EXPECT_EQ(m_scene.GetLightNode(3), nullptr);
    CNode* again = m_scene.GetOrCreateLight(3);
    ASSERT_NE(again, nullptr);
    ASSERT_GE(m_scene.AddLink(again, nullptr, -1, false), 0);
    EXPECT_EQ(m_scene.GetOrCreateLight(3), again);
    factory.Register(ptype::PositionalLight, nullptr);
}

} // namespace

namespace {

TEST_F(SceneMembership, NodeKeysAndTheReferenceEndFrame)
{
    EXPECT_EQ(m_scene.GetReferenceEndFrame(), 0) << "no camera";
    CNode* title = Add(ptype::Group, "Title", 7);
    EXPECT_TRUE(m_scene.ContainsNodeKey(title->GetId()));
    EXPECT_FALSE(m_scene.ContainsNodeKey(title->GetId() + 100));
    EXPECT_FALSE(m_scene.ContainsNodeKey(-1));

    CNode* camera = MakeNode(ptype::PerspectiveCamera, "Camera");
    ASSERT_GE(m_scene.AddLink(camera, nullptr, -1, false), 0);
    ASSERT_TRUE(camera->SetEndFrame(240, false, false));
    EXPECT_EQ(m_scene.GetReferenceEndFrame(), 240);
}

} // namespace
