// The canvas dialogs as the program installs them: the SD mix objects' mixer
// library (the simulated one by its setting), the canvas frame's Read FX bar
// playing a stored effect, the properties window's "Masking" page on tabs
// that skip a greyed page, the font bar's character map and the 2D object
// dialog the canvas view's "Show 2D Object Properties" toggles.

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "document/DocumentCommands.h"
#include "mainframe/MainFrame.h"
#include "mainframe/MixerEffectsLibrary.h"
#include "objects2d/2DObjectPrimitive.h"
#include "platform/egl/EglContext.h"
#include "platform/log/Logger.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/ProgramArguments.h"
#include "ui/ChildFrame.h"
#include "ui/FontDlgBar.h"
#include "ui/MainFrameWnd.h"
#include "ui/PropertiesWindow.h"
#include "ui/StylePropSheet.h"
#include "ui/controls/TabCtrlEx.h"
#include "ui/dialogs/2DObjectDialog.h"
#include "ui/dialogs/DataObjectParamsDlg.h"
#include "ui/properties/Object3DDialog.h"
#include "ui/dialogs/ReadEffectsDlg.h"
#include "ui/fonts/TTFontPreviewDlg.h"
#include "ui/properties/MasksPropPage.h"
#include "ui/properties/PropertyBars.h"
#include "ui/properties/StyleView.h"
#include "views/MfcglView.h"
#include "views/ports/PropertyBar.h"

