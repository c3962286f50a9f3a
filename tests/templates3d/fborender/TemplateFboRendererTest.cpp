// A 3D template drawn into a frame-buffer object of its own through the
// frame buffer's input textures (CFrameBuffer::PrepareInputFbo and the
// templates' renderer installed as the application installs it): sized to
// its clip, placed at the origin unturned whatever its node's keys say,
// kept while nothing changed, drawn again when its text changes; other
// nodes and a scene without a camera draw nothing.

#include "templates3d/Templates3dTestSupport.h"

#include "gl/GlewContext.h"
#include "gl/TGLMatrix.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/compositor/FrameBufferObject.h"
#include "output/compositor/InputTexture.h"
#include "platform/egl/GLHeaders.h"
#include "platform/messaging/MessageQueue.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/CameraRole.h"
#include "scene/ports/ObjectTextureRoles.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "scene/primitive/TextureProperties.h"
#include "support/LogCapture.h"
#include "support/gl/HostGLSurfaceTest.h"
#include "support/scene/FakeSceneOutput.h"
#include "support/scene/SceneTestSupport.h"
#include "templates3d/fborender/TemplateFboRenderer.h"
#include "templates3d/template/Template3D.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace orvia::test {
namespace {

constexpr int kFboOutputWidth = 256;
constexpr int kFboOutputHeight = 128;
constexpr double kFboHalfWidth = 1.1;
constexpr double kFboHalfHeight = 0.55;

class FboTestCamera : public TestPrimitive, public ICameraRole
{
public:
    FboTestCamera() : TestPrimitive(ptype::PerspectiveCamera) { SetMask(ptype::kMaskCamera); }
    bool GetProjectionMatrix(double matrix[16]) const override
    {
        TGLMatrix<double> projection;
        projection.Frustum(-kFboHalfWidth, kFboHalfWidth, -kFboHalfHeight, kFboHalfHeight, 1.0, 10.0);
        projection.GetMatrix(matrix);
        return true;
    }
};

// The scene's output, drawing templates through a frame buffer as the
// frame buffers do.
class TemplateDrawingOutput : public FakeSceneOutput
{
public:
    bool RenderTemplateToTarget(CNode& node, CFrameBufferObject& target) override
    {
        return buffer && buffer->RenderTemplateToFbo(&node, &target);
    }
    CFrameBuffer* buffer = nullptr;
};

// A 3D object whose first surface shows the named node, made again when
// out of date (kind 6); it counts one dynamic object texture, so the
// render pass's object-texture walk visits it.
class SnapshotSurface : public TestPrimitive, public IObjectTextureSurfaceRole
{
public:
    explicit SnapshotSurface(std::string source) : TestPrimitive(ptype::WavefrontObject), m_source(std::move(source))
    {
        SetObjectTextureCount(1);
    }
    int32_t GetSurfaceCount() const override { return 1; }
    bool GetSurfaceInt(int32_t property, int32_t surface, int32_t channel, int32_t* value) override
    {
        if (property != texprop::kSourceKind || surface != 1)
            return false;
        *value = channel == 0 ? texprop::kRefreshedSnapshot : 0;
        return true;
    }
    bool GetSurfaceString(int32_t property, int32_t surface, int32_t channel, std::string* value) override
    {
        if (property != texprop::kSourceName || surface != 1 || channel != 0)
            return false;
        *value = m_source;
        return true;
    }
    bool GetObjectTextureSize(int32_t, int32_t, int32_t* width, int32_t* height) const override
    {
        *width = 64;
        *height = 32;
        return true;
    }
    void ApplyObjectTexture(int32_t, int32_t layer, uint32_t texture) override
    {
        if (layer == 0)
            shown = texture;
    }
    uint32_t GetObjectTexture(int32_t, int32_t layer) const override { return layer == 0 ? shown : 0; }
    uint32_t shown = 0;

private:
    std::string m_source;
};

class TemplateTargets : public HostGLSurfaceTest<>
{
protected:
    TemplateTargets() : HostGLSurfaceTest<>(kFboOutputWidth, kFboOutputHeight) {}
    void SetUp() override
    {
        HostGLSurfaceTest<>::SetUp();
        if (!Ready())
            return;
        m_tables = std::make_unique<CGlewContext>();
        ASSERT_TRUE(m_tables->MakeCurrent(true));
        m_output.canvasStandard = CS::ForSize(kFboOutputWidth, kFboOutputHeight);
        m_output.buffer = &m_buffer;
        m_scene.SetDefaultFrameBuffer(&m_output);
        m_template = new C3DTemplate;
        m_node = new CNode(m_template, &m_scene, true);
        m_node->SetName(QStringLiteral("Headline"));
        ASSERT_GE(m_scene.AddLink(m_node, nullptr, -1, true), 0);
        ASSERT_TRUE(m_node->SetEndFrame(100, false, false));
        EXPECT_EQ(m_template->MeasureViewScale(), 0) << "no camera yet";
        m_template->Editor().SetBox(-1.6, 1.6, 0.5, -0.5);
        m_template->SetJustifyClip(true);
    }
    void TearDown() override
    {
        m_record.ReleaseTexture();
        m_record.target.reset();
        MessageQueue::ForCurrentThread()->DispatchAvailable();
        m_scene.Clear(CSceneGraph::kClearAll);
        m_scene.SetDefaultFrameBuffer(nullptr);
        CCharacterPrimitive::ClearDefaultFontData();
        if (m_tables)
            m_tables->MakeCurrent(false);
        m_tables.reset();
        HostGLSurfaceTest<>::TearDown();
    }
    void AddCamera()
    {
        ASSERT_GE(m_scene.AddLink(new CNode(new FboTestCamera, &m_scene, true), nullptr, -1, true), 0);
        ASSERT_EQ(m_template->MeasureViewScale(), 1);
    }
    void Parse(const std::string& body)
    {
        const std::string rtf = "{\\rtf1{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs28 " + body + "}";
        ASSERT_EQ(m_template->ParseRtf(rtf.c_str()), S_OK);
    }
    bool Prepare() { return m_buffer.PrepareInputFbo(m_node, &m_record); }
    CFrameBufferObject* Target() const { return m_record.target.get(); }
    // The target's picture as RGBA, bottom row first.
    std::vector<uint8_t> Picture() const
    {
        CFrameBufferObject* target = Target();
        std::vector<uint8_t> pixels(static_cast<size_t>(target->Width()) * target->Height() * 4);
        EXPECT_TRUE(target->ReadPixels(0, 0, target->Width(), target->Height(), GL_RGBA, pixels.data()));
        return pixels;
    }
    static size_t Covered(const std::vector<uint8_t>& pixels)
    {
        size_t covered = 0;
        for (size_t i = 3; i < pixels.size(); i += 4)
            covered += pixels[i] > 128 ? 1 : 0;
        return covered;
    }
    void FillTarget(float red)
    {
        ASSERT_TRUE(Target()->Bind());
        glClearColor(red, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        Target()->Unbind();
    }

    CTemplateFboRenderer m_renderer;
    ScopedService<IOutputTemplateRenderer> m_installed{&m_renderer};
    TemplateDrawingOutput m_output;
    CSceneGraph m_scene{false};
    CFrameBuffer m_buffer{nullptr};
    InputTexture m_record;
    C3DTemplate* m_template = nullptr;
    CNode* m_node = nullptr;

private:
    std::unique_ptr<CGlewContext> m_tables;
};

TEST_F(TemplateTargets, ATemplateDrawsIntoATargetOfItsClipsSize)
{
    AddCamera();
    Parse("Headline");
    LogCapture log;
    ASSERT_TRUE(Prepare());
    ASSERT_NE(Target(), nullptr);
    ASSERT_TRUE(Target()->IsValid());
    EXPECT_EQ(Target()->GetName(), QStringLiteral("InputTexture:Headline"));
    // The frame on the output, with its room.
    int32_t width = 0;
    int32_t height = 0;
    ASSERT_TRUE(m_template->GetTextBoxScreenSize(&width, &height));
    EXPECT_EQ(Target()->Width(), width);
    EXPECT_EQ(Target()->Height(), height);
    EXPECT_EQ(log.Count("FBO", "Headline clip changed to"), 1u);

    const std::vector<uint8_t> first = Picture();
    EXPECT_GT(Covered(first), 50u) << "the text shows";
    // Nothing drawn in the room around the frame.
    for (int32_t x = 0; x < Target()->Width(); ++x)
        EXPECT_EQ(first[static_cast<size_t>(x) * 4 + 3], 0) << x;

    // The same size again is no change of clip.
    ASSERT_TRUE(Prepare());
    EXPECT_EQ(log.Count("FBO", "clip changed to"), 1u);
}

TEST_F(TemplateTargets, TheNodesPlacementIsSetAside)
{
    AddCamera();
    Parse("Headline");
    ASSERT_TRUE(Prepare());
    const std::vector<uint8_t> placed = Picture();
    const int32_t width = Target()->Width();

    EXPECT_GT(Covered(placed), 50u);

    // Moved, turned and scaled, into a target of its own: the same picture.
    const double x = 0.3;
    const double y = -0.2;
    ASSERT_TRUE(m_template->SetNodePosition(m_node, &x, &y, nullptr));
    ASSERT_TRUE(m_node->SetKeyFrame(attr::ZRotation, m_node->GetStartFrame(), 30.0, -1, 1, nullptr, false));
    ASSERT_TRUE(m_node->SetKeyFrame(attr::XScale, m_node->GetStartFrame(), 2.0, -1, 1, nullptr, false));
    m_record.target.reset();
    ASSERT_TRUE(Prepare());
    EXPECT_EQ(Target()->Width(), width);
    EXPECT_EQ(Picture(), placed);
    // The node's own placement is back.
    CAnimationState* state = m_node->GetAnimationState(m_template->GetCurrentFrame(), 0, false);
    ASSERT_NE(state, nullptr);
    EXPECT_DOUBLE_EQ(state->GetAttribute(attr::XPosition, false), x);
    EXPECT_DOUBLE_EQ(state->GetAttribute(attr::XScale, false), 2.0);
}

TEST_F(TemplateTargets, APictureIsKeptUntilTheTextChanges)
{
    AddCamera();
    Parse("One");
    ASSERT_TRUE(Prepare());
    FillTarget(1.0f);
    ASSERT_TRUE(Prepare());
    EXPECT_EQ(Picture()[0], 255) << "nothing changed: the picture is kept";

    Parse("Two words");
    ASSERT_TRUE(Prepare());
    EXPECT_EQ(Picture()[0], 0) << "a new text is drawn";
    EXPECT_GT(Covered(Picture()), 50u);
}

TEST_F(TemplateTargets, ANewFrameSizeMakesTheTargetAgain)
{
    AddCamera();
    Parse("Headline");
    LogCapture log;
    ASSERT_TRUE(Prepare());
    m_template->Editor().SetBox(-1.8, 1.8, 0.5, -0.5);
    int32_t width = 0;
    int32_t height = 0;
    ASSERT_TRUE(m_template->GetTextBoxScreenSize(&width, &height));
    ASSERT_TRUE(Prepare());
    EXPECT_EQ(Target()->Width(), width);
    EXPECT_EQ(Target()->Height(), height);
    EXPECT_EQ(log.Count("FBO", "Headline clip changed to"), 2u);
}

TEST_F(TemplateTargets, ASurfaceShowingTheTemplateShowsThePictureItDrewOfItself)
{
    AddCamera();
    Parse("Headline");
    auto* surface = new SnapshotSurface("Headline");
    ASSERT_GE(m_scene.AddLink(new CNode(surface, &m_scene, true), nullptr, -1, true), 0);
    LogCapture log;
    // The render pass's object textures: the output has no pooled targets,
    // so what the surface shows is the template's own picture.
    ASSERT_TRUE(m_scene.GenerateObjectTextures(CSceneGraph::kObjectTexturesStale, nullptr, 0));
    EXPECT_TRUE(m_template->HasObjectTexture());
    ASSERT_NE(surface->shown, 0u);
    EXPECT_EQ(log.Count("FBO", "Headline clip changed to"), 1u) << "made at its clip's size";

    int32_t width = 0;
    int32_t height = 0;
    ASSERT_TRUE(m_template->GetTextBoxScreenSize(&width, &height));
    glBindTexture(GL_TEXTURE_2D, surface->shown);
    GLint textureWidth = 0;
    GLint textureHeight = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &textureWidth);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &textureHeight);
    EXPECT_EQ(textureWidth, width);
    EXPECT_EQ(textureHeight, height);
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_GT(Covered(pixels), 50u) << "the text shows";

