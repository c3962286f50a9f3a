// "Configure Network": the network transitions' ports, switch and peers as
// the dialog shows, checks, applies and saves them, and the main window's
// "&Network Settings" command that runs it.

#include "ui/transitiondialogs/NetworkSettingsCommand.h"
#include "ui/transitiondialogs/NetworkTransitionConfigDlg.h"

#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "transitions/network/NetworkTransitionPeers.h"
#include "transitions/network/NetworkPortSettings.h"
#include "transitions/ports/NetworkTransitionsControl.h"

#include "support/AnsweringPresenter.h"
#include "support/WidgetApplication.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using orvia::transitions::NetworkTransitionPeers;
using orvia::transitions::NetworkPortSettings;

// The application's switch as the dialog sees it: a start succeeds for
// valid ports.
class RecordingNetworkControl : public orvia::transitions::INetworkTransitionsControl
{
public:
    bool StartNetworkTransitions(const NetworkPortSettings& ports) override
    {
        starts.push_back(ports);
        running = ports.IsValid();
        if (running)
            current = ports;
        return running;
    }
    void StopNetworkTransitions() override
    {
        ++stops;
        running = false;
    }
    bool GetRunningPorts(NetworkPortSettings& ports) const override
    {
        if (running)
            ports = current;
        return running;
    }
    void SetPeers(const NetworkTransitionPeers& peers) override { peersText = peers.Text(); }

    std::vector<NetworkPortSettings> starts;
    int stops = 0;
    bool running = false;
    NetworkPortSettings current;
    QString peersText;
};

class NetworkTransitionConfig : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(false);
        orvia::ServiceOrDefault<orvia::PromptService>().SetPresenter(m_answers);
        orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(QStringLiteral("Preference"));
    }
    void TearDown() override
    {
        orvia::ServiceOrDefault<orvia::PromptService>().SetPresenter(nullptr);
        orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
        orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(QStringLiteral("Preference"));
    }

    static NetworkPortSettings Stored()
    {
        NetworkPortSettings ports;
        ports.Load();
        return ports;
    }

    std::shared_ptr<orvia::test::AnsweringPresenter> m_answers =
        std::make_shared<orvia::test::AnsweringPresenter>(orvia::IDOK);
    RecordingNetworkControl m_control;
    orvia::ScopedService<orvia::transitions::INetworkTransitionsControl> m_installed{&m_control};
};

TEST_F(NetworkTransitionConfig, OkWithoutChangesWhileRunningRestartsNothing)
{
    orvia::transitions::SetNetworkTransitionsEnabled(true);
    m_control.StartNetworkTransitions(NetworkPortSettings());
    m_control.starts.clear();
    orvia::ui::CNetworkTransitionConfigDlg dialog;
    EXPECT_TRUE(dialog.EnableBox()->isChecked());
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(m_control.starts.empty());
    EXPECT_EQ(m_control.stops, 0);
}

TEST_F(NetworkTransitionConfig, FewerPortsRestartWithTheDialogsPorts)
{
    NetworkPortSettings two;
    two.numberOfPorts = 2;
    two.Save();
    orvia::transitions::SetNetworkTransitionsEnabled(true);
    m_control.StartNetworkTransitions(two);
    m_control.starts.clear();
    orvia::ui::CNetworkTransitionConfigDlg dialog;
    EXPECT_TRUE(dialog.PortCountButton(1)->isChecked());
    dialog.PortCountButton(0)->click();
    EXPECT_FALSE(dialog.PortEdit(1)->isVisibleTo(&dialog));
    dialog.accept();
    EXPECT_EQ(m_control.stops, 1);
    ASSERT_EQ(m_control.starts.size(), 1u);
    EXPECT_EQ(m_control.starts[0].numberOfPorts, 1);
    EXPECT_EQ(Stored().numberOfPorts, 1);
}

TEST_F(NetworkTransitionConfig, UncheckedStopsAndSavesEveryValue)
{
    orvia::transitions::SetNetworkTransitionsEnabled(true);
    orvia::ui::CNetworkTransitionConfigDlg dialog;
    dialog.EnableBox()->setChecked(false);
    dialog.PortEdit(3)->setText(QStringLiteral("5004"));
    dialog.accept();
    EXPECT_EQ(m_control.stops, 1);
    EXPECT_TRUE(m_control.starts.empty());
    EXPECT_FALSE(orvia::transitions::NetworkTransitionsEnabled());
    // Port 4's row is hidden with one port, and its value is still saved.
    EXPECT_EQ(Stored().ports[3], 5004);
    EXPECT_EQ(Stored().selfPort, NetworkPortSettings::kDefaultSelfPort);
}

