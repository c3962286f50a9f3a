// Transform activation around the render pass: names activated while the
// scene runs on output wait for the next rendered frame; the scene's output
// state; the announcement of transitions that reached their end.

#include "../draw/DrawTestSupport.h"

#include "gl/GLSelect.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/graph/TriggerMap.h"
#include "scene/node/Node.h"
#include "scene/ports/PluginEvents.h"
#include "scene/ports/SceneManagerAccess.h"
#include "scene/ports/TransformEvents.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

namespace ptype = orvia::ptype;

// A manager with real lists that keeps the fired marks of its events.
class FiringEvents : public orvia::test::ListTransformEvents
{
public:
    FiringEvents()
    {
        for (const char* name : {"Default", "Effect In", "Effect Out"}) {
            lists[QString::fromLatin1(name)];
        }
    }
    bool MarkEventFired(const QString& name) override
    {
        return HasEvent(name) && fired.insert(name).second;
    }
    std::set<QString> fired;
};

// Gives each new scene a FiringEvents; `last` is the one made last.
class FiringEventsFactory : public orvia::ITransformEventsFactory
{
public:
    std::unique_ptr<orvia::ITransformEvents> Create(CSceneGraph&) override
    {
        auto events = std::make_unique<FiringEvents>();
        last = events.get();
        return events;
    }
    FiringEvents* last = nullptr;
};

class NotingPluginEvents : public orvia::IPluginEvents
{
public:
    void FireEventEx(int32_t, const orvia::Variant&) override {}
    void FireTransitionEvent(int32_t frameBuffer, int32_t sceneId, const QString& name, int32_t kind) override
    {
        fired.push_back(std::to_string(frameBuffer) + " " + std::to_string(sceneId) + " " + name.toStdString() + " "
                        + std::to_string(kind));
    }
    std::vector<std::string> fired;
};

class Manager : public orvia::ISceneManager
{
public:
    bool IsActive() const override { return active; }
    void ReinsertScene(CSceneGraph&, const std::function<void()>& change) override { change(); }
    bool ChangeScenePriority(CSceneGraph&, int32_t) override { return false; }
    bool active = false;
};

class TransformActivation : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        orvia::RegisterGLObjects(&m_gl, &m_gl, &m_gl, &m_gl, &m_gl);
        orvia::SetCurrentContextType(ContextTypeWin);
        m_scene = std::make_unique<CSceneGraph>(false);
        m_events = m_factory.last;
        m_scene->SetDefaultFrameBuffer(&m_output);
        m_node = orvia::test::MakeNode(ptype::Image2D, QStringLiteral("n"), m_scene.get());
        ASSERT_GE(m_scene->AddLink(m_node, nullptr, -1, true), 0);
    }
    void TearDown() override
    {
        m_scene.reset();
        orvia::SetCurrentContextType(0);
        orvia::RegisterGLObjects(nullptr, nullptr, nullptr, nullptr, nullptr);
        SceneTest::TearDown();
    }

    orvia::test::RecordingGL m_gl;
    orvia::test::FakeSceneOutput m_output;
    NotingPluginEvents m_plugins;
    FiringEventsFactory m_factory;
    orvia::ScopedService<orvia::ITransformEventsFactory> m_factoryService{&m_factory};
    orvia::ScopedService<orvia::IPluginEvents> m_pluginsService{&m_plugins};
    std::unique_ptr<CSceneGraph> m_scene;
    FiringEvents* m_events = nullptr;
    CNode* m_node = nullptr;
};

