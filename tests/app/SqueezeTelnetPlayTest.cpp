// The program with two simulated SD boards and squeezeback slots 5 and 10
// active on every tab, driven over telnet: a play request for output 15
// plays slot 5 in on both boards (its settings, then the play-in command);
// one for output 30 plays slot 10 out and returns once both boards are idle.
// A squeezeback GPI plays its slot; the squeezeback record target saves the
// set as a message, whose read makes it the working set again.

#include "LoopbackTelnet.h"
#include "app/GpiServices.h"
#include "app/OrviaApp.h"
#include "document/ports/RecordTargets.h"
#include "events/gpi/DialogLEGpioMgr.h"
#include "events/gpi/GPIPin.h"
#include "mainframe/MainFrame.h"
#include "mainframe/ports/ControlPanel.h"
#include "mainframe/ports/FrameBufferStatusView.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/FrameBufferMgr.h"
#include "output/sdboard/squeeze/SqueezeCommands.h"
#include "output/sdboard/squeeze/SqueezeFiles.h"
#include "platform/egl/EglContext.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "support/ProgramArguments.h"
#include "support/LogCapture.h"
#include "support/SimSdBoards.h"
#include "support/TempDir.h"
#include "ui/sdboard/BlixPanel.h"
#include "ui/sdboard/DialogLESqueezeBack.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The frame-buffer views' updates: (frame buffer, kind).
struct SqueezeReadViews : orvia::IFrameBufferStatusView
{
    bool SetStatus(orvia::CFrameBuffer& buffer, int32_t kind) override
    {
        updated.emplace_back(buffer.GetNumber(), kind);
        return true;
    }
    std::vector<std::pair<int32_t, int32_t>> updated;
};

namespace telnet = orvia::test::telnet;
using orvia::test::SimSdBoards;

size_t SqueezeLineAt(const std::vector<std::string>& lines, const std::string& text)
{
    const auto found = std::find(lines.begin(), lines.end(), text);
    return found == lines.end() ? std::string::npos : static_cast<size_t>(found - lines.begin());
}

bool WaitForSqueezeLines(const std::vector<std::string>& wanted)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        const std::vector<std::string> lines = SimSdBoards::Lines();
        if (std::all_of(wanted.begin(), wanted.end(),
                        [&](const std::string& line) { return SqueezeLineAt(lines, line) != std::string::npos; }))
            return true;
        if (waited.elapsed() > 30000) {
            for (const std::string& line : lines)
                ADD_FAILURE() << line;
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
}

