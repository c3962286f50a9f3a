// What a text window asks of its node and view: the type-on reveal while a
// play starts, the stop at a centre pause, the projection of points and the
// conversion of position keys for the scene camera, the switch to the scene
// camera, and the row markers of the editing view.

#include "text/window/LayoutTestSupport.h"
#include "support/scene/FakeSceneOutput.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/window/TextWindowTestSupport.h"

#include "gl/GLSelect.h"
#include "gl/TexFilter.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/KeyFrame.h"
#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"
#include "text/engine2d/editing/RowMarkers.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementRow.h"
#include "text/ports/TextWindowView.h"
#include "text/window/TextBlock.h"
#include "text/window/Window2D.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <iterator>
#include <string>
#include <vector>

namespace {

using orvia::test::FakeLayoutView;
using orvia::test::FakeSceneOutput;
using orvia::test::MatrixGL;
using orvia::test::RecordingGL;
using orvia::test::ScopedHost;
using Rect32 = CWindow2D::Rect32;
constexpr int32_t kLinear = 0;

// A window of the kind on a node of 101 frames (the node owns the window).
class WindowOnNode : public ::testing::Test
{
protected:
    CWindow2D& Make(int32_t kind)
    {
        m_window = new CWindow2D(kind);
        m_node = new CNode(m_window, nullptr, true);
        m_node->AddRef();
        m_t = m_node->GetActiveTransformation();
        EXPECT_NE(m_t, nullptr);
        if (m_t) {
            EXPECT_TRUE(m_t->Resize(100.0f, false, true));
        }
        return *m_window;
    }
    void TearDown() override
    {
        if (m_node)
            m_node->Release();
    }

