// The template tool windows in the running program: the canvas view makes
// them at its creation through the installed property bars. "&Template
// Properties" shows the "2D Text Template" bar for the field under the caret
// of the selected text window, docked above the status bar, and a priority
// of 1200 set in the bar is the 999 the next "Field" takes. With "SHOW
// 3DOBJECT DLG" on, selecting an imported model shows "3D Object
// Properties" for it, and a typed model file replaces its model.

#include "app/OrviaApp.h"
#include "core/preferences/Preferences.h"
#include "document/CanvasHints.h"
#include "gl/CS.h"
#include "document/TimelineDoc.h"
#include "mainframe/MainFrame.h"
#include "models3d/primitive/3DObjectPrimitive.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/prompt/PromptService.h"
#include "scene/graph/SceneGraph.h"
#include "document/commands/CommandIds.h"
#include "platform/egl/EglContext.h"
#include "platform/services/ServiceSlot.h"
#include "scene/node/Node.h"
#include "support/LogCapture.h"
#include "support/app/InProcessProgram.h"
#include "support/TempDir.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/templates/tagTemplate0.h"
#include "text/window/Window2D.h"
#include "ui/MainFrameWnd.h"
#include "ui/controls/SpinEditBase.h"
#include "ui/properties/Object3DDialog.h"
#include "ui/properties/PropertyBars.h"
#include "ui/properties/TemplateBarDialog.h"
#include "views/MfcglView.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class TemplateBarApp : public orvia::test::InProcessProgramTest
{
};

TEST_F(TemplateBarApp, TemplatePropertiesShowsTheBarAndItsPriorityIsKeptInRange)
{
    ASSERT_NE(orvia::EglContext::Root(), nullptr) << orvia::EglContext::RootError();
    CMainFrameWnd* window = App().GetMainWindow();
    CMfcglView* view = App().GetCanvasView();
    CTimelineDoc* document = App().GetTimelineDoc();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(document, nullptr);
    auto* bars = dynamic_cast<orvia::ui::CPropertyBars*>(orvia::Service<orvia::views::IPropertyBar>());
    ASSERT_NE(bars, nullptr) << "the program installs the property bars";
    orvia::ui::CTemplateBarDialog* bar = bars->TemplateBar(*view);
    ASSERT_NE(bar, nullptr) << "the view made its bar";
    EXPECT_FALSE(bar->isVisible());

    // A text window with a field at its caret.
    auto* text = dynamic_cast<CWindow2D*>(view->InsertObject(CWindow2D::kText, nullptr, nullptr, 0));
    ASSERT_NE(text, nullptr);
    ASSERT_TRUE(window->OnCommand(orvia::cmd::ID_INSERT_TEMPLATE_FIELD));
    QApplication::processEvents();  // forwarded commands are posted to the view
    const int32_t regions = text->GetRegionCount();

    window->show();
    QApplication::processEvents();
    ASSERT_TRUE(window->OnCommand(orvia::cmd::ID_TEMPLATE_PROPERTIES));
    QApplication::processEvents();
    ASSERT_TRUE(bar->isVisible()) << "Template Properties shows the bar";
    EXPECT_TRUE(bars->AreTemplatePropertiesShown());
    tagTemplate0 caret;
    ASSERT_TRUE(text->LegacyWindow().GetLegacyData(&caret));
    EXPECT_EQ(bar->Values().number, caret.number) << "the bar shows the caret's field";
    const int statusTop = window->statusBar()->mapToGlobal(QPoint(0, 0)).y();
    EXPECT_EQ(bar->frameGeometry().bottom() + 1, statusTop) << "docked above the status bar";

    auto* priority = bar->findChild<orvia::ui::CSpinEdit*>(QStringLiteral("Priority"));
    ASSERT_NE(priority, nullptr);
    priority->setValue(1200);
    Q_EMIT priority->editingFinished();
    EXPECT_EQ(bar->Values().priority, 999);

    // The next field takes the bar's definition.
    ASSERT_TRUE(window->OnCommand(orvia::cmd::ID_INSERT_TEMPLATE_FIELD));
    QApplication::processEvents();
    EXPECT_EQ(text->GetRegionCount(), regions + 1);
    tagTemplate0 inserted;
    ASSERT_TRUE(text->LegacyWindow().GetLegacyData(&inserted));
    EXPECT_EQ(inserted.priority, 999);

    // Template Properties again hides it.
    ASSERT_TRUE(window->OnCommand(orvia::cmd::ID_TEMPLATE_PROPERTIES));
    QApplication::processEvents();
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(bars->AreTemplatePropertiesShown());
}

