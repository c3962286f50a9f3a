// The layout of a text window for its view (rectangles, scissor box,
// sub-pixel offset and projection), the scroll offset of a playing crawl or
// roll from the node's "EffectPct", and the object-texture and scroll-bar
// switches.

#include "text/window/LayoutTestSupport.h"
#include "support/scene/SceneTestSupport.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/window/TextWindowTestSupport.h"

#include "gl/GLSelect.h"
#include "gl/Rounding.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementObj.h"
#include "text/ports/TextLayoutView.h"
#include "text/window/Window2D.h"

#include "support/gl/RecordingGL.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

using orvia::test::FakeLayoutView;
using orvia::test::MatrixGL;
using orvia::test::RecordingGL;
using orvia::test::ScopedHost;
using orvia::test::TextSpanning;
using Rect32 = CWindow2D::Rect32;

// The recording GL as every context type, a host with the fake view.
class WindowLayoutView : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The window draws on its own context, not on the pbuffer's.
        orvia::RegisterGLObjects(&gl, &gl, &gl, &pbuffer, &gl);
        orvia::SetCurrentContextType(ContextTypeWin);
        gl.PixelProjection(720, 486);
        host.layoutView = &view;
    }
    void TearDown() override
    {
        orvia::SetCurrentContextType(0);
        orvia::test::ReleaseTestGL();
    }

    // The window 200 x 100 at depth -1 with the position and scale.
    static CAnimationState StateAt(double x, double y, double scale)
    {
        CAnimationState state;
        state.SetAttribute(orvia::attr::XPosition, x);
        state.SetAttribute(orvia::attr::YPosition, y);
        state.SetAttribute(orvia::attr::ZPosition, -1.0);
        for (int32_t id : {orvia::attr::XScale, orvia::attr::YScale, orvia::attr::ZScale})
            state.SetAttribute(id, scale);
        return state;
    }

    ScopedHost host{720};
    MatrixGL gl;
    RecordingGL pbuffer;
    CWindow2D window;
    FakeLayoutView view{window.GetOutputRect()};
};

TEST_F(WindowLayoutView, MeasuringPlacesTheWindowByItsAnchorAndScale)
{
    struct Case
    {
        const char* label;
        double scale;
        bool sceneCamera;
        Rect32 window;
    };
    // Measuring anchors at position x (scale + 1) / 2; the top is one pixel up.
    const Case cases[] = {
        {"scale 1", 1.0, false, {100, 49, 300, 149}},
        {"scale 2 doubles the size", 2.0, false, {150, 74, 550, 274}},
        {"scene camera keeps the size unscaled", 2.0, true, {100, 49, 300, 149}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CWindow2D measured;
        measured.SetUseSceneCamera(c.sceneCamera);
        CAnimationState state = StateAt(100.0, 50.0, c.scale);
        gl.ClearCalls();
        float out[2] = {-1.0f, -1.0f};
        measured.ComputeLayout(out, &state, 0, true, true);
        EXPECT_TRUE(measured.IsLaidOut());
        EXPECT_EQ(measured.GetWindowRect(), c.window);
        EXPECT_EQ(measured.GetCanvasRect(), c.window);
        const std::array<int32_t, 4> scissor{c.window.left, c.window.top, c.window.Width(), c.window.Height()};
        EXPECT_EQ(measured.GetScissor(), scissor);
        EXPECT_EQ(out[0], 0.0f);
        EXPECT_EQ(out[1], 0.0f);
        // Measuring leaves the projection alone.
        EXPECT_EQ(gl.CountOf("PushMatrix"), 0u);
        EXPECT_EQ(gl.CountOf("Ortho"), 0u);
    }
}

TEST_F(WindowLayoutView, SubPixelPlacementMovesTheProjectionEdges)
{
    // The node's transform put the window's origin at (100.25, 50.5).
    gl.Translation(100.25, 50.5, 0.0);
    CAnimationState state = StateAt(0.0, 0.0, 1.0);
    gl.ClearCalls();
    float out[2];
    window.ComputeLayout(out, &state, 0, false, true);
    ASSERT_TRUE(window.IsLaidOut());
    EXPECT_EQ(window.GetWindowRect(), (Rect32{100, 50, 300, 150}));
    EXPECT_EQ(window.GetScissor(), (std::array<int32_t, 4>{100, 49, 200, 100}));
    EXPECT_EQ(window.GetSubPixelOffset(), (std::array<float, 2>{0.25f, -0.5f}));
    EXPECT_EQ(window.GetProjectionRect(), (std::array<float, 4>{0.0f, 0.0f, 200.0f, 100.0f}));
    const std::vector<std::string> tail = {"MatrixMode(0x1701)", "PushMatrix()", "LoadIdentity()",
                                           "Ortho(-0.25, 199.75, 100.5, 0.5, -2000, 2000)", "MatrixMode(0x1700)"};
    const auto calls = gl.Calls();
    ASSERT_GE(calls.size(), tail.size());
    EXPECT_EQ(std::vector<std::string>(calls.end() - static_cast<std::ptrdiff_t>(tail.size()), calls.end()), tail);
    EXPECT_EQ(view.viewportsApplied, 1);
    EXPECT_EQ(window.LegacyWindow().DIOWndRect(), window.GetCanvasRect());
}

TEST_F(WindowLayoutView, RenderDrawsUnderTheLayoutsProjection)
{
    ASSERT_EQ(window.AddText(u"Hi"), orvia::S_OK);
    gl.Translation(100.25, 50.5, 0.0);
    CAnimationState state = StateAt(0.0, 0.0, 1.0);
    gl.ClearCalls();
    const int32_t frame = 0;
    window.Render(&state, &frame, 0);
    EXPECT_TRUE(window.IsLaidOut());
    EXPECT_EQ(gl.CountOf("Ortho("), 1u);
    EXPECT_TRUE(gl.Has("Ortho(-0.25, 199.75, 100.5, 0.5, -2000, 2000)"));
    EXPECT_TRUE(gl.Has("Scissor(100, 49, 200, 100)"));
    EXPECT_EQ(gl.CountOf("PushMatrix("), gl.CountOf("PopMatrix("));
    EXPECT_EQ(view.viewportsApplied, 2);   // by the render and by the layout
}

// A window at depth 0 is not laid out and draws under the projection of its
// last layout; before any layout there is none, and no projection without
// area (which GL refuses with an error) is set.
TEST_F(WindowLayoutView, AWindowNeverLaidOutSetsNoProjectionWithoutArea)
{
    ASSERT_EQ(window.AddText(u"Hi"), orvia::S_OK);
    CAnimationState unplaced = StateAt(0.0, 0.0, 1.0);
    unplaced.SetAttribute(orvia::attr::ZPosition, 0.0);
    const int32_t frame = 0;
    gl.ClearCalls();
    window.Render(&unplaced, &frame, 0);
    EXPECT_FALSE(window.IsLaidOut());
    EXPECT_EQ(gl.CountOf("Ortho("), 0u);
    EXPECT_EQ(gl.CountOf("PushMatrix("), gl.CountOf("PopMatrix("));

    CAnimationState placed = StateAt(0.0, 0.0, 1.0);
    window.Render(&placed, &frame, 0);
    ASSERT_TRUE(window.IsLaidOut());
    gl.ClearCalls();
    window.Render(&unplaced, &frame, 0);
    EXPECT_FALSE(window.IsLaidOut());
    EXPECT_EQ(gl.CountOf("Ortho("), 1u) << "the last layout's projection";
}

TEST_F(WindowLayoutView, TheFlatDepthFollowsTheScenesSetting)
{
    CSceneGraph scene(false);
    auto* owned = new CWindow2D();
    CNode* node = new CNode(owned, &scene, true);
    node->AddRef();
    ASSERT_GE(scene.AddLink(node, nullptr, -1, true), 0);
    ASSERT_EQ(owned->AddText(u"Hi"), orvia::S_OK);
    CAnimationState state = StateAt(0.0, 0.0, 1.0);
    const int32_t frame = 0;
    for (const bool flat : {true, false}) {
        SCOPED_TRACE(flat ? "flat depth" : "no flat depth");
        scene.SetFlatDepth(flat);
        gl.ClearCalls();
        owned->Render(&state, &frame, 0);
        EXPECT_EQ(gl.Has("Translatef(0, 0, 1.2)"), flat);
    }
    node->Release();
}

// A window drawn without the scene camera stands where its group would put
// a model child: the group's turn and scale swing and stretch the window's
// offset about the group's centre (the window's own translation is the first
// one its placement issues).
TEST_F(WindowLayoutView, AWindowInAGroupIsPlacedAsTheGroupPlacesAModelChild)
{
    namespace attr = orvia::attr;
    struct Case
    {
        const char* label;
        std::vector<std::pair<int32_t, double>> group; // attribute, value
        bool centreRelative;
        std::array<double, 3> placed;
    };
    const Case cases[] = {
        {"a moved group moves the window by its place", {{attr::XPosition, 3}, {attr::YPosition, 2}}, true, {4, 2, -1}},
        {"a group turned 90 about z puts the window 1 to its right 1 above it", {{attr::ZRotation, 90}}, true,
         {0, 1, -1}},
        {"a group scaled 2x doubles the offset", {{attr::XScale, 2}, {attr::YScale, 2}}, true, {2, 0, -1}},
        {"a group turned about its centre at the window's place leaves the window there",
         {{attr::ZRotation, 90}, {attr::XCenter, 1}}, true, {1, 0, -1}},
        {"a centre held absolute is taken from the group's place first",
         {{attr::XPosition, 3}, {attr::YPosition, 2}, {attr::ZRotation, 90}, {attr::XCenter, 4}, {attr::YCenter, 2}},
         false, {4, 2, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CSceneGraph scene(false);
        CNode* group = orvia::test::MakeNode(orvia::ptype::Group, QStringLiteral("Group"), &scene);
        group->AddRef();
        ASSERT_GE(scene.AddLink(group, nullptr, -1, true), 0);
        group->GetPrimitive()->SetCentreRelative(c.centreRelative);
        auto* owned = new CWindow2D();
        CNode* node = new CNode(owned, &scene, true);
        node->AddRef();
        ASSERT_GE(scene.AddLink(node, group, -1, true), 0);
        ASSERT_EQ(node->GetParent(), group);
        for (const auto& [attribute, value] : c.group)
            ASSERT_TRUE(group->SetAttributeAt(attribute, value, 0, 0));
        ASSERT_EQ(owned->AddText(u"Hi"), orvia::S_OK);
        CAnimationState state = StateAt(1.0, 0.0, 1.0);
        const int32_t frame = 0;
        gl.ClearCalls();
        owned->Render(&state, &frame, 0);
        const auto calls = gl.Calls();
        const auto first = std::find_if(calls.begin(), calls.end(),
                                        [](const std::string& call) { return call.rfind("Translatef(", 0) == 0; });
        ASSERT_NE(first, calls.end());
        std::array<double, 3> placed{};
        ASSERT_EQ(std::sscanf(first->c_str(), "Translatef(%lf, %lf, %lf)", &placed[0], &placed[1], &placed[2]), 3)
            << *first;
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(placed[i], c.placed[i], 1e-5) << *first;
        node->Release();
        group->Release();
    }
}

TEST_F(WindowLayoutView, PlayingCrawlMovesTheProjectionByItsOffset)
{
    CWindow2D crawl(CWindow2D::kCrawl);
    TextSpanning(crawl, 1000, 100);
    crawl.SetFixedScrollPos(true);
    crawl.SetProjectionRect({0.0f, 0.0f, 200.0f, 100.0f});
    gl.Translation(100.0, 49.0, 0.0);
    CAnimationState state = StateAt(0.0, 0.0, 1.0);
    state.SetAttribute(orvia::attr::EffectPct, 50.0);
    float out[2];
    crawl.ComputeLayout(out, &state, 0, false, true);
    ASSERT_TRUE(crawl.IsLaidOut());
    EXPECT_FLOAT_EQ(out[0], 500.0f);
    EXPECT_FLOAT_EQ(out[1], 0.0f);
    const auto& projection = crawl.GetProjectionRect();
    EXPECT_FLOAT_EQ(projection[0], 500.0f);
    EXPECT_FLOAT_EQ(projection[2], 500.0f + crawl.GetWidth());
    EXPECT_EQ(crawl.LegacyWindow().HScroll(), 500);
    EXPECT_TRUE(gl.Has("Ortho(500, " + std::to_string(500 + crawl.GetWidth()) + ", 100, 0, -2000, 2000)"));
}

TEST_F(WindowLayoutView, EditingOutsideTheUserInterfaceThreadKeepsOffsetZero)
{
    CWindow2D crawl(CWindow2D::kCrawl);
    crawl.LegacyWindow().SetScrollPositions(300, 0);
    CAnimationState state = StateAt(0.0, 0.0, 1.0);
    float out[2] = {-1.0f, -1.0f};
    crawl.ComputeLayout(out, &state, 0, false, true);
    EXPECT_TRUE(crawl.IsLaidOut());
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(out[1], 0.0f);
}

TEST_F(WindowLayoutView, OffscreenBoxCoversThePartialPixels)
{
    view.offscreen = true;
    gl.Translation(100.25, 50.5, 0.0);
    CAnimationState state = StateAt(0.0, 0.0, 1.0);
    gl.ClearCalls();
    float out[2];
    window.ComputeLayout(out, &state, 0, false, true);
    ASSERT_TRUE(window.IsLaidOut());
    EXPECT_EQ(window.GetScissor(), (std::array<int32_t, 4>{100, 49, 201, 101}));
    EXPECT_TRUE(gl.Has("Viewport(100, 49, 201, 101)"));
    // The document view's viewport is not applied off screen.
    EXPECT_EQ(view.viewportsApplied, 0);
}

TEST_F(WindowLayoutView, NoLayoutWithoutViewStateDepthOrProjection)
{
    struct Case
    {
        const char* label;
        bool view;
        bool viewAngle;
        bool state;
        double depth;
        bool projectFails;
    };
    const Case cases[] = {
        {"no view", false, true, true, -1.0, false},
        {"no view angle", true, false, true, -1.0, false},
        {"no state", true, true, false, -1.0, false},
        {"depth 0", true, true, true, 0.0, false},
        {"projection fails", true, true, true, -1.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        host.layoutView = c.view ? &view : nullptr;
        view.viewAngle = c.viewAngle;
        gl.projectFails = c.projectFails;
        CWindow2D unplaced;
        const Rect32 before = unplaced.GetWindowRect();
        CAnimationState state = StateAt(100.0, 50.0, 1.0);
        state.SetAttribute(orvia::attr::ZPosition, c.depth);
        gl.ClearCalls();
        float out[2] = {-1.0f, -1.0f};
        unplaced.ComputeLayout(out, c.state ? &state : nullptr, 0, false, true);
        EXPECT_FALSE(unplaced.IsLaidOut());
        EXPECT_EQ(out[0], 0.0f);
        EXPECT_EQ(out[1], 0.0f);
        EXPECT_EQ(unplaced.GetWindowRect(), before);
        // The projection is pushed (the caller pops it) but not set.
        EXPECT_EQ(gl.CountOf("PushMatrix"), 1u);
        EXPECT_EQ(gl.CountOf("Ortho"), 0u);
    }
}

TEST(WindowLayout, PlayScrollOffsetFollowsEffectPct)
{
    ScopedHost host(720);
    struct Case
    {
        const char* label;
        int32_t kind;
        int32_t direction;
        double pct;
        float x;
        float y;
    };
    // Text 1000 x 600; projection 200 x 100; no node, so no run-out.
    const Case cases[] = {
        {"crawl at 0", CWindow2D::kCrawl, 1, 0.0, 0.0f, 0.0f},
        {"crawl at 50", CWindow2D::kCrawl, 1, 50.0, 500.0f, 0.0f},
        {"crawl at 100", CWindow2D::kCrawl, 1, 100.0, 1000.0f, 0.0f},
        {"crawl reversed at 100", CWindow2D::kCrawl, 0, 100.0, -200.0f, 0.0f},
        {"roll at 100", CWindow2D::kRoll, 1, 100.0, 0.0f, 600.0f},
        {"roll reversed at 50", CWindow2D::kRoll, 0, 50.0, 0.0f, -50.0f},
        {"static text", CWindow2D::kText, 1, 100.0, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CWindow2D window(c.kind);
        TextSpanning(window, 1000, 600);
        window.SetCrawlDirection(c.direction);
        window.SetRollDirection(c.direction);
        window.SetProjectionRect({0.0f, 0.0f, 200.0f, 100.0f});
        CAnimationState state;
        state.SetAttribute(orvia::attr::EffectPct, c.pct);
        const std::array<float, 2> offset = window.ComputePlayScrollOffset(&state);
        EXPECT_FLOAT_EQ(offset[0], c.x);
        EXPECT_FLOAT_EQ(offset[1], c.y);
        if (c.kind != CWindow2D::kText) {
            EXPECT_EQ(window.LegacyWindow().HScroll(), static_cast<int32_t>(c.x));
            EXPECT_EQ(window.LegacyWindow().VScroll(), static_cast<int32_t>(c.y));
        }
    }
    CWindow2D window(CWindow2D::kCrawl);
    EXPECT_EQ(window.ComputePlayScrollOffset(nullptr), (std::array<float, 2>{0.0f, 0.0f}));
}

TEST(WindowLayout, ObjectTextureAndScrollBarSwitches)
{
    ScopedHost host(720);
    CWindow2D window(CWindow2D::kCrawl);
    window.SetObjectTextureMode(true);
    EXPECT_TRUE(window.IsObjectTexture());
    const bool shown = window.GetShowScrollBars();
    window.ToggleScrollBars();
    EXPECT_EQ(window.GetShowScrollBars(), !shown);
    window.SetObjectTextureMode(false);
    EXPECT_FALSE(window.IsObjectTexture());
    window.ToggleScrollBars();
    EXPECT_EQ(window.GetShowScrollBars(), shown);
}

} // namespace
