// The template bars of the running program take fonts from outside: a font
// style dragged out of the browser window onto the "3D Template
// Properties" bar's sample becomes the template's font, as "Set" would give
// it; "Set" on the "2D Text Template" bar takes the properties window's
// style. The 3D bar's language button stores a layout the program lists
// with the template.
#include "app/OrviaApp.h"
#include "assetbrowser/browserdoc/BrowserDoc.h"
#include "assetbrowser/fonts/BrowserFontStyles.h"
#include "assetbrowser/frame/BrowserFrameWnd.h"
#include "core/files/BrowserDragBlock.h"
#include "core/preferences/Preferences.h"
#include "document/CanvasHints.h"
#include "document/commands/CommandIds.h"
#include "document/TimelineDoc.h"
#include "document/undo/UndoList.h"
#include "mainframe/MainFrame.h"
#include "platform/egl/EglContext.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/app/InProcessProgram.h"
#include "support/assetdb/BrowserDbEnvironment.h"
#include "templates3d/template/Template3D.h"
#include "text/engine2d/EngineTypes.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/richtext/KeyboardLayout.h"
#include "text/window/Window2D.h"
#include "ui/MainFrameWnd.h"
#include "ui/ports/BrowserWindows.h"
#include "ui/ports/KeyboardLayoutList.h"
#include "ui/properties/PropertyBars.h"
#include "ui/properties/StyleDoc.h"
#include "ui/properties/Template3DBarDialog.h"
#include "ui/properties/TemplateBarDialog.h"
#include "views/MfcglView.h"
#include "views/drops/BrowserDragData.h"
#include "views/drops/BrowserDropTarget.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace template_bar_font_drop_app_test {

// The running program (offscreen) with a 3D template selected and shown in
// its bar, and the first browser window, whose database is a throwaway one.
class TemplateBarFontDropApp : public orvia::test::InProcessProgramTest
{
protected:
    void SetUp() override
    {
        InProcessProgramTest::SetUp();
        if (HasFatalFailure())
            return;
        orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
        canvas = App().GetCanvasView();
        if (!canvas)
            GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
        auto* windows = orvia::Service<orvia::ui::IBrowserWindows>();
        ASSERT_NE(windows, nullptr);
        const std::vector<orvia::ui::BrowserWindowState> browsers = windows->Browsers();
        ASSERT_FALSE(browsers.empty());
        frame = dynamic_cast<orvia::assetbrowser::CBrowserFrame*>(browsers.front().frame);
        ASSERT_NE(frame, nullptr);
        bars = dynamic_cast<orvia::ui::CPropertyBars*>(orvia::Service<orvia::views::IPropertyBar>());
        ASSERT_NE(bars, nullptr);
        bar = bars->Template3DBar(*canvas);
        ASSERT_NE(bar, nullptr);
        App().GetMainFrame()->Preferences().Set(orvia::PrefInt::Show3DTemplateDialog, 1);
        App().GetMainWindow()->show();
        QApplication::processEvents();
        CTimelineDoc* document = App().GetTimelineDoc();
        CSceneGraph* scene = document->GetCurrentScene();
        ASSERT_NE(scene, nullptr);
        headline = new C3DTemplate;
        node = new CNode(headline, scene, true);
        node->SetName(QStringLiteral("Headline"));
        ASSERT_GE(scene->AddLink(node, nullptr, -1, true), 0);
        orvia::LogFontA font{};
        font.lfHeight = -48;
        font.lfWeight = 400;
        std::strncpy(font.lfFaceName, "DejaVu Sans", sizeof(font.lfFaceName) - 1);
        headline->ApplyDefaultFont(font);
        headline->ReplaceText(QStringLiteral("Headline"));
        document->UpdateAllViews(nullptr, orvia::hint::kSelectNode, node);
        ASSERT_EQ(bar->Template(), headline);
    }
    void TearDown() override
    {
        if (canvas)
            App().GetTimelineDoc()->UpdateAllViews(nullptr, orvia::hint::kSelectNode, nullptr);
        InProcessProgramTest::TearDown();
    }
    CMfcglView* canvas = nullptr;
    orvia::assetbrowser::CBrowserFrame* frame = nullptr;
    orvia::ui::CPropertyBars* bars = nullptr;
    orvia::ui::C3DTemplateBarDialog* bar = nullptr;
    C3DTemplate* headline = nullptr;
    CNode* node = nullptr;

private:
    orvia::test::CBrowserDbEnvironment m_odbc;
};