TEST_F(TransformActivation, NamesWaitForTheNextFrameWhileTheSceneAnimates)
{
    orvia::test::LogCapture log;
    orvia::test::OverlayManager onAir;
    orvia::test::SetAnimating(*m_scene, onAir, true);
    EXPECT_TRUE(m_scene->ActivateTransform(QStringLiteral("Effect In"), CSceneGraph::kRefreshViews));
    EXPECT_TRUE(m_scene->ActivateTransform(QStringLiteral("Effect Out"), CSceneGraph::kRefreshViews));
    EXPECT_EQ(m_scene->GetActiveTransformName(), QStringLiteral("Default"));
    EXPECT_EQ(m_scene->GetDeferredTransforms(), (QStringList{"Effect In", "Effect Out"}));
    EXPECT_EQ(log.Count("Timing", "*** Deferring transform Effect In @ 0,0 ***"), 1u);

    // Triggers recorded for the frame under the old transform are dropped.
    m_scene->GetStartTriggers().Add(5, m_node);
    m_scene->GetEndTriggers().Add(5, m_node);
    m_scene->GetEndTriggers().Add(6, m_node);

    // The second field of a frame activates nothing.
    m_scene->Render(-1, 5, 1, 0, false);
    EXPECT_EQ(m_scene->GetDeferredTransforms().size(), 2);
    EXPECT_EQ(m_scene->GetStartTriggers().NodesAt(5).size(), 1u);

    m_scene->Render(-1, 5, 0, 0, false);
    EXPECT_TRUE(m_scene->GetDeferredTransforms().isEmpty());
    EXPECT_EQ(m_scene->GetActiveTransformName(), QStringLiteral("Effect Out"));
    EXPECT_EQ(log.Count("Timing", "*** Activating deferred transform Effect In @ 0,0 ***"), 1u);
    EXPECT_EQ(log.Count("OSG", "Transition \"Effect Out\" activated for scene Untitled"), 1u);
    EXPECT_TRUE(m_scene->GetStartTriggers().NodesAt(5).empty());
    EXPECT_TRUE(m_scene->GetEndTriggers().NodesAt(5).empty());
    EXPECT_EQ(m_scene->GetEndTriggers().NodesAt(6).size(), 1u);

    // Activating now never waits; a cleared list activates nothing.
    EXPECT_TRUE(m_scene->ActivateTransform(QStringLiteral("Default"), CSceneGraph::kActivateNow));
    EXPECT_EQ(m_scene->GetActiveTransformName(), QStringLiteral("Default"));
    m_scene->DeferTransform(QStringLiteral("Effect In"));
    m_scene->ClearDeferredTransforms();
    EXPECT_EQ(m_scene->ActivateDeferredTransforms(), 0);
    EXPECT_EQ(m_scene->GetActiveTransformName(), QStringLiteral("Default"));
    orvia::test::SetAnimating(*m_scene, onAir, false);
}

TEST_F(TransformActivation, TriggerKeysActivateEveryMatchingTransformInOrder)
{
    using Key = orvia::test::ListTransformEvents::TriggerKey;
    m_events->keys[QStringLiteral("Effect In")] = Key{0x41, false, true, false};
    m_events->keys[QStringLiteral("Effect Out")] = Key{0x41, false, true, false};
    m_events->keys[QStringLiteral("Default")] = Key{0x41, true, true, false};

    // Modifiers must match as well as the key.
    struct Case
    {
        Key pressed;
        bool matched;
        const char* active;
    };
    const Case cases[] = {
        {{0x42, false, true, false}, false, "Default"},
        {{0x41, false, false, false}, false, "Default"},
        {{0x41, false, true, true}, false, "Default"},
        {{0x41, false, true, false}, true, "Effect Out"}, // both activate, the later one stays
        {{0x41, true, true, false}, true, "Default"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m_scene->ActivateTransformByKey(c.pressed.key, c.pressed.shift, c.pressed.control, c.pressed.alt),
                  c.matched)
            << c.active;
        EXPECT_EQ(m_scene->GetActiveTransformName(), QString::fromLatin1(c.active));
    }

    // On air a key activation waits for the next frame like any user one.
    orvia::test::OverlayManager onAir;
    orvia::test::SetAnimating(*m_scene, onAir, true);
    EXPECT_TRUE(m_scene->ActivateTransformByKey(0x41, false, true, false));
    EXPECT_EQ(m_scene->GetActiveTransformName(), QStringLiteral("Default"));
    EXPECT_EQ(m_scene->GetDeferredTransforms(), (QStringList{"Effect In", "Effect Out"}));
    m_scene->Render(-1, 0, 0, 0, false);
    EXPECT_EQ(m_scene->GetActiveTransformName(), QStringLiteral("Effect Out"));
    orvia::test::SetAnimating(*m_scene, onAir, false);
}

TEST(TransformKeysWithoutManager, NoKeyMatches)
{
    CSceneGraph scene(false);
    EXPECT_FALSE(scene.ActivateTransformByKey(0x41, false, false, false));
    EXPECT_EQ(scene.GetActiveTransformName(), QStringLiteral("Default"));
}

TEST_F(TransformActivation, ActivationAtRestAndItsChains)
{
    EXPECT_TRUE(m_scene->ActivateTransform(QStringLiteral("Effect In"), 0));
    EXPECT_EQ(m_scene->GetActiveTransformName(), QStringLiteral("Effect In"));
    // An unknown name changes nothing, yet the call succeeds.
    EXPECT_TRUE(m_scene->ActivateTransform(QStringLiteral("Nope"), 0));
    EXPECT_EQ(m_scene->GetActiveTransformName(), QStringLiteral("Effect In"));
    // The last name that activates wins.
    EXPECT_TRUE(m_scene->SetActiveTransform({"Effect Out", "Nope", "Default"}));
    EXPECT_EQ(m_scene->GetActiveTransformName(), QStringLiteral("Default"));

    // Without a transform-event manager nothing activates.
    orvia::ScopedService<orvia::ITransformEventsFactory> noFactory(nullptr);
    CSceneGraph bare{false};
    EXPECT_FALSE(bare.ActivateTransform(QStringLiteral("Default"), 0));
    EXPECT_FALSE(bare.SetActiveTransform({"Default"}));
}