TEST(ObjectDialogApp, SelectingAModelShowsTheObjectDialogWhichReplacesTheModel)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    orvia::test::ProgramArguments commandLine;
    orvia::test::LogCapture log;
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    ::unsetenv("DISPLAY");
    ASSERT_NE(orvia::EglContext::Root(), nullptr) << orvia::EglContext::RootError();
    CMainFrameWnd* window = app.GetMainWindow();
    CMfcglView* view = app.GetCanvasView();
    CTimelineDoc* document = app.GetTimelineDoc();
    ASSERT_NE(view, nullptr);
    auto* bars = dynamic_cast<orvia::ui::CPropertyBars*>(orvia::Service<orvia::views::IPropertyBar>());
    ASSERT_NE(bars, nullptr);
    orvia::ui::C3DObjectDialog* dialog = bars->ObjectDialog(*view);
    ASSERT_NE(dialog, nullptr);
    app.GetMainFrame()->Preferences().Set(orvia::PrefInt::Show3DObjectDialog, 1);
    window->show();
    QApplication::processEvents();

    orvia::test::TempDir folder;
    const std::string cube = orvia::test::testDataDir() + "/app/UnitCube.obj";
    const std::string box = folder.file("Box.obj");
    std::filesystem::copy_file(cube, box);
    ASSERT_TRUE(view->Import3DObject(QString::fromStdString(cube), false));
    CSceneGraph* scene = document->GetCurrentScene();
    CNode* node = scene->GetNextNode(nullptr);
    while (node && node->GetName() != "UnitCube")
        node = scene->GetNextNode(node);
    ASSERT_NE(node, nullptr);
    auto* model = dynamic_cast<C3DObjectPrimitive*>(node->GetPrimitive());
    ASSERT_NE(model, nullptr);
    document->UpdateAllViews(nullptr, orvia::hint::kSelectNode, node);
    ASSERT_TRUE(dialog->isVisible()) << "a selected model shows the dialog";
    EXPECT_EQ(dialog->Object(), model);
    EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("Name"))->text(), QStringLiteral("UnitCube"));
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("Triangles"))->text(),
              QStringLiteral("%1 Triangles").arg(model->GetTriangleCount()));

    auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("Filename"));
    {
        orvia::PromptCollector prompts;
        file->setText(QString::fromStdString(folder.file("Missing.obj")));
        file->setModified(true);
        dialog->ApplyFileName();
        ASSERT_EQ(prompts.Count(), 1u);
        EXPECT_TRUE(prompts.Records()[0].text.endsWith(QStringLiteral("Missing.obj not found.")));
        EXPECT_EQ(file->text(), QString::fromStdString(cube));
    }
    file->setText(QString::fromStdString(box));
    file->setModified(true);
    dialog->ApplyFileName();
    EXPECT_EQ(model->GetModelPathMember(), QString::fromStdString(box)) << "the typed file replaced the model";
    EXPECT_EQ(node->GetNodeName(), QStringLiteral("Box")) << "a node named after its file follows it";

    document->UpdateAllViews(nullptr, orvia::hint::kSelectNode, nullptr);
    EXPECT_EQ(app.ExitInstance(), 0);
}

// File "Message Info..." in the running program: the canvas message never
// saved shows its format and asks for a save; a headless program logs the
// dialog's lines.
class MessageInfoApp : public orvia::test::InProcessProgramTest
{
};

TEST_F(MessageInfoApp, TheFileMenusMessageInfoShowsTheCanvasMessage)
{
    ASSERT_NE(orvia::EglContext::Root(), nullptr) << orvia::EglContext::RootError();
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    CMainFrameWnd* window = App().GetMainWindow();
    ASSERT_TRUE(window->HasCommandHandler(orvia::cmd::ID_DOCUMENT_INFO));
    ASSERT_TRUE(window->OnCommand(orvia::cmd::ID_DOCUMENT_INFO));
    EXPECT_EQ(Log().Count("Main", "Message information: Location: Please save message first!"), 1u);
    const CS& canvas = App().GetMainFrame()->GetCanvasStandard();
    const std::string resolution = "Message information: Native Resolution: " + std::to_string(canvas.width) + " x " +
                                   std::to_string(canvas.height);
    EXPECT_EQ(Log().Count("Main", resolution), 1u) << "the canvas's format";
    EXPECT_EQ(Log().Count("Main", "Message information: Frame Rate: 29.97 fps"), 1u);
}

} // namespace
