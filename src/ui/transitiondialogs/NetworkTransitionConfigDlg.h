#pragma once

// CNetworkTransitionConfigDlg: "Configure Network", the network settings
// of conditional transitions (the Configuration menu's "&Network
// Settings"): the switch "&Enable Network Transitions", how many listening
// ports (radio buttons "&1" to "&4", each showing the rows of its ports),
// PORT 1 to PORT 4 (each "Port n" button puts its default back), and the
// peers that may send queries to this machine ("NETWORK TRANSITIONS
// PEERS": addresses and subnets; this machine is always allowed). SELF
// PORT has no control: it is kept and written back.
//
// OK applies at once: unchecked, network transitions stop; checked, they
// start with the dialog's ports unless they already run with the same
// ports. When they cannot start it asks "At least one parameter is set
// incorrectly, listener will not be created. Do you want to continue
// anyway?": OK closes without saving (network transitions stay off),
// Cancel stays. On success the ports, the peers and the switch are saved.
// A port box that holds no whole number counts as an invalid port.

#include "transitions/network/NetworkPortSettings.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace orvia::ui {

class CNetworkTransitionConfigDlg : public QDialog
{
public:
    explicit CNetworkTransitionConfigDlg(QWidget* parent = nullptr);

    QCheckBox* EnableBox() const { return m_enable; }
    QRadioButton* PortCountButton(int index) const { return m_counts[static_cast<std::size_t>(index)]; }
    QLineEdit* PortEdit(int index) const { return m_edits[static_cast<std::size_t>(index)]; }
    QPushButton* PortButton(int index) const { return m_buttons[static_cast<std::size_t>(index)]; }
    QLineEdit* PeersEdit() const { return m_peers; }
    const transitions::NetworkPortSettings& GetPorts() const { return m_ports; }

    void accept() override;

private:
    void ToControls();
    void FromControls();
    // Back and forth: the rows follow the number of ports.
    void Exchange();
    bool CheckPeers();

    std::array<QRadioButton*, transitions::NetworkPortSettings::kPortCount> m_counts{};
    std::array<QLineEdit*, transitions::NetworkPortSettings::kPortCount> m_edits{};
    std::array<QPushButton*, transitions::NetworkPortSettings::kPortCount> m_buttons{};
    QCheckBox* m_enable = nullptr;
    QLineEdit* m_peers = nullptr;
    transitions::NetworkPortSettings m_ports;
    bool m_enabled = false;
};

} // namespace orvia::ui
