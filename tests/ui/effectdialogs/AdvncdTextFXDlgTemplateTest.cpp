// "Advanced Text Effects" on a 3D template, opened from the "Effects" page:
// "Random" offered, the records applied to the template (its glyph nodes
// keyed over the template node's frames by the installed effect maker) and
// kept by it, read back by the next dialog, applied once, and cleared.

#include "document/TimelineDoc.h"
#include "output/FrameBufferManager.h"
#include "document/ports/DocumentView.h"
#include "effects/textfx/TextEffectMaker.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "scene/animation/AttributeIds.h"
#include "support/AnsweringPresenter.h"
#include "support/CanvasCamera.h"
#include "support/WidgetApplication.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "templates3d/template/Template3D.h"
#include "ui/effectdialogs/AdvncdTextFXDlg.h"
#include "ui/effectdialogs/EffectsPropPage.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QToolButton>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

class TemplateTextEffectsDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        // The Clear prompt is answered by this fixture's presenter: a suite
        // run before it in the same program may have left prompts headless.
        m_wasHeadless = orvia::ServiceOrDefault<orvia::PromptService>().IsHeadless();
        orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(false);
        m_template = new C3DTemplate;
        m_node = new CNode(m_template, &m_scene, true);
        ASSERT_GE(m_scene.AddLink(m_node, nullptr, -1, true), 0);
        orvia::LogFontA font;
        font.lfHeight = -48;
        std::strcpy(font.lfFaceName, "DejaVu Sans");
        m_template->ApplyDefaultFont(font);
        m_template->ReplaceText(QStringLiteral("Rain\rlater"));
    }
    void TearDown() override
    {
        orvia::ServiceOrDefault<orvia::PromptService>().SetPresenter(nullptr);
        orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(m_wasHeadless);
        m_scene.Clear(CSceneGraph::kClearAll);
        CCharacterPrimitive::ClearDefaultFontData();
    }
    static void Choose(CAdvncdTextFXDlg& dialog, const QString& name)
    {
        const int index = dialog.EffectList()->findText(name);
        ASSERT_GE(index, 0) << name.toStdString();
        dialog.EffectList()->setCurrentIndex(index);
        dialog.OnSelectEffect(index);
    }
    TextFXParams KeptIn() const
    {
        TextFXParams in = TextFXParams::Defaults();
        TextFXParams out = TextFXParams::Defaults();
        int32_t present = 0;
        EXPECT_TRUE(m_template->GetTextEffects(&in, &out, &present));
        return in;
    }

    CSceneGraph m_scene{false};
    C3DTemplate* m_template = nullptr;
    CNode* m_node = nullptr;
    bool m_wasHeadless = false;
    CTextEffectMaker m_maker;
    orvia::ScopedService<orvia::ITextEffectMaker> m_installed{&m_maker};
};

// The up-down beside "Current Te&mplate" steps through the scene's three
// templates in order, retargeting the dialog (which enables the radio),
// and stays at the last.
TEST_F(TemplateTextEffectsDialog, TheTemplateUpDownStepsThroughTheScenesTemplates)
{
    std::vector<C3DTemplate*> templates{m_template};
    for (const char* text : {"Second", "Third"}) {
        auto* another = new C3DTemplate;
        auto* node = new CNode(another, &m_scene, true);
        ASSERT_GE(m_scene.AddLink(node, nullptr, -1, true), 0);
        orvia::LogFontA font;
        font.lfHeight = -48;
        std::strcpy(font.lfFaceName, "DejaVu Sans");
        another->ApplyDefaultFont(font);
        another->ReplaceText(QString::fromLatin1(text));
        templates.push_back(another);
    }
    CAdvncdTextFXDlg dialog(m_template, 1920);
    QAbstractButton* current = dialog.ScopeButton(TextFXParams::kCurrentTemplate);
    ASSERT_NE(current, nullptr);
    ASSERT_NE(dialog.TemplateStepButton(true), nullptr);
    EXPECT_EQ(dialog.Target(), templates[0]);
    EXPECT_FALSE(current->isEnabled()) << "until the up-down found a template";
    dialog.TemplateStepButton(true)->click();
    EXPECT_EQ(dialog.Target(), templates[1]);
    EXPECT_TRUE(current->isEnabled());
    dialog.TemplateStepButton(true)->click();
    EXPECT_EQ(dialog.Target(), templates[2]);
    dialog.TemplateStepButton(true)->click();
    EXPECT_EQ(dialog.Target(), templates[2]) << "stays at the last";
    dialog.TemplateStepButton(false)->click();
    EXPECT_EQ(dialog.Target(), templates[1]);
}

