// The main window's "&Global GPIs" in the running program: the GPI
// manager's stored bank settings are read again and, once the dialog is
// closed with OK, stored back in the manager's own form; a stored value that
// cannot be read is logged, left as it was, and the command ends as
// cancelled without the dialog.

#include "app/OrviaApp.h"

#include "document/commands/CommandIds.h"
#include "events/gpi/DialogLEGpioMgr.h"
#include "output/ports/OutputGpiManager.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "support/app/InProcessProgram.h"
#include "ui/MainFrameWnd.h"
#include "ui/clipdevices/GlobalGpiDlg.h"
#include "ui/ports/GlobalGpis.h"


#include <QApplication>
#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The manager's form: version 1, then the number of banked devices (none
// on this machine's simulated board).
const Bytes kStoredForm{1, 0, 0, 0, 0, 0, 0, 0};

struct StoredCase
{
    const char* name;
    std::optional<Bytes> before;
    int32_t result;
    Bytes after;
    size_t errors;
};

class OrviaAppGlobalGpis : public orvia::test::InProcessProgramTest
{
};

TEST_F(OrviaAppGlobalGpis, TheCommandReadsTheBankSettingsAgainAndStoresThemBack)
{
    CMainFrameWnd* window = App().GetMainWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(orvia::Service<orvia::ui::IGlobalGpis>(), nullptr) << "the application installs the command's service";
    // The board search makes the manager; asking again keeps the one made.
    ASSERT_TRUE(orvia::Service<orvia::IOutputGpiManager>()->Create(0));

    // Every dialog the command opens is closed with OK at once.
    int dialogs = 0;
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* dialog = dynamic_cast<orvia::ui::CGlobalGPIDlg*>(QApplication::activeModalWidget())) {
            ++dialogs;
            dialog->accept();
        }
    });
    answer.start();

    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    const QString key = CDialogLEGpioMgr::kConfigKey;
    const QString value = QStringLiteral("Generic GPIs");
    const StoredCase cases[] = {
        {"nothing stored: the manager's settings are stored", std::nullopt, 0, kStoredForm, 0},
        {"a later version is read and stored in this form", Bytes{7, 0, 0, 0, 0, 0, 0, 0}, 0, kStoredForm, 0},
        {"a value cut inside its count is kept and logged", Bytes{1, 0, 0, 0, 2, 0}, 1, Bytes{1, 0, 0, 0, 2, 0}, 1},
    };
    for (const StoredCase& c : cases) {
        SCOPED_TRACE(c.name);
        store.DeleteKey(key);
        if (c.before) {
            ASSERT_TRUE(store.SetBinary(key, value, *c.before));
        }
        const size_t logged = Log().Count("Main", "The stored \"Generic GPIs\" cannot be read");
        EXPECT_EQ(window->RunGlobalGPIDialog(), c.result);
        EXPECT_EQ(store.GetBinary(key, value), std::optional<Bytes>(c.after));
        EXPECT_EQ(Log().Count("Main", "The stored \"Generic GPIs\" cannot be read") - logged, c.errors);
    }

    EXPECT_EQ(dialogs, 2) << "no dialog over settings that could not be read";

    // The menu command takes the same road.
    store.SetBinary(key, value, Bytes{9, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_TRUE(window->OnCommand(orvia::cmd::ID_GLOBAL_GPIS));
    EXPECT_EQ(store.GetBinary(key, value), std::optional<Bytes>(kStoredForm));

    store.DeleteKey(key);
    EXPECT_EQ(EndProgram(), 0);
    EXPECT_EQ(orvia::Service<orvia::ui::IGlobalGpis>(), nullptr) << "shutdown takes the service away";
}

} // namespace
