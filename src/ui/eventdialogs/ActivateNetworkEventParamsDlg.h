#pragma once

// CActivateNetworkEventParamsDlg: the parameter panel of a network
// Activation event (10164): the peer's output ("Target FB": "All", "FB1",
// "FB2"), its host name, the message name and the transition name, and the
// address they make, read-only, following every keystroke. Every change is
// stored into the event at once. User-interface thread only.

#include <QWidget>

#include <array>

class CPBENetworkActivation;
class QLineEdit;
class QRadioButton;

class CActivateNetworkEventParamsDlg : public QWidget
{
public:
    static constexpr int kTargets = 3;

    explicit CActivateNetworkEventParamsDlg(QWidget* parent = nullptr);

    // Loads `event`; false, and nothing edited, without an event.
    bool SetEvent(CPBENetworkActivation* event);

    QLineEdit* HostField() const { return m_host; }
    QLineEdit* MessageField() const { return m_message; }
    QLineEdit* TransitionField() const { return m_transition; }
    QLineEdit* AddressField() const { return m_address; }
    QRadioButton* TargetButton(int index) const { return m_targets[index]; }

private:
    QLineEdit* AddNameField(const QString& label, QString CPBENetworkActivation::*value);
    // The event's values into the fields, the address with them.
    void ShowEvent();

    CPBENetworkActivation* m_event = nullptr; // not owned
    std::array<QRadioButton*, kTargets> m_targets{};
    QLineEdit* m_host = nullptr;
    QLineEdit* m_message = nullptr;
    QLineEdit* m_transition = nullptr;
    QLineEdit* m_address = nullptr;
};
