// The "Template Update" window (Window > "T&emplate Update\tAlt+T") of the
// program's own main window on a message read from its file: with nothing
// to update it shows "3D Objects"; with two text templates it opens on
// "Text", a typed first row reaches the scene by Apply while the second
// stays as it was, coming back to the program applies again, Ctrl+Tab on
// the last tab returns to "Text", the 3D object rows count from 0, OK
// applies and closes, Cancel closes, and "Execute Embedded Macro" is kept.

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "mainframe/MainFrame.h"
#include "models3d/mesh/MeshModel.h"
#include "models3d/primitive/3DObjectPrimitive.h"
#include "models3d/primitive/ModelFileLoading.h"
#include "objects2d/2DObjectPrimitive.h"
#include "platform/egl/EglContext.h"
#include "platform/paths/PathService.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/registry/RegistryStore.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/ProgramArguments.h"
#include "templates3d/template/Template3D.h"
#include "text/richtext/RichTextPara.h"
#include "ui/MainFrameWnd.h"
#include "ui/MainMenuBar.h"
#include "ui/WindowLayout.h"
#include "ui/texttools/WideRichEdit.h"
#include "views/MfcglView.h"
#include "xmltemplates/update/ObjectUpdateDiag.h"
#include "xmltemplates/update/TabDialogCtrl.h"
#include "xmltemplates/update/TemplateUpdateAllObjsView.h"
#include "xmltemplates/update/TemplateUpdateWindows.h"
#include "xmltemplates/update/UpdateAdjustingDiag.h"

#include "models3d/primitive/MeshPrimitiveTestSupport.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QImage>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using orvia::xmltemplates::CTemplateUpdateAllObjsView;
using orvia::xmltemplates::CUpdateAdjustingDiag;

void TemplateUpdateCopySample(int number)
{
    const std::filesystem::path folder = orvia::ServiceOrDefault<orvia::PathService>().MessagesFolder();
    std::filesystem::create_directories(folder);
    char name[16];
    std::snprintf(name, sizeof name, "%08d.orv", number);
    std::filesystem::copy_file(orvia::test::testDataDir() + "/../../samples/messages/" + name, folder / name,
                               std::filesystem::copy_options::overwrite_existing);
}

// The Window menu's item of a command.
QAction* TemplateUpdateWindowItem(CMainFrameWnd& window, uint32_t command)
{
    CMainMenuBar* menus = window.GetMenuBar();
    if (!menus)
        return nullptr;
    menus->UpdateMenu(menus->WindowMenu());
    for (QAction* action : menus->WindowMenu()->actions()) {
        if (action->data().isValid() && action->data().toUInt() == command)
            return action;
    }
    return nullptr;
}

C3DTemplate* TemplateUpdateAddTemplate(CSceneGraph& scene, const QString& name, const QString& text)
{
    auto* textTemplate = new C3DTemplate;
    auto* node = new CNode(textTemplate, &scene, true);
    node->SetName(name);
    if (scene.AddLink(node, nullptr, -1, true) < 0)
        return nullptr;
    textTemplate->ReplaceText(text);
    textTemplate->SetShowInAltT(true);
    return textTemplate;
}

void TemplateUpdateType(QWidget* box, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
    }
}

// Lets the posted close of the window run.
void TemplateUpdateSettle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

QString TemplateUpdateCurrentTab(const CTemplateUpdateAllObjsView& view)
{
    return view.Tabs().GetNames().value(view.Tabs().GetCurrentIndex());
}

