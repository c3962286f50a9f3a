// The render pass: pre- and post-frame hooks, the neighbours of the node
// being drawn, picking passes, event exclusion, view-frustum culling, the
// triggers a pass records, its result, and the GL state it leaves.

#include "DrawTestSupport.h"
#include "support/scene/RecordingGLSceneTest.h"

#include "gl/GLSelect.h"
#include "platform/egl/GLHeaders.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/graph/SceneLock.h"
#include "scene/graph/TriggerMap.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"

#include "scene/ports/OutputOverlayLayer.h"
#include "scene/ports/SceneEditorServices.h"
#include "scene/ports/TransformationHotSpots.h"
#include "platform/services/ServiceSlot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace ptype = orvia::ptype;
namespace attr = orvia::attr;
using orvia::test::EventLog;
using orvia::test::NotingPrimitive;
using Events = std::vector<std::string>;

// The global light with the two frame hooks noted.
class NotingLight : public orvia::test::TestLight
{
public:
    explicit NotingLight(EventLog* log) : TestLight(0), m_events(log) {}
    void PrepareFrameEffects(int32_t) override { m_events->Note("light pre"); }
    void ApplyNodeEffects(CNode*) override { m_events->Note("light post"); }

private:
    EventLog* m_events;
};

// Notes, when drawn, its neighbours in draw order.
class NeighbourPrimitive : public NotingPrimitive
{
public:
    NeighbourPrimitive(EventLog* log, std::string label, int32_t mask = ptype::kMaskVisual)
        : NotingPrimitive(ptype::Image2D, log, std::move(label))
    {
        SetMask(mask);
    }
    void Draw(CAnimationState*, const int32_t*, int32_t) override
    {
        CSceneGraph* scene = GetSceneGraph();
        previous = scene->GetPreviousDrawNode();
        next = scene->GetNextDrawNode();
        Note("draw");
    }
    CNode* previous = nullptr;
    CNode* next = nullptr;
};

// A text window with a pick flag.
class PickableWindow : public NotingPrimitive, public orvia::ITextWindowRenderRole
{
public:
    PickableWindow(EventLog* log, std::string label) : NotingPrimitive(ptype::TextWindow, log, std::move(label))
    {
        SetMask(ptype::kMaskTextWindow);
    }
    bool GetPickFlag() const override { return pickFlag; }
    void GetLayoutWords(int32_t& first, int32_t& second) const override
    {
        first = layout[0];
        second = layout[1];
    }
    void SetLayoutWords(int32_t first, int32_t second) override
    {
        layout[0] = first;
        layout[1] = second;
    }
    void SetUseSceneCamera(bool use) override
    {
        sceneCamera.push_back(use);
        layout[0] = -1; // the switch lays the window out anew
    }
    void Refresh() override {}
    bool pickFlag = false;
    int32_t layout[2] = {4, 5};
    std::vector<bool> sceneCamera;
};

// Answers GL_SELECT for the render mode while `selecting`.
class SelectGL : public orvia::test::RecordingGL
{
public:
    void GetIntegerv(unsigned int pname, int* params) override
    {
        RecordingGL::GetIntegerv(pname, params);
        if (pname == GL_RENDER_MODE) {
            *params = selecting ? GL_SELECT : GL_RENDER;
        }
    }
    bool selecting = false;
};

class ThrowingHookPrimitive : public NotingPrimitive
{
public:
    explicit ThrowingHookPrimitive(EventLog* log) : NotingPrimitive(ptype::Image2D, log, "thrower") {}
    void PrepareFrameEffects(int32_t) override { throw std::runtime_error("hook failed"); }
};

class RenderPass : public orvia::test::RecordingGLSceneTest<SelectGL>
{
protected:
    void SetUp() override
    {
        RecordingGLSceneTest::SetUp();
        orvia::test::OrderByDepthAlone(m_scene);
        m_scene.SetDefaultFrameBuffer(&m_output);
    }
    void TearDown() override
    {
        m_scene.SetDefaultFrameBuffer(nullptr);
        RecordingGLSceneTest::TearDown();
    }

    template <typename P>
    P* Place(P* primitive, double z, const QString& name)
    {
        auto* node = new CNode(primitive, &m_scene, true);
        node->SetName(name);
        EXPECT_GE(m_scene.AddLink(node, nullptr, -1, true), 0);
        node->SetKeyFrame(attr::ZPosition, 0, z, 0, 0, nullptr, false);
        return primitive;
    }
    NotingPrimitive* Image(double z, const char* label)
    {
        return Place(new NotingPrimitive(ptype::Image2D, &m_log, label), z, QString::fromLatin1(label));
    }
    // The log from an index on, and its draw lines.
    Events Since(size_t from) const
    {
        const Events& events = m_log.Events();
        return Events(events.begin() + static_cast<std::ptrdiff_t>(std::min(from, events.size())), events.end());
    }
    Events Draws(size_t from = 0) const
    {
        Events draws;
        for (const std::string& event : Since(from)) {
            if (event.size() > 5 && event.compare(event.size() - 5, 5, " draw") == 0) {
                draws.push_back(event);
            }
        }
        return draws;
    }

    orvia::test::FakeSceneOutput m_output;
    EventLog m_log;
    CSceneGraph m_scene{false};
};

TEST_F(RenderPass, FrameHooksAroundTheDraws)
{
    Place(new orvia::test::FrustumCamera(&m_log), -50.0, QStringLiteral("camera"));
    Place(new NotingLight(&m_log), -60.0, QStringLiteral("light"));
    Image(1.0, "b");
    Image(-1.0, "a");
    m_scene.Render(ptype::kMaskVisual, 0, 0, 0, false);
    EXPECT_EQ(m_log.Events(), (Events{"camera pre", "light pre", "a pre", "b pre", "a draw", "b draw", "a post",
                                      "b post", "camera post", "light post"}));
    EXPECT_EQ(m_output.lastRenderedFrame, 1);
    ASSERT_EQ(m_output.renderedNodes.size(), 2u);

    // Events only: no hooks, only event nodes.
    Place(new NotingPrimitive(ptype::Events, &m_log, "event"), 0.0, QStringLiteral("event"));
    const size_t mark = m_log.Events().size();
    m_scene.Render(-1, 3, 0, 0, true);
    EXPECT_EQ(Since(mark), (Events{"event draw"}));
    EXPECT_EQ(m_output.lastRenderedFrame, 4);
}

TEST_F(RenderPass, NeighboursAndEventExclusion)
{
    auto* a = Place(new NeighbourPrimitive(&m_log, "a"), -1.0, QStringLiteral("a"));
    auto* b = Place(new NeighbourPrimitive(&m_log, "b"), 0.0, QStringLiteral("b"));
    auto* c = Place(new NeighbourPrimitive(&m_log, "c"), 1.0, QStringLiteral("c"));
    m_scene.Render(-1, 0, 0, 0, false);
    EXPECT_EQ(b->previous, a->GetOwnerNode());
    EXPECT_EQ(b->next, c->GetOwnerNode());
    EXPECT_EQ(a->previous, nullptr);
    EXPECT_EQ(c->next, nullptr);

    // Drawn from the back in fast order.
    m_scene.SetRenderingMode(1);
    m_scene.Render(-1, 0, 0, 0, false);
    EXPECT_EQ(b->previous, c->GetOwnerNode());
    EXPECT_EQ(b->next, a->GetOwnerNode());
    m_scene.SetRenderingMode(0);

    Place(new NotingPrimitive(ptype::Events, &m_log, "event"), 0.0, QStringLiteral("event"));
    m_output.excludesEvents = true;
    const size_t mark = m_log.Events().size();
    m_scene.Render(-1, 0, 0, 0, false);
    EXPECT_EQ(Draws(mark), (Events{"a draw", "b draw", "c draw"}));
}

TEST_F(RenderPass, PickingPassSkipsUnpickedTextWindows)
{
    auto* window = Place(new PickableWindow(&m_log, "window"), 0.0, QStringLiteral("window"));
    auto* after = Place(new NeighbourPrimitive(&m_log, "after"), 1.0, QStringLiteral("after"));
    m_gl.selecting = true;
    m_scene.Render(-1, 0, 0, 0, false);
    // Not drawn, yet the previous node of the next one.
    EXPECT_EQ(Draws(), (Events{"after draw"}));
    EXPECT_EQ(after->previous, window->GetOwnerNode());
    EXPECT_EQ(m_scene.GetNotDrawnCount(), 0);

    window->pickFlag = true;
    const size_t mark = m_log.Events().size();
    m_scene.Render(-1, 0, 0, 0, false);
    EXPECT_EQ(Draws(mark), (Events{"window draw", "after draw"}));
    m_gl.selecting = false;
}

