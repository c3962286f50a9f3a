// The scene's small output operations: whether a pass draws hot spots, the
// notice to the style window, the reference camera's view matrices and
// stored flag, and the canvas editor's overlays of the text windows.

#include "support/gl/RecordingGL.h"
#include "support/scene/FakeSceneDocument.h"
#include "support/scene/FakeSceneOutput.h"
#include "support/scene/SceneTestSupport.h"

#include "gl/GLSelect.h"
#include "platform/egl/GLHeaders.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/CameraRole.h"
#include "scene/ports/CanvasOverlays.h"
#include "scene/ports/SceneEditorServices.h"
#include "scene/ports/SceneManagerAccess.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

namespace ptype = orvia::ptype;
using orvia::test::EventLog;

class Dialog : public orvia::IHotSpotDialog
{
public:
    bool IsShown() const override { return shown; }
    bool shown = false;
};

// An output that shows hot spots and has a canvas editor view.
class EditorOutput : public orvia::test::FakeSceneOutput,
                     public orvia::IOutputHotSpots,
                     public orvia::ITextWindowOverlayHost,
                     public orvia::ITextWindowOverlayView
{
public:
    bool ShowsHotSpots() const override { return hotSpots; }
    orvia::ITextWindowOverlayView* GetTextWindowOverlayView() override { return hasView ? this : nullptr; }
    bool AreOverlaysShown() const override { return overlays; }
    bool AreLabelsApart() const override { return labelsApart; }
    void ResetCurrentWindow() override { log.Note("reset current"); }
    void SetCurrentWindow(CPrimitive* window) override { current = window; }

    bool hotSpots = true;
    bool hasView = true;
    bool overlays = true;
    bool labelsApart = false;
    CPrimitive* current = nullptr;
    EventLog log;
};

class OnAirManager : public orvia::ISceneManager
{
public:
    bool IsActive() const override { return true; }
    void ReinsertScene(CSceneGraph&, const std::function<void()>& change) override { change(); }
    bool ChangeScenePriority(CSceneGraph&, int32_t) override { return false; }
};

TEST(SceneHotSpots, TheRulesOfAPass)
{
    struct Case
    {
        bool dialog;
        uint32_t mode;
        bool animating;
        bool canvas;
        bool outputShows;
        bool onOutput;
        bool draws;
    };
    const Case cases[] = {
        {true, GL_RENDER, false, false, false, false, true},
        {true, GL_SELECT, false, false, true, false, false}, // a picking pass
        {false, GL_RENDER, false, false, true, false, false},
        {true, GL_RENDER, true, false, true, false, false},  // animating
        {true, GL_RENDER, false, true, true, false, true},
        {true, GL_RENDER, false, true, false, false, false}, // the output hides them
        {true, GL_RENDER, false, true, true, true, false},   // on output
        {true, GL_SELECT, false, true, true, false, false},
        {false, GL_RENDER, false, true, true, false, false},
    };
    Dialog dialog;
    orvia::ScopedService<orvia::IHotSpotDialog> service(&dialog);
    for (const Case& c : cases) {
        EditorOutput output;
        OnAirManager manager;
        CSceneGraph scene(false);
        scene.SetDefaultFrameBuffer(&output);
        dialog.shown = c.dialog;
        output.hotSpots = c.outputShows;
        if (c.onOutput) {
            scene.AttachSceneElements(&manager);
        }
        EXPECT_EQ(scene.ShouldDrawHotSpots(c.mode, c.animating, c.canvas), c.draws)
            << c.dialog << c.mode << c.animating << c.canvas << c.outputShows << c.onOutput;
        scene.DetachSceneElements();
    }
}

TEST(SceneHotSpots, NoneWithoutTheDialogService)
{
    CSceneGraph scene(false);
    EXPECT_FALSE(scene.ShouldDrawHotSpots(GL_RENDER, false, false));
}

class StyleDocument : public orvia::test::FakeSceneDocument, public orvia::IStyleWindowPoster
{
public:
    bool PostToCurrentStyle(uint32_t message, CSceneGraph& scene, int32_t number) override
    {
        posts.push_back({message, &scene, number});
        return true;
    }
    struct Post
    {
        uint32_t message;
        CSceneGraph* scene;
        int32_t number;
    };
    std::vector<Post> posts;
};

