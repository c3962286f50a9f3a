// The clip server in the running program, against the simulated server on
// loopback: "Import from Clip Server" brings a still into the canvas as an
// image object, "Export to Clip Server" with Still ID 12 sends the canvas
// at the server's still size (the server then holds the converted still
// "0012"), and the clip device "Quelta DDR" is what clips of that device find.

#include "app/OrviaApp.h"

#include "devices/clipserver/ClipServerSettings.h"
#include "document/commands/CommandIds.h"
#include "platform/registry/RegistryStore.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/ClipDevices.h"
#include "scene/primitive/ClipData.h"
#include "platform/services/ServiceSlot.h"
#include "support/ProgramArguments.h"
#include "ui/MainFrameWnd.h"
#include "ui/OrviaStatusBar.h"
#include "ui/clipdevices/ClipPanelTemplate.h"
#include "ui/clipdevices/ClipServerExportDlg.h"
#include "ui/clipdevices/ClipServerImportDlg.h"
#include "ui/clipdevices/clippanel/ClipFileView.h"
#include "views/MfcglView.h"

#include "SimClipServer.h"
#include "support/LogCapture.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

constexpr int32_t kStillWidth = 64;
constexpr int32_t kStillHeight = 48;

// A still of solid opaque red (B, G, R, A) with its information record.
orvia::sim::SimStill RedStill(const std::string& id)
{
    orvia::sim::SimStill still;
    still.width = 256;
    still.height = 256;
    for (int i = 0; i < 256 * 256; ++i)
        still.pixels += std::string{char(0), char(0), char(255), char(255)};
    still.info.assign(24, std::string());
    still.info[1] = id;
    return still;
}

TEST(OrviaAppClipServer, AStillComesInAsAnObjectAndTheCanvasGoesOutAsStillTwelve)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    orvia::test::ProgramArguments commandLine;
    orvia::test::LogCapture log;

    orvia::sim::CSimClipServer server;
    ASSERT_TRUE(server.Start(0));
    server.SetStillSize(kStillWidth, kStillHeight);
    server.PutStill("0007", RedStill("0007"));
    server.PutStill("CP2", RedStill("CP2"));
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    const QString section = QString::fromLatin1(orvia::clipserver::kSettingsSection);
    store.WriteProfileInt(section, QStringLiteral("Port"), server.Port());
    store.WriteProfileString(section, QStringLiteral("Still Host"), QStringLiteral("127.0.0.1"));

    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    ::unsetenv("DISPLAY");
    CMainFrameWnd* window = app.GetMainWindow();
    ASSERT_NE(window, nullptr);
    CMfcglView* view = app.GetCanvasView();
    if (!view)
        GTEST_SKIP() << "OpenGL cannot start here: no canvas view";
    CSceneGraph* scene = view->GetCurrentScene();
    ASSERT_NE(scene, nullptr);

    // The clips of the DDR find the clip server's device.
    orvia::IClipDevices* devices = orvia::Service<orvia::IClipDevices>();
    ASSERT_NE(devices, nullptr);
    EXPECT_EQ(devices->GetLastError(CClipData::kClipServerDevice),
              QStringLiteral("The Clip Server DDR is not enabled"));

    // Import: "Preview Channel 2" asks for "CP2" whatever the Still ID says;
    // then still 7 as an object.
    std::vector<CClipServerImportDlg::ImportResult> imports;
    std::string asked;
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<CClipServerImportDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->Source()->setCurrentIndex(5);
        dialog->StillId()->setText(QStringLiteral("7"));
        asked = dialog->StillName();
        dialog->AsObject()->setChecked(true);
        imports.push_back(dialog->OnImport());
        dialog->Source()->setCurrentIndex(3);
        imports.push_back(dialog->OnImport());
        dialog->StillId()->setText(QStringLiteral("99"));
        imports.push_back(dialog->OnImport());
        dialog->reject();
    });
    const int32_t nodesBefore = scene->NodeCount();
    EXPECT_TRUE(window->OnCommand(orvia::cmd::ID_IMPORT_FROM_CLIP_SERVER));
    EXPECT_EQ(asked, "CP2");
    using Import = CClipServerImportDlg::ImportResult;
    EXPECT_EQ(imports, (std::vector<Import>{Import::Object, Import::Object, Import::Nothing}))
        << "a still the server does not have imports nothing";
    EXPECT_EQ(scene->NodeCount(), nodesBefore + 2);

    // Export to still 12: the server holds the canvas at its still size.
    bool exported = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<CClipServerExportDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->Destination()->currentIndex(), 3) << "the first export offers \"File\"";
        dialog->StillId()->setText(QStringLiteral("12"));
        dialog->Description()->setText(QStringLiteral("Lower third"));
        exported = dialog->OnExport();
        if (dialog->isVisible())
            dialog->reject();
    });
    EXPECT_TRUE(window->OnCommand(orvia::cmd::ID_EXPORT_TO_CLIP_SERVER));
    EXPECT_TRUE(exported);
    const std::optional<orvia::sim::SimStill> held = server.FindStill("0012");
    ASSERT_TRUE(held.has_value());
    EXPECT_EQ(held->width, kStillWidth);
    EXPECT_EQ(held->height, kStillHeight);
    ASSERT_EQ(held->pixels.size(), size_t(kStillWidth * kStillHeight * 4));
    ASSERT_EQ(held->info.size(), 24u);
    EXPECT_EQ(held->info[1], "12");
    EXPECT_EQ(held->info[15], "Lower third");
    // The red stills are on the canvas: some pixel is opaque red (B, G, R, A).
    size_t red = 0;
    size_t covered = 0;
    for (size_t i = 0; i + 3 < held->pixels.size(); i += 4) {
        covered += held->pixels[i + 3] != 0;
        red += uint8_t(held->pixels[i + 2]) > 200 && uint8_t(held->pixels[i + 3]) == 255 && uint8_t(held->pixels[i]) < 50;
    }
    EXPECT_GT(red, 0u) << "the imported stills reach the exported picture; covered: " << covered;

    // Straight to a channel; the next dialog offers that channel again.
    int offered = -1;
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<CClipServerExportDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->Destination()->setCurrentIndex(7);
        exported = dialog->OnExport();
        if (dialog->isVisible())
            dialog->reject();
    });
    EXPECT_TRUE(window->OnCommand(orvia::cmd::ID_EXPORT_TO_CLIP_SERVER));
    EXPECT_TRUE(exported);
    EXPECT_TRUE(server.FindStill("V1").has_value()) << "Virtual Channel 1";
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<CClipServerExportDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        offered = dialog->Destination()->currentIndex();
        dialog->reject();
    });
    EXPECT_TRUE(window->OnCommand(orvia::cmd::ID_EXPORT_TO_CLIP_SERVER));
    EXPECT_EQ(offered, 7);

    EXPECT_EQ(app.ExitInstance(), 0);
    store.DeleteKey(section);
}