TEST_F(RenderPass, TextWindowsSwitchToTheSceneCameraForOneDraw)
{
    orvia::test::FakeSceneOutput output;
    output.sceneCameraForText = true;
    m_scene.SetDefaultFrameBuffer(&output);
    auto* window = Place(new PickableWindow(&m_log, "window"), 0.0, QStringLiteral("window"));
    m_scene.Render(-1, 0, 0, 0, false);
    // On for the draw, then back to what the pick flag says; layout restored.
    EXPECT_EQ(window->sceneCamera, (std::vector<bool>{true, false}));
    EXPECT_EQ(window->layout[0], 4);
    EXPECT_EQ(window->layout[1], 5);
    m_scene.SetDefaultFrameBuffer(&m_output);
}

TEST_F(RenderPass, ViewFrustumCullingIsTestedEveryPass)
{
    auto* camera = Place(new orvia::test::FrustumCamera, -50.0, QStringLiteral("camera"));
    NotingPrimitive* a = Image(-1.0, "a");
    NotingPrimitive* b = Image(1.0, "b");
    NotingPrimitive* flat = Image(2.0, "flat"); // no extent: never tested
    const float box[6] = {-1, 1, -1, 1, 0, 0};
    a->SetExtents(box);
    b->SetExtents(box);
    camera->outside = {a};
    m_scene.SetViewFrustumCulling(true);
    m_scene.Render(ptype::kMaskVisual, 0, 0, 0, false);
    EXPECT_EQ(Draws(), (Events{"b draw", "flat draw"}));
    EXPECT_EQ(camera->tests, 2);
    EXPECT_EQ(a->GetCullingState(), 1);
    EXPECT_EQ(flat->GetCullingState(), 3);

    // Back in view in the next frame.
    camera->outside.clear();
    size_t mark = m_log.Events().size();
    m_scene.Render(ptype::kMaskVisual, 1, 0, 0, false);
    EXPECT_EQ(Draws(mark), (Events{"a draw", "b draw", "flat draw"}));

    // Culling switched off: nothing stays culled.
    camera->outside = {a};
    m_scene.Render(ptype::kMaskVisual, 2, 0, 0, false);
    m_scene.SetViewFrustumCulling(false);
    mark = m_log.Events().size();
    m_scene.Render(ptype::kMaskVisual, 3, 0, 0, false);
    EXPECT_EQ(Draws(mark), (Events{"a draw", "b draw", "flat draw"}));
}

