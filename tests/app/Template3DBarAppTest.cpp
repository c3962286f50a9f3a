// The "3D Template Properties" bar in the running program: the canvas view
// makes it at its creation through the installed property bars; the
// object menu's "3D Template Properties" turns "SHOW 3DTEMPLATE DLG" on and
// shows the selected template in the bar, docked above the status bar; a
// type chosen in the bar goes into the template; the command again hides it.
// The bar's Prev/Next step through the canvas's template fields: the 3D
// templates and a text window's field, wrapping. "Set" gives the template
// the document's font and the view gives it its text again; Numeric and All
// Caps reach the style document's view.

#include "app/OrviaApp.h"
#include "core/preferences/Preferences.h"
#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "document/ports/StyleViewLink.h"
#include "document/commands/CommandIds.h"
#include "mainframe/MainFrame.h"
#include "platform/egl/EglContext.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/app/InProcessProgram.h"
#include "templates3d/template/Template3D.h"
#include "text/window/Window2D.h"
#include "ui/MainFrameWnd.h"
#include "ui/properties/PropertyBars.h"
#include "ui/properties/StyleDoc.h"
#include "ui/properties/Template3DBarDialog.h"
#include "views/MfcglView.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace {

class Template3DBarApp : public orvia::test::InProcessProgramTest
{
};

TEST_F(Template3DBarApp, TheObjectMenusCommandShowsTheSelectedTemplateInTheBar)
{
    ASSERT_NE(orvia::EglContext::Root(), nullptr) << orvia::EglContext::RootError();
    CMainFrameWnd* window = App().GetMainWindow();
    CMfcglView* view = App().GetCanvasView();
    CTimelineDoc* document = App().GetTimelineDoc();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(document, nullptr);
    auto* bars = dynamic_cast<orvia::ui::CPropertyBars*>(orvia::Service<orvia::views::IPropertyBar>());
    ASSERT_NE(bars, nullptr);
    orvia::ui::C3DTemplateBarDialog* bar = bars->Template3DBar(*view);
    ASSERT_NE(bar, nullptr) << "the view made its 3D template bar";
    orvia::CPreferences& preferences = App().GetMainFrame()->Preferences();
    preferences.Set(orvia::PrefInt::Show3DTemplateDialog, 0);
    window->show();
    QApplication::processEvents();

    CSceneGraph* scene = document->GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    auto* headline = new C3DTemplate;
    auto* node = new CNode(headline, scene, true);
    node->SetName(QStringLiteral("Headline"));
    ASSERT_GE(scene->AddLink(node, nullptr, -1, true), 0);
    orvia::LogFontA font{};
    font.lfHeight = -48;
    font.lfWeight = 400;
    std::strncpy(font.lfFaceName, "DejaVu Sans", sizeof(font.lfFaceName) - 1);
    headline->ApplyDefaultFont(font);
    headline->ReplaceText(QStringLiteral("Breaking news"));
    document->UpdateAllViews(nullptr, orvia::hint::kSelectNode, node);
    ASSERT_EQ(document->GetSelectedNode(), node);
    EXPECT_FALSE(bar->isVisible()) << "the bar stays hidden while its setting is off";

    ASSERT_TRUE(view->OnCommand(orvia::cmd::ID_3D_TEMPLATE_PROPERTIES));
    EXPECT_TRUE(preferences.IsOn(orvia::PrefInt::Show3DTemplateDialog));
    ASSERT_TRUE(bar->isVisible()) << "3D Template Properties shows the bar";
    EXPECT_EQ(bar->Template(), headline);
    EXPECT_EQ(bar->findChild<QLineEdit*>(QStringLiteral("Name"))->text(), QStringLiteral("Headline"));
    const int statusTop = window->statusBar()->mapToGlobal(QPoint(0, 0)).y();
    EXPECT_EQ(bar->frameGeometry().bottom() + 1, statusTop) << "docked above the status bar";

    auto* type = bar->findChild<QComboBox*>(QStringLiteral("Type"));
    ASSERT_NE(type, nullptr);
    type->setCurrentIndex(C3DTemplateEditor::kRoll);
    Q_EMIT type->activated(C3DTemplateEditor::kRoll);
    EXPECT_EQ(headline->GetAnimationMode(), C3DTemplateEditor::kRoll);
    EXPECT_EQ(bar->findChild<QRadioButton*>(QStringLiteral("Direction Forward"))->text(), QStringLiteral("To Top"));
    // The program's database link dialog is there: Setup can open it.
    auto* linkSetup = bar->findChild<QPushButton*>(QStringLiteral("DB Link Setup"));
    ASSERT_NE(linkSetup, nullptr);
    EXPECT_TRUE(linkSetup->isEnabled());

    ASSERT_TRUE(view->OnCommand(orvia::cmd::ID_3D_TEMPLATE_PROPERTIES));
    EXPECT_FALSE(preferences.IsOn(orvia::PrefInt::Show3DTemplateDialog));
    EXPECT_FALSE(bar->isVisible()) << "the command again hides the bar";

    // With the setting on, selecting the template shows the bar at once.
    preferences.Set(orvia::PrefInt::Show3DTemplateDialog, 1);
    document->UpdateAllViews(nullptr, orvia::hint::kSelectNode, nullptr);
    document->UpdateAllViews(nullptr, orvia::hint::kSelectNode, node);
    EXPECT_TRUE(bar->isVisible()) << "a selected template shows the bar";
    document->UpdateAllViews(nullptr, orvia::hint::kSelectNode, nullptr);
}

