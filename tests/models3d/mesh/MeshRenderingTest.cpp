// A mesh drawn the ways its primitive draws it, on the host driver: through
// its vertex buffer (a model past the buffer's 16-bit corner numbers in
// several chunks; a failed allocation told and left to the immediate draw),
// with the stencil masking of the stencil output mode, with the editor's
// pivot axes (never into a pbuffer), with its movie layers moved on once
// a frame, on fields 0 and 2 only, and with a live object layer showing the
// picture a 3D template drew into its render target.

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "models3d/mesh/MaterialLayerTextures.h"
#include "models3d/mesh/MeshDrawHost.h"
#include "models3d/mesh/MeshModel.h"
#include "models3d/mesh/MeshRenderer.h"
#include "models3d/mesh/MeshVertexBuffer.h"
#include "models3d/mesh/ModelCompletion.h"
#include "models3d/ports/MovieLayers.h"
#include "models3d/wavefront/ObjReader.h"
#include "output/compositor/FrameBufferObject.h"
#include "platform/egl/GLHeaders.h"
#include "platform/prompt/PromptCollector.h"
#include "scene/animation/AnimationState.h"
#include "support/gl/HostGLSurfaceTest.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using orvia::MeshRenderer;
using orvia::MeshRenderSettings;

constexpr int kSize = 64;

class FakeHost : public orvia::IMeshDrawHost
{
public:
    void ApplyTransform() override { ++transforms; }
    void ApplySceneBlend() override {}
    int32_t OutputMode() const override { return outputMode; }
    bool SceneRenderFlag() const override { return true; }
    bool StencilMaskFlag() const override { return false; }
    bool ShowsPivotOf() const override { return showsPivot; }
    void PivotCentre(float centre[3]) const override { centre[0] = centre[1] = centre[2] = 0.0f; }

    int32_t outputMode = 0;
    bool showsPivot = true;
    int transforms = 0;
};

// The media subsystem's stand-in: counts what each movie layer is asked.
class FakeMovies : public orvia::IMovieLayers
{
public:
    bool OpenMovie(const orvia::MaterialLayer& layer, const QString& file, const orvia::MaterialLayer*) override
    {
        opened.push_back(file);
        return true;
    }
    void AdvanceFrame(const orvia::MaterialLayer& layer) override { ++advances[&layer]; }
    bool ReleaseTexture(const orvia::MaterialLayer&, uint32_t) override { return false; }
    uint32_t FrameTexture(const orvia::MaterialLayer&) override { return 0; }
    void CloseMovie(const orvia::MaterialLayer&) override { ++closed; }
    bool TakeFrame(const orvia::MaterialLayer& layer, int32_t frame) override
    {
        frames[&layer] = frame;
        return true;
    }
    std::map<const orvia::MaterialLayer*, int32_t> frames;

    std::vector<QString> opened;
    std::map<const orvia::MaterialLayer*, int> advances;
    int closed = 0;
};

class MeshRenderingTest : public orvia::test::HostGLSurfaceTest<>
{
protected:
    MeshRenderingTest() : HostGLSurfaceTest(kSize, kSize) {}

    void SetUp() override
    {
        HostGLSurfaceTest::SetUp();
        if (!Ready())
            return;
        m_model = orvia::ReadObjModelText(QStringLiteral("/m/quad.obj"),
                                          "v -0.5 -0.5 0\nv 0.5 -0.5 0\nv 0.5 0.5 0\nv -0.5 0.5 0\ng q\nf 1 2 3 4\n", 0,
                                          nullptr);
        ASSERT_TRUE(m_model);
        ASSERT_TRUE(orvia::CompleteModel(*m_model, orvia::kDefaultSmoothingAngle, false));
        std::copy(std::begin(kGreen), std::end(kGreen), m_model->materials[0]->diffuse);
    }
    void TearDown() override
    {
        orvia::SetCurrentContextType(ContextTypeWin);
        HostGLSurfaceTest::TearDown();
    }

