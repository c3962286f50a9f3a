// A renderer board's GPI input reads its message in the running program:
// the main window's "&Global GPIs" opens "Configure Global GPIs", the
// operator assigns message 15 to GPI 3 and a message file to GPI 5 and
// enables them; each raised input reads its message into the canvas
// through the GPI manager's host and the main frame, and shutdown stores
// the assignments under "GlobalGPIs". The boards' inputs are test events.

#include "app/OrviaApp.h"

#include "devices/zarn/GlobalGpiControl.h"
#include "document/commands/CommandIds.h"
#include "platform/paths/PathService.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "support/LogCapture.h"
#include "support/ProgramArguments.h"
#include "support/TempDir.h"
#include "ui/MainFrameWnd.h"
#include "ui/clipdevices/GlobalGpiDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace global_gpi_trigger_test {

// GPIs 1 to 8 are the first board's connected inputs.
class TestBoardInputs
{
public:
    orvia::devices::GlobalGpiInputs Inputs()
    {
        orvia::devices::GlobalGpiInputs inputs;
        inputs.isOpen = [] { return true; };
        inputs.isConnectedInput = [](int32_t gpi) { return gpi >= 1 && gpi <= 8; };
        inputs.listText = [](int32_t gpi) { return QString::asprintf("* GPI %2d : INPUT (studio)", gpi); };
        inputs.waitForInput = [this](int32_t board, int32_t index) { return Event(board * 8 + index + 1); };
        return inputs;
    }
    std::shared_ptr<orvia::ThreadEvent> Event(int32_t gpi)
    {
        std::lock_guard lock(m_lock);
        std::shared_ptr<orvia::ThreadEvent>& event = m_events[gpi];
        if (!event)
            event = std::make_shared<orvia::ThreadEvent>(orvia::ThreadEvent::ResetMode::Automatic);
        return event;
    }
    bool IsArmed(int32_t gpi)
    {
        std::lock_guard lock(m_lock);
        return m_events.count(gpi) != 0;
    }

private:
    std::mutex m_lock;
    std::map<int32_t, std::shared_ptr<orvia::ThreadEvent>> m_events;
};

bool PumpUntil(const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents();
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

TEST(OrviaAppGlobalGpiTrigger, ARaisedInputReadsItsAssignedMessage)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    orvia::test::ProgramArguments commandLine;
    orvia::test::LogCapture log;
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    ::unsetenv("DISPLAY");
    CMainFrameWnd* window = app.GetMainWindow();
    ASSERT_NE(window, nullptr);
    auto* gpis = orvia::Service<orvia::devices::CGlobalGpiControl>();
    ASSERT_NE(gpis, nullptr) << "start-up makes the boards' global GPIs";
    TestBoardInputs boards;
    gpis->SetInputs(boards.Inputs());

    const std::filesystem::path folder = orvia::ServiceOrDefault<orvia::PathService>().MessagesFolder();
    std::filesystem::create_directories(folder);
    const std::string sample = orvia::test::testDataDir() + "/../../samples/messages/00000001.orv";
    std::filesystem::copy_file(sample, folder / "00000015.orv", std::filesystem::copy_options::overwrite_existing);
    orvia::test::TempDir other;
    const QString byPath = QString::fromStdString(other.file("weather.orv"));
    std::filesystem::copy_file(sample, byPath.toStdString());

    // The operator's answer: GPI 3 reads message 15, GPI 5 the file; on.
    QStringList rows;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = dynamic_cast<orvia::ui::CGlobalGPIDlg*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll.stop();
        QTreeWidget* list = dialog->List();
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem* row = list->topLevelItem(i);
            rows.append(row->text(0));
            const int32_t gpi = orvia::ui::CGlobalGPIDlg::RowGpi(*row);
            if (gpi == 3 || gpi == 5) {
                row->setCheckState(0, Qt::Checked);
                row->setText(1, gpi == 3 ? QStringLiteral("15") : byPath);
            }
        }
        dialog->EnableBox()->setChecked(true);
        dialog->accept();
    });
    poll.start();
    ASSERT_TRUE(window->OnCommand(orvia::cmd::ID_GLOBAL_GPIS));
    ASSERT_EQ(rows.size(), 8) << "one row for each connected input";
    EXPECT_EQ(rows.front(), QStringLiteral("* GPI  1 : INPUT (studio)"));
    ASSERT_TRUE(PumpUntil([&] { return boards.IsArmed(3) && boards.IsArmed(5); })) << "the worker arms both";

    CTimelineDoc* document = app.GetTimelineDoc();
    ASSERT_NE(document, nullptr);
    boards.Event(3)->Set();
    // The canvas reads the message (its number then steps on to the next).
    // The waits look at the log's files without closing the log: the GPI
    // worker writes its own line, which a close under it would drop.
    const auto reads = [&](const std::string& file) {
        return PumpUntil([&] { return log.CountWritten("Main", "Orvia Message " + file + " Loaded") == 1; });
    };
    EXPECT_TRUE(reads((folder / "00000015.orv").string())) << "GPI 3 reads message 15";
    EXPECT_TRUE(PumpUntil([&] { return log.CountWritten("Main", "Global GPI 3 reads \"15\"") == 1; }));
    boards.Event(5)->Set();
    EXPECT_TRUE(reads(byPath.toStdString())) << "GPI 5 reads the file by its path";

    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_EQ(orvia::Service<orvia::devices::CGlobalGpiControl>(), nullptr) << "shutdown takes the service away";
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    const QString stored = QStringLiteral("Zarn Config\\GlobalGPIs");
    EXPECT_EQ(store.GetString(stored, QStringLiteral("03 File")), QStringLiteral("15"));
    EXPECT_EQ(store.GetDword(stored, QStringLiteral("EnableAll"), 0), 1u);
    store.DeleteKey(QStringLiteral("Zarn Config"));
}

} // namespace global_gpi_trigger_test
