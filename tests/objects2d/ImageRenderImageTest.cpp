// A 2D image with alpha, loaded from a file through the texture pool, scaled
// and rotated over a coloured quad, rendered off-screen at 1920 x 1080 through
// the host driver and compared with a reference picture
// (tests/data/objects2d/image_over_quad.png). Set ORVIA_UPDATE_REFERENCES=1
// to write the reference anew; a mismatch writes the difference picture
// beside the build (objects2d_image_over_quad_diff.png).

#include "ImagePrimitiveSupport.h"
#include "support/TempDir.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "objects2d/2DObjectPrimitive.h"
#include "platform/dispatch/HResult.h"
#include "platform/egl/FrameReadback.h"
#include "platform/egl/GLHeaders.h"
#include "platform/egl/Image.h"
#include "platform/egl/ImageCompare.h"
#include "platform/egl/PngFile.h"
#include "render/TextureManager.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"

#include "support/ReferenceImage.h"

#include "support/gl/HostGLSurfaceTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace {

namespace attr = orvia::attr;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kTolerance = 4;

// A quad of one colour, w x h units, placed by its node.
class ColourQuad : public CPrimitive
{
public:
    ColourQuad(float w, float h) : m_w(w), m_h(h) { SetTypeId(orvia::ptype::Image2D); }
    bool DrawContent(CAnimationState* state, const int32_t* frame, int32_t field) override
    {
        Transform(state, frame ? *frame : 0, field, true, true, true, true);
        CGL* gl = GL(ContextTypeCurrent);
        gl->Disable(GL_TEXTURE_2D, nullptr);
        gl->Color4f(0.1f, 0.35f, 0.8f, 1.0f);
        gl->Begin(GL_QUADS);
        gl->Vertex3f(-m_w / 2, -m_h / 2, 0.0f);
        gl->Vertex3f(m_w / 2, -m_h / 2, 0.0f);
        gl->Vertex3f(m_w / 2, m_h / 2, 0.0f);
        gl->Vertex3f(-m_w / 2, m_h / 2, 0.0f);
        gl->End();
        return true;
    }

private:
    float m_w;
    float m_h;
};

// A 320 x 160 picture: an opaque orange frame with a red top-left corner
// (which shows the picture's orientation), a translucent white middle and a
// transparent hole, so that the alpha shows over the quad.
orvia::Image MakeLogo()
{
    orvia::Image image(320, 160);
    for (int y = 0; y < 160; ++y) {
        for (int x = 0; x < 320; ++x) {
            const bool frame = x < 24 || x >= 296 || y < 24 || y >= 136;
            const double dx = (x - 160) / 40.0;
            const double dy = (y - 80) / 40.0;
            const bool hole = dx * dx + dy * dy < 1.0;
            uint32_t rgba = 0xFFFFFF80;           // translucent white
            if (x < 24 && y < 24)
                rgba = 0xE02020FF;                // opaque red: the top-left corner
            else if (frame)
                rgba = 0xF08020FF;                // opaque orange
            else if (hole)
                rgba = 0x00000000;                // transparent
            else if (x < 160)
                rgba = 0x20E040C0;                // green, three quarters
            image.SetPixelRGBA(x, y, rgba);
        }
    }
    return image;
}

class ImageRenderImage : public orvia::test::HostGLSurfaceTest<>
{
protected:
    ImageRenderImage() : HostGLSurfaceTest(kWidth, kHeight) {}

    void TearDown() override
    {
        orvia::ServiceOrDefault<CTextureManager>().Purge();
        HostGLSurfaceTest::TearDown();
    }

