#include "ui/properties/ClockTimerDownDlg.h"

#include "events/gpi/DialogLEGpioMgr.h"
#include "events/gpi/GPI.h"
#include "events/gpi/GPIPin.h"
#include "objects2d/clocks/ClockTimer.h"
#include "objects2d/ports/AlarmSound.h"
#include "platform/services/ServiceSlot.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

CClockTimerDownDlg::CClockTimerDownDlg(CClockTimer* clock, QWidget* parent) : QDialog(parent), m_clock(clock)
{
    setWindowTitle(QStringLiteral("Timer Down Options"));
    QString path;
    if (clock) {
        m_gpiNumber = clock->GetAlarmGpi();
        path = clock->GetAlarmSound();
        m_choice = clock->IsAlarmSound() ? kSound : (m_gpiNumber >= 0 ? kGpi : kNoAction);
    }
    BuildControls();
    m_path->setText(path);
    FillGpis();
    ShowChoice();
}

CClockTimerDownDlg::~CClockTimerDownDlg() = default;

void CClockTimerDownDlg::BuildControls()
{
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    layout->addLayout(grid);
    m_none = new QRadioButton(QStringLiteral("No &Action"), this);
    m_sound = new QRadioButton(QStringLiteral("Sound Effect"), this);
    m_gpiChoice = new QRadioButton(QStringLiteral("&GPI"), this);
    m_path = new QLineEdit(this);
    m_browse = new QPushButton(QStringLiteral("..."), this);
    m_test = new QPushButton(QStringLiteral("Test"), this);
    m_gpi = new QComboBox(this);
    grid->addWidget(m_none, 0, 0);
    grid->addWidget(m_sound, 1, 0);
    grid->addWidget(m_path, 1, 1);
    grid->addWidget(m_browse, 1, 2);
    grid->addWidget(m_test, 1, 3);
    grid->addWidget(m_gpiChoice, 2, 0);
    grid->addWidget(m_gpi, 2, 1);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(box);
    connect(m_browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    connect(m_test, &QPushButton::clicked, this, [this] { OnTest(); });
    connect(m_gpi, qOverload<int>(&QComboBox::activated), this, [this](int index) { OnGpiChosen(index); });
}

QRadioButton* CClockTimerDownDlg::ChoiceButton(int32_t choice) const
{
    switch (choice) {
    case kSound:
        return m_sound;
    case kGpi:
        return m_gpiChoice;
    default:
        return m_none;
    }
}

void CClockTimerDownDlg::FillGpis()
{
    const CDialogLEGpioMgr* manager = orvia::Service<CDialogLEGpioMgr>();
    for (int32_t device = 0; manager && device < manager->GetGPICount(); ++device) {
        const CGPI* gpi = manager->GetGPI(device);
        for (int32_t index = 0; gpi && index < gpi->GetPinCount(); ++index) {
            const CGPIPin* pin = gpi->GetPin(index);
            if (pin && pin->number != CGPIPin::kUnnumbered && pin->IsOutput())
                m_gpi->addItem(QString::asprintf("%2d ", pin->number) + pin->description, pin->number);
        }
    }
    m_gpi->model()->sort(0);
    m_gpi->setCurrentIndex(m_gpi->findData(m_gpiNumber));
    const bool any = m_gpi->count() > 0;
    m_gpiChoice->setEnabled(any);
    m_gpi->setEnabled(any);
}

void CClockTimerDownDlg::ShowChoice()
{
    ChoiceButton(m_choice)->setChecked(true);
}

void CClockTimerDownDlg::ReadChoice()
{
    m_choice = m_sound->isChecked() ? kSound : (m_gpiChoice->isChecked() ? kGpi : kNoAction);
    if (m_gpi->currentIndex() >= 0)
        m_gpiNumber = m_gpi->currentData().toInt();
}

void CClockTimerDownDlg::OnBrowse()
{
    QFileDialog dialog(this, QStringLiteral("Select Audio File"));
    dialog.setNameFilter(QStringLiteral("Waveform Files (*.wav)"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("wav"));
    const QString start = m_path->text();
    if (!start.isEmpty())
        dialog.selectFile(start);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    m_path->setText(dialog.selectedFiles().front());
    m_choice = kSound;
    ShowChoice();
}

bool CClockTimerDownDlg::OnTest()
{
    const QString path = m_path->text();
    orvia::IAlarmSound* sound = orvia::Service<orvia::IAlarmSound>();
    return !path.isEmpty() && sound && sound->PlayAsync(path);
}

void CClockTimerDownDlg::OnGpiChosen(int index)
{
    if (index < 0)
        return;
    m_gpiNumber = m_gpi->itemData(index).toInt();
    m_choice = kGpi;
    ShowChoice();
}

void CClockTimerDownDlg::accept()
{
    ReadChoice();
    if (m_clock) {
        switch (m_choice) {
        case kSound:
            m_clock->SetAlarm(QString(), CClockTimer::kAlarmNone);
            m_clock->SetAlarm(m_path->text(), CClockTimer::kAlarmSound);
            break;
        case kGpi:
            m_clock->SetAlarm(QString(), CClockTimer::kAlarmNone);
            m_path->clear();
            m_clock->SetAlarmGpi(m_gpiNumber);
            break;
        default:
            m_clock->SetAlarm(QString(), CClockTimer::kAlarmNone);
            m_path->clear();
            break;
        }
    }
    QDialog::accept();
}
