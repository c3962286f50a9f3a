// The program with one simulated HD board ("Simulated HD Boards" 1), run
// headless for an automation client on a session bus of the test's own: the
// board search attaches one HD-board output (kind 64) and says so in its
// start-up line, message 42 played on frame buffer 1 over D-Bus goes to the
// board, which counts the frames written, and the hardware sheet's
// "Advanced >>" button of that output runs its register dump. The GPI
// manager takes the board's GPIs through its driver.

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "mainframe/ports/HardwareConfiguration.h"
#include "output/FrameBufferManager.h"
#include "output/hdboard/FrameBufferSolvaneHD.h"
#include "output/hdboard/HdDriverLibrary.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/StringEntryDialog.h"
#include "support/LogCapture.h"
#include "support/ProgramArguments.h"
#include "support/SimHdBoards.h"
#include "support/TempDir.h"
#include "AutomationBusClient.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "ui/eventdialogs/HardwareConfigurationSheet.h"
#include "ui/eventdialogs/ZarnLESettingPage.h"

#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

using orvia::test::Invoke;

using orvia::test::CreateServerObject;
using orvia::test::OwnSessionBus;
using orvia::test::SimHdBoards;
using orvia::test::Value;

// FrameBuffer.Play's option of a play at once.
constexpr int kHdImmediatePlay = 0;

// The operator's answer to a text entry dialog.
class HdServiceWord : public orvia::IStringEntryDialog
{
public:
    explicit HdServiceWord(QString text) : m_text(std::move(text)) {}
    bool Ask(const QString& prompt, int, QString* text) override
    {
        prompts.push_back(prompt);
        *text = m_text;
        return true;
    }
    std::vector<QString> prompts;

private:
    QString m_text;
};

TEST(HdBoardOutputs, ASimulatedBoardPlaysMessage42OverTheBus)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr) << "the application object makes its own Qt application";
    orvia::test::ProgramArguments commandLine{"--headless", "-FORCESERVER"};
    OwnSessionBus bus;
    ASSERT_FALSE(bus.Address().isEmpty()) << "dbus-daemon did not start";
    orvia::test::LogCapture log;
    SimHdBoards sim(1);
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    {
        CTimelineDoc* document = app.GetTimelineDoc();
        ASSERT_NE(document, nullptr);
        orvia::IFrameBufferManager* manager = document->GetFrameBufferMgr();
        ASSERT_NE(manager, nullptr);
        orvia::CFrameBufferSolvaneHD* board = nullptr;
        for (int32_t n = 1; n < manager->GetCount(); ++n)
            if (auto* buffer = dynamic_cast<orvia::CFrameBufferSolvaneHD*>(manager->GetFrameBuffer(n)))
                board = board ? board : buffer;
        ASSERT_NE(board, nullptr) << "no HD board output";
        EXPECT_EQ(board->GetOutputKind(), 64);
        EXPECT_EQ(board->GetBoardNum(), 0);
        ASSERT_TRUE(SimHdBoards::Loaded());
        EXPECT_EQ(log.Count("SplashScreen", ", 1 SHD boards, 0 GPU outputs"), 1u);
        // The board search made the GPI manager with the HD board's GPIs over its driver.
        EXPECT_EQ(log.Count("Main", "HD board GPIs through the HD board driver"), 1u);

        const QString message = document->GetMessageFilePath(42, QStringLiteral(".orv"));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(message).absolutePath()));
        document->GetCurrentScene()->CreateDefaultContent();
        ASSERT_TRUE(document->SaveMessage(message));

        QDBusConnection client = QDBusConnection::connectToBus(bus.Address(), QStringLiteral("hd-client"));
        ASSERT_TRUE(client.isConnected());
        const QDBusMessage created = CreateServerObject(client);
        ASSERT_EQ(created.type(), QDBusMessage::ReplyMessage) << created.errorMessage().toStdString();
        const QString root = created.arguments().value(0).value<QDBusObjectPath>().path();
        const QString service = created.service();

        // Message 42 read into the HD output's frame buffer and played there.
        const int number = board->GetNumber();
        const QString fb = Value(Invoke(client, service, root, "FrameBuffer", 1, {number})).value<QDBusObjectPath>().path();
        ASSERT_TRUE(fb.startsWith(QStringLiteral("/Orvia/Object/"))) << fb.toStdString();
        const QDBusMessage loaded = Invoke(client, service, fb, "Load", 1, {42, 0});
        ASSERT_EQ(loaded.type(), QDBusMessage::ReplyMessage) << loaded.errorMessage().toStdString();
        const long long writtenBefore = SimHdBoards::FramesWritten(0);
        const int64_t boardWritesBefore = board->FramesWritten();
        const QDBusMessage played = Invoke(client, service, fb, "Play", 1, {kHdImmediatePlay});
        ASSERT_EQ(played.type(), QDBusMessage::ReplyMessage) << played.errorMessage().toStdString();
        QElapsedTimer waited;
        waited.start();
        while ((board->FramesOnAir() < 1 || board->IsRunning()) && waited.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_FALSE(board->IsRunning());
        // The board counted the play's frames (the message is a still: one frame at least).
        EXPECT_GE(board->FramesWritten() - boardWritesBefore, 1);
        EXPECT_GE(SimHdBoards::FramesWritten(0) - writtenBefore, board->FramesWritten() - boardWritesBefore);
        EXPECT_GE(board->FramesOnAir(), 1);
        EXPECT_EQ(board->StreamErrors(), 0);
        EXPECT_EQ(board->DroppedFrames(), 0);
        EXPECT_FALSE(SimHdBoards::LinesStartingWith("StartAnimation(0)").empty());

        // The hardware sheet's "Advanced >>" of that output: the register dump.
        orvia::IHardwareConfiguration* sheet = orvia::Service<orvia::IHardwareConfiguration>();
        ASSERT_NE(sheet, nullptr);
        const std::string dump = orvia::JoinHdPath(orvia::CHdDriverLibrary::Process().ProgramFolder(), "ListRegisters.txt");
        std::remove(dump.c_str());
        HdServiceWord registers(QStringLiteral("registers"));
        orvia::ScopedService<orvia::IStringEntryDialog> dialog(&registers);
        bool clicked = false;
        auto* sheetDialog = dynamic_cast<CHardwareConfigurationSheet*>(sheet);
        ASSERT_NE(sheetDialog, nullptr);
        const int32_t output = board->GetOutputIndex();
        QTimer::singleShot(0, [&clicked, sheetDialog, output] {
            // The settings page's "Advanced >>" of that output.
            CZarnLESettingPage* page = sheetDialog->SettingsPage();
            if (page) {
                sheetDialog->Pages()->setCurrentWidget(page);
                page->SelectOutput(output);
                if (page->AdvancedButton()->isEnabled()) {
                    page->AdvancedButton()->click();
                    clicked = true;
                }
            }
            sheetDialog->reject();
        });
        sheet->Run(0);
        EXPECT_TRUE(clicked);
        ASSERT_EQ(registers.prompts.size(), 1u);
        EXPECT_EQ(registers.prompts.front(), QStringLiteral("SolvaneHD Board 0: registers, clear or driver"));
        std::ifstream file(dump);
        EXPECT_TRUE(file.good()) << dump;
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find("BAR 2 Reg 134 ----- "), std::string::npos);
        std::remove(dump.c_str());
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("hd-client"));
    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace
