// A text window's effect image: the Effects page gives an image effect of a
// text window to a 2D image "ImgEffect.<name>" that the canvas view makes
// over the window's centre; asked again it is the same image, moved to where the window now is; a hidden
// window still gets one; "<< Remove" takes the effect and its EffectPct keys
// away. Other selections answer their own effect image.

#include "views/MfcglView.h"

#include "document/TimelineDoc.h"
#include "effects/image/ImageEffect.h"
#include "gl/DualGL.h"
#include "objects2d/2DObjectPrimitive.h"
#include "output/OutputTextWindowHost.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/FrameBufferMgr.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLHeaders.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneDocument.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "text/engine2d/EngineTypes.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/window/Window2D.h"
#include "ui/effectdialogs/EffectsPropPage.h"
#include "views/CanvasOutputs.h"

#include "support/WidgetApplication.h"
#include "support/scene/SceneTestSupport.h"

#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace text_window_effect_image_test {

using orvia::ScopedService;

const CS kEffectImageCanvas(640, 360, 1, 1, 0, 0, 25.0f);

class TextWindowEffectImage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        if (!orvia::EglContext::Root())
            GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
        CDualGL::Register();
        static const bool registered = [] {
            CWindow2D::RegisterKinds();
            return true;
        }();
        (void)registered;
        m_document = std::make_unique<CTimelineDoc>(std::make_unique<orvia::CFrameBufferMgr>());
        m_document->OnNewDocument();
        m_documentService = std::make_unique<ScopedService<orvia::ISceneDocument>>(m_document.get());
        m_current = std::make_unique<ScopedService<CTimelineDoc>>(m_document.get());
        m_document->GetFrameBufferMgr()->StartFrameBuffers();
        m_outputs = std::make_unique<orvia::CCanvasOutputs>(*m_document->GetFrameBufferMgr(), kEffectImageCanvas);
        m_outputs->Bind(nullptr);
        m_buffer = m_outputs->CurrentFrameBuffer();
        ASSERT_NE(m_buffer, nullptr);
        ASSERT_TRUE(m_buffer->AddSceneToPlayMap(true, 0, true));
        m_scene = m_buffer->GetScene();
        ASSERT_NE(m_scene, nullptr);
        m_view = std::make_unique<CMfcglView>(m_document.get());
        ASSERT_TRUE(m_view->OnCreate());
        m_outputs->Bind(m_view.get());
        m_view->AttachFrameBuffer(m_buffer);
        m_view->resize(kEffectImageCanvas.width, kEffectImageCanvas.height);
    }
    void TearDown() override
    {
        if (m_view) {
            m_outputs->Unbind();
            m_view->DetachDocument();
        }
        m_view.reset();
        if (m_outputs)
            m_outputs->Unbind();
        m_outputs.reset();
        if (m_document) {
            m_document->OnCloseDocument();
            m_document->GetFrameBufferMgr()->DeleteAll();
        }
        m_current.reset();
        m_documentService.reset();
        m_document.reset();
    }

    CWindow2D* AddWindow(const QString& name)
    {
        auto* window = dynamic_cast<CWindow2D*>(m_view->InsertObject(CWindow2D::kText, nullptr, nullptr, 0));
        EXPECT_NE(window, nullptr);
        if (window)
            window->SetObjectName(name);
        return window;
    }
    int32_t NodeCount() const
    {
        int32_t count = 0;
        for (CNode* node = m_scene->GetNextNode(nullptr); node; node = m_scene->GetNextNode(node))
            ++count;
        return count;
    }
    static double Position(CNode& node, int32_t attribute)
    {
        CAnimationState* state = node.GetAnimationState(node.GetStartFrame(), 0);
        return state ? state->GetAttribute(attribute, false) : -1.0e9;
    }

    std::unique_ptr<CTimelineDoc> m_document;
    std::unique_ptr<ScopedService<orvia::ISceneDocument>> m_documentService;
    std::unique_ptr<ScopedService<CTimelineDoc>> m_current;
    std::unique_ptr<orvia::CCanvasOutputs> m_outputs;
    orvia::CFrameBuffer* m_buffer = nullptr;
    CSceneGraph* m_scene = nullptr;
    std::unique_ptr<CMfcglView> m_view;
};

