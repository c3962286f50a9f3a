#pragma once

// CDialogWaitForLEGpio: the modal "Waiting for GPIO" dialog, open until one
// input of the awaited pin arrives or the operator presses OK (both end it
// as accepted) or cancels. Its label reads "Waiting for GPI #%d " and the
// pin's description in double quotes for a pin of a device, else nothing.
// While it is open the GPI manager offers it every input first
// (OfferInput). User-interface thread only.

#include <QDialog>

#include <cstdint>

class CGPIPin;
class QLabel;

class CDialogWaitForLEGpio : public QDialog
{
public:
    explicit CDialogWaitForLEGpio(QWidget* parent = nullptr);

    // The pin awaited (its number and description are copied).
    void SetPin(const CGPIPin& pin);
    // An input of GPI `number`: the awaited one ends the wait (true).
    bool OfferInput(int32_t number);
    // A GPI message: UWM_GPI_BOARD_INPUT_FIRST to _LAST (GPI 1 to 64) or
    // UWM_GPI_WAIT_INPUT (wParam the first message's number plus the GPI
    // number less one, or 0). A non-zero lParam names the GPI whatever the
    // message or wParam. 1 when it ended the wait, else 0.
    intptr_t OnGpiMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);
    // The GPI number such a message carries (0 for another message).
    static int32_t GpiNumberOf(uint32_t message, uintptr_t wParam, intptr_t lParam);

    QLabel* Label() const { return m_label; }

private:
    QLabel* m_label = nullptr;
    int32_t m_number = 0;
};
