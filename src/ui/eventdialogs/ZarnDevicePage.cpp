#include "ui/eventdialogs/ZarnDevicePage.h"

#include "devices/zarn/ZarnHardware.h"
#include "platform/prompt/PromptService.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>

namespace {

using orvia::devices::CZarnDevice;

constexpr int kZarnPortDropWidth = 300;

// The port list fills itself as it drops down.
class CZarnPortList : public QComboBox
{
public:
    CZarnPortList(std::function<void()> beforePopup, QWidget* parent)
        : QComboBox(parent), m_beforePopup(std::move(beforePopup))
    {
    }
    void showPopup() override
    {
        if (m_beforePopup)
            m_beforePopup();
        QComboBox::showPopup();
    }

private:
    std::function<void()> m_beforePopup;
};

void ZarnPagePrompt(const char* text, const char* caption, orvia::PromptIcon icon)
{
    orvia::PromptRequest request;
    request.text = QString::fromLatin1(text);
    request.caption = QString::fromLatin1(caption);
    request.icon = icon;
    orvia::ServiceOrDefault<orvia::PromptService>().Prompt(request);
}

QComboBox* ZarnPageList(const QStringList& entries, QWidget* parent)
{
    auto* list = new QComboBox(parent);
    list->addItems(entries);
    return list;
}

} // namespace

CZarnDevicePage::CZarnDevicePage(orvia::devices::CZarnHardware& hardware, QWidget* parent)
    : QWidget(parent), m_page(hardware)
{
    auto* form = new QFormLayout(this);
    m_port = new CZarnPortList([this] { OnPortDropDown(); }, this);
    form->addRow(QStringLiteral("&Port:"), m_port);
    m_description = new QLineEdit(this);
    m_description->setMaxLength(CZarnDevice::kDescriptionChars);
    form->addRow(QStringLiteral("&Description:"), m_description);
    m_allocated = new QCheckBox(QStringLiteral("Port &Allocated:"), this);
    form->addRow(m_allocated);
    auto* protocolRow = new QHBoxLayout;
    m_protocol = ZarnPageList(CZarnDevice::ProtocolEntries(), this);
    m_interface = new QLineEdit(this);
    m_interface->setReadOnly(true);
    protocolRow->addWidget(m_protocol);
    protocolRow->addWidget(m_interface);
    form->addRow(QStringLiteral("Proto&col"), protocolRow);
    m_baud = ZarnPageList(CZarnDevice::BaudEntries(), this);
    form->addRow(QStringLiteral("&Baud"), m_baud);
    m_stopBits = ZarnPageList(CZarnDevice::StopBitsEntries(), this);
    form->addRow(QStringLiteral("St&op Bits"), m_stopBits);
    m_dataBits = ZarnPageList(CZarnDevice::DataBitsEntries(), this);
    form->addRow(QStringLiteral("D&ata Bits"), m_dataBits);
    m_parity = ZarnPageList(CZarnDevice::ParityEntries(), this);
    form->addRow(QStringLiteral("Pari&ty"), m_parity);
    auto* roles = new QHBoxLayout;
    m_master = new QRadioButton(QStringLiteral("&Master"), this);
    m_slave = new QRadioButton(QStringLiteral("&Slave"), this);
    // The slave choice reaches no port setting.
    m_slave->setEnabled(false);
    m_master->setChecked(true);
    roles->addWidget(m_master);
    roles->addWidget(m_slave);
    form->addRow(roles);
    m_preRoll = new QLineEdit(this);
    form->addRow(QStringLiteral("Pre-roll time\nin frames"), m_preRoll);

    connect(m_port, &QComboBox::activated, this, [this](int index) { OnPortSelected(index); });
    connect(m_protocol, &QComboBox::activated, this, [this](int index) { OnProtocolSelected(index); });
    connect(m_baud, &QComboBox::activated, this, [this](int index) { OnBaudSelected(index); });
    connect(m_dataBits, &QComboBox::activated, this, [this](int index) { OnDataBitsSelected(index); });
    connect(m_stopBits, &QComboBox::activated, this, [this](int index) { OnStopBitsSelected(index); });
    connect(m_parity, &QComboBox::activated, this, [this](int index) { OnParitySelected(index); });
    connect(m_preRoll, &QLineEdit::textEdited, this, [this](const QString& text) { OnPreRollEdited(text); });
    connect(m_allocated, &QCheckBox::clicked, this, [this](bool on) { OnAllocatedClicked(on); });
    connect(m_description, &QLineEdit::textEdited, this, [this] { m_page.DescriptionEdited(); });
    connect(m_master, &QRadioButton::clicked, this, [this] { m_masterSlave = 0; });
    connect(m_slave, &QRadioButton::clicked, this, [this] { m_masterSlave = 1; });
    RefreshPage();
}

