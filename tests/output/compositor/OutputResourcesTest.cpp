// A frame buffer's filter-pass and object-texture resources, asked for the
// way the scene asks (ISceneOutput on the buffer the scene renders for): the
// filter target follows the buffer's picture, the quality and alpha-map
// programs link on this machine's OpenGL and follow the quality level, each
// thread has its own; the object-texture pool makes targets only with a
// canvas view, pools them by size and start frame and borrows the view's
// context for a thread without one; the canvas and supersample targets
// follow their size and format.

#include "../EglTestSupport.h"
#include "../../scene/draw/DrawTestSupport.h"

#include "gl/GlewContext.h"
#include "output/compositor/FrameBufferTargets.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/masks/FrameBufferMasks.h"
#include "output/masks/MaskingStructures.h"
#include "output/ports/OutputCanvasView.h"
#include "output/compositor/FilterResources.h"
#include "gl/CGL.h"
#include "platform/egl/GLHeaders.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/QualityFilterPass.h"
#include "scene/ports/ObjectTextureResources.h"
#include "scene/ports/SceneOutput.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using orvia::CFrameBuffer;
using orvia::IFilterResources;
using orvia::IObjectTextureResources;
using orvia::ISceneOutput;

// A canvas view whose context is the one the test makes current for it.
class ContextView : public orvia::IOutputCanvasView
{
public:
    bool MakeCurrent(bool on) override
    {
        if (!context)
            return false;
        if (on) {
            ++madeCurrent;
            return context->MakeCurrent();
        }
        ++released;
        context->DoneCurrent();
        return true;
    }
    void BeginFrame() override {}
    void PresentFrame(int32_t) override {}
    int32_t GetCaptureId() const override { return 0; }
    void PostPlayMessage(uint32_t, intptr_t, intptr_t) override {}
    void Invalidate() override { ++invalidated; }
    bool InsertPageGrab(std::unique_ptr<CDib>) override { return false; }
    bool DrawCanvasBackground(const CSceneGraph&, int32_t, int32_t) override { return false; }
    bool DrawCanvasOverlay(int32_t, int32_t) override { return false; }

    orvia::EglContext* context = nullptr;
    std::atomic<int> madeCurrent{0};
    std::atomic<int> released{0};
    std::atomic<int> invalidated{0};
};

class OutputResources : public orvia::test::EglFixture
{
protected:
    OutputResources() { m_buffer.SetPictureSize(160, 90); }
    void TearDown() override
    {
        if (m_tables)
            m_tables->MakeCurrent(false);
        m_tables.reset();
        m_buffer.ReleaseMaskingData();
        EglFixture::TearDown();
    }
    void StartTables()
    {
        m_tables = std::make_unique<CGlewContext>();
        ASSERT_TRUE(m_tables->MakeCurrent(true));
    }
    IFilterResources* Filter()
    {
        ISceneOutput& output = m_buffer;
        return output.GetFilterResources();
    }
    IObjectTextureResources* ObjectTextures()
    {
        ISceneOutput& output = m_buffer;
        return output.GetObjectTextureResources();
    }

    CFrameBuffer m_buffer{nullptr};
    std::unique_ptr<CGlewContext> m_tables;
};

TEST_F(OutputResources, TheFilterTargetFollowsThePictureAndGivesTheCompositeItsSize)
{
    ORVIA_START_GL_OR_SKIP(64, 64);
    StartTables();
    m_buffer.SetNumber(2);
    IFilterResources* resources = Filter();
    ASSERT_NE(resources, nullptr);
    orvia::IOutputTarget* target = resources->GetFilterTarget();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->GetWidth(), 160);
    EXPECT_EQ(target->GetHeight(), 90);
    auto* made = static_cast<orvia::CMaskTarget*>(target);
    EXPECT_EQ(made->Object().GetName(), QStringLiteral("Filter FB2"));
    EXPECT_EQ(resources->GetFilterTarget(), target) << "kept while the picture stays";
    int32_t width = 0;
    int32_t height = 0;
    resources->GetOutputSize(&width, &height);
    EXPECT_EQ(width, 160);
    EXPECT_EQ(height, 90);
    resources->GetFrameRect(&width, &height);
    EXPECT_GT(width, 0);
    EXPECT_GT(height, 0);

    m_buffer.SetPictureSize(320, 180);
    target = resources->GetFilterTarget();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->GetWidth(), 320);
    EXPECT_EQ(target->GetHeight(), 180);
    EXPECT_EQ(Filter(), resources) << "the same thread gets the same resources";
}