#include "support/TempDir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiSubWindow>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(CanvasDialogsReachedApp, TheProgramsMixerLibraryBarsPagesAndDialogs)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    orvia::test::ProgramArguments commandLine;
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    ::unsetenv("DISPLAY");
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);

    // The mixer library start-up installed loads the simulated mixer by its setting.
    auto* mixer = dynamic_cast<orvia::CMixerEffectsLibrary*>(orvia::Service<orvia::ISDMixerLibrary>());
    ASSERT_NE(mixer, nullptr);
    const std::string program = CLogger::ProgramFolder();
    CLogger::SetProgramFolder(orvia::test::buildDir() + "/bin");
    orvia::ServiceOrDefault<CRegistryStore>().WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Simulated SD Mixer"), 1);
    const bool available = mixer->IsAvailable();
    orvia::ServiceOrDefault<CRegistryStore>().WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Simulated SD Mixer"), 0);
    CLogger::SetProgramFolder(program);
    EXPECT_TRUE(available);
    EXPECT_TRUE(mixer->CanSchedule());

    CMfcglView* view = app.GetCanvasView();
    if (!view)
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    CMainFrameWnd* window = app.GetMainWindow();
    ASSERT_NE(window, nullptr);

    // The canvas frame's Read FX bar lists the stored effect and takes it.
    orvia::CMainFrame* frame = app.GetMainFrame();
    const QString effects = frame->GetAssetDirectory(QStringLiteral("EFFECTS"));
    ASSERT_TRUE(QDir().mkpath(effects));
    QFile file(QDir(effects).filePath(QStringLiteral("News.efx")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_NE(window->GetChildFrame(), nullptr);
    CReadEffectsDlg* bar = window->GetChildFrame()->ReadEffectsBar();
    ASSERT_NE(bar, nullptr);
    bar->FillEffectList();
    ASSERT_GE(bar->EffectCombo()->findText(QStringLiteral("News")), 0);
    bar->EffectCombo()->setCurrentIndex(bar->EffectCombo()->findText(QStringLiteral("News")));
    bar->EffectCombo()->activated(bar->EffectCombo()->currentIndex());
    EXPECT_EQ(frame->GetReadEffectsPath(), QDir(effects).filePath(QStringLiteral("News.efx")));
    bar->TakeButton()->click();
    QElapsedTimer timer;
    timer.start();
    while (bar->IsTaking() && timer.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(bar->IsTaking());
    QFile::remove(file.fileName());

    // The properties window shows "Masking" on its tabs.
    QMdiSubWindow* propertiesFrame = app.GetPropertiesFrame();
    ASSERT_NE(propertiesFrame, nullptr);
    auto* properties = dynamic_cast<CStyleView*>(propertiesFrame->widget());
    ASSERT_NE(properties, nullptr);
    CMasksPropPage* masks = properties->Pages()->MasksPage();
    ASSERT_NE(masks, nullptr);
    EXPECT_EQ(properties->Sheet()->FindPage(QStringLiteral("Masking")), masks);
    EXPECT_TRUE(properties->Sheet()->SetActivePage(masks));
    ASSERT_NE(properties->Sheet()->Tabs(), nullptr);
    EXPECT_TRUE(properties->Sheet()->Tabs()->IsTabEnabled(properties->Sheet()->indexOf(masks)));

    // The font bar's character map.
    auto* fonts = dynamic_cast<orvia::ui::CFontDlgBar*>(window->GetFontBar());
    ASSERT_NE(fonts, nullptr);
    ASSERT_NE(fonts->CharacterMapButton(), nullptr);
    fonts->CharacterMapButton()->click();
    QPointer<orvia::ui::CTTFontPreviewDlg> map = fonts->OpenCharacterMap();
    ASSERT_FALSE(map.isNull());
    map->reject();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // "Show 2D Object Properties" on a selected picture shows its dialog.
    CSceneGraph* scene = view->GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    auto* image = new C2DObjectPrimitive;
    auto* node = new CNode(image, nullptr, true);
    node->SetName(QStringLiteral("Logo"));
    scene->AddLink(node, nullptr, -1, false);
    view->GetDocument()->SelectNode(node, true, false, false, scene);
    ASSERT_EQ(view->GetDocument()->GetSelectedNode(scene), node);
    auto* bars = dynamic_cast<orvia::ui::CPropertyBars*>(orvia::Service<orvia::views::IPropertyBar>());
    ASSERT_NE(bars, nullptr);
    view->OnCommand(orvia::cmd::ID_SHOW_2D_OBJECT_PROPERTIES);
    orvia::ui::C2DObjectDialog* dialog = bars->Object2DDialog(*view);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->Object(), image);
    EXPECT_EQ(frame->Preferences().Get(orvia::PrefInt::Show2DObjectDialog), 1);
    view->OnCommand(orvia::cmd::ID_SHOW_2D_OBJECT_PROPERTIES);
    EXPECT_FALSE(dialog->isVisible());

    // "Show 3D Object Properties" toggles the 3D object dialog the same way.
    view->OnCommand(orvia::cmd::ID_SHOW_3D_OBJECT_PROPERTIES);
    ASSERT_NE(bars->ObjectDialog(*view), nullptr);
    EXPECT_TRUE(bars->ObjectDialog(*view)->isVisible());
    EXPECT_EQ(frame->Preferences().Get(orvia::PrefInt::Show3DObjectDialog), 1);
    view->OnCommand(orvia::cmd::ID_SHOW_3D_OBJECT_PROPERTIES);
    EXPECT_FALSE(bars->ObjectDialog(*view)->isVisible());
    EXPECT_EQ(frame->Preferences().Get(orvia::PrefInt::Show3DObjectDialog), 0);

    // "Data Object Parameters" opens the installed dialog on the scene's list.
    orvia::cmd::CommandState parameters;
    ASSERT_TRUE(view->OnUpdateCommand(orvia::cmd::ID_DATA_OBJECT_PARAMETERS, parameters));
    EXPECT_TRUE(parameters.enabled);
    bool shown = false;
    QTimer::singleShot(50, [&shown] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* open = dynamic_cast<orvia::ui::CDataObjectParamsDlg*>(widget); open && open->isVisible()) {
                shown = true;
                open->reject();
            }
        }
    });
    view->OnCommand(orvia::cmd::ID_DATA_OBJECT_PARAMETERS);
    EXPECT_TRUE(shown);
    app.ExitInstance();
}

} // namespace
