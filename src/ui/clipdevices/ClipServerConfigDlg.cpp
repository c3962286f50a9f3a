#include "ui/clipdevices/ClipServerConfigDlg.h"

#include "ui/clipdevices/DeviceDialogWaitCursor.h"

#include "devices/clipserver/ClipServerDdr.h"
#include "devices/clipserver/ClipServerDdrHardware.h"
#include "platform/prompt/PromptService.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr const char* kConfigNotEnabled = "Not Enabled";
constexpr int32_t kConfigLongNumbers = 8;
constexpr int32_t kConfigShortNumbers = 4;
constexpr const char* kConfigLongFormat = "%08d";

QString ClipServerErrorText(const std::string& error)
{
    return error.empty() ? QStringLiteral("Unknown Error") : QString::fromStdString(error);
}

} // namespace

CClipServerConfigDlg::CClipServerConfigDlg(orvia::devices::CClipServerDdrHardware* ddr, QWidget* parent)
    : QDialog(parent), m_ddr(ddr)
{
    setWindowTitle(QStringLiteral("Configure Clip Server Interface"));
    auto* stills = new QGroupBox(QStringLiteral("Stillstore Options"), this);
    auto* stillForm = new QFormLayout(stills);
    m_stillHost = new QLineEdit(stills);
    stillForm->addRow(QStringLiteral("&Host Name"), m_stillHost);
    m_browser = new QCheckBox(QStringLiteral("Enable &Browser"), stills);
    m_still8Digits = new QCheckBox(QStringLiteral("8 Digit Database"), stills);
    stillForm->addRow(m_browser);
    stillForm->addRow(m_still8Digits);

    auto* ddrGroup = new QGroupBox(QStringLiteral("DDR Options"), this);
    auto* ddrForm = new QFormLayout(ddrGroup);
    m_ddrHost = new QLineEdit(ddrGroup);
    ddrForm->addRow(QStringLiteral("Host N&ame"), m_ddrHost);
    m_ddrEnabled = new QCheckBox(QStringLiteral("Enable &DDR"), ddrGroup);
    m_playlistMode = new QCheckBox(QStringLiteral("&Playlist Mode"), ddrGroup);
    m_dualChannel = new QCheckBox(QStringLiteral("Use &Channel B"), ddrGroup);
    m_waitForTimecode = new QCheckBox(QStringLiteral("&Wait for Timecode"), ddrGroup);
    m_logging = new QCheckBox(QStringLiteral("&Log To File"), ddrGroup);
    m_logging->setEnabled(false);
    m_logging->setVisible(false);
    m_ddr8Digits = new QCheckBox(QStringLiteral("8 Digit Database"), ddrGroup);
    for (QCheckBox* box : {m_ddrEnabled, m_playlistMode, m_dualChannel, m_waitForTimecode, m_logging, m_ddr8Digits})
        ddrForm->addRow(box);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* test = buttons->addButton(QStringLiteral("&Test"), QDialogButtonBox::ActionRole);
    connect(buttons->button(QDialogButtonBox::Ok), &QPushButton::clicked, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(test, &QPushButton::clicked, this, [this] { OnTest(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(stills);
    layout->addWidget(ddrGroup);
    layout->addWidget(buttons);
    ReadSettings();
}

void CClipServerConfigDlg::ReadSettings()
{
    const orvia::clipserver::CClipServerFile stills;
    const orvia::clipserver::CClipServerDdr ddr;
    m_stillHost->setText(stills.ConfiguredHost());
    m_browser->setChecked(stills.EnableBrowser());
    m_still8Digits->setChecked(stills.GetFormat() == kConfigLongFormat);
    m_ddrHost->setText(ddr.ConfiguredHost());
    m_ddrEnabled->setChecked(orvia::clipserver::CClipServerFile::EnableDDR());
    m_playlistMode->setChecked(ddr.EnablePlaylistMode());
    m_dualChannel->setChecked(ddr.EnableDualChannel());
    m_waitForTimecode->setChecked(ddr.EnableTimecodeWait());
    m_logging->setChecked(ddr.EnableLogging());
    m_ddr8Digits->setChecked(ddr.GetFormat() == kConfigLongFormat);
}

void CClipServerConfigDlg::ApplySettings()
{
    const QString stillHost = m_stillHost->text().trimmed();
    m_stillHost->setText(stillHost);
    orvia::clipserver::CClipServerFile stills;
    stills.SetConfiguredHost(stillHost);
    stills.SetEnableBrowser(m_browser->isChecked());
    orvia::clipserver::CClipServerFile::SetEnableDDR(m_ddrEnabled->isChecked());
    stills.SetFormatLength(m_still8Digits->isChecked() ? kConfigLongNumbers : kConfigShortNumbers);
    // An enabled DDR without a host of its own is on the still store's host.
    if (m_ddrEnabled->isChecked() && m_ddrHost->text().isEmpty())
        m_ddrHost->setText(stillHost);
    orvia::clipserver::CClipServerDdr ddr;
    ddr.SetConfiguredHost(m_ddrHost->text());
    ddr.SetEnablePlaylistMode(m_playlistMode->isChecked());
    ddr.SetEnableDualChannel(m_dualChannel->isChecked());
    ddr.SetEnableTimecodeWait(m_waitForTimecode->isChecked());
    ddr.SetEnableLogging(m_logging->isChecked());
    ddr.SetFormatLength(m_ddr8Digits->isChecked() ? kConfigLongNumbers : kConfigShortNumbers);
    if (m_ddr)
        m_ddr->Disconnect();
}

void CClipServerConfigDlg::OnOK()
{
    ApplySettings();
    accept();
}

QString CClipServerConfigDlg::TestStills()
{
    orvia::clipserver::CClipServerFile stills;
    if (!stills.Connect(0))
        return ClipServerErrorText(stills.GetLastHWError());
    const QString line = QStringLiteral("Connected - S/W Version ") + QString::fromStdString(stills.SoftwareVersion());
    stills.Close();
    return line;
}

QString CClipServerConfigDlg::TestDdr() const
{
    orvia::clipserver::CClipServerDdr ddr;
    if (!ddr.Connect(0))
        return ClipServerErrorText(ddr.GetLastHWError());
    const int32_t channels = ddr.ChannelSetQuery();
    ddr.Close();
    return QStringLiteral("Connected to %1 (%2)\nS/W Version: %3\nChanls Avail: %4 ")
        .arg(m_ddrHost->text(), QString::fromStdString(ddr.DeviceType()), QString::fromStdString(ddr.SoftwareVersion()))
        .arg(channels);
}

QString CClipServerConfigDlg::OnTest()
{
    CDeviceDialogWaitCursor waiting;
    ApplySettings();
    QString stillLine = QString::fromLatin1(kConfigNotEnabled);
    QString ddrLine = QString::fromLatin1(kConfigNotEnabled);
    if (m_browser->isChecked())
        stillLine = TestStills();
    if (m_ddrEnabled->isChecked())
        ddrLine = TestDdr();
    const QString text = QStringLiteral("Stills:  ") + stillLine + QStringLiteral("\n\nDDR:  ") + ddrLine;
    orvia::PromptRequest request;
    request.text = text;
    request.caption = QStringLiteral("Clip Server Test");
    request.icon = orvia::PromptIcon::Information;
    orvia::ServiceOrDefault<orvia::PromptService>().Prompt(request);
    return text;
}