TEST_F(RenderPass, StartAndEndTriggers)
{
    struct Case
    {
        const char* name;
        bool animating;
        bool atEnd;
        int32_t field;
        uint32_t options;
        uint32_t playState;
        bool cueOverride;
        size_t starts;
        size_t ends;
    };
    const Case cases[] = {
        {"start frame", true, false, 0, 0, 0, false, 1, 0},
        {"not on output", false, false, 0, 0, 0, false, 0, 0},
        {"end frame", true, true, 0, 0, 0, false, 0, 1},
        {"end frame, first field", true, true, 1, 0, 0, false, 0, 0},
        {"no bookkeeping", true, false, 0, 1, 0, false, 0, 0},
        {"held by play state", true, false, 0, 0, 1u << 9, false, 0, 0},
        {"cue override", true, false, 0, 0, 0, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSceneGraph scene(false);
        orvia::test::FakeSceneOutput output;
        orvia::test::OverlayManager manager;
        orvia::test::SetAnimating(scene, manager, c.animating);
        output.cueFrame = 0;
        scene.SetDefaultFrameBuffer(&output);
        scene.SetPlayStateWord(c.playState);
        CSceneGraph::SetCueOverride(c.cueOverride);
        auto* node = new CNode(new NotingPrimitive(ptype::Image2D, nullptr, "n"), &scene, true);
        ASSERT_GE(scene.AddLink(node, nullptr, -1, true), 0);
        const int32_t frame = c.atEnd ? node->GetEndFrame() : node->GetStartFrame();
        ASSERT_NE(node->GetStartFrame(), node->GetEndFrame());
        scene.Render(-1, frame, c.field, c.options, false);
        CSceneGraph::SetCueOverride(false);
        EXPECT_EQ(scene.GetStartTriggers().Count(), c.starts);
        EXPECT_EQ(scene.GetEndTriggers().Count(), c.ends);
        if (c.starts) {
            EXPECT_EQ(scene.GetStartTriggers().NodesAt(0), (std::vector<CNode*>{node}));
            EXPECT_TRUE(node->GetStartFiredLatch());
        }
        orvia::test::SetAnimating(scene, manager, false);
        scene.SetDefaultFrameBuffer(nullptr);
    }
}

TEST_F(RenderPass, StoppedTransformationFiresItsStartOnce)
{
    orvia::test::OverlayManager manager;
    orvia::test::SetAnimating(m_scene, manager, true);
    m_output.cueFrame = 12;
    NotingPrimitive* p = Image(0.0, "p");
    CNode* node = p->GetOwnerNode();
    node->GetActiveTransformation()->SetDisabled(true);
    m_scene.Render(-1, node->GetStartFrame(), 0, 0, false);
    // Recorded at the output's cue frame.
    EXPECT_EQ(m_scene.GetStartTriggers().NodesAt(12), (std::vector<CNode*>{node}));
    // With the latch set, the start is not recorded again, and the latch
    // clears on a frame that is not the start.
    node->SetStartFiredLatch(true);
    m_scene.Render(-1, node->GetStartFrame(), 0, 0, false);
    EXPECT_EQ(m_scene.GetStartTriggers().Count(), 1u);
    m_scene.Render(-1, node->GetStartFrame() + 2, 0, 0, false);
    EXPECT_FALSE(node->GetStartFiredLatch());
    orvia::test::SetAnimating(m_scene, manager, false);
}

TEST_F(RenderPass, ResultOfThePass)
{
    NotingPrimitive* p = Image(0.0, "p");
    CTransformation* t = p->GetOwnerNode()->GetActiveTransformation();
    // A running scene whose transformation holds its last frame is done.
    m_scene.SetPlayStateWord(0x4);
    t->SetHoldLast(true);
    t->SetCurrentFrame(t->GetStart() + t->GetLength() - 1);
    EXPECT_TRUE(m_scene.Render(-1, 0, 0, 0, false));
    // Without bookkeeping nothing counts as done.
    EXPECT_FALSE(m_scene.Render(-1, 0, 0, 1, false));
    m_output.bookkeepingOff = true;
    EXPECT_FALSE(m_scene.Render(-1, 0, 0, 0, false));
    m_output.bookkeepingOff = false;
    // Scene elements between states keep the output rendering.
    m_scene.SetPlayStateWord(0x4 | (1u << 8));
    EXPECT_FALSE(m_scene.Render(-1, 0, 0, 0, false));
}

// An output whose overlay layer counts its refreshes.
class OverlayLayerOutput : public orvia::test::FakeSceneOutput, public orvia::IOutputOverlayLayer
{
public:
    bool RefreshOverlayLayer() override
    {
        ++refreshes;
        return true;
    }
    int refreshes = 0;
};

TEST_F(RenderPass, TheOutputsOverlayLayerFollowsEveryBookkeepingPass)
{
    Image(0.0, "p");
    EXPECT_FALSE(m_scene.RefreshOverlayLayer()) << "an output without an overlay layer";
    OverlayLayerOutput output;
    m_scene.SetDefaultFrameBuffer(&output);
    m_scene.Render(-1, 0, 0, 0, false);
    EXPECT_EQ(output.refreshes, 1);
    m_scene.Render(-1, 0, 0, 1, false);
    EXPECT_EQ(output.refreshes, 1) << "no bookkeeping, no refresh";
    output.bookkeepingOff = true;
    m_scene.Render(-1, 0, 0, 0, false);
    EXPECT_EQ(output.refreshes, 1);
    m_scene.SetDefaultFrameBuffer(&m_output);
}

TEST_F(RenderPass, ExceptionLeavesTheLockAndAnswersDone)
{
    Place(new ThrowingHookPrimitive(&m_log), 0.0, QStringLiteral("thrower"));
    orvia::test::LogCapture log;
    EXPECT_TRUE(m_scene.Render(-1, 0, 0, 0, false));
    EXPECT_EQ(log.Count("Main", "CSceneGraph::Render caught exception"), 1u);
    EXPECT_FALSE(m_scene.GetSceneLock().IsHeldByCurrentThread());
}

TEST_F(RenderPass, MatrixStackBalancedAndStencilForMasks)
{
    // Primitives drawn through the real draw wrapper.
    for (double z : {-1.0, 0.0, 1.0}) {
        auto* node = new CNode(new orvia::test::TestPrimitive(ptype::Image2D), &m_scene, true);
        ASSERT_GE(m_scene.AddLink(node, nullptr, -1, true), 0);
        node->SetKeyFrame(attr::ZPosition, 0, z, 0, 0, nullptr, false);
    }
    m_gl.ClearCalls();
    m_scene.Render(-1, 0, 0, 0, false);
    std::vector<std::string> calls = m_gl.Calls();
    EXPECT_EQ(orvia::test::CountOf(calls, "PushMatrix()"), 3u);
    EXPECT_EQ(orvia::test::CountOf(calls, "PopMatrix()"), 3u);
    EXPECT_EQ(orvia::test::CountOf(calls, "Enable(0xB90)"), 0u);
    EXPECT_EQ(m_scene.GetDrawnCount(), 3);

    m_scene.GetNextNode(nullptr)->GetPrimitive()->SetMaskObject(true);
    m_gl.ClearCalls();
    m_scene.Render(-1, 0, 0, 0, false);
    calls = m_gl.Calls();
    EXPECT_EQ(orvia::test::CountOf(calls, "Enable(0xB90)"), 1u);
    EXPECT_EQ(orvia::test::CountOf(calls, "PushMatrix()"), orvia::test::CountOf(calls, "PopMatrix()"));
}

} // namespace

