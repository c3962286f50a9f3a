// A plug-in object's surface layer shown in Alt+T for every surface, in the
// program's own "Template Update" window: the "3D Objects" page lists it
// once, named "<node>:All:<layer>" and showing the layer's file; a new name
// typed into it and applied retextures that layer of every material.

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "mainframe/MainFrame.h"
#include "platform/egl/EglContext.h"
#include "platform/prompt/PromptCollector.h"
#include "plugins/objects3d/PluginExObject.h"
#include "plugins/objects3d/SurfaceInfo.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/ProgramArguments.h"
#include "support/TempDir.h"
#include "ui/MainFrameWnd.h"
#include "ui/MainMenuBar.h"
#include "ui/texttools/WideRichEdit.h"
#include "xmltemplates/update/ObjectUpdateDiag.h"
#include "xmltemplates/update/TabDialogCtrl.h"
#include "xmltemplates/update/TemplateUpdateAllObjsView.h"
#include "xmltemplates/update/TemplateUpdateWindows.h"
#include "xmltemplates/update/UpdateAdjustingDiag.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using orvia::plugins::CPluginExObject;
using orvia::plugins::CSurfaceInfo;

QAction* PluginAltTWindowItem(CMainFrameWnd& window, uint32_t command)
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

void PluginAltTType(QWidget* box, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
    }
}

QString PluginAltTPicture(const orvia::test::TempDir& folder, const char* name, Qt::GlobalColor colour)
{
    const QString path = QString::fromStdString(folder.path()) + QLatin1Char('/') + QLatin1String(name);
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(colour);
    return image.save(path) ? path : QString();
}

TEST(PluginObjectAltT, ALayerShownForEverySurfaceIsOneRowThatRetexturesThemAll)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    orvia::test::ProgramArguments commandLine;
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    ::unsetenv("DISPLAY");
    if (!app.GetCanvasView())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    CTimelineDoc* document = app.GetTimelineDoc();
    CSceneGraph* scene = document->GetCurrentScene();
    ASSERT_NE(scene, nullptr);

    // A plug-in object of three textured surfaces, its base layers shown in
    // Alt+T for every surface (as a stored message brings them).
    orvia::test::TempDir pictures;
    const QString crest = PluginAltTPicture(pictures, "crest.png", Qt::red);
    const QString shield = PluginAltTPicture(pictures, "shield.png", Qt::blue);
    ASSERT_FALSE(crest.isEmpty());
    ASSERT_FALSE(shield.isEmpty());
    auto* object = new CPluginExObject(nullptr);
    auto* node = new CNode(object, scene, true);
    node->SetName(QStringLiteral("Logo"));
    ASSERT_GE(scene->AddLink(node, nullptr, -1, true), 0);
    int32_t index = 0;
    for (const char* name : {"Front", "Sides", "Back"}) {
        CSurfaceInfo* base = object->Materials().AddMaterial(index++, name);
        base->kind = orvia::plugins::layerkind::ImageFile;
        base->fileName = crest;
    }
    ASSERT_TRUE(object->SetLinkFlagOnSurface(0, 0, 4));

    CMainFrameWnd* window = app.GetMainWindow();
    QAction* item = PluginAltTWindowItem(*window, orvia::cmd::ID_TEMPLATE_UPDATE);
    ASSERT_NE(item, nullptr);
    item->trigger();
    orvia::xmltemplates::CTemplateUpdateAllObjsView* view = app.GetTemplateUpdates()->View();
    ASSERT_NE(view, nullptr);
    view->Tabs().SetActivePage(3);
    orvia::xmltemplates::CUpdateAdjustingDiag* objects = view->Page(3);
    objects->CollectEntries();
    ASSERT_EQ(objects->GetCount(), 1) << "one row stands for every surface";
    EXPECT_EQ(objects->NameLabel(0)->text(), QStringLiteral("Logo:All:0"));
    EXPECT_EQ(objects->ValueBox(0)->GetWindowTextW(), QStringLiteral("crest")) << "the texture's file, bare";

    objects->FocusRow(0);
    PluginAltTType(objects->ValueBox(0), QStringLiteral("shield"));
    {
        orvia::PromptCollector prompts(orvia::PromptCollector::Scope::Process);
        view->ApplyButton()->click();
        for (const orvia::PromptRecord& record : prompts.Records())
            ADD_FAILURE() << "asked: " << record.text.toStdString();
    }
    EXPECT_EQ(static_cast<orvia::xmltemplates::C3DObjUpdateDiag*>(objects)->ReplacedTextures(), 1);
    for (int32_t material = 0; material < 3; ++material)
        EXPECT_EQ(object->GetSurfaceInfo(material, 0, false)->fileName, shield) << material;
    view->CancelButton()->click();
}

} // namespace