TEST_F(TemplateTextEffectsDialog, ThePageOpensItForATemplateWithRandomOffered)
{
    class Canvas : public orvia::IDocumentView
    {
    public:
        void OnUpdate(orvia::IDocumentView*, uint32_t, void*) override {}
        bool IsCanvasView() const override { return true; }
    } canvas;
    CTimelineDoc document;
    document.AddView(&canvas);
    {
        CEffectsPropPage page(&document);
        page.show();
        page.SetSelectedObject(m_template);
        ASSERT_TRUE(page.TextEffectsButton()->isVisible());
        page.TextEffectsButton()->click();
        CAdvncdTextFXDlg* dialog = page.TextEffectsDialog();
        ASSERT_NE(dialog, nullptr);
        bool offered = false;
        for (QCheckBox* box : dialog->findChildren<QCheckBox*>())
            offered = offered || (box->text() == QStringLiteral("Random") && box->isEnabled());
        EXPECT_TRUE(offered) << "a template's characters may come on in random order";
        page.SetSelectedObject(nullptr);
    }
    document.RemoveView(&canvas);
}

TEST_F(TemplateTextEffectsDialog, AnEffectKeysTheGlyphsOnceAndTheTemplateKeepsIt)
{
    {
        CAdvncdTextFXDlg dialog(m_template, 1920);
        Choose(dialog, QStringLiteral("Drop Down"));
        dialog.OnOK();
        EXPECT_EQ(dialog.GetApplyCount(), 1);
        ASSERT_TRUE(m_template->HasTextEffects());
        const TextFXParams kept = KeptIn();
        EXPECT_EQ(kept.nDirection, 3);
        EXPECT_EQ(std::memcmp(&kept, &dialog.InRecord(), sizeof kept), 0) << "the 288 bytes as the dialog holds them";
        EXPECT_TRUE(m_template->IsAnimateElements());
        // Every glyph node spans the template node's frames.
        int32_t glyphs = 0;
        for (CNode* child = m_node->GetNextChild(nullptr); child; child = m_node->GetNextChild(child)) {
            auto* character = dynamic_cast<CCharacterPrimitive*>(child->GetPrimitive());
            if (!character || character->IsBlankGlyph())
                continue;
            ++glyphs;
            EXPECT_EQ(child->GetStartFrame(), m_node->GetStartFrame());
            EXPECT_EQ(child->GetEndFrame(), m_node->GetEndFrame());
        }
        EXPECT_EQ(glyphs, 9);
        // The same records again do nothing.
        dialog.OnOK();
        EXPECT_EQ(dialog.GetApplyCount(), 1);
    }
    // The next dialog shows the template's effect.
    CAdvncdTextFXDlg again(m_template, 1920);
    EXPECT_EQ(again.EffectList()->currentText(), QStringLiteral("Drop Down"));
    TextFXParams shown = TextFXParams::Defaults();
    std::memcpy(&shown, &again.InRecord(), sizeof shown);
    EXPECT_EQ(shown.nDirection, 3);
}