C3DTemplate* Template3DBarAppTemplate(CSceneGraph& scene, const QString& name, CNode** node)
{
    auto* made = new C3DTemplate;
    *node = new CNode(made, &scene, true);
    (*node)->SetName(name);
    if (scene.AddLink(*node, nullptr, -1, true) < 0)
        return nullptr;
    scene.AddTimelineNode(*node);
    orvia::LogFontA font{};
    font.lfHeight = -48;
    font.lfWeight = 400;
    std::strncpy(font.lfFaceName, "DejaVu Sans", sizeof(font.lfFaceName) - 1);
    made->ApplyDefaultFont(font);
    made->ReplaceText(name);
    return made;
}

class Template3DBarStepApp : public orvia::test::InProcessProgramTest
{
};

TEST_F(Template3DBarStepApp, PrevAndNextStepThroughTheCanvasTemplateFields)
{
    ASSERT_NE(orvia::EglContext::Root(), nullptr) << orvia::EglContext::RootError();
    CMainFrameWnd* window = App().GetMainWindow();
    CMfcglView* view = App().GetCanvasView();
    CTimelineDoc* document = App().GetTimelineDoc();
    ASSERT_NE(view, nullptr);
    auto* bars = dynamic_cast<orvia::ui::CPropertyBars*>(orvia::Service<orvia::views::IPropertyBar>());
    ASSERT_NE(bars, nullptr);
    orvia::ui::C3DTemplateBarDialog* bar = bars->Template3DBar(*view);
    ASSERT_NE(bar, nullptr);
    App().GetMainFrame()->Preferences().Set(orvia::PrefInt::Show3DTemplateDialog, 1);
    window->show();
    QApplication::processEvents();

    // A text window with one field, then two 3D templates.
    auto* text = dynamic_cast<CWindow2D*>(view->InsertObject(CWindow2D::kText, nullptr, nullptr, 0));
    ASSERT_NE(text, nullptr);
    ASSERT_TRUE(window->OnCommand(orvia::cmd::ID_INSERT_TEMPLATE_FIELD));
    QApplication::processEvents();
    ASSERT_GT(text->GetRegionCount(), 1) << "the window has a field";
    CSceneGraph* scene = document->GetCurrentScene();
    CNode* firstNode = nullptr;
    CNode* secondNode = nullptr;
    C3DTemplate* first = Template3DBarAppTemplate(*scene, QStringLiteral("First"), &firstNode);
    C3DTemplate* second = Template3DBarAppTemplate(*scene, QStringLiteral("Second"), &secondNode);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    document->UpdateAllViews(nullptr, orvia::hint::kSelectNode, firstNode);
    ASSERT_TRUE(bar->isVisible());
    ASSERT_EQ(bar->Template(), first);

    auto* next = bar->findChild<QToolButton*>(QStringLiteral("Next"));
    auto* previous = bar->findChild<QToolButton*>(QStringLiteral("Prev"));
    ASSERT_NE(next, nullptr);
    ASSERT_NE(previous, nullptr);
    next->click();
    EXPECT_EQ(document->GetSelectedNode(), secondNode);
    EXPECT_EQ(bar->Template(), second) << "the bar shows the template stepped to";
    next->click();
    EXPECT_EQ(document->GetSelectedNode(), text->GetOwnerNode()) << "past the last template: the 2D field";
    EXPECT_EQ(view->GetActiveTextWindow(false), text);
    EXPECT_FALSE(bar->isVisible()) << "a text window's field hides the 3D template bar";
    // The 2D field's own stepping goes on through the view.
    ASSERT_TRUE(view->StepTemplateField(false));
    EXPECT_EQ(document->GetSelectedNode(), firstNode) << "then the first template again";
    EXPECT_TRUE(bar->isVisible());
    previous->click();
    EXPECT_EQ(document->GetSelectedNode(), text->GetOwnerNode()) << "Prev steps back";
    document->UpdateAllViews(nullptr, orvia::hint::kSelectNode, nullptr);
}