TEST(TemplateUpdateWindow, RetypesTheTemplatesOfTheMessageOnTheCanvas)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    orvia::test::ProgramArguments commandLine;
    orvia::test::LogCapture log;
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    ::unsetenv("DISPLAY");
    if (!app.GetCanvasView())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    TemplateUpdateCopySample(1);
    CMainFrameWnd* window = app.GetMainWindow();
    CTimelineDoc* document = app.GetTimelineDoc();
    orvia::xmltemplates::CTemplateUpdateWindows* windows = app.GetTemplateUpdates();
    ASSERT_NE(windows, nullptr);
    QAction* item = TemplateUpdateWindowItem(*window, orvia::cmd::ID_TEMPLATE_UPDATE);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("T&emplate Update\tAlt+T"));

    // The lower third: nothing shown in Alt+T, so the last tab stays shown.
    ASSERT_EQ(app.GetMainFrame()->OnReadMessage(1, std::nullopt), 1);
    CSceneGraph* scene = document->GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    item->trigger();
    CTemplateUpdateAllObjsView* view = windows->View();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(windows->TemplateUpdateFrame()->windowTitle(), QStringLiteral("Template Update"));
    EXPECT_EQ(view->Tabs().GetNames(),
              (QStringList{QStringLiteral("Text"), QStringLiteral("Images"), QStringLiteral("Media"),
                           QStringLiteral("3D Objects")}));
    EXPECT_EQ(TemplateUpdateCurrentTab(*view), QStringLiteral("3D Objects"));
    // Each tab shows its image, the window its icon.
    ASSERT_EQ(view->Tabs().TabBar().count(), 4);
    for (int tab = 0; tab < view->Tabs().TabBar().count(); ++tab)
        EXPECT_FALSE(view->Tabs().TabBar().tabIcon(tab).isNull()) << tab;
    EXPECT_EQ(view->Tabs().TabBar().iconSize(), QSize(26, 16));
    EXPECT_FALSE(windows->TemplateUpdateFrame()->windowIcon().isNull());
    // Each page has a layout record of its own from the first open.
    const QStringList pageRecords = {QStringLiteral("Template Update\\Text Update"),
                                     QStringLiteral("Template Update\\Image Update"),
                                     QStringLiteral("Template Update\\Movie Update"),
                                     QStringLiteral("Template Update\\3D Object Update")};
    for (const QString& record : pageRecords)
        EXPECT_TRUE(orvia::ServiceOrDefault<CRegistryStore>().KeyExists(record)) << record.toStdString();
    windows->TemplateUpdateFrame()->move(windows->TemplateUpdateFrame()->pos() + QPoint(13, 17));
    // Ctrl+Tab on the last tab returns to the first.
    view->Page(3)->FocusRow(0);
    QKeyEvent ctrlTab(QEvent::KeyPress, Qt::Key_Tab, Qt::ControlModifier);
    QApplication::sendEvent(view->Page(3)->ValueBox(0), &ctrlTab);
    EXPECT_EQ(TemplateUpdateCurrentTab(*view), QStringLiteral("Text"));
    view->CancelButton()->click();
    TemplateUpdateSettle();
    EXPECT_EQ(windows->View(), nullptr) << "Cancel closes the window";
    // Closed, the window's place is in its record and in every page's.
    orvia::ui::LayoutRect placed;
    ASSERT_TRUE(orvia::ui::LoadWindowLayout(placed, QStringLiteral("Template Update"), true, nullptr, true, {}));
    for (const QString& record : pageRecords) {
        orvia::ui::LayoutRect stored;
        EXPECT_TRUE(orvia::ui::LoadWindowLayout(stored, record, true, nullptr, true, {})) << record.toStdString();
        EXPECT_EQ(stored, placed) << record.toStdString();
    }

    // Two templates shown in Alt+T: the window opens on "Text" with both.
    C3DTemplate* headline = TemplateUpdateAddTemplate(*scene, QStringLiteral("Headline"), QStringLiteral("Old news"));
    C3DTemplate* strap = TemplateUpdateAddTemplate(*scene, QStringLiteral("Strap"), QStringLiteral("Tonight"));
    ASSERT_NE(headline, nullptr);
    ASSERT_NE(strap, nullptr);
    item->trigger();
    view = windows->View();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(TemplateUpdateCurrentTab(*view), QStringLiteral("Text"));
    CUpdateAdjustingDiag* text = view->Page(0);
    ASSERT_EQ(text->GetCount(), 2);
    EXPECT_EQ(text->NameLabel(0)->text(), QStringLiteral("Headline"));
    EXPECT_EQ(text->NameLabel(1)->text(), QStringLiteral("Strap"));
    EXPECT_EQ(text->ValueBox(0)->GetWindowTextW(), QStringLiteral("Old news"));
    // Apply without edits writes the collected texts as they were.
    view->ApplyButton()->click();
    EXPECT_EQ(headline->GetUntrimmedText(), QStringLiteral("Old news"));
    EXPECT_EQ(strap->GetUntrimmedText(), QStringLiteral("Tonight"));

    // Row 1 typed, Apply: the first template shows it, the second is unchanged.
    text->FocusRow(0);
    TemplateUpdateType(text->ValueBox(0), QStringLiteral("Breaking"));
    ASSERT_NE(headline->GetPendingPara(), nullptr) << "the typed row is kept with the template";
    EXPECT_EQ(headline->GetPendingPara()->GetText(), QStringLiteral("Breaking"));
    view->ApplyButton()->click();
    EXPECT_EQ(headline->GetUntrimmedText(), QStringLiteral("Breaking"));
    EXPECT_EQ(strap->GetUntrimmedText(), QStringLiteral("Tonight"));

    // Coming back to the program applies what was typed since.
    text->FocusRow(1);
    TemplateUpdateType(text->ValueBox(1), QStringLiteral("Weather"));
    EXPECT_EQ(strap->GetUntrimmedText(), QStringLiteral("Tonight"));
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(strap->GetUntrimmedText(), QStringLiteral("Weather"));

    // Alt+T again brings the same window forward.
    item->trigger();
    EXPECT_EQ(windows->View(), view);

    // 3D objects count their rows from 0; an empty model row is not applied.
    for (const char* objectName : {"Globe", "Desk"}) {
        auto* node = new CNode(new C3DObjectPrimitive, scene, true);
        node->SetName(QString::fromLatin1(objectName));
        ASSERT_GE(scene->AddLink(node, nullptr, -1, true), 0);
        node->GetPrimitive()->SetShowInAltT(true);
    }
    view->Tabs().SetActivePage(3);
    CUpdateAdjustingDiag* objects = view->Page(3);
    objects->CollectEntries();
    ASSERT_EQ(objects->GetCount(), 2);
    EXPECT_EQ(objects->NumberLabel(0)->text(), QStringLiteral("0"));
    EXPECT_EQ(objects->NumberLabel(1)->text(), QStringLiteral("1"));
    EXPECT_EQ(objects->NameLabel(1)->text(), QStringLiteral("Desk"));
    view->ApplyButton()->click();
    EXPECT_EQ(static_cast<orvia::xmltemplates::C3DObjUpdateDiag*>(objects)->ReplacedModels(), 0)
        << "an empty model row keeps its model";

    // A cube whose blue layer is listed for updates: its texture is a row
    // of its own, numbered on from the models, showing the texture's file;
    // a new name typed into it retextures that layer.
    orvia::test::mesh::MeshFolder meshes;
    std::unique_ptr<C3DObjectPrimitive> loaded = orvia::LoadModelFile(meshes.WriteCube(), false, false);
    ASSERT_TRUE(loaded);
    C3DObjectPrimitive* cube = loaded.get();
    auto* cubeNode = new CNode(loaded.release(), scene, true);
    cubeNode->SetName(QStringLiteral("Cube"));
    ASSERT_GE(scene->AddLink(cubeNode, nullptr, -1, true), 0);
    orvia::MeshModel& model = *cube->GetModel();
    orvia::MaterialLayer* blue = model.materials[static_cast<size_t>(model.FindMaterial("blue"))].get();
    const QString crest = meshes.Path(QStringLiteral("crest.png"));
    blue->textureFile = crest;
    ASSERT_TRUE(cube->SetElementFlag(blue, 4));
    objects->CollectEntries();
    ASSERT_EQ(objects->GetCount(), 3);
    EXPECT_EQ(objects->NumberLabel(2)->text(), QStringLiteral("2"));
    EXPECT_EQ(objects->NameLabel(2)->text(), QStringLiteral("Cube:blue:0"));
    EXPECT_EQ(objects->ValueBox(2)->GetWindowTextW(), QStringLiteral("crest")) << "the texture's file, bare";
    QImage shieldPixels(8, 8, QImage::Format_ARGB32);
    shieldPixels.fill(Qt::blue);
    ASSERT_TRUE(shieldPixels.save(meshes.Path(QStringLiteral("shield.png"))));
    objects->FocusRow(2);
    TemplateUpdateType(objects->ValueBox(2), QStringLiteral("shield"));
    {
        orvia::PromptCollector prompts(orvia::PromptCollector::Scope::Process);
        view->ApplyButton()->click();
        for (const orvia::PromptRecord& record : prompts.Records())
            ADD_FAILURE() << "asked: " << record.text.toStdString();
    }
    EXPECT_EQ(blue->textureFile, meshes.Path(QStringLiteral("shield.png")));
    EXPECT_EQ(static_cast<orvia::xmltemplates::C3DObjUpdateDiag*>(objects)->ReplacedTextures(), 1);

    // An image shown in Alt+T given a file that is not there: it keeps its
    // picture and the apply warns of the picture it could not find.
    orvia::test::TempDir pictures;
    const QString logo = QString::fromStdString(pictures.file("logo.png"));
    QImage logoPixels(8, 8, QImage::Format_ARGB32);
    logoPixels.fill(Qt::red);
    ASSERT_TRUE(logoPixels.save(logo));
    auto* image = new C2DObjectPrimitive;
    auto* imageNode = new CNode(image, scene, true);
    imageNode->SetName(QStringLiteral("Logo"));
    ASSERT_GE(scene->AddLink(imageNode, nullptr, -1, true), 0);
    ASSERT_TRUE(image->SetImageFile(logo, false));
    image->SetShowInAltT(true);
    view->Tabs().SetActivePage(1);
    CUpdateAdjustingDiag* images = view->Page(1);
    images->CollectEntries();
    ASSERT_EQ(images->GetCount(), 1);
    images->FocusRow(0);
    TemplateUpdateType(images->ValueBox(0), QStringLiteral("gone"));
    {
        orvia::PromptCollector prompts(orvia::PromptCollector::Scope::Process);
        view->ApplyButton()->click();
        bool warned = false;
        for (const orvia::PromptRecord& record : prompts.Records())
            warned = warned || record.text.contains(QStringLiteral("could not be located"));
        EXPECT_TRUE(warned) << "the missing picture is reported";
    }
    EXPECT_EQ(image->GetPath(), logo) << "the image keeps its picture";
    // Collected again, the row shows the picture the image has.
    images->CollectEntries();
    EXPECT_EQ(images->ValueBox(0)->GetWindowTextW(), QStringLiteral("logo"));

    // "Execute Embedded Macro" ticked, OK: applied, closed, and kept.
    view->MacroBox()->setChecked(true);
    view->OkButton()->click();
    TemplateUpdateSettle();
    EXPECT_EQ(windows->View(), nullptr) << "OK closes the window";
    EXPECT_EQ(orvia::ServiceOrDefault<CRegistryStore>().GetProfileInt(QStringLiteral("Template Update"),
                                                       QStringLiteral("Execute Embedded Macro"), 0),
              1);
    item->trigger();
    ASSERT_NE(windows->View(), nullptr);
    EXPECT_TRUE(windows->View()->MacroBox()->isChecked()) << "the setting is read when the window is made";
    windows->View()->MacroBox()->setChecked(false);
    windows->View()->CancelButton()->click();
    TemplateUpdateSettle();
    ASSERT_EQ(windows->View(), nullptr);

    // Alt+T on the canvas opens it as the menu item does.
    QWidget* canvas = app.GetCanvasView();
    canvas->setFocus();
    QKeyEvent altT(QEvent::KeyPress, Qt::Key_T, Qt::AltModifier, QStringLiteral("t"));
    QApplication::sendEvent(canvas, &altT);
    ASSERT_NE(windows->View(), nullptr) << "Alt+T opens the window";
    windows->View()->CancelButton()->click();
    TemplateUpdateSettle();
    EXPECT_EQ(orvia::ServiceOrDefault<CRegistryStore>().GetProfileInt(QStringLiteral("Template Update"),
                                                       QStringLiteral("Execute Embedded Macro"), 1),
              0);
}

} // namespace