TEST(SceneStyleNotice, GoesToTheDocumentsStyleWindowWithTheOutputsNumber)
{
    StyleDocument document;
    // The output outlives the scene, which forgets itself there when it goes.
    orvia::test::FakeSceneOutput output;
    CSceneGraph scene(false, &document);
    scene.PostSceneEventMessage();
    output.number = 3;
    scene.SetDefaultFrameBuffer(&output);
    scene.PostSceneEventMessage();
    ASSERT_EQ(document.posts.size(), 2u);
    EXPECT_EQ(document.posts[0].message, 1618u);
    EXPECT_EQ(document.posts[0].scene, &scene);
    EXPECT_EQ(document.posts[0].number, 0) << "no output";
    EXPECT_EQ(document.posts[1].number, 3);

    orvia::test::FakeSceneDocument plain;
    CSceneGraph other(false, &plain);
    other.PostSceneEventMessage(); // a document without a style window hears nothing
    CSceneGraph alone(false);
    alone.PostSceneEventMessage();
}

class FlagCamera : public orvia::test::TestPrimitive, public orvia::ICameraRole
{
public:
    FlagCamera() : TestPrimitive(ptype::PerspectiveCamera) { SetMask(ptype::kMaskCamera); }
    void TakeState(CAnimationState& state) override { taken.push_back(&state); }
    void Enable(int32_t) override { ++enables; }
    bool GetEyeOffsetFlag() const override { return eyeOffset; }
    std::vector<CAnimationState*> taken;
    int enables = 0;
    bool eyeOffset = false;
};

class SceneCameraOps : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        orvia::RegisterGLObjects(&m_gl, &m_gl, &m_gl, &m_gl, &m_gl);
        orvia::SetCurrentContextType(ContextTypeWin);
    }
    void TearDown() override
    {
        m_scene.Clear(CSceneGraph::kClearAll);
        orvia::SetCurrentContextType(0);
        orvia::RegisterGLObjects(nullptr, nullptr, nullptr, nullptr, nullptr);
        SceneTest::TearDown();
    }
    CNode* AddCamera(FlagCamera* camera, int32_t start, int32_t end)
    {
        auto* node = new CNode(camera, nullptr, true);
        node->SetName(QStringLiteral("Camera"));
        node->GetActiveTransformation()->SetStart(start);
        node->GetActiveTransformation()->Resize(static_cast<float>(end - start), false, true);
        EXPECT_GE(m_scene.AddLink(node, nullptr, -1, true), 0);
        EXPECT_EQ(m_scene.GetCamera(), camera);
        return node;
    }

    orvia::test::RecordingGL m_gl;
    CSceneGraph m_scene{false};
};

TEST_F(SceneCameraOps, TheCameraFlagIsTheCamerasOwnOrOn)
{
    EXPECT_TRUE(m_scene.GetCameraFlag()) << "no camera";
    auto* camera = new FlagCamera;
    AddCamera(camera, 0, 29);
    EXPECT_FALSE(m_scene.GetCameraFlag());
    camera->eyeOffset = true;
    EXPECT_TRUE(m_scene.GetCameraFlag());
}

TEST_F(SceneCameraOps, ViewMatricesComeFromTheCameraAtTheFrameWithinItsRange)
{
    m_gl.Viewport(1, 2, 640, 480);
    int32_t viewport[4] = {};
    double modelview[16] = {};
    EXPECT_TRUE(m_scene.GetViewMatrices(nullptr, nullptr, viewport, 0, 0)) << "without a camera GL still answers";
    EXPECT_EQ(viewport[2], 640);

    auto* camera = new FlagCamera;
    CNode* node = AddCamera(camera, 10, 29);
    const struct
    {
        int32_t frame;
        int32_t used;
    } cases[] = {{15, 15}, {3, 10}, {90, 29}};
    for (const auto& c : cases) {
        camera->taken.clear();
        ASSERT_TRUE(m_scene.GetViewMatrices(modelview, nullptr, viewport, c.frame, 0));
        ASSERT_EQ(camera->taken.size(), 1u) << c.frame;
        EXPECT_EQ(camera->taken[0], node->GetAnimationState(c.used, 0, false)) << c.frame;
    }
    EXPECT_EQ(camera->enables, 3);
    EXPECT_EQ(viewport[0], 1);
    EXPECT_EQ(viewport[3], 480);
}

