#pragma once

// CZarnDevicePage: the hardware sheet's "Device Control" page, one Zarn
// deck port at a time (the port, its description and allocation, protocol,
// baud, stop bits, data bits, parity, master or slave and the pre-roll),
// written straight into the Zarn device as the operator works
// (devices/zarn/ZarnDevice.h holds the rules). The sheet's OK applies the
// device settings, its Cancel puts the ports back from its snapshot.

#include "devices/zarn/ZarnDevice.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

class CZarnDevicePage : public QWidget
{
public:
    explicit CZarnDevicePage(orvia::devices::CZarnHardware& hardware, QWidget* parent = nullptr);

    void OnSetActive();
    void OnKillActive();
    void OnOK() { m_page.OnOK(); }
    void OnCancel() { m_page.OnCancel(); }

    // The operator's choices.
    void OnPortDropDown();
    void OnPortSelected(int index);
    void OnProtocolSelected(int index);
    void OnBaudSelected(int index);
    void OnDataBitsSelected(int index);
    void OnStopBitsSelected(int index);
    void OnParitySelected(int index);
    void OnPreRollEdited(const QString& text);
    void OnAllocatedClicked(bool on);

    QComboBox* Port() const { return m_port; }
    QComboBox* Protocol() const { return m_protocol; }
    QComboBox* Baud() const { return m_baud; }
    QComboBox* StopBits() const { return m_stopBits; }
    QComboBox* DataBits() const { return m_dataBits; }
    QComboBox* Parity() const { return m_parity; }
    QLineEdit* PreRoll() const { return m_preRoll; }
    QLineEdit* Description() const { return m_description; }
    QCheckBox* Allocated() const { return m_allocated; }

private:
    // Shows the current port; "Cannot retrieve device data." when it is out of range.
    void RefreshPage();
    // Sets a list back to the stored value after a refused choice.
    void ShowStored();

    orvia::devices::CZarnDevice m_page;
    QComboBox* m_port = nullptr;
    QLineEdit* m_description = nullptr;
    QCheckBox* m_allocated = nullptr;
    QComboBox* m_protocol = nullptr;
    QLineEdit* m_interface = nullptr;
    QComboBox* m_baud = nullptr;
    QComboBox* m_stopBits = nullptr;
    QComboBox* m_dataBits = nullptr;
    QComboBox* m_parity = nullptr;
    QRadioButton* m_master = nullptr;
    QRadioButton* m_slave = nullptr;
    QLineEdit* m_preRoll = nullptr;
    int32_t m_masterSlave = 0;
};