TEST(SqueezeTelnetPlay, Output15PlaysSlot5InOnBothBoardsAndOutput30WaitsForThemToBeIdle)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    const orvia::test::TempDir dir;
    const std::string messages = dir.file("messages");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(messages)));
    const std::string settings = orvia::CSqueezeFiles::PathIn(messages, orvia::CSqueezeFiles::kSettingsFileName);
    for (int32_t board = 0; board < orvia::kSqueezeBoards; ++board)
        for (int32_t slot = 0; slot < orvia::kSqueezeSlots; ++slot) {
            orvia::SqueezeSettings record{};
            record.aStartWidth = 300;
            record.aFrames = 15;
            record.aOn = 1;
            // Active on every tab: the tabs whose outputs are the SD boards play.
            record.active = slot == 1 || slot == 4 || slot == 9;
            if (slot == 1)
                record.gpiIn = record.gpiOut = 7;
            ASSERT_TRUE(orvia::CSqueezeFiles::WriteSettings(settings, board, slot, record, nullptr));
        }
    const uint16_t port = telnet::FreePort();
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    store.SetString(QStringLiteral("Preference"), QStringLiteral("MESSAGES"), QString::fromStdString(messages));
    store.SetDword(QStringLiteral("VLemulation"), QStringLiteral("SerialPort"), 4);
    store.SetDword(QStringLiteral("VLemulation"), QStringLiteral("Telnet Port"), port);
    // A simulated GPI device of 8 pins.
    store.SetDword(CDialogLEGpioMgr::kConfigKey, orvia::CGpiServices::kSimulatedPinsValue, 8);
    SimSdBoards sim(2);
    SimSdBoards::Set("busy_reads", 3);

    orvia::test::ProgramArguments commandLine{"--headless"};
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    {
        if (!orvia::EglContext::Root())
            GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
        orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
        int client = -1;
        ASSERT_TRUE(telnet::WhileServing([&] {
            client = telnet::ConnectTo(port);
            if (client >= 0)
                telnet::ReadFor(client, "\r\n\r\n", std::chrono::seconds(60));
        }));
        ASSERT_GE(client, 0) << "no telnet session on port " << port;
        SimSdBoards::ClearRecord();
        std::string reply;
        EXPECT_TRUE(telnet::WhileServing([&] { reply = telnet::Exchange(client, "V\\6\\15\\1\\\\\r"); }));
        EXPECT_EQ(reply, "*\r\n");
        const std::string a5 = "cmd(0, SQ, S, 5, 1, 0, 0, 0, 0, 300, 0, 0, 0, 30, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0)";
        const std::string b5 = "cmd(1, SQ, S, 5, 1, 0, 0, 0, 0, 300, 0, 0, 0, 30, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0)";
        ASSERT_TRUE(WaitForSqueezeLines({a5, b5, "cmd(0, SQ, P, 5, 3, F, N)", "cmd(1, SQ, P, 5, 3, F, N)"}))
            << "the boards got the slot";
        std::vector<std::string> lines = SimSdBoards::Lines();
        EXPECT_LT(SqueezeLineAt(lines, a5), SqueezeLineAt(lines, "cmd(0, SQ, P, 5, 3, F, N)"));
        EXPECT_LT(SqueezeLineAt(lines, b5), SqueezeLineAt(lines, "cmd(1, SQ, P, 5, 3, F, N)"));
        EXPECT_NE(SqueezeLineAt(lines, "cmd(1, SQ, S, 5, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)"),
                  std::string::npos)
            << "Video B's settings follow in the same write";

        EXPECT_TRUE(telnet::WhileServing([&] { reply = telnet::Exchange(client, "V\\6\\30\\1\\\\\r"); }));
        EXPECT_EQ(reply, "*\r\n");
        ASSERT_TRUE(WaitForSqueezeLines({"cmd(0, SQ, P, 10, 3, R, N)", "cmd(1, SQ, P, 10, 3, R, N)",
                                         "squeeze idle(0)", "squeeze idle(1)"}));
        lines = SimSdBoards::Lines();
        EXPECT_LT(SqueezeLineAt(lines, "cmd(1, SQ, P, 10, 3, R, N)"), SqueezeLineAt(lines, "squeeze idle(0)"))
            << "the boards are waited for after the play-out";
        // The request ended with the boards idle: the next command is served.
        EXPECT_TRUE(telnet::WhileServing([&] { reply = telnet::Exchange(client, "V\\0\\\\\r"); }));
        EXPECT_EQ(reply.substr(0, 3), "*\r\n");
        ::close(client);

        // GPI 7, the IN and the OUT number of slot 2, plays it in and at once out.
        CDialogLEGpioMgr* gpis = orvia::Service<CDialogLEGpioMgr>();
        ASSERT_NE(gpis, nullptr);
        ASSERT_TRUE(gpis->AssignPin(kGpiSqueezeback, 7, nullptr, false));
        SimSdBoards::ClearRecord();
        gpis->TriggerPin(7, 0, 0);
        lines = SimSdBoards::Lines();
        EXPECT_LT(SqueezeLineAt(lines, "cmd(0, SQ, P, 2, 3, F, N)"), SqueezeLineAt(lines, "cmd(0, SQ, P, 2, 3, R, N)"));
        EXPECT_NE(SqueezeLineAt(lines, "cmd(0, SQ, P, 2, 3, R, N)"), std::string::npos);

        // The record dialog's squeezeback target saves the set as a message;
        // reading that message makes it the working set again.
        orvia::IRecordTargets* targets = orvia::Service<orvia::IRecordTargets>();
        ASSERT_NE(targets, nullptr);
        ASSERT_TRUE(targets->CanRecord(11));
        const std::string saved = messages + "/00000077.orv";
        ASSERT_TRUE(targets->Record(11, QString::fromStdString(saved)));
        EXPECT_EQ(std::filesystem::file_size(saved), 17318364u);
        orvia::SqueezeSettings cleared{};
        ASSERT_TRUE(orvia::CSqueezeFiles::WriteSettings(settings, 0, 4, cleared, nullptr));
        orvia::CMainFrame* frame = orvia::Service<orvia::CMainFrame>();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->OnReadMessagePath(77, QString::fromStdString(saved)), 1);
        orvia::SqueezeSettings back{};
        ASSERT_TRUE(orvia::CSqueezeFiles::ReadSettings(settings, 0, 4, back, nullptr));
        EXPECT_EQ(back.active, 1) << "the message rewrote the working file";
        EXPECT_EQ(back.aStartWidth, 300);

        // Opening another "squeezeback.ini" by name: the quick tool plays from it.
        const std::string other = dir.file("other");
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(other)));
        const std::string otherSettings = other + "/SqueezeBack.ini";
        for (int32_t board = 0; board < orvia::kSqueezeBoards; ++board)
            for (int32_t slot = 0; slot < orvia::kSqueezeSlots; ++slot) {
                orvia::SqueezeSettings record{};
                record.active = slot == 2;
                ASSERT_TRUE(orvia::CSqueezeFiles::WriteSettings(otherSettings, board, slot, record, nullptr));
            }
        app.OpenDocumentFileW(QString::fromStdString(otherSettings), true);
        SimSdBoards::ClearRecord();
        orvia::IControlPanel* panel = orvia::Service<orvia::IControlPanel>();
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->RunSqueezebackEffect(13));
        lines = SimSdBoards::Lines();
        EXPECT_NE(SqueezeLineAt(lines, "cmd(0, SQ, P, 3, 3, F, N)"), std::string::npos);

        // The dialog's READ of a number reads it into the current tab's output,
        // made current for the read; the output current before comes back.
        auto* blix = dynamic_cast<orvia::ui::CBlixPanel*>(panel);
        ASSERT_NE(blix, nullptr);
        orvia::CFrameBufferMgr* manager = orvia::ui::CBlixPanel::GetFrameBufferMgr();
        ASSERT_NE(manager, nullptr);
        ASSERT_NE(manager->GetCurrentFrameBuffer(), nullptr);
        const int32_t before = manager->GetCurrentFrameBuffer()->GetNumber();
        orvia::test::LogCapture log;
        orvia::ui::CDialogLESqueezeBack dialog(blix);
        dialog.OnInitDialog();
        int32_t tab = 0;
        while (tab < orvia::kSqueezeBoards && (dialog.BoardOfTab(tab) < 0 || dialog.BoardOfTab(tab) == before))
            ++tab;
        ASSERT_LT(tab, orvia::kSqueezeBoards) << "another SD output than the current one";
        const int32_t target = dialog.BoardOfTab(tab);
        dialog.findChild<QTabBar*>()->setCurrentIndex(tab);
        dialog.findChild<QLineEdit*>(QStringLiteral("Msg"))->setText(QStringLiteral("42"));
        {
            // The output read into shows its new message in its view.
            SqueezeReadViews views;
            orvia::ScopedService<orvia::IFrameBufferStatusView> recording(&views);
            dialog.findChild<QPushButton*>(QStringLiteral("READ"))->click();
            EXPECT_EQ(views.updated, (std::vector<std::pair<int32_t, int32_t>>{{target, 1}}));
        }
        const std::vector<std::string> activations = log.Lines("Main");
        const auto activating = [](int32_t number) {
            const std::string text = ": Activating FB" + std::to_string(number);
            return [text](const std::string& line) {
                return line.size() >= text.size() && line.compare(line.size() - text.size(), text.size(), text) == 0;
            };
        };
        const auto into = std::find_if(activations.begin(), activations.end(), activating(target));
        ASSERT_NE(into, activations.end()) << ::testing::PrintToString(activations);
        EXPECT_NE(std::find_if(into, activations.end(), activating(before)), activations.end())
            << ::testing::PrintToString(activations);
        EXPECT_EQ(manager->GetCurrentFrameBuffer()->GetNumber(), before);
    }
    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace
