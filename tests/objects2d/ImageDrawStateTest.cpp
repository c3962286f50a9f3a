// The GL state around a 2D image's draw as the calls that reach the
// rendering interface: the polygon offset of the render order's push-back in
// the framework's draw, texture unit 0 before every bind, and the outline
// left out on the side that culling hides.

#include "ImageDrawTestSupport.h"

#include "objects2d/2DObjectPrimitive.h"
#include "support/gl/RecordingGL.h"

#include "gl/GLSelect.h"
#include "platform/egl/GLHeaders.h"
#include "render/PixelBlock.h"
#include "scene/node/Node.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using orvia::test::Calls;
using orvia::test::Has;
using orvia::test::IndexOf;
using orvia::test::Matching;

// A recording GL whose modelview matrix can be turned half round the y axis,
// so that the viewer sees the back of the quad.
class TurningGL : public orvia::test::RecordingGL
{
public:
    void GetFloatv(unsigned int pname, float* params) override
    {
        RecordingGL::GetFloatv(pname, params);
        if (pname == 0x0BA6 && turned) {
            // x -> -x, z -> -z, and 3 units in front of the eye.
            const float m[16] = {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, -3, 1};
            std::copy(m, m + 16, params);
        }
    }
    bool turned = false;
};

class ImageDrawState : public orvia::test::ImageOnNode<TurningGL>
{
protected:
    void SetUp() override
    {
        ImageOnNode::SetUp();
        // Texture 5, whole.
        m_image->m_nTexId = 5;
        m_image->m_pTexId = &m_image->m_nTexId;
        m_image->m_dTexU = 1.0;
        m_image->m_dTexV = 1.0;
    }

    // The framework's draw of the image.
    Calls Draw()
    {
        m_gl.ClearCalls();
        const int32_t frame = 0;
        m_image->Draw(nullptr, &frame, 0);
        return m_gl.Calls();
    }
};

TEST_F(ImageDrawState, FrameworkDrawOffsetsTheImageByItsPushBack)
{
    struct Case
    {
        const char* name;
        bool polygonOffset;
        float pushBack;
        Calls offsets;
    };
    const Case cases[] = {
        {"ordered by polygon offset: push-back as units", true, 0.03f, {"PolygonOffset(1, 0.03)"}},
        {"ordered by depth: push-back as slope factor", false, 0.03f, {"PolygonOffset(1.5, -1)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_image->SetPolygonOffset(c.polygonOffset);
        m_image->SetPushBack(c.pushBack);
        const Calls calls = Draw();
        EXPECT_EQ(Matching(calls, "PolygonOffset"), c.offsets);
        // Offset fill is on around the quad and off after it.
        const size_t on = IndexOf(calls, "Enable(0x8037)");
        const size_t quad = IndexOf(calls, "Begin(0x7)");
        const size_t off = IndexOf(calls, "Disable(0x8037)");
        EXPECT_LT(on, quad);
        EXPECT_LT(IndexOf(calls, c.offsets[0]), quad);
        EXPECT_LT(quad, off);
        EXPECT_LT(off, calls.size());
        // The image sets its own state: the base's lighting switch-on is not
        // made before the quad.
        EXPECT_FALSE(Has(Calls(calls.begin(), calls.begin() + static_cast<std::ptrdiff_t>(quad)), "Enable(0xB50)"));
    }
}

TEST_F(ImageDrawState, UnitZeroIsSelectedBeforeTheTextureIsBound)
{
    const Calls content = Draw();
    const size_t bind = IndexOf(content, "BindTexture(0xDE1, 0x5)");
    ASSERT_LT(bind, content.size());
    const Calls before(content.begin(), content.begin() + static_cast<std::ptrdiff_t>(bind));
    EXPECT_TRUE(Has(before, "ActiveTexture(0x84C0)"));

    // The render-state path of the picking draw and of the backgrounds.
    m_gl.ClearCalls();
    m_image->SetGLRenderState(4, nullptr);
    const Calls state = m_gl.Calls();
    EXPECT_LT(IndexOf(state, "ActiveTexture(0x84C0)"), IndexOf(state, "BindTexture(0xDE1, 0x5)"));
}

TEST_F(ImageDrawState, OutlineIsLeftOutOnTheCulledSide)
{
    struct Case
    {
        const char* name;
        unsigned cull;
        bool clockwise;
        bool turned;
        bool outline;
    };
    const Case cases[] = {
        {"both sides drawn", 0, false, false, true},
        {"back culled, front seen", GL_BACK, false, false, true},
        {"front culled, front seen", GL_FRONT, false, false, false},
        {"back culled, back seen", GL_BACK, false, true, false},
        {"front culled, back seen", GL_FRONT, false, true, true},
        {"clockwise front, back culled", GL_BACK, true, false, false},
        {"clockwise front, front culled", GL_FRONT, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_image->SetCullMode(c.cull);
        m_image->SetFrontFace(c.clockwise ? GL_CW : GL_CCW);
        m_image->SetFixedFrontFace(1);
        m_gl.turned = c.turned;
        m_gl.ClearCalls();
        EXPECT_TRUE(m_image->DrawContent(nullptr, nullptr, 0));
        EXPECT_EQ(Matching(m_gl.Calls(), "Begin(0x2)").size(), c.outline ? 1u : 0u);
        EXPECT_EQ(Matching(m_gl.Calls(), "Begin(0x7)").size(), 1u);
    }
}

} // namespace
