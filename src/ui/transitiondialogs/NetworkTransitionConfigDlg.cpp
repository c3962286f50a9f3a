#include "ui/transitiondialogs/NetworkTransitionConfigDlg.h"

#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "transitions/network/NetworkTransitionPeers.h"
#include "transitions/ports/NetworkTransitionsControl.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <limits>

namespace orvia::ui {

namespace {

using NetworkDialogPorts = transitions::NetworkPortSettings;

// A port box's text as a port: an optional sign and decimal digits that
// fit 32 bits; anything else is port 0, which no check accepts.
int32_t PortFromText(const QString& text)
{
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
    if (!whole.match(text).hasMatch()) {
        return 0;
    }
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    if (!ok || value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
        return 0;
    }
    return static_cast<int32_t>(value);
}

} // namespace

CNetworkTransitionConfigDlg::CNetworkTransitionConfigDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Configure Network"));
    auto* layout = new QVBoxLayout(this);
    m_enable = new QCheckBox(QStringLiteral("&Enable Network Transitions"), this);
    layout->addWidget(m_enable);
    layout->addWidget(new QLabel(QStringLiteral("Listening Ports"), this));
    auto* counts = new QHBoxLayout();
    for (int i = 0; i < NetworkDialogPorts::kPortCount; ++i) {
        auto* count = new QRadioButton(QStringLiteral("&%1").arg(i + 1), this);
        m_counts[static_cast<std::size_t>(i)] = count;
        counts->addWidget(count);
        connect(count, &QRadioButton::clicked, this, [this] { Exchange(); });
    }
    layout->addLayout(counts);
    auto* rows = new QGridLayout();
    auto* digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    for (int i = 0; i < NetworkDialogPorts::kPortCount; ++i) {
        auto* button = new QPushButton(QStringLiteral("Port %1").arg(i + 1), this);
        auto* edit = new QLineEdit(this);
        edit->setValidator(digits);
        m_buttons[static_cast<std::size_t>(i)] = button;
        m_edits[static_cast<std::size_t>(i)] = edit;
        rows->addWidget(button, i, 0);
        rows->addWidget(edit, i, 1);
        connect(button, &QPushButton::clicked, this,
                [edit, i] { edit->setText(QString::number(NetworkDialogPorts::kDefaultPorts[static_cast<std::size_t>(i)])); });
        connect(edit, &QLineEdit::editingFinished, this, [this] { Exchange(); });
    }
    layout->addLayout(rows);
    layout->addWidget(new QLabel(QStringLiteral("Peers (addresses or subnets; this machine is always allowed)"), this));
    m_peers = new QLineEdit(this);
    layout->addWidget(m_peers);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CNetworkTransitionConfigDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CNetworkTransitionConfigDlg::reject);
    layout->addWidget(buttons);

    m_ports.Load();
    m_enabled = transitions::NetworkTransitionsEnabled();
    m_peers->setText(transitions::NetworkTransitionPeers::Load().Text());
    ToControls();
}

void CNetworkTransitionConfigDlg::ToControls()
{
    for (int i = 0; i < NetworkDialogPorts::kPortCount; ++i) {
        const bool shown = i < m_ports.numberOfPorts;
        m_counts[static_cast<std::size_t>(i)]->setAutoExclusive(false);
        m_counts[static_cast<std::size_t>(i)]->setChecked(i + 1 == m_ports.numberOfPorts);
        m_counts[static_cast<std::size_t>(i)]->setAutoExclusive(true);
        m_edits[static_cast<std::size_t>(i)]->setVisible(shown);
        m_buttons[static_cast<std::size_t>(i)]->setVisible(shown);
        m_edits[static_cast<std::size_t>(i)]->setText(QString::number(m_ports.ports[static_cast<std::size_t>(i)]));
    }
    m_enable->setChecked(m_enabled);
}

void CNetworkTransitionConfigDlg::FromControls()
{
    for (int i = 0; i < NetworkDialogPorts::kPortCount; ++i) {
        m_ports.ports[static_cast<std::size_t>(i)] = PortFromText(m_edits[static_cast<std::size_t>(i)]->text());
    }
    m_enabled = m_enable->isChecked();
    for (int i = NetworkDialogPorts::kPortCount - 1; i >= 0; --i) {
        if (m_counts[static_cast<std::size_t>(i)]->isChecked()) {
            m_ports.numberOfPorts = i + 1;
            break;
        }
    }
}

void CNetworkTransitionConfigDlg::Exchange()
{
    FromControls();
    ToControls();
}

bool CNetworkTransitionConfigDlg::CheckPeers()
{
    const QStringList invalid = transitions::NetworkTransitionPeers::InvalidEntries(m_peers->text());
    if (invalid.isEmpty()) {
        return true;
    }
    PromptRequest request;
    request.text = QStringLiteral("These peers are not IP addresses or subnets: %1").arg(invalid.join(QStringLiteral(", ")));
    request.icon = PromptIcon::Warning;
    request.defaultAnswer = IDOK;
    orvia::ServiceOrDefault<PromptService>().Prompt(request);
    return false;
}

void CNetworkTransitionConfigDlg::accept()
{
    FromControls();
    if (!CheckPeers()) {
        return;
    }
    const transitions::NetworkTransitionPeers peers(m_peers->text());
    auto* control = Service<transitions::INetworkTransitionsControl>();
    if (control) {
        control->SetPeers(peers);
    }
    if (!m_enabled) {
        if (control) {
            control->StopNetworkTransitions();
        }
    } else if (control) {
        NetworkDialogPorts running;
        const bool runs = control->GetRunningPorts(running);
        if (!runs || !running.IsSameAs(m_ports)) {
            if (runs) {
                control->StopNetworkTransitions();
            }
            if (!control->StartNetworkTransitions(m_ports)) {
                control->StopNetworkTransitions();
                PromptRequest request;
                request.text = QStringLiteral("At least one parameter is set incorrectly, listener will not be "
                                              "created. Do you want to continue anyway?");
                request.buttons = PromptButtons::OKCancel;
                request.icon = PromptIcon::Question;
                request.defaultAnswer = IDCANCEL;
                if (orvia::ServiceOrDefault<PromptService>().Prompt(request) == IDOK) {
                    reject();
                }
                return;
            }
        }
    }
    m_ports.Save();
    peers.Save();
    transitions::SetNetworkTransitionsEnabled(m_enabled);
    QDialog::accept();
}

} // namespace orvia::ui