TEST_F(NetworkTransitionConfig, RowsFollowTheNumberAndButtonsPutDefaultsBack)
{
    orvia::ui::CNetworkTransitionConfigDlg dialog;
    dialog.PortCountButton(2)->click();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(dialog.PortEdit(i)->isVisibleTo(&dialog), i < 3) << i;
    dialog.PortEdit(1)->setText(QStringLiteral("1"));
    dialog.PortButton(1)->click();
    EXPECT_EQ(dialog.PortEdit(1)->text(), QStringLiteral("48874"));
}

struct RefusedPortCase
{
    const char* name;
    const char* port2;
    int32_t answer;
    int result;
};

// A dialog's result before anything closed it.
constexpr int kStillOpen = 42;

class NetworkTransitionConfigRefused : public NetworkTransitionConfig,
                                       public ::testing::WithParamInterface<RefusedPortCase>
{
};

TEST_P(NetworkTransitionConfigRefused, TheQuestionDecidesAndNothingIsSaved)
{
    const RefusedPortCase& c = GetParam();
    m_answers->answer = c.answer;
    orvia::ui::CNetworkTransitionConfigDlg dialog;
    dialog.EnableBox()->setChecked(true);
    dialog.PortCountButton(1)->click();
    dialog.PortEdit(1)->setText(QString::fromLatin1(c.port2));
    dialog.setResult(kStillOpen);
    dialog.accept();
    ASSERT_EQ(m_answers->texts.size(), 1);
    EXPECT_TRUE(m_answers->texts[0].startsWith(QStringLiteral("At least one parameter is set incorrectly")));
    EXPECT_EQ(dialog.result(), c.result);
    EXPECT_FALSE(orvia::transitions::NetworkTransitionsEnabled());
    EXPECT_EQ(Stored().numberOfPorts, 1);
    EXPECT_FALSE(m_control.running);
}

INSTANTIATE_TEST_SUITE_P(
    NetworkTransitionConfig, NetworkTransitionConfigRefused,
    ::testing::Values(RefusedPortCase{"EqualPortsOkCloses", "48873", orvia::IDOK, QDialog::Rejected},
                      RefusedPortCase{"EqualPortsCancelStays", "48873", orvia::IDCANCEL, kStillOpen},
                      RefusedPortCase{"EmptyPortOkCloses", "", orvia::IDOK, QDialog::Rejected},
                      RefusedPortCase{"BeyondThirtyTwoBits", "99999999999", orvia::IDOK, QDialog::Rejected}),
    [](const ::testing::TestParamInfo<RefusedPortCase>& info) { return std::string(info.param.name); });

TEST_F(NetworkTransitionConfig, PeersAreCheckedSavedAndApplied)
{
    orvia::ui::CNetworkTransitionConfigDlg dialog;
    dialog.PeersEdit()->setText(QStringLiteral("10.0.0.5 studio-b"));
    dialog.setResult(kStillOpen);
    dialog.accept();
    ASSERT_EQ(m_answers->texts.size(), 1);
    EXPECT_TRUE(m_answers->texts[0].contains(QStringLiteral("studio-b")));
    EXPECT_EQ(dialog.result(), kStillOpen);

    dialog.PeersEdit()->setText(QStringLiteral("10.0.0.5, 10.0.1.0/24"));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(m_control.peersText, QStringLiteral("10.0.0.5, 10.0.1.0/24"));
    EXPECT_EQ(NetworkTransitionPeers::Load().Text(), QStringLiteral("10.0.0.5, 10.0.1.0/24"));
    EXPECT_TRUE(NetworkTransitionPeers::Load().Allows(QHostAddress(QStringLiteral("10.0.1.9"))));
}

TEST_F(NetworkTransitionConfig, TheCommandRunsTheDialogModally)
{
    bool shown = false;
    QTimer::singleShot(0, [&shown] {
        if (auto* dialog = dynamic_cast<orvia::ui::CNetworkTransitionConfigDlg*>(QApplication::activeModalWidget())) {
            shown = dialog->windowTitle() == QStringLiteral("Configure Network");
            dialog->reject();
        }
    });
    orvia::ui::CNetworkSettingsCommand command;
    command.RunNetworkSettings();
    EXPECT_TRUE(shown);
    // Unattended, nothing shows.
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    command.RunNetworkSettings();
}

} // namespace
