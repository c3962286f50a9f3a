#include "ui/eventdialogs/ZarnLEGPIPage.h"

#include "events/gpi/DialogLEGpioMgr.h"
#include "events/gpi/GPI.h"
#include "events/gpi/GPIBank.h"
#include "events/gpi/GPIPin.h"
#include "platform/services/ServiceSlot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <limits>

namespace {

const QString kNoManager = QStringLiteral("Error communicating with GPIO Manager");

bool IsBanked(const CGPI& device)
{
    return device.GetKind() == CGPI::kHdBoard || device.GetKind() == CGPI::kGeneric;
}

// A stored list index other than 0 or 1 reads as 0.
int32_t TwoWay(int32_t value)
{
    return value == 0 || value == 1 ? value : 0;
}

} // namespace

CZarnLEGPIPage::CZarnLEGPIPage(QWidget* parent)
    : QWidget(parent)
    , m_manager(orvia::Service<CDialogLEGpioMgr>())
{
    auto* grid = new QGridLayout(this);
    int row = 0;
    grid->addWidget(new QLabel(QStringLiteral("&GPI"), this), row, 0);
    m_list = new QComboBox(this);
    grid->addWidget(m_list, row++, 1);
    m_descriptionLabel = new QLabel(QStringLiteral("Desc&ription"), this);
    m_description = new QLineEdit(this);
    m_descriptionLabel->setBuddy(m_description);
    grid->addWidget(m_descriptionLabel, row, 0);
    grid->addWidget(m_description, row++, 1);
    m_directionLabel = new QLabel(QStringLiteral("&Direction"), this);
    m_direction = new QComboBox(this);
    m_direction->addItems({QStringLiteral("Input"), QStringLiteral("Output")});
    m_directionLabel->setBuddy(m_direction);
    grid->addWidget(m_directionLabel, row, 0);
    grid->addWidget(m_direction, row++, 1);
    m_pulseWidthLabel = new QLabel(QStringLiteral("Output &Pulse Width (ms)"), this);
    m_pulseWidth = new QLineEdit(this);
    // Digits only, and never more than a pin can hold.
    m_pulseWidth->setValidator(new QIntValidator(0, std::numeric_limits<int32_t>::max(), m_pulseWidth));
    m_pulseWidthLabel->setBuddy(m_pulseWidth);
    grid->addWidget(m_pulseWidthLabel, row, 0);
    grid->addWidget(m_pulseWidth, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("From Board"), this), row, 0);
    m_fromBoard = new QLabel(this);
    grid->addWidget(m_fromBoard, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("GPIO Number"), this), row, 0);
    m_gpioNumber = new QLabel(this);
    grid->addWidget(m_gpioNumber, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("Current Assignment"), this), row, 0);
    m_assignment = new QLineEdit(this);
    m_assignment->setReadOnly(true);
    grid->addWidget(m_assignment, row++, 1);
    m_allocated = new QCheckBox(QStringLiteral("GPI &Allocated:"), this);
    m_allocated->hide();
    m_level = new QComboBox(this);
    m_level->addItems({QStringLiteral("Active Low"), QStringLiteral("Active High")});
    m_level->hide();
    m_test = new QPushButton(QStringLiteral("&Test"), this);
    grid->addWidget(m_test, row++, 1);

    Fill();
    connect(m_list, &QComboBox::currentIndexChanged, this, &CZarnLEGPIPage::OnEntryChosen);
    connect(m_direction, &QComboBox::activated, this, &CZarnLEGPIPage::OnDirectionChosen);
    connect(m_test, &QPushButton::clicked, this, &CZarnLEGPIPage::Test);
}

void CZarnLEGPIPage::Fill()
{
    m_list->clear();
    m_entries.clear();
    for (int32_t d = 0; m_manager && d < m_manager->GetGPICount(); ++d) {
        const CGPI* device = m_manager->GetGPI(d);
        if (!device)
            continue;
        const auto* banked = IsBanked(*device) ? dynamic_cast<const CGPIBank*>(device) : nullptr;
        if (!banked) {
            for (int32_t p = 0; p < device->GetPinCount(); ++p) {
                m_entries.push_back({kDevicePin, d, p});
                m_list->addItem(QStringLiteral("%1 - %2").arg(device->GetName()).arg(device->GetPin(p)->number));
            }
            continue;
        }
        for (int32_t b = 0; b < banked->GetBankCount(); ++b) {
            const std::vector<int32_t>* bank = banked->GetBank(b);
            if (!bank || bank->empty())
                continue;
            m_entries.push_back({kBankHeading, d, bank->front()});
            m_list->addItem(QStringLiteral("%1 - Bank %2").arg(device->GetName()).arg(b + 1));
            for (std::size_t position = 0; position < bank->size(); ++position) {
                const CGPIPin* pin = device->GetPin((*bank)[position]);
                if (!pin)
                    continue;
                m_entries.push_back({kBankPin, d, (*bank)[position]});
                m_list->addItem(QStringLiteral("  +-> Pin %1 on Bank %2  - %3")
                                    .arg(static_cast<int>(position) + 1)
                                    .arg(b + 1)
                                    .arg(pin->number));
            }
        }
    }
    m_shown = -1;
    if (m_entries.empty()) {
        m_assignment->setText(m_manager ? QString() : kNoManager);
        return;
    }
    m_list->setCurrentIndex(0);
    ShowEntry(0);
}

