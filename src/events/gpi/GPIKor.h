#pragma once

// CGPIKor: the 16 GPI pins of an older SD board ("Board%d", board index + 1).
// Outputs go through the board's command channel as "\GO\<pin>\<level>\\"
// with the pin's index + 1: active is level 0, inactive level 1. A pulse
// lasts the pin's width, or 250 ms when that is below 0 or above 5000.

#include "events/gpi/GPI.h"

namespace orvia::events {
class IGpiHardware;
}

class CGPIKor final : public CGPI
{
public:
    static constexpr int32_t kPinCount = 16;
    static constexpr int32_t kDefaultPulseMillis = 250;
    static constexpr int32_t kLongestPulseMillis = 5000;

    CGPIKor(int32_t boardIndex, int32_t boardNumber, orvia::events::IGpiHardware& hardware);
    ~CGPIKor() override;

    int32_t GetKind() const override { return kSdBoard; }
    int32_t GetBoardNumber() const { return m_boardNumber; }

protected:
    bool SetLevel(const CGPIPin& pin, bool active) override;
    int32_t PulseMillis(const CGPIPin& pin) const override;

private:
    int32_t m_boardNumber;
    orvia::events::IGpiHardware& m_hardware;
};
