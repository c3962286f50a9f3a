#include "ui/VLConfigDlg.h"

#include "platform/log/Logger.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QCheckBox* AddCheck(QVBoxLayout* layout, const char* text, QWidget* parent)
{
    auto* box = new QCheckBox(QString::fromLatin1(text), parent);
    layout->addWidget(box);
    return box;
}

QLineEdit* ReadOnlyField(QFormLayout* form, const char* label, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setReadOnly(true);
    form->addRow(QString::fromLatin1(label), field);
    return field;
}

} // namespace

CVLConfigDlg::CVLConfigDlg(const VLConfigValues& values, QWidget* parent) : QDialog(parent), m_values(values)
{
    setWindowTitle(QStringLiteral("Vexlan"));
    Build();
    Fill(values);
}

void CVLConfigDlg::Build()
{
    auto* layout = new QVBoxLayout(this);

    auto* serialBox = new QGroupBox(this);
    auto* serialLayout = new QVBoxLayout(serialBox);
    m_serialGroup = new QButtonGroup(this);
    const char* serialTexts[4] = {"N&o Serial Conn.", "Enable Serial Port &1", "Enable Serial Port &2",
                                  "Enable &Both Ports"};
    for (int i = 0; i < 4; ++i) {
        m_serial[i] = new QRadioButton(QString::fromLatin1(serialTexts[i]), serialBox);
        m_serialGroup->addButton(m_serial[i], i);
        serialLayout->addWidget(m_serial[i]);
    }
    layout->addWidget(serialBox);

    m_recallKeys = AddCheck(layout, "Enable &Recall Keys", this);
    auto* keypadRow = new QHBoxLayout;
    m_keypadGroup = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        m_keypadPort[i] = new QRadioButton(QStringLiteral("Serial Port %1").arg(i + 1), this);
        m_keypadGroup->addButton(m_keypadPort[i], i);
        keypadRow->addWidget(m_keypadPort[i]);
    }
    layout->addLayout(keypadRow);

    m_telnet = AddCheck(layout, "Enable &Telnet", this);
    m_unicode = AddCheck(layout, "&Unicode I/O", this);
    m_requestExternal = AddCheck(layout, "Request E&xternal Data On Read Command", this);
    m_proEvents = AddCheck(layout, "Transmit &Pro Events", this);
    m_embedded = AddCheck(layout, "Support &Embedded Commands", this);
    m_nonBlocking = AddCheck(layout, "Non-bloc&king Telnet", this);
    m_classic = AddCheck(layout, "&Classic VL Ordering", this);

    m_orderingGroup = new QGroupBox(QStringLiteral("Field Ordering"), this);
    auto* orderingLayout = new QHBoxLayout(m_orderingGroup);
    m_orderingButtons = new QButtonGroup(this);
    const char* orderingTexts[3] = {"Group", "Classic", "Numeric"};
    for (int i = 0; i < 3; ++i) {
        m_ordering[i] = new QRadioButton(QString::fromLatin1(orderingTexts[i]), m_orderingGroup);
        m_orderingButtons->addButton(m_ordering[i], i);
        orderingLayout->addWidget(m_ordering[i]);
    }
    layout->addWidget(m_orderingGroup);

    auto* directoryBox = new QGroupBox(QStringLiteral("Message Directory"), this);
    auto* directoryLayout = new QVBoxLayout(directoryBox);
    m_directory = new QLineEdit(directoryBox);
    directoryLayout->addWidget(m_directory);
    layout->addWidget(directoryBox);

    auto* codeForm = new QFormLayout;
    m_machineCode = new QLineEdit(this);
    m_machineCode->setValidator(new QIntValidator(-1, 99, m_machineCode));
    codeForm->addRow(QStringLiteral("&Machine Code"), m_machineCode);
    layout->addLayout(codeForm);
    m_ignoreCode = AddCheck(layout, "&Ignore Machine Code", this);
    m_diagnostics = AddCheck(layout, "&Diagnostics", this);

    m_diagnosticsArea = new QWidget(this);
    auto* diagnosticsForm = new QFormLayout(m_diagnosticsArea);
    m_lastInput = ReadOnlyField(diagnosticsForm, "Last Input", m_diagnosticsArea);
    m_inputTime = ReadOnlyField(diagnosticsForm, "Received at:", m_diagnosticsArea);
    m_lastOutput = ReadOnlyField(diagnosticsForm, "Last Output", m_diagnosticsArea);
    m_outputTime = ReadOnlyField(diagnosticsForm, "Sent at:", m_diagnosticsArea);
    layout->addWidget(m_diagnosticsArea);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    connect(m_ignoreCode, &QCheckBox::toggled, this, [this](bool ignore) { OnIgnoreMachineCode(ignore); });
    connect(m_diagnostics, &QCheckBox::toggled, this, [this](bool on) {
        m_diagnosticsArea->setVisible(on);
        adjustSize();
    });
    connect(m_recallKeys, &QCheckBox::toggled, this, [](bool on) {
        CLogger::Instance().Log(1, "VLStatus", "RecallKeys checkbox modified. New value: %d", on ? 1 : 0);
    });
}