class Template3DBarAppStyleView : public orvia::IStyleView
{
public:
    void OnCanvasUpdate(orvia::IDocumentView*, uint32_t hint, void* object) override { heard.push_back({hint, object}); }
    void ReapplyOwnStyle() override {}
    orvia::ICurrentStyle* GetCurrentStyle() override { return nullptr; }
    std::vector<std::pair<uint32_t, void*>> heard;
};

class Template3DBarFontApp : public orvia::test::InProcessProgramTest
{
};

TEST_F(Template3DBarFontApp, SetKeepsTheTextAndTheTextOptionsReachTheStyleView)
{
    ASSERT_NE(orvia::EglContext::Root(), nullptr) << orvia::EglContext::RootError();
    CMainFrameWnd* window = App().GetMainWindow();
    CMfcglView* view = App().GetCanvasView();
    CTimelineDoc* document = App().GetTimelineDoc();
    ASSERT_NE(view, nullptr);
    auto* bars = dynamic_cast<orvia::ui::CPropertyBars*>(orvia::Service<orvia::views::IPropertyBar>());
    ASSERT_NE(bars, nullptr);
    orvia::ui::C3DTemplateBarDialog* bar = bars->Template3DBar(*view);
    ASSERT_NE(bar, nullptr);
    App().GetMainFrame()->Preferences().Set(orvia::PrefInt::Show3DTemplateDialog, 1);
    window->show();
    QApplication::processEvents();
    CSceneGraph* scene = document->GetCurrentScene();
    CNode* node = nullptr;
    C3DTemplate* headline = Template3DBarAppTemplate(*scene, QStringLiteral("Headline"), &node);
    ASSERT_NE(headline, nullptr);
    document->UpdateAllViews(nullptr, orvia::hint::kSelectNode, node);
    ASSERT_EQ(bar->Template(), headline);

    orvia::LogFontA font{};
    font.lfHeight = -60;
    font.lfWeight = 700;
    std::strncpy(font.lfFaceName, "DejaVu Serif", sizeof(font.lfFaceName) - 1);
    document->RestoreTextStyle(font, document->GetCurrentTextEffects(), 0);
    // The properties window's style, which "Set" takes, is that font too.
    CStyleDoc* properties = orvia::Service<CStyleDoc>();
    ASSERT_NE(properties, nullptr);
    properties->CurrentFont() = font;
    scene->ClearQueuedNames();
    bar->findChild<QPushButton*>(QStringLiteral("Set"))->click();
    EXPECT_EQ(QString::fromLatin1(headline->GetDefaultFont().lfFaceName), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(headline->GetText(), QStringLiteral("Headline")) << "the text is kept";
    EXPECT_TRUE(scene->IsNameQueued(QString::fromStdString(node->GetDescription(true))))
        << "the view gave the template its text again";

    orvia::IStyleView* attached = document->GetStyleView();
    Template3DBarAppStyleView style;
    document->SetStyleView(&style);
    bar->findChild<QCheckBox*>(QStringLiteral("Numeric"))->click();
    bar->findChild<QCheckBox*>(QStringLiteral("All Caps"))->click();
    bar->findChild<QCheckBox*>(QStringLiteral("Auto Erase"))->click();
    std::vector<std::pair<uint32_t, void*>> notices;
    for (const auto& heard : style.heard)
        if (heard.first == orvia::hint::kTextSelectionChanged)
            notices.push_back(heard);
    ASSERT_EQ(notices.size(), 2u) << "Numeric and All Caps, not Auto Erase";
    EXPECT_EQ(notices[0].second, headline);
    EXPECT_TRUE(headline->TestFlag(C3DTemplate::kNumeric));
    document->SetStyleView(attached);
    document->UpdateAllViews(nullptr, orvia::hint::kSelectNode, nullptr);
}

} // namespace