// The clip control panel drives the server's DDR: it lists the DDR, loads
// an event there (the panel's in and out span the event) and the status
// line names the server that holds it.
TEST(OrviaAppClipServerDdrPanel, ThePanelLoadsAnEventOnTheDdrAndNamesItsServer)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    orvia::test::ProgramArguments commandLine;

    orvia::sim::CSimClipServer server;
    ASSERT_TRUE(server.Start(0));
    server.SetEventDuration(120);
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    const QString section = QString::fromLatin1(orvia::clipserver::kSettingsSection);
    store.WriteProfileInt(section, QStringLiteral("Port"), server.Port());
    orvia::clipserver::WriteHostSetting(orvia::clipserver::ClipServerPart::Ddr, QStringLiteral("127.0.0.1"));
    orvia::clipserver::WriteFlagSetting(orvia::clipserver::ClipServerFlag::DdrEnabled, true);

    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    ::unsetenv("DISPLAY");
    CMainFrameWnd* window = app.GetMainWindow();
    ASSERT_NE(window, nullptr);
    auto* panels = orvia::Service<CClipPanelTemplate>();
    ASSERT_NE(panels, nullptr);
    ASSERT_TRUE(window->OnCommand(orvia::cmd::ID_CLIP_CONTROL_PANEL));
    CClipFileView* panel = panels->FirstPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->SelectListLine(QString::fromLatin1(CClipData::kClipServerDevice)));
    EXPECT_TRUE(panel->IsServerDevice());
    panel->SetClipId(QStringLiteral("5"));
    panel->OnLoad();
    EXPECT_EQ(panel->OutPoint() - panel->InPoint(), 119);
    EXPECT_EQ(window->GetStatusBar()->GetPaneText(0), QStringLiteral("Clip server event 5 loaded from 127.0.0.1"));

    panel->OnOK();
    for (int turn = 0; turn < 100 && !panels->Panels().empty(); ++turn)
        QCoreApplication::processEvents();
    EXPECT_TRUE(panels->Panels().empty());
    EXPECT_EQ(app.ExitInstance(), 0);
    store.DeleteKey(section);
}

} // namespace