TEST_F(TextWindowEffectImage, TheWindowsImageIsMadeOnceAndFollowsTheWindow)
{
    EXPECT_EQ(m_view->GetTextWindowEffectImage(), nullptr) << "nothing selected";
    CWindow2D* window = AddWindow(QStringLiteral("Lower Third"));
    ASSERT_NE(window, nullptr);
    CNode* windowNode = window->GetOwnerNode();
    const int32_t before = NodeCount();

    CPrimitive* image = m_view->GetTextWindowEffectImage();
    ASSERT_NE(image, nullptr);
    EXPECT_NE(dynamic_cast<C2DObjectPrimitive*>(image), nullptr);
    CNode* imageNode = image->GetOwnerNode();
    ASSERT_NE(imageNode, nullptr);
    EXPECT_EQ(imageNode->GetNodeName(), QStringLiteral("ImgEffect.Lower Third"));
    EXPECT_EQ(imageNode->GetStartFrame(), windowNode->GetStartFrame());
    EXPECT_EQ(NodeCount(), before + 1);
    EXPECT_EQ(window->GetEffectImage(), image);

    // The window moves right: asked again, the same image follows it.
    const double x = Position(*imageNode, orvia::attr::XPosition);
    const double y = Position(*imageNode, orvia::attr::YPosition);
    orvia::engine2d::Rect32 area = window->GetWindowRect();
    area.left += 100;
    area.right += 100;
    window->SetWindowRect(area);
    m_document->SelectNode(windowNode, true, false, false, m_scene);
    EXPECT_EQ(m_view->GetTextWindowEffectImage(), image);
    EXPECT_EQ(NodeCount(), before + 1) << "no second image";
    EXPECT_GT(Position(*imageNode, orvia::attr::XPosition), x);
    EXPECT_DOUBLE_EQ(Position(*imageNode, orvia::attr::YPosition), y);

    // Another selection answers its own effect image: the image has none.
    m_document->SelectNode(imageNode, true, false, false, m_scene);
    EXPECT_EQ(m_view->GetTextWindowEffectImage(), nullptr);
}

TEST_F(TextWindowEffectImage, AHiddenWindowStillGetsItsImageAndStaysHidden)
{
    CWindow2D* window = AddWindow(QStringLiteral("Hidden"));
    ASSERT_NE(window, nullptr);
    window->SetVisible(false, 1);
    CPrimitive* image = m_view->GetTextWindowEffectImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetOwnerNode()->GetNodeName(), QStringLiteral("ImgEffect.Hidden"));
    EXPECT_FALSE(window->IsVisible());
}

TEST_F(TextWindowEffectImage, TheEffectsPageGivesTheWindowsEffectToItsImageAndRemovesIt)
{
    orvia::PromptCollector prompts;
    CWindow2D* window = AddWindow(QStringLiteral("Strap"));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->GetOwnerNode()->ResizeTransformation(100.0f, 0, 0));
    CEffectsPropPage page(m_document.get());
    page.SetSelectedObject(window);
    const auto zoom = page.AvailableList()->findItems(QStringLiteral("Zoom"), Qt::MatchExactly);
    ASSERT_EQ(zoom.size(), 1);
    page.AvailableList()->setCurrentItem(zoom.front());
    page.AddButton()->click();

    auto* image = dynamic_cast<C2DObjectPrimitive*>(window->GetEffectImage());
    ASSERT_NE(image, nullptr) << "the window's effect image was made";
    auto* effect = dynamic_cast<orvia::CImageEffect*>(image->GetImageEffect());
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetKind(), 9);
    ASSERT_EQ(page.ActiveList()->count(), 1);
    EXPECT_EQ(page.ActiveList()->item(0)->text(), QStringLiteral("Zoom"));
    CNode* imageNode = image->GetOwnerNode();
    CTransformation* active = imageNode->GetActiveTransformation();
    ASSERT_NE(active, nullptr);
    EXPECT_TRUE(active->HasKeyTrack(orvia::attr::EffectPct)) << "the effect keys its percentage";

    page.ActiveList()->setCurrentRow(0);
    page.RemoveButton()->click();
    EXPECT_EQ(image->GetImageEffect(), nullptr);
    EXPECT_FALSE(active->HasKeyTrack(orvia::attr::EffectPct));
    EXPECT_EQ(page.ActiveList()->count(), 0);
}