TEST_F(OutputResources, TheFilterProgramsLinkAndTheQualityProgramFollowsTheLevel)
{
    ORVIA_START_GL_OR_SKIP(64, 64);
    StartTables();
    auto* resources = static_cast<orvia::CFilterResources*>(Filter());
    ASSERT_NE(resources, nullptr);
    EXPECT_EQ(resources->GetQualitySamples(), orvia::CFilterResources::kQuality8Samples);
    auto* eight = static_cast<orvia::CFilterProgram*>(resources->GetQualityFilterProgram());
    ASSERT_NE(eight, nullptr) << "3DTQ8x.frag links";
    EXPECT_EQ(eight->GetKind(), orvia::CFilterProgram::Kind::Quality8x);
    auto* alphaMap = static_cast<orvia::CFilterProgram*>(resources->GetAlphaMapProgram());
    ASSERT_NE(alphaMap, nullptr) << "GenAlphaMap.frag links";
    EXPECT_EQ(alphaMap->GetKind(), orvia::CFilterProgram::Kind::AlphaMap);
    EXPECT_TRUE(alphaMap->Use());
    EXPECT_TRUE(alphaMap->IsInUse());
    alphaMap->Stop();
    EXPECT_FALSE(alphaMap->IsInUse());

    resources->SetQualitySamples(orvia::CFilterResources::kQuality4Samples);
    auto* four = static_cast<orvia::CFilterProgram*>(resources->GetQualityFilterProgram());
    ASSERT_NE(four, nullptr) << "3DTQ4x.frag links";
    EXPECT_EQ(four->GetKind(), orvia::CFilterProgram::Kind::Quality4x);
    EXPECT_EQ(resources->GetAlphaMapProgram(), alphaMap) << "the alpha map stays";
    resources->SetQualitySamples(3);
    EXPECT_EQ(resources->GetQualitySamples(), orvia::CFilterResources::kQuality4Samples) << "another code keeps it";
}

TEST_F(OutputResources, WithoutAContextThereIsNoFilterTargetOrProgram)
{
    IFilterResources* resources = Filter();
    ASSERT_NE(resources, nullptr);
    EXPECT_EQ(resources->GetFilterTarget(), nullptr);
    EXPECT_EQ(resources->GetQualityFilterProgram(), nullptr);
    EXPECT_EQ(resources->GetAlphaMapProgram(), nullptr);
    int32_t width = 0;
    int32_t height = 0;
    resources->GetOutputSize(&width, &height);
    EXPECT_EQ(width, 160) << "the buffer's picture before a target exists";
    EXPECT_EQ(height, 90);
}

TEST_F(OutputResources, EachThreadHasItsOwnFilterAndObjectTextureResources)
{
    IFilterResources* myFilter = Filter();
    IObjectTextureResources* myTextures = ObjectTextures();
    IFilterResources* theirFilter = nullptr;
    IObjectTextureResources* theirTextures = nullptr;
    std::thread other([&] {
        theirFilter = Filter();
        theirTextures = ObjectTextures();
        m_buffer.ReleaseMaskingData();
    });
    other.join();
    EXPECT_NE(theirFilter, myFilter);
    EXPECT_NE(theirTextures, myTextures);
    EXPECT_EQ(Filter(), myFilter);
    EXPECT_EQ(ObjectTextures(), myTextures);
}