    // A 45 degree perspective over the whole surface, the modelview matrix reset.
    static void ViewWholeSurface(CGL* gl)
    {
        gl->Viewport(0, 0, kWidth, kHeight);
        gl->MatrixMode(GL_PROJECTION);
        gl->LoadIdentity();
        gl->Perspective(45.0, static_cast<double>(kWidth) / kHeight, 0.1, 100.0);
        gl->MatrixMode(GL_MODELVIEW);
        gl->LoadIdentity();
    }
    // The camera 2 units in front of the objects, which blend without depth or
    // lighting over a frame cleared to the grey.
    static void ClearBehindTheObjects(CGL* gl, float grey)
    {
        gl->MatrixMode(GL_MODELVIEW);
        gl->LoadIdentity();
        gl->Translatef(0.0f, 0.0f, -2.0f);
        gl->Disable(GL_DEPTH_TEST, nullptr);
        gl->Disable(GL_LIGHTING, nullptr);
        gl->Enable(GL_BLEND, nullptr);
        gl->BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        gl->ClearColor(grey, grey, grey, 1.0f);
        gl->Clear(GL_COLOR_BUFFER_BIT);
    }

    orvia::test::TempDir m_dir;
};

CNode* Place(CSceneGraph& scene, CPrimitive* primitive, double x, double y, double rotation, double scale)
{
    auto* node = new CNode(primitive, &scene, true);
    EXPECT_GE(scene.AddLink(node, nullptr, -1, true), 0);
    const std::pair<int32_t, double> keys[] = {
        {attr::XPosition, x}, {attr::YPosition, y}, {attr::ZRotation, rotation},
        {attr::XScale, scale}, {attr::YScale, scale},
    };
    for (const auto& [id, value] : keys)
        EXPECT_TRUE(node->SetKeyFrame(id, 0, value, 0, 0, nullptr, false));
    return node;
}

TEST_F(ImageRenderImage, ImageWithAlphaScaledAndRotatedOverAQuad)
{
    std::string error;
    const std::string logo = m_dir.file("logo.png");
    ASSERT_TRUE(orvia::WritePng(logo, MakeLogo(), &error)) << error;

    CGL* gl = GL(ContextTypeCurrent);
    ViewWholeSurface(gl);

    CSceneGraph scene(false);
    scene.SetOrderFlag(0, false);
    orvia::test::FakeSceneOutput output;
    scene.SetDefaultFrameBuffer(&output);
    Place(scene, new ColourQuad(0.9f, 0.5f), -0.2, 0.0, 0.0, 1.0);
    auto* image = new C2DObjectPrimitive();
    image->SetPixelAspect(1.0);
    image->SetKeepSize(false);
    Place(scene, image, 0.15, 0.05, 20.0, 1.5);
    QString path = QString::fromStdString(logo);
    ASSERT_EQ(image->LoadImageFile(path, 0), orvia::S_OK);
    EXPECT_EQ(image->m_nOrigWidth, 320);
    image->Enable(0);
    // 320 pixels of 1920 at a depth of 2 under a 45 degree view.
    const double expected = 320.0 / kHeight * 2.0 * 2.0 * std::tan(22.5 * M_PI / 180.0);
    EXPECT_NEAR(image->m_dQuadWidth, expected, 1e-4);

    // The camera stands 2 units in front of the objects.
    ClearBehindTheObjects(gl, 0.1f);
    scene.Render(-1, 0, 0, 0, false);
    gl->Finish();
    EXPECT_EQ(scene.GetDrawnCount(), 2);

    orvia::test::ExpectSurfaceMatchesReference("objects2d/image_over_quad", kTolerance);
    scene.SetDefaultFrameBuffer(nullptr);
}