TEST_F(SceneCameraOps, TheCameraTakesItsStateForAnOutputFrameWithinItsRange)
{
    EXPECT_FALSE(m_scene.UpdateCameraForFrame(0, 0)) << "no camera";
    auto* camera = new FlagCamera;
    CNode* node = AddCamera(camera, 10, 29);
    const struct
    {
        int32_t frame;
        int32_t used;
    } cases[] = {{15, 15}, {3, 10}, {90, 29}};
    for (const auto& c : cases) {
        camera->taken.clear();
        ASSERT_TRUE(m_scene.UpdateCameraForFrame(c.frame, 0)) << c.frame;
        ASSERT_EQ(camera->taken.size(), 1u) << c.frame;
        EXPECT_EQ(camera->taken[0], node->GetAnimationState(c.used, 0, false)) << c.frame;
    }
    EXPECT_EQ(camera->enables, 3) << "the camera enables itself after each state";
}

// A primitive that notes its transforms and enables with the frame it
// was placed at.
class PlacedPrimitive : public orvia::test::TestPrimitive
{
public:
    PlacedPrimitive(EventLog& log, std::string name) : TestPrimitive(ptype::Image2D), m_log(log), m_name(std::move(name))
    {
    }
    void Transform(CAnimationState* state, int32_t frame, int32_t, bool parent, bool, bool, bool) override
    {
        m_log.Note(m_name + " transform " + std::to_string(frame) + (parent ? " with parents" : "") +
                   (state ? "" : " without state"));
    }
    void EnableWithState(CAnimationState* state) override { m_log.Note(m_name + (state ? " enable" : " enable?")); }

private:
    EventLog& m_log;
    std::string m_name;
};

TEST_F(SceneCameraOps, ANodeTreeIsPlacedAtTheFrameOfEachNodesTransformation)
{
    EventLog log;
    auto* root = new CNode(new PlacedPrimitive(log, "root"), nullptr, true);
    ASSERT_GE(m_scene.AddLink(root, nullptr, -1, true), 0);
    auto* child = new CNode(new PlacedPrimitive(log, "child"), nullptr, true);
    ASSERT_GE(m_scene.AddLink(child, root, -1, true), 0);
    child->GetActiveTransformation()->SetStart(4);
    auto* bare = new CNode(new PlacedPrimitive(log, "bare"), nullptr, false);
    ASSERT_GE(m_scene.AddLink(bare, root, -1, true), 0);
    ASSERT_EQ(bare->GetActiveTransformation(), nullptr);
    auto* below = new CNode(new PlacedPrimitive(log, "below"), nullptr, true);
    ASSERT_GE(m_scene.AddLink(below, bare, -1, true), 0);

    m_scene.TransformNodeTreeAtFrame(root, 6, 0);
    const std::vector<std::string> expected = {"root transform 6", "root enable", "child transform 6", "child enable",
                                               "below transform 6", "below enable"};
    EXPECT_EQ(log.Events(), expected) << "each in its parent's matrix; a node without a transformation is passed";
    m_scene.TransformNodeTreeAtFrame(nullptr, 6, 0);
    EXPECT_EQ(log.Events().size(), expected.size());
}

// A text window that notes what it draws.
class OverlayWindow : public orvia::test::TestPrimitive, public orvia::ITextWindowOverlayRole
{
public:
    OverlayWindow(EventLog& log, std::string name) : TestPrimitive(ptype::TextWindow), m_log(log), m_name(std::move(name))
    {
        SetMask(ptype::kMaskTextWindow);
    }
    void DrawEditingFrame(orvia::IOverlayPainter&, bool current) override
    {
        m_log.Note(m_name + (current ? " frame (current)" : " frame"));
    }
    void DrawLabel(orvia::IOverlayPainter&) override { m_log.Note(m_name + " label"); }

private:
    EventLog& m_log;
    std::string m_name;
};