namespace {

// A hot-spot set that notes its drawing with the frame.
class NotingHotSpotSet : public orvia::ITransformationHotSpotSet
{
public:
    NotingHotSpotSet(EventLog* log, std::string label) : m_log(log), m_label(std::move(label)) {}
    void Draw(CGL&, int32_t frame) const override { m_log->Note(m_label + " hot spots " + std::to_string(frame)); }

private:
    EventLog* m_log;
    std::string m_label;
};

class NotingHotSpotCodec : public orvia::ITransformationHotSpotCodec
{
public:
    explicit NotingHotSpotCodec(EventLog* log) : m_log(log) {}
    std::unique_ptr<orvia::ITransformationHotSpotSet> Make(CTransformation&) const override
    {
        return std::make_unique<NotingHotSpotSet>(m_log, "set");
    }
    std::unique_ptr<orvia::ITransformationHotSpotSet> Copy(const orvia::ITransformationHotSpotSet&,
                                                           CTransformation& owner) const override
    {
        return Make(owner);
    }
    void Store(CArchive&, const orvia::ITransformationHotSpotSet*) const override {}
    std::unique_ptr<orvia::ITransformationHotSpotSet> Load(CArchive&, CTransformation& owner) const override
    {
        return Make(owner);
    }

private:
    EventLog* m_log;
};

class ShownHotSpotDialog : public orvia::IHotSpotDialog
{
public:
    bool IsShown() const override { return shown; }
    bool shown = true;
};

} // namespace

TEST_F(RenderPass, WhileTheHotSpotDialogIsShownEveryDrawnNodeDrawsItsHotSpotsAfterItself)
{
    NotingHotSpotCodec codec(&m_log);
    orvia::ScopedService<orvia::ITransformationHotSpotCodec> codecService(&codec);
    ShownHotSpotDialog dialog;
    orvia::ScopedService<orvia::IHotSpotDialog> dialogService(&dialog);
    Image(-1.0, "a");
    NotingPrimitive* b = Image(1.0, "b");
    ASSERT_NE(b->GetOwnerNode()->GetActiveTransformation(), nullptr);
    ASSERT_NE(b->GetOwnerNode()->GetActiveTransformation()->GetHotSpotSet(), nullptr);
    m_scene.Render(ptype::kMaskVisual, 0, 0, 0, false);
    const Events events = Since(0);
    const auto drawn = std::find(events.begin(), events.end(), "b draw");
    ASSERT_NE(drawn, events.end());
    ASSERT_NE(drawn + 1, events.end());
    EXPECT_EQ(*(drawn + 1), "set hot spots 0") << "a has no hot-spot set: nothing drawn for it";
    EXPECT_EQ(std::count_if(events.begin(), events.end(),
                            [](const std::string& e) { return e.find("hot spots") != std::string::npos; }),
              1);

    // Hidden, or a picking pass: none.
    for (const bool picking : {false, true}) {
        dialog.shown = picking;
        m_gl.selecting = picking;
        const size_t mark = m_log.Events().size();
        m_scene.Render(ptype::kMaskVisual, 0, 0, 0, false);
        for (const std::string& event : Since(mark))
            EXPECT_EQ(event.find("hot spots"), std::string::npos) << event;
    }
    m_gl.selecting = false;
}
