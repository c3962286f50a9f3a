// The program with two simulated SD boards ("Simulated SD Boards" 2), run
// headless for an automation client on a session bus of the test's own:
// the board search attaches two SD-board outputs (kind 8), a board command
// from ExecuteLECommand reaches board 0, and a message played on frame
// buffer 1 goes to its board out of field memory, frame by frame.

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "output/FrameBufferManager.h"
#include "output/framebuffer/FrameBuffer.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/StringEntryDialog.h"
#include "support/ProgramArguments.h"
#include "support/SimSdBoards.h"
#include "ui/MainFrameWnd.h"
#include "ui/ports/MultiFxControl.h"
#include "ui/sdboard/MultiFxDlg.h"
#include "support/TempDir.h"
#include "AutomationBusClient.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QSpinBox>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

using orvia::test::Invoke;

using orvia::test::CreateServerObject;
using orvia::test::OwnSessionBus;
using orvia::test::SimSdBoards;
using orvia::test::Value;

// FrameBuffer.Play's option of a play at once.
constexpr int kSdImmediatePlay = 0;

// The operator's answer to a text entry dialog.
class FirstAidAnswer : public orvia::IStringEntryDialog
{
public:
    explicit FirstAidAnswer(QString text) : m_text(std::move(text)) {}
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

// The index of the first recorded line that holds `text` at or after `from`, or -1.
int FindSimLine(const std::vector<std::string>& lines, const std::string& text, int from)
{
    for (int i = std::max(from, 0); i < static_cast<int>(lines.size()); ++i)
        if (lines[static_cast<size_t>(i)].find(text) != std::string::npos)
            return i;
    return -1;
}

// Sets slot `slot` of the dialog through its controls.
void SdOutputsChooseSlot(QWidget& dialog, int32_t slot, int32_t offset, bool loop, int32_t length)
{
    const QString number = QString::number(slot);
    dialog.findChild<QCheckBox*>(QStringLiteral("FB ") + number)->setChecked(true);
    dialog.findChild<QSpinBox*>(QStringLiteral("Offset ") + number)->setValue(offset);
    dialog.findChild<QCheckBox*>(QStringLiteral("Loop ") + number)->setChecked(loop);
    dialog.findChild<QSpinBox*>(QStringLiteral("Length ") + number)->setValue(length);
}

TEST(SdBoardOutputs, TwoSimulatedBoardsTakeCommandsAndStills)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr) << "the application object makes its own Qt application";
    orvia::test::ProgramArguments commandLine{"--headless", "-FORCESERVER"};
    OwnSessionBus bus;
    ASSERT_FALSE(bus.Address().isEmpty()) << "dbus-daemon did not start";
    SimSdBoards sim(2);
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    {
        CTimelineDoc* document = app.GetTimelineDoc();
        ASSERT_NE(document, nullptr);
        orvia::IFrameBufferManager* manager = document->GetFrameBufferMgr();
        ASSERT_NE(manager, nullptr);
        int sdOutputs = 0;
        for (int32_t n = 1; n < manager->GetCount(); ++n) {
            auto* buffer = dynamic_cast<orvia::CFrameBuffer*>(manager->GetFrameBuffer(n));
            sdOutputs += buffer && buffer->GetOutputKind() == 8 ? 1 : 0;
        }
        EXPECT_EQ(sdOutputs, 2);
        ASSERT_TRUE(SimSdBoards::Loaded());
        const std::vector<std::string> started = SimSdBoards::Lines();
        EXPECT_NE(FindSimLine(started, "do_DBoot(1, ZarnLe.out, 0)", 0), -1);
        // Each board took its output's start-up record: without a stored one,
        // the 525-line standard (its line standard, then its blanking).
        const int standard = FindSimLine(started, "cmd(0, S5)", 0);
        EXPECT_GE(standard, 0);
        EXPECT_GT(FindSimLine(started, "cmd(0, BL, 20)", standard), standard);
        EXPECT_NE(FindSimLine(started, "cmd(1, S5)", 0), -1);

        const QString message = document->GetMessageFilePath(42, QStringLiteral(".orv"));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(message).absolutePath()));
        document->GetCurrentScene()->CreateDefaultContent();
        ASSERT_TRUE(document->SaveMessage(message));

        QDBusConnection client = QDBusConnection::connectToBus(bus.Address(), QStringLiteral("sd-client"));
        ASSERT_TRUE(client.isConnected());
        const QDBusMessage created = CreateServerObject(client);
        ASSERT_EQ(created.type(), QDBusMessage::ReplyMessage) << created.errorMessage().toStdString();
        const QString root = created.arguments().value(0).value<QDBusObjectPath>().path();
        const QString service = created.service();

        SimSdBoards::ClearRecord();
        const QDBusMessage command = Invoke(client, service, root, "ExecuteLECommand", 1, {QStringLiteral("\\VY\\1\\\\"), 0});
        ASSERT_EQ(command.type(), QDBusMessage::ReplyMessage) << command.errorMessage().toStdString();
        EXPECT_TRUE(Value(command).toBool());
        EXPECT_NE(FindSimLine(SimSdBoards::Lines(), "cmd(0, VY, 1)", 0), -1);
        // A board the machine lacks takes nothing.
        EXPECT_FALSE(Value(Invoke(client, service, root, "ExecuteLECommand", 1, {QStringLiteral("\\VY\\1\\\\"), 3})).toBool());

        // Message 42 read into frame buffer 1 and played there: board 0
        // plays it out of field memory, frame by frame in order.
        const QString fb1 = Value(Invoke(client, service, root, "FrameBuffer", 1, {1})).value<QDBusObjectPath>().path();
        ASSERT_TRUE(fb1.startsWith(QStringLiteral("/Orvia/Object/"))) << fb1.toStdString();
        const QDBusMessage loaded = Invoke(client, service, fb1, "Load", 1, {42, 0});
        ASSERT_EQ(loaded.type(), QDBusMessage::ReplyMessage) << loaded.errorMessage().toStdString();
        SimSdBoards::ClearRecord();
        const QDBusMessage played = Invoke(client, service, fb1, "Play", 1, {kSdImmediatePlay});
        ASSERT_EQ(played.type(), QDBusMessage::ReplyMessage) << played.errorMessage().toStdString();
        QElapsedTimer waited;
        waited.start();
        while (FindSimLine(SimSdBoards::Lines(), "DUnLockFieldMemory(2, 0)", 0) < 0 && waited.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        const std::vector<std::string> lines = SimSdBoards::Lines();
        const int start = FindSimLine(lines, "cmd(0, BA, 2, -1)", 0);
        EXPECT_GE(start, 0);
        EXPECT_LT(FindSimLine(lines, "DLockAndLoadFieldMemory(0, 2)", 0), start);
        // The message is a still: its one frame, then the board is stopped.
        EXPECT_EQ(SimSdBoards::ShownFrames(lines, 0), std::vector<int>{0});
        const int broken = FindSimLine(lines, "DBreakPCBLIX(0)", start);
        EXPECT_GT(broken, start);
        EXPECT_GT(FindSimLine(lines, "DUnLockFieldMemory(2, 0)", broken), broken);
        EXPECT_EQ(FindSimLine(lines, "field(1,", 0), -1) << "board 1 showed nothing";

        // First aid's "reboot": the main frame closes board 0 and boots it
        // again, once the output no longer plays.
        auto* first = dynamic_cast<orvia::CFrameBuffer*>(manager->GetFrameBuffer(1));
        ASSERT_NE(first, nullptr);
        const QDBusMessage stopped = Invoke(client, service, fb1, "Stop", 1, {0});
        ASSERT_EQ(stopped.type(), QDBusMessage::ReplyMessage) << stopped.errorMessage().toStdString();
        waited.restart();
        while (first->IsRunning() && waited.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        ASSERT_FALSE(first->IsRunning());
        FirstAidAnswer reboot(QStringLiteral("reboot"));
        orvia::ScopedService<orvia::IStringEntryDialog> dialog(&reboot);
        SimSdBoards::ClearRecord();
        EXPECT_TRUE(first->AdvancedSettings(nullptr));
        ASSERT_EQ(reboot.prompts.size(), 1u);
        EXPECT_EQ(reboot.prompts.front(), QStringLiteral("BLIX Board First Aid Kit"));
        const std::vector<std::string> rebooted = SimSdBoards::Lines();
        const int closed = FindSimLine(rebooted, "DClose(0)", 0);
        EXPECT_GE(closed, 0);
        EXPECT_GT(FindSimLine(rebooted, "do_DBoot(0, ZarnLe.out, 0)", closed), closed);
        EXPECT_EQ(first->GetBoardNum(), 0);

        // The multi-effect dialog, made with the board tools: Window |
        // "MultiFX Control" shows it; its frame slider draws the outputs of
        // slots 1 and 2 each at its offset into the group's frame.
        auto* effects = orvia::Service<orvia::ui::IMultiFxControl>();
        ASSERT_NE(effects, nullptr);
        auto* multiFx = dynamic_cast<orvia::ui::CMultiFxDlg*>(effects->MultiFxDialog());
        ASSERT_NE(multiFx, nullptr);
        if (CMainFrameWnd* window = app.GetMainWindow()) {
            EXPECT_TRUE(window->OnCommand(orvia::cmd::ID_MULTIFX_CONTROL));
            EXPECT_TRUE(multiFx->isVisible());
        }
        auto* slot1 = dynamic_cast<orvia::CFrameBuffer*>(manager->GetFrameBuffer(1));
        auto* slot2 = dynamic_cast<orvia::CFrameBuffer*>(manager->GetFrameBuffer(2));
        ASSERT_NE(slot1, nullptr);
        ASSERT_NE(slot2, nullptr);
        SdOutputsChooseSlot(*multiFx, 1, 0, false, 100);
        SdOutputsChooseSlot(*multiFx, 2, 5, false, 100);
        multiFx->OnFrameSlider(12);
        EXPECT_EQ(slot1->GetCurrentFrame(), 12);
        EXPECT_EQ(slot2->GetCurrentFrame(), 7);
        multiFx->hide();
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("sd-client"));
    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace
