// A frame buffer's filter-pass and object-texture resources, asked for the
// way the scene asks (ISceneOutput on the buffer the scene renders for): the
// filter target follows the buffer's picture, the quality and alpha-map
// programs link on this machine's OpenGL and follow the quality level, each
// thread has its own; the object-texture pool makes targets only with a
// canvas view, pools them by size and start frame and borrows the view's
// context for a thread without one.

#include "../EglTestSupport.h"

#include "gl/GlewContext.h"
#include "output/FrameBuffer.h"
#include "output/masks/MaskingStructures.h"
#include "output/ports/OutputCanvasView.h"
#include "output/render/FilterResources.h"
#include "scene/ports/FilterResources.h"
#include "scene/ports/ObjectTextureResources.h"
#include "scene/ports/SceneOutput.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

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

} // namespace