    // Out of date again: the template's own target is shown again; the
    // template is unchanged, so it is not drawn again.
    const uint32_t first = surface->shown;
    surface->InvalidateObjectTextures(1);
    ASSERT_TRUE(m_scene.GenerateObjectTextures(CSceneGraph::kObjectTexturesStale, nullptr, 0));
    EXPECT_EQ(surface->shown, first);
    EXPECT_EQ(log.Count("FBO", "clip changed to"), 1u);
}

TEST_F(TemplateTargets, NothingIsDrawnWithoutACameraOrForAnotherNode)
{
    Parse("Headline");
    EXPECT_FALSE(Prepare()) << "no camera: no clip";
    ASSERT_NE(Target(), nullptr);
    EXPECT_FALSE(Target()->IsValid());

    auto* other = new CNode(new TestPrimitive(ptype::Image2D), &m_scene, true);
    ASSERT_GE(m_scene.AddLink(other, nullptr, -1, true), 0);
    InputTexture record;
    EXPECT_FALSE(m_buffer.PrepareInputFbo(other, &record));
    EXPECT_FALSE(record.target && record.target->IsValid());
    EXPECT_FALSE(m_renderer.RenderTemplateToFbo(m_buffer, *other, *record.target));
}

} // namespace
} // namespace orvia::test