    CGL& Clear()
    {
        CGL& gl = *GL(ContextTypeCurrent);
        gl.Viewport(0, 0, kSize, kSize);
        gl.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        gl.ClearStencil(0);
        gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        gl.MatrixMode(GL_PROJECTION);
        gl.LoadIdentity();
        gl.MatrixMode(GL_MODELVIEW);
        gl.LoadIdentity();
        gl.Disable(GL_LIGHTING, nullptr);
        return gl;
    }

    static std::array<uint8_t, 4> Pixel(int x, int y)
    {
        std::array<uint8_t, 4> rgba{};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    }

    static constexpr float kGreen[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    std::unique_ptr<orvia::MeshModel> m_model;
    FakeHost m_host;
    MeshRenderSettings m_settings;
    CAnimationState m_state;
    orvia::PromptCollector m_prompts;
};

TEST_F(MeshRenderingTest, BufferedDrawShowsTheModel)
{
    if (!Ready())
        return;
    auto buffer = orvia::CreateVertexBuffer(nullptr, *m_model, false);
    ASSERT_TRUE(buffer);
    EXPECT_EQ(buffer->ChunkCount(), 1u);
    MeshRenderer renderer(*m_model, m_host, m_settings);
    renderer.SetVertexBuffer(buffer.get());
    for (const bool direct : {false, true}) {
        Clear();
        renderer.SetRenderState(true);
        if (direct)
            renderer.Render(&m_state, 0, 0);
        else
            EXPECT_TRUE(renderer.RenderBuffered(&m_state, 0, 0));
        renderer.SetRenderState(false);
        glFinish();
        const auto centre = Pixel(kSize / 2, kSize / 2);
        EXPECT_GT(centre[1], 200) << "direct " << direct;
        EXPECT_LT(centre[0], 50) << "direct " << direct;
        EXPECT_EQ(Pixel(2, 2)[1], 0) << "outside the quad";
    }
    EXPECT_EQ(m_host.transforms, 2);

    renderer.SetLoaded(false);
    Clear();
    renderer.Render(&m_state, 0, 0);
    glFinish();
    EXPECT_EQ(Pixel(kSize / 2, kSize / 2)[1], 0) << "a model not loaded draws nothing";
}

TEST_F(MeshRenderingTest, ModelPastSixteenBitCornersLoadsInChunks)
{
    if (!Ready())
        return;
    // 22,000 triangles of their own corners: 66,000 corners, past 65,536.
    constexpr int kTriangles = 22000;
    std::string text;
    for (int t = 0; t < kTriangles; ++t) {
        const float x = -0.9f + 1.8f * float(t % 200) / 200.0f;
        const float y = -0.9f + 1.8f * float(t / 200) / 110.0f;
        for (const auto& [dx, dy] : {std::pair{0.0f, 0.0f}, {0.01f, 0.0f}, {0.0f, 0.01f}})
            text += "v " + std::to_string(x + dx) + " " + std::to_string(y + dy) + " 0\n";
    }
    text += "g big\n";
    for (int t = 0; t < kTriangles; ++t)
        text += "f " + std::to_string(3 * t + 1) + " " + std::to_string(3 * t + 2) + " " + std::to_string(3 * t + 3) +
                "\n";
    auto model = orvia::ReadObjModelText(QStringLiteral("/m/big.obj"), text, 0, nullptr);
    ASSERT_TRUE(model);
    auto buffer = orvia::CreateVertexBuffer(nullptr, *model, false);
    ASSERT_TRUE(buffer);
    EXPECT_EQ(buffer->ChunkCount(), 2u);
    EXPECT_EQ(buffer->ChunkGroup(1), 0u);
    EXPECT_EQ(buffer->Buffer().TriangleCount(), kTriangles);
    EXPECT_TRUE(m_prompts.Records().empty());
}

TEST_F(MeshRenderingTest, FailedAllocationIsToldAndLeavesTheImmediateDraw)
{
    if (!Ready())
        return;
    // The renderer hardware's CGL hands out no buffer names on this host.
    orvia::SetCurrentContextType(ContextTypeZarn);
    auto buffer = orvia::CreateVertexBuffer(nullptr, *m_model, false);
    orvia::SetCurrentContextType(ContextTypeWin);
    EXPECT_FALSE(buffer);
    const auto records = m_prompts.Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].text, QStringLiteral("Buffer Allocation Failed. \n VBO rendering disabled for this object."));

    MeshRenderer renderer(*m_model, m_host, m_settings);
    Clear();
    renderer.Render(&m_state, 0, 0);
    glFinish();
    EXPECT_GT(Pixel(kSize / 2, kSize / 2)[1], 200) << "drawn in immediate mode";
}