// The picking draw and the content draw show the picture the same way up:
// the red corner of the logo is the top-left one in both.
TEST_F(ImageRenderImage, PickingDrawKeepsTheContentDrawsRowOrder)
{
    std::string error;
    const std::string logo = m_dir.file("logo.png");
    ASSERT_TRUE(orvia::WritePng(logo, MakeLogo(), &error)) << error;

    CGL* gl = GL(ContextTypeCurrent);
    ViewWholeSurface(gl);

    CSceneGraph scene(false);
    orvia::test::FakeSceneOutput output;
    scene.SetDefaultFrameBuffer(&output);
    auto* image = new C2DObjectPrimitive();
    image->SetPixelAspect(1.0);
    image->SetKeepSize(false);
    CNode* node = Place(scene, image, 0.0, 0.0, 0.0, 1.0);
    QString path = QString::fromStdString(logo);
    ASSERT_EQ(image->LoadImageFile(path, 0), orvia::S_OK);
    image->Enable(0);

    // The 320 x 160 picture covers its own pixels in the middle of the frame;
    // (10, 10) inside its top-left corner, in read-back rows from the top.
    const int cornerX = kWidth / 2 - 160 + 10;
    const int cornerY = kHeight / 2 - 80 + 10;
    const auto drawAndReadCorner = [&](const std::function<void()>& draw) {
        ClearBehindTheObjects(gl, 0.0f);
        draw();
        gl->Finish();
        orvia::Image frame;
        std::string readError;
        EXPECT_TRUE(orvia::FrameReadback::ReadSurface(&frame, &readError)) << readError;
        return frame.IsEmpty() ? 0u : frame.PixelRGBA(cornerX, cornerY);
    };
    constexpr uint32_t kRed = 0xE02020FF;
    const auto near = [](uint32_t a, uint32_t b) {
        for (int shift = 8; shift < 32; shift += 8) {
            const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
            if (d > kTolerance || d < -kTolerance)
                return false;
        }
        return true;
    };

    const uint32_t content = drawAndReadCorner([&] { scene.Render(-1, 0, 0, 0, false); });
    EXPECT_TRUE(near(content, kRed)) << std::hex << content;

    const uint32_t picking = drawAndReadCorner([&] {
        const int32_t frame = 0;
        image->DrawForPicking(node->GetAnimationState(0, 0, false), &frame, 0);
    });
    EXPECT_TRUE(near(picking, kRed)) << std::hex << picking;
    scene.SetDefaultFrameBuffer(nullptr);
}

// While the image's texturing is off (an effect that draws it through its
// own program, a refraction, clears it) its quad shows no picture, in its
// scene's draw and in the picking draw the refraction draws it with; on
// again, the picture shows.
TEST_F(ImageRenderImage, AnImageWithTexturingOffDrawsItsQuadWithoutThePicture)
{
    std::string error;
    const std::string logo = m_dir.file("logo.png");
    ASSERT_TRUE(orvia::WritePng(logo, MakeLogo(), &error)) << error;
    CGL* gl = GL(ContextTypeCurrent);
    ViewWholeSurface(gl);
    CSceneGraph scene(false);
    orvia::test::FakeSceneOutput output;
    scene.SetDefaultFrameBuffer(&output);
    auto* image = new C2DObjectPrimitive();
    image->SetPixelAspect(1.0);
    image->SetKeepSize(false);
    CNode* node = Place(scene, image, 0.0, 0.0, 0.0, 1.0);
    QString path = QString::fromStdString(logo);
    ASSERT_EQ(image->LoadImageFile(path, 0), orvia::S_OK);
    image->Enable(0);
    const int cornerX = kWidth / 2 - 160 + 10;
    const int cornerY = kHeight / 2 - 80 + 10;
    const auto redCorner = [&](const std::function<void()>& draw) {
        ClearBehindTheObjects(gl, 0.0f);
        draw();
        gl->Finish();
        orvia::Image frame;
        std::string readError;
        EXPECT_TRUE(orvia::FrameReadback::ReadSurface(&frame, &readError)) << readError;
        const uint32_t pixel = frame.IsEmpty() ? 0u : frame.PixelRGBA(cornerX, cornerY);
        const int red = static_cast<int>(pixel >> 24);
        const int green = static_cast<int>((pixel >> 16) & 0xFF);
        return red > 150 && green < 80;
    };
    const struct
    {
        const char* draw;
        std::function<void()> run;
    } cases[] = {
        {"the scene's draw", [&] { scene.Render(-1, 0, 0, 0, false); }},
        {"the picking draw",
         [&] {
             const int32_t frame = 0;
             image->DrawForPicking(node->GetAnimationState(0, 0, false), &frame, 0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.draw);
        image->SetTexturing(false);
        EXPECT_FALSE(redCorner(c.run));
        image->SetTexturing(true);
        EXPECT_TRUE(redCorner(c.run));
    }
    scene.SetDefaultFrameBuffer(nullptr);
}

} // namespace
