// The program run headless with a simulated display beside its own
// ("Simulated Displays" 1) named a GPU output screen ("GPU Output Screens"
// DISPLAY2) and a simulated HD board ("Simulated HD Boards" 1), for an
// automation client on a session bus of the test's own: the board search
// attaches one GPU output (kind 128) on that display and one HD-board output
// (kind 64), and says so in its start-up line; message 42 played on both
// over D-Bus is shown frame by frame at vertical sync on the display, which
// is off again once the play ends, and the board counts the frames written.
// The hardware sheet's "Advanced >>" of the GPU output opens its display's
// modes.

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "mainframe/ports/HardwareConfiguration.h"
#include "output/FrameBufferManager.h"
#include "output/displays/DisplayCollection.h"
#include "output/gpu/FrameBufferGpu.h"
#include "output/hdboard/FrameBufferSolvaneHD.h"
#include "output/ports/DisplayModesDialog.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "AutomationBusClient.h"
#include "support/LogCapture.h"
#include "support/ProgramArguments.h"
#include "support/SimHdBoards.h"
#include "ui/eventdialogs/HardwareConfigurationSheet.h"
#include "ui/eventdialogs/ZarnLESettingPage.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using orvia::test::Invoke;

using orvia::test::CreateServerObject;
using orvia::test::OwnSessionBus;
using orvia::test::Value;

constexpr int kGpuImmediatePlay = 0;

// The modes dialog the GPU output's advanced settings open.
class GpuModesDialogSeen : public orvia::IDisplayModesDialog
{
public:
    bool Run(orvia::Output::Display& display, void*) override
    {
        shown.push_back(display.GetShortName());
        return true;
    }
    std::vector<std::string> shown;
};

// Loads message 42 into frame buffer `number` over the bus and plays it.
void PlayMessage42Over(QDBusConnection& client, const QString& service, const QString& root, int32_t number)
{
    const QString fb = Value(Invoke(client, service, root, "FrameBuffer", 1, {number})).value<QDBusObjectPath>().path();
    ASSERT_TRUE(fb.startsWith(QStringLiteral("/Orvia/Object/"))) << fb.toStdString();
    const QDBusMessage loaded = Invoke(client, service, fb, "Load", 1, {42, 0});
    ASSERT_EQ(loaded.type(), QDBusMessage::ReplyMessage) << loaded.errorMessage().toStdString();
    const QDBusMessage played = Invoke(client, service, fb, "Play", 1, {kGpuImmediatePlay});
    ASSERT_EQ(played.type(), QDBusMessage::ReplyMessage) << played.errorMessage().toStdString();
}

// The display settings for the program's life.
class SimulatedGpuScreen
{
public:
    SimulatedGpuScreen()
    {
        CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
        store.WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Simulated Displays"), 1);
        store.WriteProfileString(QStringLiteral("Settings"), QStringLiteral("GPU Output Screens"),
                                 QStringLiteral("DISPLAY2"));
    }
    ~SimulatedGpuScreen()
    {
        CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
        store.WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Simulated Displays"), 0);
        store.WriteProfileString(QStringLiteral("Settings"), QStringLiteral("GPU Output Screens"), QString());
    }
};