// The image's picture is the window: the object-texture pass renders the
// window's node into a texture of the window's size, which the image shows.
class TextWindowEffectImagePicture : public TextWindowEffectImage
{
protected:
    // A window with a line of letters given an effect on the Effects page;
    // its image, and the texture it shows (0 when none was rendered).
    C2DObjectPrimitive* MakeImage(uint32_t* texture, int32_t* width, int32_t* height)
    {
        // The scene renders its object textures through the output it plays on.
        m_scene->SetDefaultFrameBuffer(m_buffer);
        CWindow2D* window = AddWindow(QStringLiteral("Caption"));
        m_window = window;
        if (!window)
            return nullptr;
        window->LegacyWindow().DLObject().AddWideText(QStringLiteral("WWWWWWWW"));
        window->MarkContentChanged();
        m_view->DrawNow();
        CEffectsPropPage page(m_document.get());
        page.SetSelectedObject(window);
        const auto zoom = page.AvailableList()->findItems(QStringLiteral("Zoom"), Qt::MatchExactly);
        EXPECT_EQ(zoom.size(), 1);
        if (zoom.size() != 1)
            return nullptr;
        page.AvailableList()->setCurrentItem(zoom.front());
        page.AddButton()->click();
        auto* image = dynamic_cast<C2DObjectPrimitive*>(window->GetEffectImage());
        if (!image)
            return nullptr;
        EXPECT_EQ(image->ObjectTextureSource(), window->GetOwnerNode()->GetNodeName());
        const orvia::engine2d::Rect32& area = window->GetWindowRect();
        EXPECT_TRUE(image->GetObjectTextureSize(1, 0, width, height));
        EXPECT_EQ(*width, area.right - area.left);
        EXPECT_EQ(*height, area.bottom - area.top);
        *texture = image->GetObjectTexture(1, 0);
        return image;
    }
    void TearDown() override
    {
        if (m_scene)
            m_scene->SetDefaultFrameBuffer(nullptr);
        TextWindowEffectImage::TearDown();
    }

    // The program's text-window host: the outputs' views lay the windows
    // out (made before SetUp binds the outputs to the view).
    orvia::COutputTextWindowHost m_host;
    ScopedService<orvia::ITextWindowHost> m_hostService{&m_host};
    CWindow2D* m_window = nullptr;
};

TEST_F(TextWindowEffectImagePicture, TheWindowIsRenderedIntoATextureOfItsSizeThatTheImageShows)
{
    orvia::PromptCollector prompts;
    uint32_t texture = 0;
    int32_t width = 0;
    int32_t height = 0;
    C2DObjectPrimitive* image = MakeImage(&texture, &width, &height);
    ASSERT_NE(image, nullptr);
    ASSERT_NE(texture, 0u) << "the window was rendered into the image's texture";
    EXPECT_EQ(image->TextureNameInUse(), texture);
    ASSERT_TRUE(m_view->EnsureContextCurrent());
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint textureWidth = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &textureWidth);
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(textureWidth, width);
}

// The window's node rendered alone fills the texture with the window: its
// letters, not a filled rectangle.
TEST_F(TextWindowEffectImagePicture, TheTextureHoldsTheWindowsLetters)
{
    orvia::PromptCollector prompts;
    uint32_t texture = 0;
    int32_t width = 0;
    int32_t height = 0;
    C2DObjectPrimitive* image = MakeImage(&texture, &width, &height);
    ASSERT_NE(image, nullptr);
    ASSERT_NE(texture, 0u);
    // Rendered again: the window keeps its place on the canvas and leaves
    // object-texture drawing as it was.
    const orvia::engine2d::Rect32 area = m_window->GetWindowRect();
    ASSERT_TRUE(m_scene->GenerateObjectTextures(CSceneGraph::kObjectTexturesAll, image, 0));
    EXPECT_EQ(m_window->GetWindowRect(), area);
    EXPECT_FALSE(m_window->IsObjectTexture());
    texture = image->GetObjectTexture(1, 0);
    ASSERT_TRUE(m_view->EnsureContextCurrent());
    std::vector<GLubyte> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    size_t covered = 0;
    for (size_t i = 3; i < pixels.size(); i += 4)
        covered += pixels[i] != 0 ? 1 : 0;
    EXPECT_GT(covered, 0u);
    EXPECT_LT(covered, pixels.size() / 4) << "not a filled rectangle";
}

} // namespace text_window_effect_image_test