TEST_F(TemplateBarFontDropApp, AStyleDroppedOnTheSampleAndTheStyleDocumentsFontReachTheTemplates)
{
    orvia::assetdb::FontStyleRecord stored;
    stored.styleName = QStringLiteral("Bar Headline");
    orvia::engine2d::SetFaceName(stored.font, QStringLiteral("DejaVu Serif"));
    stored.font.lfHeight = -56;
    ASSERT_TRUE(frame->Document()->Fonts().AddFontRecord(stored, false));
    const auto& styles = frame->Document()->FontStyles();
    const auto style = std::find_if(styles.begin(), styles.end(),
                                    [](const auto& s) { return s.styleName == QStringLiteral("Bar Headline"); });
    ASSERT_NE(style, styles.end());
    std::unique_ptr<QMimeData> drag(orvia::views::CBrowserDragData::Make({orvia::kDragFontKind, &*style, frame, {}}));
    ASSERT_NE(drag, nullptr);
    ASSERT_NE(bar->FontDropTarget(), nullptr);
    ASSERT_TRUE(bar->FontDropTarget()->Drop(drag.get(), QPoint(2, 2)));
    EXPECT_EQ(QString::fromLatin1(headline->GetDefaultFont().lfFaceName), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(headline->GetDefaultFont().lfHeight, -56);
    EXPECT_EQ(headline->GetText(), QStringLiteral("Headline")) << "the text is kept";
    drag.reset();

    // "Set" on the 2D bar takes the properties window's style.
    CStyleDoc* properties = orvia::Service<CStyleDoc>();
    ASSERT_NE(properties, nullptr);
    orvia::engine2d::SetFaceName(properties->CurrentFont(), QStringLiteral("DejaVu Sans Mono"));
    orvia::ui::CTemplateBarDialog* textBar = bars->TemplateBar(*canvas);
    ASSERT_NE(textBar, nullptr);
    textBar->findChild<QPushButton*>(QStringLiteral("Set"))->click();
    EXPECT_EQ(orvia::engine2d::FaceNameOf(textBar->FieldFont()), QStringLiteral("DejaVu Sans Mono"));
}

// A suite of its own: each suite of the program's tests runs in its own
// process, and a process starts the program's GL once.
class TemplateBarLanguageApp : public TemplateBarFontDropApp
{
};

TEST_F(TemplateBarLanguageApp, TheLanguageButtonStoresALayoutTheProgramListsWithTheTemplate)
{
    const orvia::ui::IKeyboardLayoutList* layouts = orvia::Service<orvia::ui::IKeyboardLayoutList>();
    ASSERT_NE(layouts, nullptr) << "the program lists the installed layouts";
    const std::vector<orvia::ui::KeyboardLayoutEntry> listed = layouts->KeyboardLayouts();
    ASSERT_FALSE(listed.empty());
    const uint32_t keyboard = orvia::CurrentKeyboardLayout();
    auto* button = bar->findChild<QToolButton*>(QStringLiteral("Language"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("..."));
    bar->ShowLanguageMenu([](QMenu& menu) { return menu.actions().value(menu.actions().size() - 1); });
    EXPECT_EQ(headline->GetDefaultKeyboardLayout(), listed.back().handle);
    EXPECT_EQ(button->text(), listed.back().abbreviation.left(2));
    orvia::SwitchKeyboardLayout(keyboard, false);
}

// The 2D bar's language button: the field at the caret of a text window
// takes the keyboard's layout, which the button names in ISO 639.
class TemplateBarFieldLanguageApp : public orvia::test::InProcessProgramTest
{
};

TEST_F(TemplateBarFieldLanguageApp, TheLanguageButtonStoresTheKeyboardsLayoutWithTheField)
{
    ASSERT_NE(orvia::EglContext::Root(), nullptr) << orvia::EglContext::RootError();
    CMainFrameWnd* window = App().GetMainWindow();
    CMfcglView* view = App().GetCanvasView();
    ASSERT_NE(view, nullptr);
    auto* bars = dynamic_cast<orvia::ui::CPropertyBars*>(orvia::Service<orvia::views::IPropertyBar>());
    ASSERT_NE(bars, nullptr);
    orvia::ui::CTemplateBarDialog* bar = bars->TemplateBar(*view);
    ASSERT_NE(bar, nullptr);
    auto* text = dynamic_cast<CWindow2D*>(view->InsertObject(CWindow2D::kText, nullptr, nullptr, 0));
    ASSERT_NE(text, nullptr);
    ASSERT_TRUE(window->OnCommand(orvia::cmd::ID_INSERT_TEMPLATE_FIELD));
    QApplication::processEvents();
    window->show();
    QApplication::processEvents();
    ASSERT_TRUE(window->OnCommand(orvia::cmd::ID_TEMPLATE_PROPERTIES));
    QApplication::processEvents();
    ASSERT_TRUE(bar->isVisible());
    CLegacyRowBased* field = text->LegacyWindow().GetLegacyPtr();
    ASSERT_NE(field, nullptr) << "the caret is in the field";
    auto* button = bar->findChild<QToolButton*>(QStringLiteral("Language"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("...")) << "a field without a language";

    // US English on the keyboard: the field keeps it, the button says "EN".
    const uint32_t keyboard = orvia::CurrentKeyboardLayout();
    constexpr uint32_t kUsEnglish = 0x04090409u;
    orvia::SwitchKeyboardLayout(kUsEnglish, false);
    button->click();
    EXPECT_EQ(field->InputLanguage(), kUsEnglish);
    EXPECT_EQ(button->text(), QStringLiteral("EN"));
    orvia::SwitchKeyboardLayout(keyboard, false);
    ASSERT_TRUE(window->OnCommand(orvia::cmd::ID_TEMPLATE_PROPERTIES));
    QApplication::processEvents();
}

// "Set" on the 2D bar ends by resetting the window's text to the font just
// set: the free text and the field take it, the window's current font stays,
// and the reset is one text undo step of its own, which takes it back.
class TemplateBarSetResetApp : public orvia::test::InProcessProgramTest
{
};

TEST_F(TemplateBarSetResetApp, SetResetsTheWindowsTextToTheFieldsFontInOneTextUndoStep)
{
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    ASSERT_NE(orvia::EglContext::Root(), nullptr) << orvia::EglContext::RootError();
    CMainFrameWnd* window = App().GetMainWindow();
    CMfcglView* view = App().GetCanvasView();
    ASSERT_NE(view, nullptr);
    auto* bars = dynamic_cast<orvia::ui::CPropertyBars*>(orvia::Service<orvia::views::IPropertyBar>());
    ASSERT_NE(bars, nullptr);
    orvia::ui::CTemplateBarDialog* bar = bars->TemplateBar(*view);
    ASSERT_NE(bar, nullptr);
    auto* text = dynamic_cast<CWindow2D*>(view->InsertObject(CWindow2D::kText, nullptr, nullptr, 0));
    ASSERT_NE(text, nullptr);
    CPelmar2dCGWnd& engine = text->LegacyWindow();
    engine.DLObject().AddWideText(QStringLiteral("free"));
    ASSERT_TRUE(window->OnCommand(orvia::cmd::ID_INSERT_TEMPLATE_FIELD));
    QApplication::processEvents();
    CLegacyRowBased* field = engine.GetLegacyPtr();
    ASSERT_NE(field, nullptr) << "the caret is in the field";
    field->SetText(QStringLiteral("Field"));
    window->show();
    QApplication::processEvents();
    ASSERT_TRUE(window->OnCommand(orvia::cmd::ID_TEMPLATE_PROPERTIES));
    QApplication::processEvents();
    ASSERT_TRUE(bar->isVisible());
    const int32_t currentHeight = engine.DefaultFont().lfHeight;

    CStyleDoc* properties = orvia::Service<CStyleDoc>();
    ASSERT_NE(properties, nullptr);
    orvia::engine2d::SetFaceName(properties->CurrentFont(), QStringLiteral("DejaVu Sans Mono"));
    properties->CurrentFont().lfHeight = currentHeight - 17;
    CUndoList& history = App().GetTimelineDoc()->GetUndoList();
    const int before = history.UndoableCount();
    bar->findChild<QPushButton*>(QStringLiteral("Set"))->click();
    QApplication::processEvents();

    ASSERT_EQ(engine.GetLegacyPtr(), field);
    CMyDisplayData& data = engine.DisplayData();
    LOGFONTA font;
    EFFPAR effects;
    ASSERT_TRUE(data.GetFontEffect(data.ElementList().At(0), &font, &effects));
    EXPECT_EQ(orvia::engine2d::FaceNameOf(font), QStringLiteral("DejaVu Sans Mono")) << "the free text";
    EXPECT_EQ(font.lfHeight, currentHeight - 17);
    CMyCharObj* c = nullptr;
    ASSERT_TRUE(field->GetCharacter(0, &c, &font, &effects, nullptr));
    EXPECT_EQ(orvia::engine2d::FaceNameOf(font), QStringLiteral("DejaVu Sans Mono")) << "the field keeps the Set";
    EXPECT_EQ(field->GetUnicodeText(true, 13), QStringLiteral("Field"));
    EXPECT_EQ(engine.DefaultFont().lfHeight, currentHeight) << "the window's current font stays";
    // The field's new settings and the reset: two steps.
    ASSERT_EQ(history.UndoableCount(), before + 2);

    ASSERT_TRUE(history.UndoStep());
    ASSERT_TRUE(data.GetFontEffect(data.ElementList().At(0), &font, &effects));
    EXPECT_NE(font.lfHeight, currentHeight - 17) << "one step takes the reset back";
    // The engine's undo restores the window's content: the field is made anew.
    field = data.ElementList().GetTextRegionPtr(1);
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(field->GetCharacter(0, &c, &font, &effects, nullptr));
    EXPECT_EQ(orvia::engine2d::FaceNameOf(font), QStringLiteral("DejaVu Sans Mono")) << "the Set itself stays";
    ASSERT_TRUE(window->OnCommand(orvia::cmd::ID_TEMPLATE_PROPERTIES));
    QApplication::processEvents();
}

} // namespace template_bar_font_drop_app_test
