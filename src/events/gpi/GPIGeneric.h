#pragma once

// CGPIGeneric: the pins of one device of the generic GPI control ("Generic
// GPI (%d)", device index + 1). Its banks come from the control: without a
// bank layout ("GetBankSize" -1) every pin is an input and a bank closes
// after pin indexes 8, 16 and 20; with one, each bank has the control's
// size, banks 0 and 1 are inputs and the later ones outputs, and the bank
// list ends with one empty bank. Outputs go to the control's set-output
// method: active is the "Default High" level, inactive its negation; a
// pulse lasts the pin's width as stored.

#include "events/gpi/GPIBank.h"

#include <atomic>

namespace orvia::events {
class IGpiHardware;
}

class CGPIGeneric final : public CGPIBank
{
public:
    CGPIGeneric(int32_t deviceIndex, orvia::events::IGpiHardware& hardware, const std::atomic<int32_t>& defaultHigh);
    ~CGPIGeneric() override;

    int32_t GetKind() const override { return kGeneric; }
    int32_t GetDeviceIndex() const { return m_deviceIndex; }
    // The configuration text as the control takes it.
    std::string GetControlConfig() const;
    // The configuration to the control, then every bank but the last (the
    // empty one) takes its first pin's direction.
    void ApplyBankSettings();

protected:
    bool SetLevel(const CGPIPin& pin, bool active) override;

private:
    static int32_t CountPins(int32_t deviceIndex, const orvia::events::IGpiHardware& hardware);
    void BuildBanks();

    int32_t m_deviceIndex;
    orvia::events::IGpiHardware& m_hardware;
    const std::atomic<int32_t>& m_defaultHigh;
    int32_t m_bankSize = -1;
    int32_t m_bankCount = 0;
};