    ScopedHost m_host{720};
    CWindow2D* m_window = nullptr;
    CNode* m_node = nullptr;
    CTransformation* m_t = nullptr;
};

TEST_F(WindowOnNode, AStartingPlayShowsTheRevealOfTheNodesTiming)
{
    CWindow2D& window = Make(CWindow2D::kTypeOn);
    window.SetTypeOnOption1(true);
    window.SetTypeOnProgress(4, 4);
    // EffectPct peaks at frame 40: unit 2 of 4 starts fading at frame 20.
    ASSERT_TRUE(m_t->SetKey(orvia::attr::EffectPct, 0, 0.0, kLinear));
    ASSERT_TRUE(m_t->SetKey(orvia::attr::EffectPct, 40, 100.0, kLinear));
    const int32_t start = m_node->GetStartFrame();

    struct Case
    {
        const char* label;
        bool busy;
        bool running;
        bool fields;
        int32_t field;
        int32_t frame;
        float fade;       // the answer
        float blockFade;  // the block's fade afterwards (0.5: not stepped)
    };
    const Case cases[] = {
        {"frames, two after the unit's start", false, false, false, 0, 22, 0.5f, 0.5f},
        {"fields: the odd field counts", false, false, true, 1, 22, 0.625f, 0.5f},
        {"before the unit's start", false, false, false, 0, 19, 0.0f, 0.5f},
        {"busy but not running", true, false, false, 0, 22, 0.5f, 0.5f},
        // Busy and running: the block steps on from its own fade.
        {"busy and running", true, true, false, 0, 22, 0.5f, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        FakeSceneOutput output;
        output.animating = true;
        output.playRequested = true;
        output.renderBusy = c.busy;
        output.outputRunning = c.running;
        output.SetFields(c.fields);
        output.currentField = c.field;
        output.displayFrame = start + c.frame;
        CTextBlock block;
        block.m_nSequenceKey = 2;
        block.m_fFade = 0.5f;
        window.SetLastTypeOnPos(4);
        EXPECT_FLOAT_EQ(window.GetTypeOnBlockFade(&output, &block, nullptr), c.fade);
        EXPECT_FLOAT_EQ(block.m_fFade, c.blockFade);
        EXPECT_FLOAT_EQ(window.GetTypeOnReveal(&block, &output),
                        c.busy && c.running ? 0.5f : c.fade);
    }
    // No block, no output: nothing revealed.
    FakeSceneOutput output;
    output.animating = true;
    output.playRequested = true;
    EXPECT_EQ(window.GetTypeOnReveal(nullptr, &output), 0.0f);
    CTextBlock block;
    block.m_nSequenceKey = 2;
    EXPECT_EQ(window.GetTypeOnReveal(&block, nullptr), 0.0f);
}

TEST_F(WindowOnNode, LeavingObjectTextureModeReleasesAPendingPause)
{
    struct Case
    {
        const char* label;
        double mode;
        bool pausedAfter;
    };
    const Case cases[] = {
        {"centre pause: the window stays stopped", 6.0, true},
        {"other modes: the pending pause goes", 2.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CWindow2D& window = Make(CWindow2D::kCrawl);
        ASSERT_TRUE(m_t->SetKey(orvia::attr::PauseEnabled, 0, c.mode, kLinear));
        m_t->SetPause(1, 0);
        ASSERT_TRUE(m_t->IsPaused());
        window.SetObjectTextureMode(false);
        EXPECT_EQ(m_t->IsPaused(), c.pausedAfter);
        EXPECT_EQ(window.IsStoppedAtPause(), c.pausedAfter);
        m_node->Release();
        m_node = nullptr;
    }
}

// The recording GL with a perspective view (eye at the origin looking down
// -Z, 720 x 486 viewport) as every context type.
class WindowProjection : public WindowOnNode
{
protected:
    void SetUp() override
    {
        orvia::RegisterGLObjects(&gl, &gl, &gl, &pbuffer, &gl);
        orvia::SetCurrentContextType(ContextTypeWin);
        gl.Viewport(0, 0, 720, 486);
        // gluPerspective-like: near 0.1, far 100, square pixels.
        const double n = 0.1;
        const double f = 100.0;
        const double p[16] = {1.0, 0, 0, 0, 0, 720.0 / 486.0, 0, 0, 0, 0, -(f + n) / (f - n), -1, 0, 0,
                              -2 * f * n / (f - n), 0};
        std::copy(std::begin(p), std::end(p), gl.projection);
    }
    void TearDown() override
    {
        WindowOnNode::TearDown();
        orvia::SetCurrentContextType(0);
    }

    MatrixGL gl;
    RecordingGL pbuffer;
};

TEST_F(WindowProjection, PointsRoundTripWithTopDownWindowPixels)
{
    CWindow2D& window = Make(CWindow2D::kText);
    double x = 0.5;
    double y = 0.25;
    double z = -3.0;
    double wx = 0.0;
    double wy = 0.0;
    double wz = 0.0;
    ASSERT_TRUE(window.ProjectPoint(0, &x, &y, &z, &wx, &wy, &wz));
    // The centre of the view lies at (360, 243) in GL's bottom-up pixels.
    EXPECT_NEAR(wx, 360.0 + 0.5 / 3.0 * 360.0, 1e-9);
    EXPECT_NEAR(wy, (486.0 - (243.0 + 0.25 / 3.0 * 720.0 / 486.0 * 243.0)) - 1.0, 1e-9);
    double back[3] = {0.0, 0.0, 0.0};
    ASSERT_TRUE(window.ProjectPoint(CWindow2D::kProjectToObject | CWindow2D::kProjectGivenDepth, &back[0], &back[1],
                                    &back[2], &wx, &wy, &wz));
    EXPECT_NEAR(back[0], x, 1e-9);
    EXPECT_NEAR(back[1], y, 1e-9);
    EXPECT_NEAR(back[2], z, 1e-9);

    // Without the given depth the window's plane (the node's Z) is used.
    ASSERT_TRUE(m_t->SetKey(orvia::attr::ZPosition, 0, -5.0, kLinear));
    m_node->InvalidateStateCaches();
    ASSERT_TRUE(window.ProjectPoint(CWindow2D::kProjectToObject, &back[0], &back[1], &back[2], &wx, &wy, &wz));
    EXPECT_NEAR(back[2], -5.0, 1e-9);
    EXPECT_NEAR(back[0], x * 5.0 / 3.0, 1e-9);

    EXPECT_FALSE(window.ProjectPoint(0, nullptr, &y, &z, &wx, &wy, &wz));
    gl.projectFails = true;
    EXPECT_FALSE(window.ProjectPoint(0, &x, &y, &z, &wx, &wy, &wz));
}

TEST_F(WindowProjection, PositionKeysKeepTheirWindowPointOnePointTwoDeeper)
{
    CWindow2D& window = Make(CWindow2D::kText);
    ASSERT_TRUE(m_t->SetKey(orvia::attr::XPosition, 10, 0.6, kLinear));
    ASSERT_TRUE(m_t->SetKey(orvia::attr::YPosition, 10, -0.3, kLinear));
    ASSERT_TRUE(m_t->SetKey(orvia::attr::ZPosition, 10, -4.0, kLinear));
    EXPECT_EQ(window.ConvertPositionKeysForCamera(), 3);
    KeyFrame key;
    ASSERT_TRUE(m_t->GetKeyData(orvia::attr::ZPosition, 10, key));
    EXPECT_NEAR(key.value, -2.8, 1e-9);
    // Same direction from the eye: x / z and y / z are kept.
    ASSERT_TRUE(m_t->GetKeyData(orvia::attr::XPosition, 10, key));
    EXPECT_NEAR(key.value, 0.6 * 2.8 / 4.0, 1e-9);
    ASSERT_TRUE(m_t->GetKeyData(orvia::attr::YPosition, 10, key));
    EXPECT_NEAR(key.value, -0.3 * 2.8 / 4.0, 1e-9);

    // A projection that fails changes no key.
    gl.projectFails = true;
    EXPECT_EQ(window.ConvertPositionKeysForCamera(), 0);
    ASSERT_TRUE(m_t->GetKeyData(orvia::attr::ZPosition, 10, key));
    EXPECT_NEAR(key.value, -2.8, 1e-9);
}

TEST_F(WindowProjection, SwitchingTheSceneCameraLaysOutAgainAndFiltersGlyphs)
{
    FakeLayoutView view{CS{}};
    CWindow2D& window = Make(CWindow2D::kText);
    view.canvas = window.GetOutputRect();
    m_host.layoutView = &view;
    gl.PixelProjection(720, 486);
    gl.Translation(0.0, 0.0, 0.0);
    ASSERT_TRUE(m_t->SetKey(orvia::attr::XPosition, 0, 100.0, kLinear));
    ASSERT_TRUE(m_t->SetKey(orvia::attr::YPosition, 0, 50.0, kLinear));
    ASSERT_TRUE(m_t->SetKey(orvia::attr::ZPosition, 0, -1.0, kLinear));
    m_node->InvalidateStateCaches();
    auto& cache = window.LegacyWindow().DisplayData().FontCache();

    struct Case
    {
        const char* label;
        bool on;
        uint32_t filterProperty;  // minification of the window's filter word
        int32_t cacheFilter;
    };
    const Case cases[] = {
        {"on: a plain filter becomes a mipmap one, sampled linearly", true, GL_NEAREST, 1},
        {"off: the filter stays as it was", false, GL_NEAREST, 1},
        {"on: a nearest mipmap filter is kept", true, GL_NEAREST_MIPMAP_NEAREST, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CTexFilter filter;
        filter.SetFilter(c.filterProperty, 0);
        window.SetIntProperty(static_cast<int32_t>(filter.GetPacked()), false, 0);
        window.SetCanvasRect({0, 0, 1, 1});
        gl.ClearCalls();
        window.SetUseSceneCamera(c.on);
        EXPECT_EQ(window.GetUseSceneCamera(), c.on);
        // The layout at the node's first frame placed the window.
        EXPECT_EQ(window.GetCanvasRect(), (Rect32{100, 49, 300, 149}));
        // Matrices and clip planes are as they were.
        EXPECT_EQ(gl.CountOf("PushMatrix"), gl.CountOf("PopMatrix"));
        EXPECT_EQ(gl.CountOf("PushAttrib"), gl.CountOf("PopAttrib"));
        EXPECT_EQ(cache.TextureFilter(), c.cacheFilter);
        cache.TextureFilter(1);
    }
    // The same value again: no layout.
    window.SetCanvasRect({0, 0, 1, 1});
    window.SetUseSceneCamera(true);
    EXPECT_EQ(window.GetCanvasRect(), (Rect32{0, 0, 1, 1}));
    m_host.layoutView = nullptr;
}

// The render pass reaches a text window through its render role: the pick
// flag is the window's own camera flag, and the layout words carry its
// sub-pixel correction pair across a draw under the scene camera.
TEST_F(WindowProjection, TheRenderPassReachesTheWindowThroughItsRenderRole)
{
    FakeLayoutView view{CS{}};
    CWindow2D& window = Make(CWindow2D::kText);
    m_host.layoutView = &view;
    CPrimitive& primitive = window;
    auto* role = dynamic_cast<orvia::ITextWindowRenderRole*>(&primitive);
    ASSERT_NE(role, nullptr);
    EXPECT_FALSE(role->GetPickFlag());
    role->SetUseSceneCamera(true);
    EXPECT_TRUE(role->GetPickFlag());
    EXPECT_TRUE(window.GetUseSceneCamera());

    role->SetLayoutWords(std::bit_cast<int32_t>(0.25f), std::bit_cast<int32_t>(-0.5f));
    EXPECT_EQ(window.GetSubPixelOffset(), (std::array<float, 2>{0.25f, -0.5f}));
    int32_t first = 0;
    int32_t second = 0;
    role->GetLayoutWords(first, second);
    EXPECT_EQ(std::bit_cast<float>(first), 0.25f);
    EXPECT_EQ(std::bit_cast<float>(second), -0.5f);
    m_host.layoutView = nullptr;
}

// A canvas view with the marker-highlight flag.
class HighlightView : public orvia::ITextWindowView
{
public:
    void Invalidate() override {}
    bool HasViewAngle() const override { return false; }
    void ApplyViewAngle(bool) override {}
    bool IsMarkerHighlightOn() const override { return highlight; }
    bool highlight = false;
};

TEST(WindowRowMarkers, DrawnWithTheWindowsScalesCameraAndHighlight)
{
    ScopedHost host(720);
    RecordingGL gl;
    CWindow2D window;
    window.SetWindowRect({0, 0, 200, 100});
    HighlightView view;
    window.SetParentView(&view);
    // Two client pixels per view pixel: the triangles are 20 wide.
    window.LegacyWindow().SetViewTransform(0.5, 0.5, {0, 0});
    CMyElementRow row;
    const Rect32 rect{10, 40, 190, 60};
    const orvia::engine2d::Point32 onLeft{15, 42};

    struct Case
    {
        const char* label;
        bool camera;
        bool highlight;
        int32_t hit;
        std::vector<std::string> triangles;  // colour and first vertex of each triangle
    };
    const Case cases[] = {
        {"no indents, own camera: the line only", false, true, CRowMarkers::kHitNone, {}},
        {"scene camera: both triangles, left under the mouse, not highlighted", true, false, CRowMarkers::kHitLeft,
         {"Color4f(0, 1, 0, 1) Vertex2f(10, 30)", "Color4f(0, 1, 0, 1) Vertex2f(190, 30)"}},
        {"scene camera, highlight on: the left one magenta", true, true, CRowMarkers::kHitLeft,
         {"Color4f(1, 0, 1, 1) Vertex2f(10, 30)", "Color4f(0, 1, 0, 1) Vertex2f(190, 30)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        window.SetUseSceneCamera(c.camera);
        view.highlight = c.highlight;
        gl.ClearCalls();
        EXPECT_EQ(window.DrawRowMarkers(row, rect, onLeft, &gl), c.hit);
        const auto calls = gl.Calls();
        // The dotted line 22 client pixels inside each end, one below the row.
        EXPECT_NE(std::find(calls.begin(), calls.end(), "Vertex2f(32, 61)"), calls.end());
        EXPECT_NE(std::find(calls.begin(), calls.end(), "Vertex2f(168, 61)"), calls.end());
        std::vector<std::string> triangles;
        for (size_t i = 0; i + 2 < calls.size(); ++i) {
            if (calls[i + 1] == "Begin(0x9)")
                triangles.push_back(calls[i] + " " + calls[i + 2]);
        }
        EXPECT_EQ(triangles, c.triangles);
    }
    // Without a GL only the hit test runs.
    EXPECT_EQ(window.DrawRowMarkers(row, rect, {185, 45}, nullptr), CRowMarkers::kHitRight);
    window.SetParentView(nullptr);
}

} // namespace
