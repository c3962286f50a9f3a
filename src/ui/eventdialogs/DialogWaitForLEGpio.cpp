#include "ui/eventdialogs/DialogWaitForLEGpio.h"

#include "events/gpi/GPIPin.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

CDialogWaitForLEGpio::CDialogWaitForLEGpio(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Waiting for GPIO"));
    auto* layout = new QVBoxLayout(this);
    m_label = new QLabel(QStringLiteral("Waiting For GPI"), this);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    layout->addWidget(m_label);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
}

void CDialogWaitForLEGpio::SetPin(const CGPIPin& pin)
{
    m_number = pin.number;
    m_label->setText(pin.device
                         ? QStringLiteral("Waiting for GPI #%1 \"%2\"").arg(pin.number).arg(pin.description)
                         : QString());
}

bool CDialogWaitForLEGpio::OfferInput(int32_t number)
{
    if (number != m_number || m_number == 0)
        return false;
    accept();
    return true;
}