// "Zoom In" from the left on a template standing at x = 3, chosen in the
// dialog the "Effects" page opens: the characters start at the screen's
// left edge as the template's scene camera shows it, counted from the
// template's node, not from the world's origin.
TEST_F(TemplateTextEffectsDialog, AZoomFromTheLeftStartsAtTheScreensLeftAsTheTemplatesCameraShowsIt)
{
    ASSERT_NE(orvia::test::AddCanvasCamera(m_scene), nullptr);
    const CS raster = orvia::test::CameraRaster(m_scene);
    const double left = orvia::test::SceneAtPixel(raster, 0.0, raster.height / 2.0)[0];
    ASSERT_LT(left, -1.0);
    constexpr double kTemplateX = 3.0;
    m_node->SetKeyFrame(orvia::attr::XPosition, m_node->GetStartFrame(), kTemplateX, -1, 1, nullptr, false);
    class Canvas : public orvia::IDocumentView
    {
    public:
        void OnUpdate(orvia::IDocumentView*, uint32_t, void*) override {}
        bool IsCanvasView() const override { return true; }
    } canvas;
    CTimelineDoc document;
    document.AddView(&canvas);
    {
        CEffectsPropPage page(&document);
        page.show();
        page.SetSelectedObject(m_template);
        ASSERT_TRUE(page.TextEffectsButton()->isVisible());
        page.TextEffectsButton()->click();
        CAdvncdTextFXDlg* dialog = page.TextEffectsDialog();
        ASSERT_NE(dialog, nullptr);
        Choose(*dialog, QStringLiteral("Zoom In"));
        QRadioButton* fromLeft = nullptr;
        for (QRadioButton* radio : dialog->findChildren<QRadioButton*>())
            fromLeft = radio->text() == QStringLiteral("L") ? radio : fromLeft;
        ASSERT_NE(fromLeft, nullptr);
        fromLeft->click();
        dialog->OnOK();
        page.SetSelectedObject(nullptr);
    }
    document.RemoveView(&canvas);
    ASSERT_TRUE(m_template->HasTextEffects());
    EXPECT_EQ(KeptIn().nZoomFrom, TextFXParams::kAnchorLeft);
    CNode* first = nullptr;
    for (CNode* child = m_node->GetNextChild(nullptr); child && !first; child = m_node->GetNextChild(child)) {
        auto* character = dynamic_cast<CCharacterPrimitive*>(child->GetPrimitive());
        first = character && !character->IsBlankGlyph() ? child : nullptr;
    }
    ASSERT_NE(first, nullptr);
    double x = 0.0;
    int32_t interpolation = 0;
    ASSERT_TRUE(first->GetKey(orvia::attr::XPosition, 0, &x, &interpolation, nullptr));
    EXPECT_NEAR(kTemplateX + x, left, 1e-6) << "the first key stands at the screen's left edge";
}

TEST_F(TemplateTextEffectsDialog, RandomIsOfferedOnTheOutSideOnlyWithoutAnEffectIn)
{
    auto randomOffered = [](CAdvncdTextFXDlg& dialog) {
        for (QCheckBox* box : dialog.findChildren<QCheckBox*>()) {
            if (box->text() == QStringLiteral("Random"))
                return box->isEnabled();
        }
        ADD_FAILURE() << "no Random box";
        return false;
    };
    CAdvncdTextFXDlg dialog(m_template, 1920);
    dialog.SelectSide(true);
    EXPECT_TRUE(randomOffered(dialog)) << "no effect in yet";
    dialog.SelectSide(false);
    Choose(dialog, QStringLiteral("Zoom In"));
    dialog.OnOK();
    dialog.SelectSide(true);
    EXPECT_FALSE(randomOffered(dialog)) << "the effect in decides the order";
    dialog.SelectSide(false);
    EXPECT_TRUE(randomOffered(dialog));
}

TEST_F(TemplateTextEffectsDialog, ClearRemovesTheTemplatesEffects)
{
    CAdvncdTextFXDlg dialog(m_template, 1920);
    Choose(dialog, QStringLiteral("Slide Left"));
    dialog.OnOK();
    ASSERT_TRUE(m_template->HasTextEffects());
    auto answers = std::make_shared<orvia::test::AnsweringPresenter>(orvia::IDOK);
    orvia::ServiceOrDefault<orvia::PromptService>().SetPresenter(answers);
    dialog.OnClear();
    EXPECT_EQ(answers->texts.size(), 1);
    EXPECT_FALSE(m_template->HasTextEffects());
}

} // namespace