TEST_F(MeshRenderingTest, StencilMasksOnlyInTheStencilOutputMode)
{
    if (!Ready())
        return;
    struct Case
    {
        int32_t outputMode;
        uint8_t reference;
        bool equal;
        bool drawnOverZeroStencil;
    };
    for (const Case& c : {Case{0, 3, true, true}, Case{1, 0, true, true}, Case{1, 3, true, false},
                          Case{1, 3, false, true}}) {
        m_host.outputMode = c.outputMode;
        m_settings.stencilReference = c.reference;
        m_settings.stencilEqual = c.equal;
        MeshRenderer renderer(*m_model, m_host, m_settings);
        CGL& gl = Clear();
        renderer.SetStencilState(MeshRenderer::kStencilPassBefore);
        EXPECT_EQ(gl.IsEnabled(GL_STENCIL_TEST) != 0, c.outputMode == 1 && c.reference != 0);
        renderer.SetStencilState(MeshRenderer::kStencilPassAfter);
        EXPECT_FALSE(gl.IsEnabled(GL_STENCIL_TEST));

        renderer.Render(&m_state, 0, 0);
        glFinish();
        EXPECT_EQ(Pixel(kSize / 2, kSize / 2)[1] > 200, c.drawnOverZeroStencil)
            << "mode " << c.outputMode << " reference " << int(c.reference) << " equal " << c.equal;
        EXPECT_FALSE(gl.IsEnabled(GL_STENCIL_TEST)) << "the draw leaves the test off";
    }
}

TEST_F(MeshRenderingTest, PivotAxesAreDrawnButNeverIntoAPbuffer)
{
    if (!Ready())
        return;
    m_settings.showPivotAxes = true;
    MeshRenderer renderer(*m_model, m_host, m_settings);
    m_model->groups.clear();  // only the axes show
    Clear();
    EXPECT_TRUE(renderer.PivotAxesDrawn());
    renderer.Render(&m_state, 0, 0);
    glFinish();
    // The line runs along the centre row's lower edge: either row may hold it.
    const auto above = Pixel(kSize / 2 + 2, kSize / 2);
    const auto below = Pixel(kSize / 2 + 2, kSize / 2 - 1);
    const auto& onX = above[0] > below[0] ? above : below;
    EXPECT_GT(onX[0], 100) << "the red X axis";
    EXPECT_LT(onX[1], 50);

    m_host.showsPivot = false;
    EXPECT_FALSE(renderer.PivotAxesDrawn()) << "another frame buffer or a node off the timeline";
    m_host.showsPivot = true;

    orvia::SetCurrentContextType(ContextTypePBuf);
    EXPECT_FALSE(renderer.PivotAxesDrawn());
    orvia::SetCurrentContextType(ContextTypeWin);
    Clear();
    m_settings.showPivotAxes = false;
    renderer.Render(&m_state, 0, 0);
    glFinish();
    EXPECT_EQ(Pixel(kSize / 2 + 2, kSize / 2)[0] + Pixel(kSize / 2 + 2, kSize / 2 - 1)[0], 0) << "not wanted, not drawn";
}