void CVLConfigDlg::Fill(const VLConfigValues& values)
{
    const RemoteSettings& settings = values.settings;
    const bool telnetOnly = settings.serialPort == RemoteSettings::kTelnetOnly;
    const int32_t serial = settings.serialPort >= 0 && settings.serialPort <= 3 ? settings.serialPort : 0;
    m_serial[serial]->setChecked(true);
    for (int i = 0; i < 2; ++i)
        m_serial[i + 1]->setEnabled(values.portPresent[i]);
    m_serial[3]->setEnabled(values.portPresent[0] && values.portPresent[1]);
    {
        const QSignalBlocker quiet(m_recallKeys);
        m_recallKeys->setChecked(settings.recallKeys != 0);
    }
    m_keypadPort[settings.recallKeysPort == 0 ? 0 : 1]->setChecked(true);
    m_telnet->setChecked(settings.telnet || telnetOnly);
    m_unicode->setChecked(settings.unicode);
    m_requestExternal->setChecked(settings.transmitXOnRead);
    m_proEvents->setChecked(settings.proEvents);
    m_proEvents->setEnabled(values.proEventsAllowed);
    m_embedded->setChecked(settings.embeddedCommands);
    m_nonBlocking->setChecked(!settings.synchronousTelnet);
    m_classic->setChecked(values.fieldOrdering == 1);
    const int32_t ordering = values.fieldOrdering >= 0 && values.fieldOrdering <= 2 ? values.fieldOrdering : 1;
    m_ordering[ordering]->setChecked(true);
    m_orderingGroup->setVisible(values.fieldOrderingShown);
    m_orderingGroup->setEnabled(values.fieldOrderingShown);
    m_classic->setVisible(!values.fieldOrderingShown);
    m_directory->setText(values.messageDirectory);
    const bool ignore = !RemoteSettings::ValidMachineCode(settings.machineCode) || settings.machineCode == -1;
    m_machineCode->setText(QString::number(ignore ? -1 : settings.machineCode));
    m_ignoreCode->setChecked(ignore);
    m_machineCode->setEnabled(!ignore);
    m_lastInput->setText(values.lastInput);
    m_inputTime->setText(values.inputTime);
    m_lastOutput->setText(values.lastOutput);
    m_outputTime->setText(values.outputTime);
    m_diagnostics->setChecked(values.diagnostics);
    m_diagnosticsArea->setVisible(values.diagnostics);
}

void CVLConfigDlg::OnIgnoreMachineCode(bool ignore)
{
    if (ignore)
        m_machineCode->setText(QStringLiteral("-1"));
    m_machineCode->setEnabled(!ignore);
    if (!ignore)
        m_machineCode->setFocus();
}

VLConfigValues CVLConfigDlg::Values() const
{
    VLConfigValues values = m_values;
    RemoteSettings& settings = values.settings;
    settings.serialPort = std::max(0, m_serialGroup->checkedId());
    settings.recallKeys = m_recallKeys->isChecked() ? 1 : 0;
    settings.recallKeysPort = std::max(0, m_keypadGroup->checkedId());
    settings.telnet = m_telnet->isChecked();
    settings.unicode = m_unicode->isChecked();
    settings.transmitXOnRead = m_requestExternal->isChecked();
    settings.proEvents = m_proEvents->isChecked();
    settings.embeddedCommands = m_embedded->isChecked();
    settings.synchronousTelnet = !m_nonBlocking->isChecked();
    bool number = false;
    const int32_t code = m_machineCode->text().toInt(&number);
    settings.machineCode = m_ignoreCode->isChecked() || !number || !RemoteSettings::ValidMachineCode(code) ? -1 : code;
    if (values.fieldOrderingShown)
        values.fieldOrdering = std::max(0, m_orderingButtons->checkedId());
    else if (m_classic->isChecked())
        values.fieldOrdering = 1;
    else if (m_values.fieldOrdering == 1)
        values.fieldOrdering = 0;
    // (another ordering stays as it was while only the classic box shows)
    values.messageDirectory = m_directory->text();
    values.diagnostics = m_diagnostics->isChecked();
    return values;
}