TEST_F(OutputResources, ObjectTexturesNeedTheCanvasViewAndArePooledBySizeAndStartFrame)
{
    ORVIA_START_GL_OR_SKIP(64, 64);
    IObjectTextureResources* resources = ObjectTextures();
    ASSERT_NE(resources, nullptr);
    EXPECT_TRUE(resources->UsesFramebufferObjects());
    EXPECT_FALSE(resources->HasCanvasView());
    EXPECT_FALSE(resources->MakeViewContextCurrent());

    ContextView view;
    view.context = m_context.get();
    m_buffer.SetCanvasView(&view);
    EXPECT_TRUE(resources->HasCanvasView());
    EXPECT_EQ(resources->FindTarget(64, 32, 0), nullptr);
    orvia::IObjectTextureTarget* made =
        resources->CreateTarget(64, 32, 0, IObjectTextureResources::kPreparedTargetFlags);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetWidth(), 64);
    EXPECT_EQ(made->GetHeight(), 32);
    EXPECT_NE(made->GetTexture(), 0u);
    EXPECT_EQ(resources->FindTarget(64, 32, 0), made);
    EXPECT_EQ(resources->FindTarget(64, 32, 5), nullptr) << "another start frame has its own";
    EXPECT_EQ(resources->FindTarget(32, 64, 0), nullptr);
    EXPECT_EQ(resources->CreateTarget(0, 32, 0, 0), nullptr);
    EXPECT_EQ(resources->CreateTarget(64, 100000, 0, 0), nullptr);
    {
        // Another context of the group has its own targets (a frame-buffer
        // object is not shared): the first context's is not found there.
        std::string error;
        std::unique_ptr<orvia::EglContext> second = orvia::EglContext::Create(64, 64, {}, &error);
        ASSERT_NE(second, nullptr) << error;
        ASSERT_TRUE(second->MakeCurrent());
        EXPECT_EQ(resources->FindTarget(64, 32, 0), nullptr) << "made on the first context";
        orvia::IObjectTextureTarget* there =
            resources->CreateTarget(64, 32, 0, IObjectTextureResources::kPreparedTargetFlags);
        ASSERT_NE(there, nullptr);
        EXPECT_NE(there, made);
        EXPECT_EQ(resources->FindTarget(64, 32, 0), there);
        ASSERT_TRUE(m_context->MakeCurrent());
        EXPECT_EQ(resources->FindTarget(64, 32, 0), made) << "each context finds its own";
    }
    resources->InvalidateView();
    EXPECT_EQ(view.invalidated.load(), 1);
    m_buffer.SetCanvasView(nullptr);
}

TEST_F(OutputResources, AThreadWithoutAContextBorrowsTheViewsAndGivesItBack)
{
    ORVIA_START_GL_OR_SKIP(64, 64);
    m_context->DoneCurrent();
    ContextView view;
    view.context = m_context.get();
    m_buffer.SetCanvasView(&view);
    IObjectTextureResources* resources = ObjectTextures();
    ASSERT_TRUE(resources->MakeViewContextCurrent());
    EXPECT_EQ(orvia::EglContext::Current(), m_context.get());
    EXPECT_TRUE(resources->MakeViewContextCurrent()) << "already current: nothing more to borrow";
    EXPECT_EQ(view.madeCurrent.load(), 1);
    resources->ReleaseViewContext();
    EXPECT_EQ(view.released.load(), 1);
    EXPECT_EQ(orvia::EglContext::Current(), nullptr);
    resources->ReleaseViewContext();
    EXPECT_EQ(view.released.load(), 1) << "only what it borrowed is given back";
    m_buffer.SetCanvasView(nullptr);
}

TEST_F(OutputResources, TheCanvasTargetFollowsItsSizeAndFormatAndIsKeptOtherwise)
{
    ORVIA_START_GL_OR_SKIP(64, 64);
    m_buffer.SetNumber(3);
    ASSERT_TRUE(m_buffer.CreateCanvasFBO(160, 90, false, 0));
    orvia::CFrameBufferObject* canvas = m_buffer.GetCanvasFBO();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->GetName(), QStringLiteral("Canvas FB3"));
    EXPECT_TRUE(canvas->HasSize(160, 90));
    const uint32_t format = m_buffer.GetTargets().CanvasFormat(0);
    EXPECT_EQ(canvas->GetFlags(), format);
    EXPECT_NE(format & 0x200u, 0u) << "a colour texture";
    EXPECT_EQ(format & 0x7F000u, 0u) << "no antialias samples set";

    ASSERT_TRUE(m_buffer.CreateCanvasFBO(160, 90, false, 0));
    EXPECT_EQ(m_buffer.GetCanvasFBO(), canvas) << "kept";
    ASSERT_TRUE(m_buffer.CreateCanvasFBO(320, 180, false, 0));
    EXPECT_TRUE(m_buffer.GetCanvasFBO()->HasSize(320, 180)) << "another size makes it again";
    m_buffer.GetTargets().SetAntialiasSamples(4);
    EXPECT_EQ(m_buffer.GetTargets().CanvasFormat(0) & 0x7F000u, 0x2000u) << "4 samples for a buffer above 0";
    ASSERT_TRUE(m_buffer.CreateCanvasFBO(320, 180, true, 0x202));
    EXPECT_EQ(m_buffer.GetCanvasFBO()->GetFlags(), 0x202u) << "a given format is used as it is";
    EXPECT_TRUE(m_buffer.CreateCanvasFBO(0, 0, false, 0x202)) << "no size: the target stays as it is";
    EXPECT_TRUE(m_buffer.GetCanvasFBO()->HasSize(320, 180));
    m_buffer.GetTargets().Release();
    EXPECT_EQ(m_buffer.GetCanvasFBO(), nullptr);
}

