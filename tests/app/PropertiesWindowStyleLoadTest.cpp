// The properties window follows the style of the object picked on the
// canvas: a text window's font and effects become the window's style, the
// font bar shows its colours (only its face for a legacy machine font) and
// the style pages' pending count is the window's change count; a 3D
// template's effects and its character's font (at the style's own height)
// become the style, the 3D edge editor shows the style's edge layer (the
// second for a bevelled template, copied from the first when unused; the
// template edge for a style change that asks for it), and the active style
// page shows the style.

#include "app/OrviaApp.h"
#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "document/ports/FontTools.h"
#include "platform/services/ServiceSlot.h"
#include "platform/egl/EglContext.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/ProgramArguments.h"
#include "templates3d/edge/EdgeBorderTypes.h"
#include "templates3d/template/Template3D.h"
#include "text/engine2d/EngineTypes.h"
#include "text/engine2d/LegacyMachineFont.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/window/Window2D.h"
#include "ui/FontDlgBar.h"
#include "ui/MainFrameWnd.h"
#include "ui/PropertiesWindow.h"
#include "ui/StylePropSheet.h"
#include "ui/effectdialogs/EdgeBorderDlg.h"
#include "ui/effectdialogs/EffectsStylePage.h"
#include "ui/properties/BevelPropPage.h"
#include "ui/properties/StyleDoc.h"
#include "ui/properties/StyleView.h"
#include "ui/properties/TextEditPageHost.h"
#include "ui/texttools/TextEditPropPage.h"
#include "ui/texttools/WideRichEdit.h"
#include "views/MfcglView.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QSlider>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

// The canvas view's pick notice for the node.
void StyleLoadPick(CTimelineDoc& document, CNode* node)
{
    document.SelectNode(node, true, false, false);
    document.UpdateAllViews(nullptr, orvia::hint::kSelectNode, node);
}

// The font bar as the style pages reach it: what was shown, by member.
struct StyleLoadBarRecorder : orvia::IFontTools
{
    void ShowTextStyle(const LOGFONTA&, const EFFPAR&, int32_t) override {}
    void ShowStyleColours(const EFFPAR& effects) override
    {
        ++colourRuns;
        faceColour = effects.faceColor;
    }
    void ShowFaceName(const LOGFONTA& font) override { face = orvia::engine2d::FaceNameOf(font); }
    int colourRuns = 0;
    uint32_t faceColour = 0;
    QString face;
};

uint32_t StyleLoadCorner(const C3DEdgeBorderDlg& editor)
{
    return editor.GetCornerColours()[0].packed & 0xFFFFFFu;
}

} // namespace

class PropertiesWindowStyleLoadFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(QCoreApplication::instance(), nullptr);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::setenv("DISPLAY", ":offscreen", 1);
        m_run = std::make_unique<StyleLoadApp>();
        ASSERT_TRUE(m_run->app.InitInstance());
        ::unsetenv("DISPLAY");
        if (!m_run->app.GetCanvasView())
            GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
        document = m_run->app.GetTimelineDoc();
        scene = document->GetCurrentScene();
        ASSERT_NE(scene, nullptr);
        QMdiSubWindow* frame = m_run->app.GetPropertiesFrame();
        ASSERT_NE(frame, nullptr);
        properties = dynamic_cast<CStyleView*>(frame->widget());
        ASSERT_NE(properties, nullptr);
        bar = dynamic_cast<orvia::ui::CFontDlgBar*>(m_run->app.GetMainWindow()->GetFontBar());
        ASSERT_NE(bar, nullptr);
    }
    void TearDown() override
    {
        if (m_run) {
            EXPECT_EQ(m_run->app.ExitInstance(), 0);
        }
    }

    CNode* AddTextWindow(const char* face, bool legacyMachineFont)
    {
        auto* text = new CWindow2D(CWindow2D::kText);
        text->SetSize(320, 60);
        text->SetWindowRect({0, 0, 320, 60});
        text->LegacyWindow().Resize({0, 0, 320, 60});
        LOGFONTA font = text->GetFontData();
        std::memset(font.lfFaceName, 0, sizeof font.lfFaceName);
        std::strncpy(font.lfFaceName, face, sizeof font.lfFaceName - 1);
        if (legacyMachineFont) {
            font.lfCharSet = orvia::kLegacyMachineFontCharSet;
            font.lfOutPrecision = orvia::kLegacyMachineFontPrecision;
        }
        text->SetCharFormat(&font);
        text->MarkContentChanged();
        text->MarkContentChanged();
        auto* node = new CNode(text, scene, true);
        node->SetName(QString::fromLatin1(face));
        EXPECT_GE(scene->AddLink(node, nullptr, -1, true), 0);
        return node;
    }

    CMfcglView* CanvasView() const { return m_run->app.GetCanvasView(); }

    CTimelineDoc* document = nullptr;
    CSceneGraph* scene = nullptr;
    CStyleView* properties = nullptr;
    orvia::ui::CFontDlgBar* bar = nullptr;