TEST(GpuOutputApp, AMessagePlayedOverTheBusIsShownOnTheDisplayAndTheHdBoard)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr) << "the application object makes its own Qt application";
    orvia::test::ProgramArguments commandLine{"--headless", "-FORCESERVER"};
    OwnSessionBus bus;
    ASSERT_FALSE(bus.Address().isEmpty()) << "dbus-daemon did not start";
    orvia::test::LogCapture log;
    SimulatedGpuScreen screens;
    orvia::test::SimHdBoards boards(1);
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    {
        const orvia::Output::DisplayCollection* displays = orvia::Service<orvia::Output::DisplayCollection>();
        ASSERT_NE(displays, nullptr);
        EXPECT_EQ(displays->GetCount(), 2);
        EXPECT_EQ(log.Count("SplashScreen", ", 1 SHD boards, 1 GPU outputs"), 1u);
        CTimelineDoc* document = app.GetTimelineDoc();
        ASSERT_NE(document, nullptr);
        orvia::IFrameBufferManager* manager = document->GetFrameBufferMgr();
        ASSERT_NE(manager, nullptr);
        orvia::CFrameBufferGpu* gpu = nullptr;
        orvia::CFrameBufferSolvaneHD* board = nullptr;
        int32_t gpuNumber = -1;
        int gpuOutputs = 0;
        for (int32_t n = 1; n < manager->GetCount(); ++n) {
            if (auto* buffer = dynamic_cast<orvia::CFrameBufferGpu*>(manager->GetFrameBuffer(n))) {
                ++gpuOutputs;
                gpu = buffer;
                gpuNumber = n;
            }
            if (auto* buffer = dynamic_cast<orvia::CFrameBufferSolvaneHD*>(manager->GetFrameBuffer(n)))
                board = board ? board : buffer;
        }
        ASSERT_EQ(gpuOutputs, 1);
        ASSERT_NE(board, nullptr) << "no HD board output";
        EXPECT_EQ(gpu->GetOutputKind(), 128);
        EXPECT_EQ(board->GetOutputKind(), 64);
        ASSERT_NE(gpu->GetDisplay(), nullptr);
        EXPECT_EQ(gpu->GetDisplay()->GetShortName(), "DISPLAY2");
        uint32_t word = 0;
        ASSERT_TRUE(gpu->GetStandard(&word));
        EXPECT_EQ(word, 0x906u) << "the display's first mode";
        // Without a screen the modes dialog opens nothing.
        EXPECT_FALSE(gpu->AdvancedSettings(nullptr));

        const QString message = document->GetMessageFilePath(42, QStringLiteral(".orv"));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(message).absolutePath()));
        document->GetCurrentScene()->CreateDefaultContent();
        ASSERT_TRUE(document->SaveMessage(message));

        QDBusConnection client = QDBusConnection::connectToBus(bus.Address(), QStringLiteral("gpu-client"));
        ASSERT_TRUE(client.isConnected());
        const QDBusMessage created = CreateServerObject(client);
        ASSERT_EQ(created.type(), QDBusMessage::ReplyMessage) << created.errorMessage().toStdString();
        const QString root = created.arguments().value(0).value<QDBusObjectPath>().path();
        const QString service = created.service();

        const int64_t boardWritesBefore = board->FramesWritten();
        const long long simulatorWritesBefore = orvia::test::SimHdBoards::FramesWritten(0);
        PlayMessage42Over(client, service, root, gpuNumber);
        PlayMessage42Over(client, service, root, board->GetNumber());
        QElapsedTimer waited;
        waited.start();
        while ((gpu->GetLastShownFrame() < 0 || gpu->IsRunning() || board->FramesOnAir() < 1 || board->IsRunning()) &&
               waited.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_GE(gpu->GetLastShownFrame(), 0) << "the message reached the display's window";
        EXPECT_FALSE(gpu->IsRunning());
        ASSERT_NE(gpu->GetOutputWindow(), nullptr);
        EXPECT_GT(gpu->GetOutputWindow()->GetFramesDrawn(), 0);
        EXPECT_EQ(gpu->GetOutputWindow()->GetSwapInterval(), 0) << "vertical sync is off after the play";
        EXPECT_FALSE(board->IsRunning());
        EXPECT_GE(board->FramesWritten() - boardWritesBefore, 1) << "the board counted the play's frames";
        EXPECT_GE(orvia::test::SimHdBoards::FramesWritten(0) - simulatorWritesBefore,
                  board->FramesWritten() - boardWritesBefore);
        EXPECT_EQ(board->StreamErrors(), 0);

        // The hardware sheet's "Advanced >>" of the GPU output: its display's modes.
        GpuModesDialogSeen modes;
        orvia::ScopedService<orvia::IDisplayModesDialog> modesService(&modes);
        auto* sheet = dynamic_cast<CHardwareConfigurationSheet*>(orvia::Service<orvia::IHardwareConfiguration>());
        ASSERT_NE(sheet, nullptr);
        bool clicked = false;
        const int32_t output = gpu->GetOutputIndex();
        QTimer::singleShot(0, [&clicked, sheet, output] {
            if (CZarnLESettingPage* page = sheet->SettingsPage()) {
                sheet->Pages()->setCurrentWidget(page);
                page->SelectOutput(output);
                if (page->AdvancedButton()->isEnabled()) {
                    page->AdvancedButton()->click();
                    clicked = true;
                }
            }
            sheet->reject();
        });
        sheet->Run(0);
        EXPECT_TRUE(clicked) << "the GPU output's advanced settings are offered";
        EXPECT_EQ(modes.shown, std::vector<std::string>{"DISPLAY2"});
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("gpu-client"));
    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_EQ(orvia::Service<orvia::Output::DisplayCollection>(), nullptr) << "emptied at shutdown";
}

} // namespace