TEST_F(OutputResources, SupersampleTargetsFollowTheDrawingAndHaveTwoColourTextures)
{
    ORVIA_START_GL_OR_SKIP(64, 64);
    m_buffer.SetNumber(4);
    orvia::CFrameBufferObject* output = m_buffer.GetSupersampleFBO(true);
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->GetName(), QStringLiteral("Supersample_FB4_Output"));
    EXPECT_TRUE(output->HasSize(160, 90));
    EXPECT_NE(output->GetAttachmentTexture(GL_COLOR_ATTACHMENT0), 0u);
    EXPECT_NE(output->GetAttachmentTexture(GL_COLOR_ATTACHMENT1), 0u);
    EXPECT_EQ(m_buffer.GetSupersampleFBO(true), output) << "kept while the size stays";
    orvia::CFrameBufferObject* canvas = m_buffer.GetSupersampleFBO(false);
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->GetName(), QStringLiteral("Supersample_FB4_Canvas"));

    // While the buffer draws into another target, the viewport's size.
    m_buffer.GetMasks().SetViewportSizing(true);
    glViewport(0, 0, 48, 24);
    output = m_buffer.GetSupersampleFBO(true);
    ASSERT_NE(output, nullptr);
    EXPECT_TRUE(output->HasSize(48, 24));
    m_buffer.GetMasks().SetViewportSizing(false);
    m_buffer.GetTargets().Release();
}

// The first texel of a target's colour texture (textures are shared by
// every context of the group, so any of them reads it).
std::array<uint8_t, 4> FirstTexel(const orvia::CFrameBufferObject& target)
{
    std::vector<uint8_t> texels(static_cast<size_t>(target.Width()) * target.Height() * 4);
    glBindTexture(target.GetTextureTarget(), target.GetAttachmentTexture(GL_COLOR_ATTACHMENT0));
    glGetTexImage(target.GetTextureTarget(), 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glBindTexture(target.GetTextureTarget(), 0);
    return {texels[0], texels[1], texels[2], texels[3]};
}

// Clears the target to a colour through its frame-buffer object.
void ClearThrough(orvia::CFrameBufferObject& target, float red, float green, float blue)
{
    ASSERT_TRUE(target.Bind());
    glViewport(0, 0, target.Width(), target.Height());
    glClearColor(red, green, blue, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    target.Unbind();
    glFinish();
}

// Frame-buffer objects are not shared between contexts: asked on a second
// context of the group (an output's beside the canvas view's), the canvas
// and supersample targets are made again there, and what is drawn through
// them on that context lands in their pictures; back on the first context
// they are made again there too.
TEST_F(OutputResources, TheCanvasAndSupersampleTargetsAreMadeAgainOnAnotherContext)
{
    ORVIA_START_GL_OR_SKIP(64, 64);
    m_buffer.SetNumber(5);
    std::string error;
    std::unique_ptr<orvia::EglContext> second = orvia::EglContext::Create(64, 64, {}, &error);
    ASSERT_NE(second, nullptr) << error;
    const struct
    {
        const char* which;
        std::function<orvia::CFrameBufferObject*()> get;
    } cases[] = {
        {"canvas", [this] { return m_buffer.CreateCanvasFBO(160, 90, false, 0) ? m_buffer.GetCanvasFBO() : nullptr; }},
        {"canvas asked without a size",
         [this] { return m_buffer.CreateCanvasFBO(0, 0, false, 0) ? m_buffer.GetCanvasFBO() : nullptr; }},
        {"output supersample", [this] { return m_buffer.GetSupersampleFBO(true); }},
        {"canvas supersample", [this] { return m_buffer.GetSupersampleFBO(false); }},
    };
    ASSERT_TRUE(m_buffer.CreateCanvasFBO(160, 90, false, 0));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.which);
        ASSERT_TRUE(m_context->MakeCurrent());
        orvia::CFrameBufferObject* first = c.get();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->GetOwnerContext(), m_context->Id());
        ClearThrough(*first, 0.0f, 0.0f, 1.0f);

        ASSERT_TRUE(second->MakeCurrent());
        orvia::CFrameBufferObject* there = c.get();
        ASSERT_NE(there, nullptr);
        EXPECT_EQ(there->GetOwnerContext(), second->Id()) << "made on the context that draws";
        EXPECT_TRUE(there->HasSize(160, 90));
        ClearThrough(*there, 0.0f, 1.0f, 0.0f);
        EXPECT_EQ(FirstTexel(*there), (std::array<uint8_t, 4>{0, 255, 0, 255})) << "drawn on the second context";
        EXPECT_EQ(c.get(), there) << "kept while the context stays";

        ASSERT_TRUE(m_context->MakeCurrent());
        orvia::CFrameBufferObject* back = c.get();
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->GetOwnerContext(), m_context->Id());
        ClearThrough(*back, 1.0f, 0.0f, 0.0f);
        EXPECT_EQ(FirstTexel(*back), (std::array<uint8_t, 4>{255, 0, 0, 255})) << "drawn on the first context again";
    }
    // The last targets were made on the first context: released there.
    m_buffer.GetTargets().Release();
    second.reset();
    ASSERT_TRUE(m_context->MakeCurrent());
}

