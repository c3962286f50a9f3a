// A Flipboard on a 2D image of the canvas whose tiles' backs show a text
// window, set up as an operator does: "Flipboard" added on the "Effects"
// page, "Ob&ject" chosen in its dialog and the window "Title" picked from
// "Select An Object Texture". The window is drawn off screen on the canvas
// view's render context at the output's size with the rest of the scene
// hidden, and the scene is shown again as it was after.

#include "effects/image/FlipboardParams.h"
#include "effects/image/ImageEffect.h"
#include "gl/CGL.h"
#include "gl/DualGL.h"
#include "gl/GLSelect.h"
#include "document/TimelineDoc.h"
#include "objects2d/2DObjectPrimitive.h"
#include "output/OutputTextWindowHost.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/FrameBufferMgr.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLHeaders.h"
#include "platform/egl/Image.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "text/window/Window2D.h"
#include "ui/effectdialogs/EffectsPropPage.h"
#include "ui/effectdialogs/ImageEffectDlg.h"
#include "views/CanvasOutputs.h"
#include "views/MfcglView.h"

#include "support/ReferenceImage.h"
#include "support/WidgetApplication.h"
#include "support/output/TextWindowSetup.h"
#include "support/scene/SceneTestSupport.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDialog>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

const CS kFlipCanvas(320, 180, 1, 1, 0, 0, 25.0f);
// The play-state bit of a scene that plays.
constexpr uint32_t kRunningScene = 0x4;

// A red box, 160 x 90 canvas pixels from its node's position.
class RedBox : public orvia::test::TestPrimitive
{
public:
    RedBox() : TestPrimitive(orvia::ptype::Image2D) {}
    bool DrawContent(CAnimationState* state, const int32_t* frame, int32_t field) override
    {
        Transform(state, frame ? *frame : 0, field, true, true, true, true);
        CGL* gl = GL(ContextTypeCurrent);
        gl->Disable(GL_TEXTURE_2D, nullptr);
        gl->Color4f(1.0f, 0.0f, 0.0f, 1.0f);
        gl->Begin(GL_QUADS);
        gl->Vertex3f(0.0f, 0.0f, 0.0f);
        gl->Vertex3f(160.0f, 0.0f, 0.0f);
        gl->Vertex3f(160.0f, 90.0f, 0.0f);
        gl->Vertex3f(0.0f, 90.0f, 0.0f);
        gl->End();
        return true;
    }
};

bool IsRedPixel(const uint8_t* p)
{
    return p[0] > 200 && p[1] < 60 && p[2] < 60 && p[3] > 200;
}

class FlipboardTextWindowBack : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        if (!orvia::EglContext::Root())
            GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
        CDualGL::Register();
        m_document = std::make_unique<CTimelineDoc>(std::make_unique<orvia::CFrameBufferMgr>());
        m_document->OnNewDocument();
        m_document->GetFrameBufferMgr()->StartFrameBuffers();
        m_outputs = std::make_unique<orvia::CCanvasOutputs>(*m_document->GetFrameBufferMgr(), kFlipCanvas);
        m_view = std::make_unique<CMfcglView>(m_document.get());
        ASSERT_TRUE(m_view->OnCreate());
        m_outputs->Bind(m_view.get());
        m_view->resize(320, 180);
        m_view->AttachAsCanvasView();
        ASSERT_NE(m_outputs->CurrentFrameBuffer(), nullptr);
    }
    void TearDown() override
    {
        if (m_view)
            m_view->DetachDocument();
        m_view.reset();
        if (m_outputs)
            m_outputs->Unbind();
        m_outputs.reset();
        if (m_document) {
            m_document->OnCloseDocument();
            m_document->GetFrameBufferMgr()->DeleteAll();
        }
        m_document.reset();
    }
    CSceneGraph& Scene() const { return *m_outputs->CurrentFrameBuffer()->GetScene(); }

    CNode* AddNode(CPrimitive* primitive, const QString& name, double x, double y, CNode* parent = nullptr)
    {
        auto* node = new CNode(primitive, &Scene(), true);
        node->AddRef();
        EXPECT_GE(Scene().AddLink(node, parent, -1, true), 0);
        node->SetName(name);
        node->SetKeyFrame(orvia::attr::XPosition, 0, x, 0, 0, nullptr, false);
        node->SetKeyFrame(orvia::attr::YPosition, 0, y, 0, 0, nullptr, false);
        node->Release();
        EXPECT_TRUE(node->ResizeTransformation(100.0f, 0, 0));
        return node;
    }

    orvia::COutputTextWindowHost m_host;
    orvia::ScopedService<orvia::ITextWindowHost> m_hostService{&m_host};
    orvia::PromptCollector m_prompts;
    std::unique_ptr<CTimelineDoc> m_document;
    std::unique_ptr<orvia::CCanvasOutputs> m_outputs;
    std::unique_ptr<CMfcglView> m_view;
};