TEST_F(TransformActivation, OutputState)
{
    // Exactly one of animating (running on output) and playing off output
    // holds while a scene with a play item runs; neither while it rests.
    // The answers do not depend on the output the calling thread renders for.
    struct Case
    {
        const char* name;
        bool elements;
        bool manager;
        bool active;
        uint32_t current;
        uint32_t pending;
        bool onOutput;
        bool animating;
        bool offOutput;
    };
    const Case cases[] = {
        {"no play item", false, true, true, 0x4, 0x4, false, false, false},
        {"held, not running", true, true, true, 0, 0, true, false, false},
        {"on output, running", true, true, true, 0x4, 0, true, true, false},
        {"on output, pending run", true, true, true, 0, 0x4, true, true, false},
        {"on output, other bits only", true, true, true, ~0x4u, ~0x4u, true, false, false},
        {"inactive manager, pending run", true, true, false, 0, 0x4, false, false, true},
        {"no manager, running", true, false, false, 0x4, 0, false, false, true},
        {"no manager, at rest", true, false, false, 0, 0, false, false, false},
    };
    Manager manager;
    orvia::test::FakeSceneOutput bound;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_scene->DetachSceneElements();
        if (c.elements) {
            m_scene->AttachSceneElements(c.manager ? &manager : nullptr);
        }
        manager.active = c.active;
        m_scene->SetPlayStateWord(c.current);
        m_scene->SetPendingPlayStateWord(c.pending);
        EXPECT_EQ(m_scene->IsOnOutput(), c.onOutput);
        EXPECT_EQ(m_scene->IsAnimating(), c.animating);
        EXPECT_EQ(m_scene->IsPlayingOffOutput(), c.offOutput);
        m_scene->BindFrameBuffer(&bound);
        EXPECT_EQ(m_scene->IsAnimating(), c.animating);
        m_scene->BindFrameBuffer(nullptr);
    }
    m_scene->DetachSceneElements();
    m_scene->SetPlayStateWord(0);
}

TEST_F(TransformActivation, RunningAsThePlayItemCountsIt)
{
    struct Case
    {
        const char* name;
        bool elements;
        uint32_t current;
        uint32_t pending;
        bool plain;       // IsRunning(false, false)
        bool withPending; // IsRunning(false, true)
        bool withOutput;  // IsRunning(true, false)
    };
    const Case cases[] = {
        {"no play item", false, 0x4, 0x4, false, false, false},
        {"at rest", true, 0, 0, false, false, false},
        {"running", true, 0x4, 0, true, true, true},
        {"pending run", true, 0, 0x4, true, true, true},
        {"moving into play (bit 9)", true, 1u << 9, 0, false, true, false},
        {"moving into play (bit 11)", true, 1u << 11, 0, false, true, false},
        {"moving into play (bit 12)", true, 1u << 12, 0, false, true, false},
        {"toward output (bit 8)", true, 1u << 8, 0, false, false, true},
        {"toward output (bit 10)", true, 1u << 10, 0, false, false, true},
    };
    Manager manager;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_scene->DetachSceneElements();
        if (c.elements) {
            m_scene->AttachSceneElements(&manager);
        }
        m_scene->SetPlayStateWord(c.current);
        m_scene->SetPendingPlayStateWord(c.pending);
        EXPECT_EQ(m_scene->IsRunning(false, false), c.plain);
        EXPECT_EQ(m_scene->IsRunning(false, true), c.withPending);
        EXPECT_EQ(m_scene->IsRunning(true, false), c.withOutput);
    }
    m_scene->DetachSceneElements();
    m_scene->SetPlayStateWord(0);
}

TEST_F(TransformActivation, TransitionsThatReachTheirEndAreAnnouncedOnce)
{
    CTransformation* t = m_node->GetActiveTransformation();
    ASSERT_NE(t, nullptr);
    const int32_t last = t->GetStart() + t->GetLength() - 1;
    t->SetCurrentFrame(t->GetStart());
    m_scene->Render(-1, t->GetStart(), 0, 0, false);
    EXPECT_TRUE(m_plugins.fired.empty());

    t->SetCurrentFrame(last);
    m_scene->Render(-1, last, 0, 0, false);
    EXPECT_EQ(m_plugins.fired, (std::vector<std::string>{"1 -1 Default 2"}));
    m_scene->Render(-1, last, 0, 0, false);
    EXPECT_EQ(m_plugins.fired.size(), 1u);
}

} // namespace