// A filtered 3D template that draws a red square over the middle of the
// picture, and the same square into the alpha map.
class RedFilteredTemplate : public orvia::test::TemplatePrimitive
{
public:
    RedFilteredTemplate() : TemplatePrimitive(nullptr, "template") { filtered = true; }
    void Draw(CAnimationState*, const int32_t*, int32_t) override { Square(1.0f); }
    void DrawCharactersForAlphaMap() override { Square(1.0f); }

private:
    static void Square(float red)
    {
        CGL* gl = GL(ContextTypeCurrent);
        gl->Color4f(red, 0.0f, 0.0f, 1.0f);
        gl->Begin(GL_QUADS);
        gl->Vertex3f(-0.5f, -0.5f, 0.0f);
        gl->Vertex3f(0.5f, -0.5f, 0.0f);
        gl->Vertex3f(0.5f, 0.5f, 0.0f);
        gl->Vertex3f(-0.5f, 0.5f, 0.0f);
        gl->End();
    }
};

TEST_F(OutputResources, AFilteredTemplateReachesTheFrameThroughTheBuffersFilterPass)
{
    ORVIA_START_GL_OR_SKIP(64, 64);
    StartTables();
    m_buffer.SetPictureSize(64, 64);
    CSceneGraph scene(false);
    orvia::test::OrderByDepthAlone(scene);
    scene.SetDefaultFrameBuffer(&m_buffer);
    auto* node = new CNode(new RedFilteredTemplate, &scene, true);
    node->AddRef();
    ASSERT_GE(scene.AddLink(node, nullptr, -1, true), 0);
    glViewport(0, 0, 64, 64);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1.0, 1.0, -1.0, 1.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    scene.Render(-1, 0, 0, 0, false);
    glFinish();
    // The filter pass drew into this thread's filter target and composited it.
    auto* resources = static_cast<orvia::CFilterResources*>(Filter());
    ASSERT_NE(resources->CurrentTarget(), nullptr);
    EXPECT_TRUE(resources->CurrentTarget()->Object().HasSize(64, 64));
    uint8_t middle[4] = {0, 0, 0, 0};
    uint8_t corner[4] = {9, 9, 9, 9};
    glReadPixels(32, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, middle);
    glReadPixels(2, 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, corner);
    EXPECT_EQ(middle[0], 255);
    EXPECT_EQ(middle[1], 0);
    EXPECT_EQ(corner[0], 0) << "outside the square";
    node->Release();
    scene.SetDefaultFrameBuffer(nullptr);
}

} // namespace
