#pragma once

// CGPI_SHD: the 16 GPI pins of an HD board ("SolvaneHD_%d", the count of HD
// boards + 1), two banks of 8, all inputs at first. Outputs go to the HD
// driver's GPO entry with the frame-buffer index: active 1, inactive 0; a
// pulse lasts the pin's width as stored.

#include "events/gpi/GPIBank.h"

namespace orvia::events {
class IGpiHardware;
}

class CGPI_SHD final : public CGPIBank
{
public:
    static constexpr int32_t kPinCount = 16;

    CGPI_SHD(int32_t boardCount, int32_t frameBuffer, orvia::events::IGpiHardware& hardware);
    ~CGPI_SHD() override;

    int32_t GetKind() const override { return kHdBoard; }
    int32_t GetFrameBuffer() const { return m_frameBuffer; }
    // The bank configuration to the HD driver, then each bank's direction
    // over its pins.
    void ApplyBankSettings();

protected:
    bool SetLevel(const CGPIPin& pin, bool active) override;

private:
    int32_t m_frameBuffer;
    orvia::events::IGpiHardware& m_hardware;
};
