// The vertex buffers on a real EGL context: text quads, models and 3D
// characters draw the pixels their geometry says, from GL buffers shared by
// the contexts.

#include "RenderTestSupport.h"

#include "core/types/CharacterObject.h"
#include "core/types/MeshObject.h"
#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "platform/dispatch/HResult.h"
#include "platform/egl/GLDeletionQueue.h"
#include "platform/egl/GLHeaders.h"
#include "render/2DTextVBO.h"
#include "render/3DObjectVBO.h"
#include "render/3DTextVBO.h"
#include "render/TextureFlags.h"
#include "render/TextureManager.h"
#include "scene/animation/AnimationState.h"

#include <gtest/gtest.h>

#include <array>

namespace orvia::test {
namespace {

constexpr uint32_t kBlack = 0x000000FFu;
constexpr uint32_t kRed = 0xFF0000FFu;
constexpr uint32_t kGreen = 0x00FF00FFu;
constexpr uint32_t kBlue = 0x0000FFFFu;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

TextQuad Quad(float x0, float y0, float x1, float y1, uint32_t colour, uint32_t texture = 0)
{
    TextQuad quad;
    quad.x0 = x0;
    quad.y0 = y0;
    quad.x1 = x1;
    quad.y1 = y1;
    quad.colour = colour;
    quad.texture = texture;
    return quad;
}

// A text window with one region of quads.
class FakeWindow : public ITextQuadSource
{
public:
    std::vector<TextQuad> quads;
    bool CollectRegionQuads(int32_t region, std::vector<TextQuad>* out) override
    {
        if (region != 0)
            return false;
        *out = quads;
        return true;
    }
};

// A square from (x0, y0) to (x1, y1) at depth z, facing +z, as a mesh.
void AddSquare(CMeshObject* mesh, float x0, float y0, float x1, float y1, float z)
{
    const int32_t first = mesh->GetVerticies()->GetSize();
    mesh->GetVerticies()->Add(CSVector(x0, y0, z));
    mesh->GetVerticies()->Add(CSVector(x1, y0, z));
    mesh->GetVerticies()->Add(CSVector(x1, y1, z));
    mesh->GetVerticies()->Add(CSVector(x0, y1, z));
    const auto v = [first](int i) { return static_cast<uint16_t>(first + i); };
    mesh->GetTriangles()->Add(CMeshTriangle(v(0), v(1), v(2), 0, 0, 0));
    mesh->GetTriangles()->Add(CMeshTriangle(v(0), v(2), v(3), 0, 0, 0));
}

class VboGLTest : public RenderGLTest
{
};

TEST_F(VboGLTest, TextQuadsDrawTheirColoursAtTheirPosition)
{
    ASSERT_NE(UseContext(64, 64), nullptr);
    FakeWindow window;
    window.quads = {Quad(0, 0, 10, 10, kRed), Quad(10, 0, 20, 10, kGreen), Quad(20, 0, 30, 10, kBlue)};
    C2DTextVBO vbo(&window, 0);
    ASSERT_EQ(vbo.Load(0), kVboOk);
    EXPECT_TRUE(vbo.IsAllocated()) << "buffer objects on llvmpipe";
    EXPECT_EQ(vbo.TriangleCount(), 6);
    vbo.SetPosition(10, 20);
    const Rect2f box = vbo.GetBBox(true);
    EXPECT_FLOAT_EQ(box.left, 10);
    EXPECT_FLOAT_EQ(box.top, 30);

    BeginFrame(64, 64, kBlack);
    EXPECT_EQ(vbo.Draw(0, 0, Rect2f{0, 0, 64, 64}), 1) << "one untextured group";
    GL(ContextTypeCurrent)->Finish();
    const Image frame = ReadFrame();
    // GL y 20..30 is image rows 34..43.
    EXPECT_TRUE(PixelNear(frame, 15, 38, kRed));
    EXPECT_TRUE(PixelNear(frame, 25, 38, kGreen));
    EXPECT_TRUE(PixelNear(frame, 35, 38, kBlue));
    EXPECT_TRUE(PixelNear(frame, 45, 38, kBlack));
    EXPECT_TRUE(PixelNear(frame, 15, 50, kBlack));
    EXPECT_TRUE(PixelNear(frame, 5, 38, kBlack));
}

TEST_F(VboGLTest, TextQuadsSampleTheirPoolTexture)
{
    ASSERT_NE(UseContext(64, 64), nullptr);
    TempDir dir;
    CTextureManager pool;
    const QString path = QString::fromStdString(WriteTestPng(dir, "glyphs.png", QuadrantPicture(16, 16)));
    TexData record;
    ASSERT_TRUE(pool.RetrieveTexture(&record, path, kTexNoMipmaps));

    // The picture's rows are stored top row first: t = 0 is its top.
    TextQuad quad = Quad(0, 0, 64, 64, kWhite, record.TextureName());
    quad.t0 = 1;
    quad.t1 = 0;
    C2DTextVBO vbo(nullptr, 0);
    vbo.SetQuads({quad});
    BeginFrame(64, 64, kBlack);
    GL(ContextTypeCurrent)->TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    EXPECT_EQ(vbo.Draw(0, 0, Rect2f{0, 0, 64, 64}), 1);
    GL(ContextTypeCurrent)->Finish();
    const Image frame = ReadFrame();
    EXPECT_TRUE(PixelNear(frame, 16, 16, kRed));
    EXPECT_TRUE(PixelNear(frame, 48, 16, kGreen));
    EXPECT_TRUE(PixelNear(frame, 16, 48, kBlue));
    EXPECT_TRUE(PixelNear(frame, 48, 48, kWhite));
    EXPECT_TRUE(pool.Release(path, kTexNoMipmaps));
}

TEST_F(VboGLTest, ABufferOutOfViewDrawsNothingAndKnowsWhenItScrolledPast)
{
    ASSERT_NE(UseContext(16, 16), nullptr);
    const Rect2f view{0, 0, 100, 50};
    const struct {
        float x, y;
        int32_t result;
        bool past;
    } cases[] = {
        {10, 10, 0, false},    // in view (one group drawn)
        {-30, 10, -1, true},   // left of the view: a crawl left it
        {150, 10, -1, false},  // right of the view: not yet in
        {10, 60, -1, true},    // above: a roll left it
        {10, -60, -1, false},  // below: not yet in
    };
    for (const auto& c : cases) {
        C2DTextVBO vbo(nullptr, 3);
        vbo.SetQuads({Quad(0, 0, 20, 20, kWhite)});
        vbo.SetPosition(c.x, c.y);
        const int32_t result = vbo.Draw(0, 0, view);
        EXPECT_EQ(result < 0, c.result < 0) << c.x << "," << c.y;
        EXPECT_EQ(vbo.IsScrolledPast(), c.past) << c.x << "," << c.y;
        EXPECT_EQ(vbo.Region(), 3);
    }
    C2DTextVBO empty(nullptr, 0);
    EXPECT_LT(empty.Draw(0, 0, view), 0);
}

TEST_F(VboGLTest, LoadingNeedsAWindowAndItsRegion)
{
    FakeWindow window;
    C2DTextVBO noWindow(nullptr, 0);
    EXPECT_EQ(noWindow.Load(0), orvia::E_POINTER);
    C2DTextVBO noRegion(&window, 5);
    EXPECT_EQ(noRegion.Load(0), orvia::E_FAIL);
    C2DTextVBO badMode(&window, 0);
    EXPECT_EQ(badMode.Load(1), orvia::E_INVALIDARG);
}

TEST_F(VboGLTest, TriggersAreArmedWhenInTheVisibleRectangle)
{
    C2DTextVBO vbo(nullptr, 0);
    vbo.SetTriggers({{5, 5, 1, false}, {95, 5, 2, true}});
    vbo.SetPosition(10, 0);
    vbo.SetTriggersState(Rect2f{0, 0, 50, 50});
    EXPECT_TRUE(vbo.Triggers()[0].active);
    EXPECT_FALSE(vbo.Triggers()[1].active);
}

TEST_F(VboGLTest, ModelsDrawOpaqueThenTranslucentAndStripped)
{
    ASSERT_NE(UseContext(64, 64), nullptr);
    CMeshObject left, right;
    AddSquare(&left, 0, 0, 32, 64, 0);
    AddSquare(&right, 32, 0, 64, 64, 0);
    ModelGroup opaque;
    opaque.mesh = &left;
    ModelGroup translucent;
    translucent.mesh = &right;
    translucent.opacity = 0.5f;
    C3DObjectVBO vbo(nullptr, {opaque, translucent});
    EXPECT_LT(vbo.Draw(), 0) << "not loaded";
    ASSERT_EQ(vbo.Load(0), kVboOk);
    EXPECT_TRUE(vbo.IsLoaded());
    EXPECT_TRUE(vbo.BuffersAllocated());
    EXPECT_EQ(vbo.Vertices()[2].texCoord[0], 0.5f) << "generated coordinates span the model's box";
    EXPECT_EQ(vbo.Vertices()[2].texCoord[1], 1.0f);

    for (bool stripped : {false, true}) {
        if (stripped) {
            ASSERT_TRUE(vbo.Stripify());
            EXPECT_TRUE(vbo.IsStripped());
            EXPECT_EQ(vbo.Groups()[0].mode, static_cast<uint32_t>(GL_TRIANGLE_STRIP));
            EXPECT_EQ(vbo.TriangleCount(), 4);
        }
        BeginFrame(64, 64, kBlack);
        GL(ContextTypeCurrent)->Color4f(1, 1, 1, 1);
        EXPECT_EQ(vbo.Draw(), 2);
        GL(ContextTypeCurrent)->Finish();
        const Image frame = ReadFrame();
        EXPECT_TRUE(PixelNear(frame, 10, 30, kWhite)) << (stripped ? "stripped" : "lists");
        // Half white over black; the frame's alpha is blended too (0.5 x 0.5 + 1 x 0.5).
        EXPECT_TRUE(PixelNear(frame, 50, 30, 0x808080BFu)) << (stripped ? "stripped" : "lists");
    }
    EXPECT_TRUE(vbo.SetGroupAppearance(1, 0, 1.0f));
    EXPECT_FALSE(vbo.SetGroupAppearance(2, 0, 1.0f));
    EXPECT_TRUE(vbo.IsAllocated()) << "appearance changes keep the buffers";
    C3DObjectVBO none(nullptr, {});
    EXPECT_EQ(none.Load(0), orvia::E_POINTER);
}

TEST_F(VboGLTest, TheHighlightedSurfaceIsTintedOverTheModel)
{
    ASSERT_NE(UseContext(64, 64), nullptr);
    CMeshObject left, right;
    AddSquare(&left, 0, 0, 32, 64, 0);
    AddSquare(&right, 32, 0, 64, 64, 0);
    ModelGroup first;
    first.mesh = &left;
    first.surface = 0;
    ModelGroup second;
    second.mesh = &right;
    second.surface = 1;
    C3DObjectVBO vbo(nullptr, {first, second});
    ASSERT_EQ(vbo.Load(0), kVboOk);
    EXPECT_EQ(vbo.HighlightedSurface(), -1);
    CAnimationState state;
    state.SetFrames(0, 7, 0);

    for (int32_t highlighted : {1, 0, 5}) {
        vbo.SetHighlightedSurface(highlighted);
        for (bool withState : {false, true}) {
            BeginFrame(64, 64, kBlack);
            GL(ContextTypeCurrent)->Color4f(1, 1, 1, 1);
            EXPECT_EQ(withState ? vbo.Draw(&state) : vbo.Draw(), 2);
            GL(ContextTypeCurrent)->Finish();
            const Image frame = ReadFrame();
            // Half yellow over white; the frame's alpha is blended too.
            const uint32_t tinted = 0xFFFF80BFu;
            EXPECT_TRUE(PixelNear(frame, 10, 30, highlighted == 0 ? tinted : kWhite)) << highlighted;
            EXPECT_TRUE(PixelNear(frame, 50, 30, highlighted == 1 ? tinted : kWhite)) << highlighted;
        }
    }
    // The highlight leaves no state behind: the next plain draw is white.
    vbo.SetHighlightedSurface(-1);
    BeginFrame(64, 64, kBlack);
    GL(ContextTypeCurrent)->Color4f(1, 1, 1, 1);
    vbo.Draw();
    GL(ContextTypeCurrent)->Finish();
    EXPECT_TRUE(PixelNear(ReadFrame(), 50, 30, kWhite));
}

// A 1 x 1 texture of one colour (0xRRGGBBAA); the caller deletes it.
uint32_t SolidTexture(uint32_t colour)
{
    const uint8_t pixel[4] = {static_cast<uint8_t>(colour >> 24), static_cast<uint8_t>(colour >> 16),
                              static_cast<uint8_t>(colour >> 8), static_cast<uint8_t>(colour)};
    CGL* gl = GL(ContextTypeCurrent);
    unsigned int name = 0;
    gl->GenTextures(1, &name);
    gl->BindTexture(GL_TEXTURE_2D, name);
    gl->TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    gl->BindTexture(GL_TEXTURE_2D, 0);
    return name;
}

// Frame textures by layer kind; records what was asked.
class FrameTextures : public IModelLayerTextures
{
public:
    uint32_t FrameTexture(size_t group, int32_t layer, int32_t kind, const CAnimationState& state) override
    {
        asked.push_back({static_cast<int32_t>(group), layer, kind, state.GetFrame()});
        return texture;
    }
    uint32_t texture = 0;
    std::vector<std::array<int32_t, 4>> asked;
};

TEST_F(VboGLTest, ModelLayersCombineOnTheTextureUnits)
{
    ASSERT_NE(UseContext(32, 32), nullptr);
    const uint32_t yellow = SolidTexture(0xFFFF00FFu);
    const uint32_t cyan = SolidTexture(0x00FFFFFFu);
    const uint32_t red = SolidTexture(kRed);
    CMeshObject square;
    AddSquare(&square, 0, 0, 32, 32, 0);
    ModelGroup part;
    part.mesh = &square;
    part.texture = cyan;
    C3DObjectVBO vbo(nullptr, {part});
    ASSERT_EQ(vbo.Load(0), kVboOk);
    CAnimationState state;
    state.SetFrames(0, 7, 0);
    FrameTextures frames;
    frames.texture = red;
    vbo.SetLayerTextureSource(&frames);

    const auto layer = [](int32_t kind, uint32_t texture) {
        ModelLayer l;
        l.kind = kind;
        l.texture = texture;
        return l;
    };
    ModelLayer replace = layer(kLayerFile, yellow);
    replace.params.envMode = 0x1E01;  // GL_REPLACE
    const struct
    {
        const char* what;
        std::array<ModelLayer, kMaxModelLayers> layers;
        uint32_t expected;
    } cases[] = {
        {"no layers: the group's texture", {}, 0x00FFFFFFu},
        {"one file layer", {layer(kLayerFile, yellow)}, 0xFFFF00FFu},
        {"two layers modulate", {layer(kLayerFile, yellow), layer(kLayerRamp, cyan)}, kGreen},
        {"a gap between layers", {layer(kLayerFile, yellow), ModelLayer{}, layer(kLayerSnapshot, cyan)}, kGreen},
        {"movie frame from the source", {layer(kLayerMovie, yellow)}, kRed},
        {"plug-in on the second unit", {layer(kLayerFile, yellow), layer(kLayerPlugin, 0)}, kRed},
        {"pending file draws untextured", {layer(kLayerFilePending, yellow)}, kWhite},
        {"replace on the first unit", {replace}, 0xFFFF00FFu},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(vbo.SetGroupLayers(0, c.layers));
        BeginFrame(32, 32, kBlack);
        GL(ContextTypeCurrent)->Color4f(1, 1, 1, 1);
        EXPECT_EQ(vbo.Draw(&state), 1) << c.what;
        GL(ContextTypeCurrent)->Finish();
        EXPECT_TRUE(PixelNear(ReadFrame(), 16, 16, c.expected)) << c.what;
    }
    ASSERT_FALSE(frames.asked.empty());
    const std::array<int32_t, 4> movie{0, 0, kLayerMovie, 7};
    EXPECT_EQ(frames.asked.front(), movie) << "group, layer, kind and the state's frame";
    EXPECT_FALSE(vbo.SetGroupLayers(1, {}));
    EXPECT_LT(vbo.Draw(nullptr), 0);

    const unsigned int names[3] = {yellow, cyan, red};
    GL(ContextTypeCurrent)->DeleteTextures(3, names);
}

// A model's texture without layers (the first frame after a texture change,
// before its layers are set up) is modulated by the material's colour, whatever
// mode the drawing before it left.
TEST_F(VboGLTest, AGroupTextureWithoutLayersIsModulatedByItsColour)
{
    ASSERT_NE(UseContext(32, 32), nullptr);
    const uint32_t white = SolidTexture(kWhite);
    CMeshObject square;
    AddSquare(&square, 0, 0, 32, 32, 0);
    ModelGroup part;
    part.mesh = &square;
    part.texture = white;
    part.colour = {1.0f, 0.0f, 0.0f};
    C3DObjectVBO vbo(nullptr, {part});
    ASSERT_EQ(vbo.Load(0), kVboOk);
    CAnimationState state;
    BeginFrame(32, 32, kBlack);
    GL(ContextTypeCurrent)->TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    EXPECT_EQ(vbo.Draw(&state), 1);
    GL(ContextTypeCurrent)->Finish();
    EXPECT_TRUE(PixelNear(ReadFrame(), 16, 16, kRed)) << "the face colour modulates the texture";
    GL(ContextTypeCurrent)->DeleteTextures(1, &white);
}

TEST_F(VboGLTest, CharactersSplitIntoFaceBevelAndSides)
{
    ASSERT_NE(UseContext(32, 32), nullptr);
    CCharacterObject glyph;
    AddSquare(&glyph, 0, 0, 1, 1, 0.5f);
    // A side wall along y (normal -y) and a bevel at 45 degrees.
    const int32_t first = glyph.GetVerticies()->GetSize();
    glyph.GetVerticies()->Add(CSVector(0, 0, 0));
    glyph.GetVerticies()->Add(CSVector(1, 0, 0));
    glyph.GetVerticies()->Add(CSVector(1, 0, 0.5f));
    glyph.GetVerticies()->Add(CSVector(0, -0.5f, 0));
    const auto v = [first](int i) { return static_cast<uint16_t>(first + i); };
    glyph.GetTriangles()->Add(CMeshTriangle(v(0), v(1), v(2), 0, 0, 0));
    // From the square's bottom edge down and back: half along z, half along -y.
    glyph.GetTriangles()->Add(CMeshTriangle(0, 1, v(3), 0, 0, 0));

    C3DTextVBO vbo(nullptr);
    EXPECT_EQ(vbo.Load(nullptr, 0), orvia::E_POINTER);
    ASSERT_EQ(vbo.Load(&glyph, 0), kVboOk);
    EXPECT_EQ(vbo.TextObject(), &glyph);
    EXPECT_EQ(vbo.FaceTriangleCount(), 2);
    EXPECT_EQ(vbo.FaceMode(), static_cast<uint32_t>(GL_TRIANGLES));
    EXPECT_EQ(vbo.Groups()[C3DTextVBO::kSides].triangleCount, 1);
    EXPECT_EQ(vbo.Groups()[C3DTextVBO::kBevels].triangleCount, 1);
    EXPECT_TRUE(vbo.HasContour());
    EXPECT_EQ(vbo.Outline().size(), 4u * 6u) << "the square's four open edges";
    EXPECT_EQ(vbo.PrepareGlyph(&glyph), kVboOk);

    ASSERT_GE(vbo.BindForDrawing(), 0);
    EXPECT_EQ(vbo.DrawIndexGroup(0, 0, C3DTextVBO::kFace), kVboOk);
    EXPECT_EQ(vbo.DrawIndexGroup(0, 0, 7), orvia::E_INVALIDARG);
    vbo.UnbindForDrawing();
    EXPECT_EQ(vbo.DrawIndexGroup(0, 0, 0), -1);
    uint32_t format = 0;
    EXPECT_EQ(vbo.BindOutline(&format), 8);
    EXPECT_EQ(format, static_cast<uint32_t>(GL_V3F));
    vbo.UnbindOutline();

    void* owner = &glyph;
    EXPECT_EQ(vbo.SetOwner(owner), nullptr);
    EXPECT_EQ(vbo.GetOwner(), owner);
    vbo.SetShared(true);
    EXPECT_TRUE(vbo.IsShared());
}

TEST_F(VboGLTest, EdgesOfABuffer)
{
    CCharacterObject glyph;
    AddSquare(&glyph, 0, 0, 1, 1, 0);
    C3DTextVBO vbo(nullptr);
    VboEdges edges;
    EXPECT_EQ(vbo.ComputeEdges(0, 0, 1, 0, 1, &edges), orvia::E_POINTER) << "no vertices yet";
    ASSERT_EQ(vbo.Load(&glyph, 0), kVboOk);
    EXPECT_FALSE(vbo.HasEdgeData());
    EXPECT_TRUE(vbo.BuildEdgeTable(true));
    EXPECT_TRUE(vbo.ComputeFacePlanes());
    EXPECT_TRUE(vbo.HasEdgeData());

    const struct {
        float w;
        int32_t mode;
        int32_t result;
        int32_t count;
    } cases[] = {
        {0.0f, 1, kVboOk, 4},          // lit from the front: the open square's four edges
        {0.0f, 3, kVboOk, 4},
        {30.0f, 0, kVboOk, 4},         // open edges are feature edges
        {0.0f, 0, orvia::E_INVALIDARG, 0},  // no threshold
        {1.0f, 2, orvia::E_INVALIDARG, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(vbo.ComputeEdges(0, 0, 1, c.w, c.mode, &edges), c.result) << "mode " << c.mode;
        EXPECT_EQ(edges.count, c.count) << "mode " << c.mode;
    }
    EXPECT_EQ(vbo.ComputeEdges(0, 0, 1, 0, 1, nullptr), orvia::E_POINTER);

    CCharacterObject flat;
    flat.GetVerticies()->Add(CSVector(0, 0, 0));
    C3DTextVBO noTriangles(nullptr);
    EXPECT_EQ(noTriangles.Load(&flat, 0), orvia::E_FAIL);
}

TEST_F(VboGLTest, BuffersReleasedWithoutAContextWaitForTheNextHolder)
{
    EglContext* context = UseContext(16, 16);
    ASSERT_NE(context, nullptr);
    auto vbo = std::make_unique<C2DTextVBO>(nullptr, 0);
    vbo->SetQuads({Quad(0, 0, 1, 1, kWhite)});
    ASSERT_TRUE(vbo->CreateBuffers());
    context->DoneCurrent();
    const size_t before = orvia::ServiceOrDefault<GLDeletionQueue>().Pending();
    vbo.reset();
    EXPECT_EQ(orvia::ServiceOrDefault<GLDeletionQueue>().Pending(), before + 2);
    ASSERT_TRUE(context->MakeCurrent());
    EXPECT_EQ(orvia::ServiceOrDefault<GLDeletionQueue>().Pending(), 0u);
}

} // namespace
} // namespace orvia::test