TEST_F(MeshRenderingTest, MovieLayersOpenOnceAndAdvanceOnFieldsZeroAndTwo)
{
    if (!Ready())
        return;
    orvia::MaterialLayer& movie = *m_model->materials[0];
    movie.kind = orvia::TextureLayerKind::Movie;
    movie.textureFile = QStringLiteral("/clips/loop.mov");
    FakeMovies movies;
    orvia::LayerTextureScope scope;
    scope.movies = &movies;
    ASSERT_TRUE(orvia::CreateModelLayerTextures(*m_model, scope));
    ASSERT_TRUE(orvia::CreateModelLayerTextures(*m_model, scope));
    ASSERT_EQ(movies.opened.size(), 1u) << "an open movie is not opened again";
    EXPECT_TRUE(movie.movieOpen);

    auto buffer = orvia::CreateVertexBuffer(nullptr, *m_model, false, &movies);
    ASSERT_TRUE(buffer);
    MeshRenderer renderer(*m_model, m_host, m_settings);
    renderer.SetMovies(&movies);
    struct Case
    {
        int32_t field;
        int advances;
    };
    for (const Case& c : {Case{0, 1}, Case{1, 0}, Case{2, 1}}) {
        for (const bool buffered : {false, true}) {
            movies.advances.clear();
            renderer.SetVertexBuffer(buffered ? buffer.get() : nullptr);
            if (buffered)
                renderer.RenderBuffered(&m_state, 7, c.field);
            else
                renderer.Render(&m_state, 7, c.field);
            EXPECT_EQ(movies.advances[&movie], c.advances) << "field " << c.field << " buffered " << buffered;
        }
    }
    orvia::ReleaseModelLayerTextures(*m_model, scope);
    EXPECT_EQ(movies.closed, 1);
    EXPECT_FALSE(movie.movieOpen);
}

// A live object layer shows what was drawn into its render target (here a
// plain red picture); until it has one, and once the target is gone, it
// shows an object texture rendered for it, else nothing.
TEST_F(MeshRenderingTest, ALiveObjectLayerShowsItsRenderTarget)
{
    if (!Ready())
        return;
    orvia::MaterialLayer& live = *m_model->materials[0];
    std::fill(std::begin(live.diffuse), std::end(live.diffuse), 1.0f);
    live.kind = orvia::TextureLayerKind::LiveObject;
    live.textureFile = QStringLiteral("Score");
    auto buffer = orvia::CreateVertexBuffer(nullptr, *m_model, false);
    ASSERT_TRUE(buffer);
    MeshRenderer renderer(*m_model, m_host, m_settings);
    renderer.SetVertexBuffer(buffer.get());
    const auto drawCentre = [&]() {
        Clear();
        renderer.SetRenderState(true);
        renderer.RenderBuffered(&m_state, 0, 0);
        renderer.SetRenderState(false);
        glFinish();
        return Pixel(kSize / 2, kSize / 2);
    };
    EXPECT_GT(drawCentre()[1], 200) << "no picture yet: the white material shows";

    live.objectFrameBuffer = std::make_unique<orvia::CFrameBufferObject>(QStringLiteral("Quad:1:0"));
    ASSERT_TRUE(live.objectFrameBuffer->Create(8, 8, orvia::CFrameBufferObject::kColourTexture));
    ASSERT_TRUE(live.objectFrameBuffer->Bind());
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    live.objectFrameBuffer->Unbind();
    const auto shown = drawCentre();
    EXPECT_GT(shown[0], 200);
    EXPECT_LT(shown[1], 50) << "the target's red picture modulates the white material";

    live.objectFrameBuffer.reset();
    EXPECT_GT(drawCentre()[1], 200) << "without its target the layer draws untextured";
}

} // namespace