void CZarnDevicePage::OnSetActive()
{
    m_page.OnSetActive();
    RefreshPage();
}

void CZarnDevicePage::OnKillActive()
{
    m_page.OnKillActive(m_description->text());
}

void CZarnDevicePage::RefreshPage()
{
    CZarnDevice::Fields fields;
    if (!m_page.Refresh(fields)) {
        ZarnPagePrompt(CZarnDevice::kNoDeviceData, "Error", orvia::PromptIcon::Error);
        return;
    }
    const QSignalBlocker blocker(m_port);
    m_port->clear();
    m_port->addItem(fields.port);
    m_port->setCurrentIndex(0);
    m_description->setText(fields.description);
    m_allocated->setChecked(fields.allocated);
    for (QWidget* edited : {static_cast<QWidget*>(m_protocol), static_cast<QWidget*>(m_description),
                            static_cast<QWidget*>(m_baud), static_cast<QWidget*>(m_dataBits),
                            static_cast<QWidget*>(m_parity), static_cast<QWidget*>(m_stopBits),
                            static_cast<QWidget*>(m_preRoll)})
        edited->setEnabled(fields.editable);
    m_protocol->setCurrentIndex(fields.protocol);
    m_baud->setCurrentIndex(fields.baud);
    m_dataBits->setCurrentIndex(fields.dataBits);
    m_parity->setCurrentIndex(fields.parity);
    m_stopBits->setCurrentIndex(fields.stopBits);
    m_preRoll->setText(fields.preRoll);
    m_interface->setText(fields.interfaceText);
}

void CZarnDevicePage::ShowStored()
{
    CZarnDevice::Fields fields;
    if (!m_page.Refresh(fields))
        return;
    m_dataBits->setCurrentIndex(fields.dataBits);
    m_stopBits->setCurrentIndex(fields.stopBits);
}

void CZarnDevicePage::OnPortDropDown()
{
    const QSignalBlocker blocker(m_port);
    m_port->clear();
    m_port->addItems(m_page.PortEntries());
    m_port->view()->setMinimumWidth(kZarnPortDropWidth);
}

void CZarnDevicePage::OnPortSelected(int index)
{
    if (m_page.SelectPortEntry(m_port->itemText(index), m_description->text()))
        RefreshPage();
}

void CZarnDevicePage::OnProtocolSelected(int index)
{
    m_page.SelectProtocol(index, m_description->text());
    RefreshPage();
}

void CZarnDevicePage::OnBaudSelected(int index)
{
    m_page.SelectBaud(index);
}

void CZarnDevicePage::OnDataBitsSelected(int index)
{
    const QString refused = m_page.SelectDataBits(index, m_stopBits->currentIndex());
    if (refused.isEmpty())
        return;
    ZarnPagePrompt(CZarnDevice::kDataBitsRefused, "Error setting Data Bits", orvia::PromptIcon::Warning);
    ShowStored();
}

void CZarnDevicePage::OnStopBitsSelected(int index)
{
    const QString refused = m_page.SelectStopBits(index, m_dataBits->currentIndex());
    if (refused.isEmpty())
        return;
    ZarnPagePrompt(CZarnDevice::kStopBitsRefused, "Error setting Stop Bits", orvia::PromptIcon::Warning);
    ShowStored();
}

void CZarnDevicePage::OnParitySelected(int index)
{
    m_page.SelectParity(index);
}

void CZarnDevicePage::OnPreRollEdited(const QString& text)
{
    m_page.EditPreRoll(text);
}

void CZarnDevicePage::OnAllocatedClicked(bool on)
{
    m_page.SetAllocated(on);
}
