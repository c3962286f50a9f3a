#pragma once

// CVLConfigDlg: the remote interface's configuration dialog ("Vexlan"): the
// serial connection, the recall keypad and its port, telnet, Unicode I/O,
// the request for external data on a read, the update events, embedded
// commands, non-blocking telnet, the field ordering, the message directory,
// the machine code and the diagnostics (the last input and output with their
// times).
//
// What it shows on opening: "Classic VL Ordering" is set for the ordering
// "Classic"; a machine code of -1 sets "Ignore Machine Code" (which disables
// the code's edit); a serial setting of 4 (telnet only) shows as "No Serial
// Conn." with "Enable Telnet" set; a port the machine does not have is
// disabled, and with it "Enable Both Ports"; "Transmit Pro Events" is enabled
// as the caller says; the field-ordering group shows only when the caller
// enables it (then "Classic VL Ordering" is hidden instead); the diagnostics
// show only while "Diagnostics" is set.
//
// The machine code takes -1 to 99, as at start-up. Values() reads the
// controls back. User-interface thread only.

#include "remote/RemoteSettings.h"

#include <QDialog>
#include <QString>

#include <cstdint>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QWidget;

struct VLConfigValues
{
    RemoteSettings settings;
    // "VL ORDER": 0 group, 1 classic, 2 numeric.
    int32_t fieldOrdering = 1;
    // The application shows the field-ordering group.
    bool fieldOrderingShown = false;
    // "Transmit Pro Events" may be changed.
    bool proEventsAllowed = true;
    QString messageDirectory;
    // Whether the machine has serial port 1 and 2.
    bool portPresent[2] = {true, true};
    QString lastInput;
    QString inputTime;
    QString lastOutput;
    QString outputTime;
    bool diagnostics = false;
};

class CVLConfigDlg : public QDialog
{
public:
    explicit CVLConfigDlg(const VLConfigValues& values, QWidget* parent = nullptr);

    VLConfigValues Values() const;

    QRadioButton* SerialButton(int index) const { return m_serial[index]; }
    QCheckBox* RecallKeys() const { return m_recallKeys; }
    QRadioButton* KeypadPortButton(int index) const { return m_keypadPort[index]; }
    QCheckBox* Telnet() const { return m_telnet; }
    QCheckBox* Unicode() const { return m_unicode; }
    QCheckBox* RequestExternal() const { return m_requestExternal; }
    QCheckBox* ProEvents() const { return m_proEvents; }
    QCheckBox* EmbeddedCommands() const { return m_embedded; }
    QCheckBox* NonBlockingTelnet() const { return m_nonBlocking; }
    QCheckBox* ClassicOrdering() const { return m_classic; }
    QGroupBox* OrderingGroup() const { return m_orderingGroup; }
    QRadioButton* OrderingButton(int index) const { return m_ordering[index]; }
    QLineEdit* MessageDirectory() const { return m_directory; }
    QLineEdit* MachineCode() const { return m_machineCode; }
    QCheckBox* IgnoreMachineCode() const { return m_ignoreCode; }
    QCheckBox* Diagnostics() const { return m_diagnostics; }
    QWidget* DiagnosticsArea() const { return m_diagnosticsArea; }
    QLineEdit* LastInput() const { return m_lastInput; }
    QLineEdit* LastOutput() const { return m_lastOutput; }

private:
    void Build();
    void Fill(const VLConfigValues& values);
    void OnIgnoreMachineCode(bool ignore);

    VLConfigValues m_values;
    QButtonGroup* m_serialGroup = nullptr;
    QRadioButton* m_serial[4] = {};
    QCheckBox* m_recallKeys = nullptr;
    QButtonGroup* m_keypadGroup = nullptr;
    QRadioButton* m_keypadPort[2] = {};
    QCheckBox* m_telnet = nullptr;
    QCheckBox* m_unicode = nullptr;
    QCheckBox* m_requestExternal = nullptr;
    QCheckBox* m_proEvents = nullptr;
    QCheckBox* m_embedded = nullptr;
    QCheckBox* m_nonBlocking = nullptr;
    QCheckBox* m_classic = nullptr;
    QGroupBox* m_orderingGroup = nullptr;
    QButtonGroup* m_orderingButtons = nullptr;
    QRadioButton* m_ordering[3] = {};
    QLineEdit* m_directory = nullptr;
    QLineEdit* m_machineCode = nullptr;
    QCheckBox* m_ignoreCode = nullptr;
    QCheckBox* m_diagnostics = nullptr;
    QWidget* m_diagnosticsArea = nullptr;
    QLineEdit* m_lastInput = nullptr;
    QLineEdit* m_inputTime = nullptr;
    QLineEdit* m_lastOutput = nullptr;
    QLineEdit* m_outputTime = nullptr;
};