// Answers the next modal list dialog by picking `name` and pressing OK.
void PickFromNextList(const QString& name, QStringList* offered)
{
    QTimer::singleShot(0, [name, offered] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* dialog = qobject_cast<QDialog*>(modal);
        auto* list = modal ? modal->findChild<QComboBox*>() : nullptr;
        if (!dialog || !list) {
            ADD_FAILURE() << "no object list";
            if (dialog)
                dialog->reject();
            return;
        }
        for (int row = 0; row < list->count(); ++row)
            *offered << list->itemText(row);
        const int found = list->findText(name, Qt::MatchExactly);
        if (found >= 0)
            list->setCurrentIndex(found);
        dialog->accept();
    });
}

TEST_F(FlipboardTextWindowBack, TheChosenWindowIsDrawnAloneIntoTheBackPicture)
{
    auto* image = new C2DObjectPrimitive();
    AddNode(image, QStringLiteral("Picture"), 0.0, 0.0);
    auto* box = new RedBox();
    AddNode(box, QStringLiteral("Box"), 0.0, 0.0);
    auto* window = new CWindow2D(CWindow2D::kText);
    CNode* title = AddNode(window, QStringLiteral("Title"), 80.0, 30.0);
    title->SetKeyFrame(orvia::attr::ZPosition, 0, 1.0, 0, 0, nullptr, false);
    orvia::test::PrepareText(*window, 160, 60, QStringLiteral("Orvia"));
    // A 3D template's characters: the shown one and the hidden one keep
    // their visibility whatever the grab does.
    auto* textTemplate = new orvia::test::TestPrimitive(orvia::ptype::Template3D);
    CNode* templateNode = AddNode(textTemplate, QStringLiteral("Headline"), 0.0, 0.0);
    auto* shownCharacter = new orvia::test::TestPrimitive(orvia::ptype::Image2D);
    AddNode(shownCharacter, QStringLiteral("H"), 0.0, 0.0, templateNode);
    auto* hiddenCharacter = new orvia::test::TestPrimitive(orvia::ptype::Image2D);
    AddNode(hiddenCharacter, QStringLiteral("i"), 0.0, 0.0, templateNode);
    hiddenCharacter->SetVisibleFlag(false);
    textTemplate->SetVisibleFlag(true);

    CEffectsPropPage page(m_document.get());
    page.SetSelectedObject(image);
    const auto found = page.AvailableList()->findItems(QStringLiteral("Flipboard"), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    page.AvailableList()->setCurrentItem(found.front());
    page.AddButton()->click();
    auto* effect = dynamic_cast<orvia::CImageEffect*>(image->GetImageEffect());
    auto* dialog = dynamic_cast<orvia::ui::CImageEffectDlg*>(page.ImageEffectDialog());
    ASSERT_NE(effect, nullptr);
    ASSERT_NE(dialog, nullptr);

    QStringList offered;
    PickFromNextList(QStringLiteral("Title"), &offered);
    dialog->BackImage()->button(orvia::CFlipboardParams::kBackObject)->click();
    EXPECT_TRUE(offered.contains(QStringLiteral("Title")));
    EXPECT_TRUE(offered.contains(QStringLiteral("Picture")));
    EXPECT_FALSE(offered.contains(QStringLiteral("Headline")));

    const auto& params = static_cast<const orvia::CFlipboardParams&>(effect->Params());
    EXPECT_EQ(params.m_nBackImage, orvia::CFlipboardParams::kBackObject);
    EXPECT_EQ(params.m_strBackSource, QStringLiteral("Title"));
    ASSERT_TRUE(params.HasValidPicture());
    const orvia::CEffectPicture& back = *params.m_pBackPicture;
    EXPECT_EQ(back.width, 320) << "the output's size";
    EXPECT_EQ(back.height, 180);
    int red = 0;
    int covered = 0;
    for (size_t i = 0; i + 3 < back.pixels.size(); i += 4) {
        red += IsRedPixel(&back.pixels[i]) ? 1 : 0;
        covered += back.pixels[i + 3] > 0 ? 1 : 0;
    }
    EXPECT_EQ(red, 0) << "the box is hidden while the window is drawn";
    EXPECT_GT(covered, 0) << "the window's text is in the picture";
    orvia::Image picture(back.width, back.height);
    for (int32_t y = 0; y < back.height; ++y) {
        for (int32_t x = 0; x < back.width; ++x) {
            // Rows from the bottom in the record, from the top in the image.
            const size_t row = static_cast<size_t>(back.height - 1 - y);
            const size_t at = (row * static_cast<size_t>(back.width) + static_cast<size_t>(x)) * 4;
            const uint8_t* p = &back.pixels[at];
            picture.SetPixelRGBA(x, y,
                                 (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3]);
        }
    }
    orvia::test::ExpectImageMatchesReference(picture, "effects/flipboard_title_back", 8);

    EXPECT_TRUE(box->GetVisibleFlag()) << "shown again";
    EXPECT_TRUE(image->GetVisibleFlag());
    EXPECT_TRUE(textTemplate->GetVisibleFlag());
    EXPECT_TRUE(shownCharacter->GetVisibleFlag());
    EXPECT_FALSE(hiddenCharacter->GetVisibleFlag());
    EXPECT_FALSE(window->IsObjectTexture());

    // Refresh draws the window again: its new text reaches the picture.
    const std::vector<uint8_t> before = back.pixels;
    orvia::test::PrepareText(*window, 160, 60, QStringLiteral("Orvia Orvia"));
    EXPECT_TRUE(effect->Refresh());
    ASSERT_TRUE(params.HasValidPicture());
    EXPECT_NE(params.m_pBackPicture->pixels, before);
    EXPECT_TRUE(box->GetVisibleFlag());

    // While the scene plays the window is not drawn again (its output would
    // show the scene hidden): the last picture stays.
    const uint32_t state = Scene().GetPlayStateWord();
    Scene().SetPlayStateWord(state | kRunningScene);
    const std::vector<uint8_t> grabbed = params.m_pBackPicture->pixels;
    window->SetVisibleFlag(false);
    EXPECT_TRUE(effect->Refresh());
    EXPECT_EQ(params.m_pBackPicture->pixels, grabbed);
    EXPECT_TRUE(box->GetVisibleFlag());
    Scene().SetPlayStateWord(state);
    window->SetVisibleFlag(true);

    // Without an object of the source's name nothing is refreshed.
    Scene().RemoveNode(title, true, false);
    const std::vector<uint8_t> kept = params.m_pBackPicture->pixels;
    EXPECT_FALSE(effect->Refresh());
    EXPECT_EQ(params.m_pBackPicture->pixels, kept);
}

} // namespace