class Painter : public orvia::IOverlayPainter
{
public:
    explicit Painter(EventLog& log) : m_log(log) {}
    void SelectCaptionFont() override { m_log.Note("caption font"); }
    void RestoreFont() override { m_log.Note("font restored"); }
    void DrawFrame(int32_t, int32_t, int32_t, int32_t, bool) override {}
    void DrawLabel(int32_t, int32_t, const QString&) override {}

private:
    EventLog& m_log;
};

class SceneOverlays : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        m_scene.SetDefaultFrameBuffer(&m_output);
        m_a = Add(new OverlayWindow(m_output.log, "a"), 0, 29);
        m_b = Add(new OverlayWindow(m_output.log, "b"), 40, 59);
        Add(new orvia::test::TestPrimitive(ptype::Image2D), 0, 59);
    }
    void TearDown() override
    {
        m_scene.Clear(CSceneGraph::kClearAll);
        SceneTest::TearDown();
    }
    CNode* Add(CPrimitive* primitive, int32_t start, int32_t end)
    {
        auto* node = new CNode(primitive, nullptr, true);
        node->GetActiveTransformation()->SetStart(start);
        node->GetActiveTransformation()->Resize(static_cast<float>(end - start), false, true);
        EXPECT_GE(m_scene.AddLink(node, nullptr, -1, true), 0);
        return node;
    }
    std::vector<std::string> Drawn() const { return m_output.log.Events(); }

    EditorOutput m_output;
    Painter m_painter{m_output.log};
    CSceneGraph m_scene{false};
    CNode* m_a = nullptr;
    CNode* m_b = nullptr;
};

TEST_F(SceneOverlays, WindowsOnScreenDrawTheirFramesAndLabels)
{
    m_scene.SetEventAnnouncementNode(m_b);
    EXPECT_TRUE(m_scene.DrawTextWindowOverlays(m_painter, 10));
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"reset current", "a frame", "a label"}));
    EXPECT_EQ(m_output.current, m_b->GetPrimitive()) << "the announcement node's window is current off screen too";

    m_output.log = EventLog();
    EXPECT_TRUE(m_scene.DrawTextWindowOverlays(m_painter, 45));
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"reset current", "b frame (current)", "b label"}));
    EXPECT_FALSE(m_scene.DrawTextWindowLabels(m_painter, 45)) << "labels are drawn with the frames";
}

TEST_F(SceneOverlays, LabelsApartHaveAPassOfTheirOwnInTheCaptionFont)
{
    m_output.labelsApart = true;
    EXPECT_TRUE(m_scene.DrawTextWindowOverlays(m_painter, 10));
    EXPECT_TRUE(m_scene.DrawTextWindowLabels(m_painter, 10));
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"reset current", "a frame", "caption font", "a label",
                                                 "font restored"}));
}

TEST_F(SceneOverlays, NothingIsDrawnWhileRunningOrWithOverlaysOff)
{
    m_output.labelsApart = true;
    m_output.overlays = false;
    EXPECT_TRUE(m_scene.DrawTextWindowOverlays(m_painter, 10));
    EXPECT_TRUE(m_scene.DrawTextWindowLabels(m_painter, 10));
    m_output.overlays = true;
    OnAirManager manager;
    m_scene.AttachSceneElements(&manager);
    m_scene.SetPlayStateWord(0x4);
    EXPECT_TRUE(m_scene.DrawTextWindowOverlays(m_painter, 10));
    EXPECT_TRUE(m_scene.DrawTextWindowLabels(m_painter, 10));
    m_scene.DetachSceneElements();
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(SceneOverlays, AnOutputWithoutAnEditorViewDrawsNothing)
{
    m_output.hasView = false;
    EXPECT_FALSE(m_scene.DrawTextWindowOverlays(m_painter, 10));
    orvia::test::FakeSceneOutput plain;
    m_scene.SetDefaultFrameBuffer(&plain);
    EXPECT_FALSE(m_scene.DrawTextWindowOverlays(m_painter, 10));
    m_scene.SetDefaultFrameBuffer(nullptr);
    EXPECT_FALSE(m_scene.DrawTextWindowLabels(m_painter, 10));
    EXPECT_TRUE(Drawn().empty());
}

} // namespace