private:
    struct StyleLoadApp
    {
        StyleLoadApp() : app(commandLine.Count(), commandLine.Values()) {}
        orvia::test::ProgramArguments commandLine;
        COrviaApp app;
    };
    std::unique_ptr<StyleLoadApp> m_run;
};

// One application a process: a suite each.
class PropertiesWindowTextWindowStyle : public PropertiesWindowStyleLoadFixture
{
};
class PropertiesWindowTemplateStyle : public PropertiesWindowStyleLoadFixture
{
};

TEST_F(PropertiesWindowTextWindowStyle, ATextWindowsStyleReachesTheWindowAndTheFontBar)
{
    CNode* node = AddTextWindow("DejaVu Serif", false);
    auto* window = dynamic_cast<CWindow2D*>(node->GetPrimitive());
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->GetChangeCount(), 2);
    ASSERT_TRUE(properties->Sheet()->SetActivePage(properties->Pages()->FontEffectsPage()));
    StyleLoadPick(*document, node);
    // Without child nodes a text window has no surface, so the selection
    // alone loads no style; the canvas's style notice (a font or colour
    // change of the selection) does.
    StyleLoadBarRecorder shown;
    {
        orvia::ScopedService<orvia::IFontTools> recorder(&shown);
        document->UpdateAllViews(nullptr, orvia::hint::kTextStyleChanged, nullptr);
    }
    EXPECT_EQ(orvia::engine2d::FaceNameOf(properties->Document().CurrentFont()), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(properties->Document().CurrentEffects().faceColor, window->GetEffectData().faceColor);
    EXPECT_EQ(shown.colourRuns, 1) << "the bar shows the window's colours";
    EXPECT_EQ(shown.faceColour, window->GetEffectData().faceColor);
    EXPECT_TRUE(shown.face.isEmpty()) << "not its face alone";
    EXPECT_EQ(properties->GetStylePagesPendingCount(), 2) << "the window's change count";
    EXPECT_FALSE(properties->Document().IsStylePending()) << "only while the page showed the style";
    QListWidget* lines = properties->Pages()->FontEffectsPage()->ComponentList();
    EXPECT_EQ(lines->count(), 1 + window->GetEffectData().edgeCount) << "the face and the window's edges";

    // A legacy machine font: only the face name goes to the bar.
    CNode* legacy = AddTextWindow("Varanox Sans", true);
    StyleLoadPick(*document, legacy);
    StyleLoadBarRecorder legacyShown;
    {
        orvia::ScopedService<orvia::IFontTools> recorder(&legacyShown);
        document->UpdateAllViews(nullptr, orvia::hint::kTextStyleChanged, nullptr);
    }
    EXPECT_EQ(legacyShown.face, QStringLiteral("Varanox Sans"));
    EXPECT_EQ(legacyShown.colourRuns, 0);

    // The program's bar: the colours leave the face shown, the face the colours.
    bar->Data().faceName = QStringLiteral("Before");
    bar->ShowStyleColours(window->GetEffectData());
    EXPECT_EQ(bar->Data().faceName, QStringLiteral("Before"));
    EXPECT_EQ(bar->Data().faceColour, window->GetEffectData().faceColor & 0xFFFFFFu);
    bar->Data().faceColour = 0x123456;
    bar->ShowFaceName(window->GetFontData());
    EXPECT_EQ(bar->Data().faceName, QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(bar->Data().faceColour, 0x123456u);

    // Nothing selected: the pages' refresh clears the pending count.
    document->UpdateAllViews(nullptr, orvia::hint::Pack(18, 0), nullptr);
    EXPECT_EQ(properties->GetStylePagesPendingCount(), 0);
}

TEST_F(PropertiesWindowTemplateStyle, ATemplatesStyleReachesTheEdgeEditorAndTheStylePages)
{
    CMfcglView* view = CanvasView();
    ASSERT_NE(view, nullptr);
    LOGFONTA face{};
    face.lfHeight = -200;
    face.lfWidth = 7;
    face.lfWeight = 400;
    std::strncpy(face.lfFaceName, "DejaVu Sans", sizeof face.lfFaceName - 1);
    auto* target = new C3DTemplate;
    auto* node = new CNode(target, scene, true);
    ASSERT_GE(scene->AddLink(node, nullptr, -1, true), 0);
    target->SetDefaultFont(face);
    target->ApplyDefaultFont(face);
    document->SelectNode(node, true, false, false);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_W, Qt::NoModifier, QStringLiteral("W"));
    QApplication::sendEvent(view, &press);
    // Red first edge, green second, blue template edge.
    EFFPAR effects = target->GetEffectRecord();
    effects.edgeColor[0] = 0x0000FF;
    effects.edgeColor[1] = 0x00FF00;
    effects.edgeColor[C3DEdgeBorderDlg::kTemplateEdge] = 0xFF0000;
    effects.edgeCount = 2;
    target->ApplyEffectParamsToCaretChar(effects, false);

    const int32_t height = properties->Document().CurrentFont().lfHeight;
    ASSERT_NE(height, face.lfHeight);
    CBevelPropPage* bevel = properties->Pages()->BevelPage();
    C3DEdgeBorderDlg* editor = bevel->EdgeEditor();
    bevel->CharacterDepthSlider()->setValue(0);
    ASSERT_TRUE(properties->Sheet()->SetActivePage(properties->Pages()->FontEffectsPage()));
    StyleLoadPick(*document, node);

    const LOGFONTA& font = properties->Document().CurrentFont();
    EXPECT_EQ(orvia::engine2d::FaceNameOf(font), QStringLiteral("DejaVu Sans")) << "the character's font";
    EXPECT_EQ(font.lfHeight, height) << "at the style's own height";
    EXPECT_EQ(font.lfWidth, 0);
    EXPECT_EQ(properties->Pages()->FontEffectsPage()->ComponentList()->count(), 3) << "the template's two edges";
    EXPECT_FALSE(properties->Document().IsStylePending());
    EXPECT_FALSE(bevel->EdgeEnableBox()->isChecked());
    EXPECT_EQ(StyleLoadCorner(*editor), 0x0000FFu) << "no bevel: the first layer";

    // Bevelled: the second layer, or the first copied into it when unused.
    bevel->CharacterDepthSlider()->setValue(20);
    StyleLoadPick(*document, node);
    EXPECT_EQ(StyleLoadCorner(*editor), 0x00FF00u);
    effects.edgeCount = 1;
    target->ApplyEffectParamsToCaretChar(effects, false);
    StyleLoadPick(*document, node);
    EXPECT_EQ(StyleLoadCorner(*editor), 0x0000FFu);
    EXPECT_EQ(properties->Document().CurrentEffects().edgeColor[1], 0x0000FFu);

    // The edge switched on: a style change for the 3D edge loads the
    // template edge; without a reason the editor keeps the effect's.
    bevel->EdgeEnableBox()->click();
    ASSERT_TRUE(bevel->EdgeEnableBox()->isChecked());
    effects = target->GetEffectRecord();
    effects.edgeColor[C3DEdgeBorderDlg::kTemplateEdge] = 0x808000;
    target->ApplyEffectParamsToCaretChar(effects, false);
    const uint32_t shown = StyleLoadCorner(*editor);
    StyleLoadPick(*document, node);
    EXPECT_EQ(StyleLoadCorner(*editor), shown);
    document->UpdateAllViews(nullptr, orvia::hint::Pack(9, 8), nullptr);
    EXPECT_TRUE(bevel->EdgeEnableBox()->isChecked());
    EXPECT_EQ(StyleLoadCorner(*editor), 0x808000u);

    // The text edit page shows its template again on a style change.
    properties->ActivateTextEditPage();
    auto* text = dynamic_cast<orvia::ui::CTextEditPropPage*>(properties->Pages()->TextEditPage()->Page());
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->GetTemplate(), target);
    text->ResetField(false);
    ASSERT_TRUE(text->Field()->GetWindowTextW().isEmpty());
    document->UpdateAllViews(nullptr, orvia::hint::Pack(9, 0), nullptr);
    EXPECT_EQ(text->Field()->GetWindowTextW().trimmed(), QStringLiteral("W"));
}
