#include "ui/eventdialogs/DialogWaitForLEGpio.h"

#include "events/gpi/GPIPin.h"
#include "platform/messaging/WindowMessages.h"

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

int32_t CDialogWaitForLEGpio::GpiNumberOf(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    // The number before GPI 1's message: GPI n is this plus n.
    constexpr uint32_t kBeforeFirstGpi = orvia::msg::UWM_GPI_BOARD_INPUT_FIRST - 1;
    const bool board = message >= orvia::msg::UWM_GPI_BOARD_INPUT_FIRST && message <= orvia::msg::UWM_GPI_BOARD_INPUT_LAST;
    if (!board && message != orvia::msg::UWM_GPI_WAIT_INPUT)
        return 0;
    if (lParam != 0)
        return static_cast<int32_t>(lParam);
    const uintptr_t carried = board ? message : wParam;
    return carried > kBeforeFirstGpi ? static_cast<int32_t>(carried - kBeforeFirstGpi) : 0;
}

intptr_t CDialogWaitForLEGpio::OnGpiMessage(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    const int32_t number = GpiNumberOf(message, wParam, lParam);
    return number != 0 && OfferInput(number) ? 1 : 0;
}