CGPIPin* CZarnLEGPIPage::PinOf(int entry) const
{
    if (!m_manager || entry < 0 || entry >= EntryCount())
        return nullptr;
    const Entry& e = m_entries[static_cast<std::size_t>(entry)];
    CGPI* device = m_manager->GetGPI(e.device);
    return device ? device->GetPin(e.pin) : nullptr;
}

void CZarnLEGPIPage::ShowEntry(int entry)
{
    CGPIPin* pin = PinOf(entry);
    if (!pin)
        return;
    m_shown = entry;
    const EntryKind kind = KindOf(entry);
    if (pin->device && (TwoWay(pin->activeLevel) != pin->activeLevel || TwoWay(pin->direction) != pin->direction)) {
        CGPIPin copy = *pin;
        copy.activeLevel = TwoWay(copy.activeLevel);
        copy.direction = TwoWay(copy.direction);
        pin->device->SetPin(&copy, copy.index);
    }
    m_gpioNumber->setText(kind == kBankHeading ? QStringLiteral("--") : QString::number(pin->number));
    m_fromBoard->setText(pin->device ? pin->device->GetName() : QString());
    m_description->setText(pin->description);
    m_pulseWidth->setText(QString::number(pin->pulseWidth));
    m_level->setCurrentIndex(pin->activeLevel);
    m_direction->setCurrentIndex(pin->direction);
    m_assignment->setText(kind == kBankHeading ? QString() : m_manager->GetAssignmentText(pin->number - 1));
    const bool settings = kind != kBankPin;
    m_descriptionLabel->setVisible(kind != kBankHeading);
    m_description->setVisible(kind != kBankHeading);
    m_directionLabel->setVisible(settings);
    m_direction->setVisible(settings);
    m_pulseWidthLabel->setVisible(settings);
    m_pulseWidth->setVisible(settings);
    m_allocated->setChecked(true);
}

int32_t CZarnLEGPIPage::PulseWidth() const
{
    bool ok = false;
    const int32_t width = m_pulseWidth->text().toInt(&ok, 10);
    return ok && width >= 0 ? width : 0;
}

void CZarnLEGPIPage::ApplyEntry(int entry)
{
    const CGPIPin* pin = PinOf(entry);
    if (!pin || !pin->device)
        return;
    CGPIPin copy = *pin;
    const EntryKind kind = KindOf(entry);
    if (kind != kBankPin) {
        copy.pulseWidth = PulseWidth();
        copy.activeLevel = std::max(0, m_level->currentIndex());
        copy.direction = std::max(0, m_direction->currentIndex());
    }
    if (kind != kBankHeading)
        copy.description = m_description->text();
    copy.enabled = true;
    pin->device->SetPin(&copy, copy.index);
}

void CZarnLEGPIPage::OnEntryChosen(int entry)
{
    ApplyEntry(m_shown);
    ShowEntry(entry);
    // A pin without a description is offered its number as one.
    const CGPIPin* pin = PinOf(entry);
    if (pin && KindOf(entry) != kBankHeading && pin->description.isEmpty())
        m_description->setText(QStringLiteral("%1-").arg(pin->number));
}

void CZarnLEGPIPage::OnDirectionChosen()
{
    ApplyEntry(m_shown);
    if (m_manager)
        m_manager->ApplyBankSettings();
}

void CZarnLEGPIPage::Test()
{
    const CGPIPin* pin = PinOf(m_shown);
    if (!pin)
        return;
    CGPIPin copy = *pin;
    copy.description = m_description->text();
    copy.pulseWidth = PulseWidth();
    copy.activeLevel = std::max(0, m_level->currentIndex());
    copy.direction = std::max(0, m_direction->currentIndex());
    if (copy.IsOutput())
        CGPIPin::Drive(copy, CGPIPin::kPulse);
    else
        m_manager->WaitForGPI(&copy);
}

void CZarnLEGPIPage::OnOK()
{
    ApplyEntry(m_shown);
    if (m_manager)
        m_manager->ApplyBankSettings();
}
