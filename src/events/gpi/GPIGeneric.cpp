#include "events/gpi/GPIGeneric.h"

#include "events/gpi/GpiHardware.h"

#include <array>

namespace {

constexpr int32_t kNoBankLayout = -1;
// Without a bank layout a bank closes after these pin indexes.
constexpr std::array kUnlaidBankEnds{8, 16, 20};
constexpr int32_t kFirstOutputBank = 2;

} // namespace

CGPIGeneric::CGPIGeneric(int32_t deviceIndex, orvia::events::IGpiHardware& hardware,
                         const std::atomic<int32_t>& defaultHigh)
    : CGPIBank(QStringLiteral("Generic GPI (%1)").arg(deviceIndex + 1), CountPins(deviceIndex, hardware)),
      m_deviceIndex(deviceIndex), m_hardware(hardware), m_defaultHigh(defaultHigh)
{
    BuildBanks();
}

CGPIGeneric::~CGPIGeneric()
{
    StopOutputs();
}

int32_t CGPIGeneric::CountPins(int32_t deviceIndex, const orvia::events::IGpiHardware& hardware)
{
    return std::max(0, hardware.GetPinCount(deviceIndex));
}

void CGPIGeneric::BuildBanks()
{
    m_bankSize = m_hardware.GetBankSize(m_deviceIndex);
    if (m_bankSize == kNoBankLayout) {
        for (int32_t i = 0; i < GetPinCount(); ++i) {
            AddToLastBank(i);
            for (int32_t end : kUnlaidBankEnds) {
                if (i == end) {
                    CloseBank();
                }
            }
        }
        return;
    }
    m_bankCount = std::max(0, m_hardware.GetBankCount(m_deviceIndex));
    int32_t pin = 0;
    for (int32_t bank = 0; bank < m_bankCount && pin < GetPinCount(); ++bank) {
        const int32_t size = std::max(0, m_hardware.GetBankPinCount(m_deviceIndex, bank));
        for (int32_t i = 0; i < size && pin < GetPinCount(); ++i, ++pin) {
            Pins()[static_cast<size_t>(pin)].direction = bank >= kFirstOutputBank ? CGPIPin::kOutput : CGPIPin::kInput;
            AddToLastBank(pin);
        }
        CloseBank();
    }
}

std::string CGPIGeneric::GetControlConfig() const
{
    return GetConfigString(m_deviceIndex, m_bankSize == kNoBankLayout ? -1 : m_bankCount);
}

void CGPIGeneric::ApplyBankSettings()
{
    m_hardware.ConfigureGeneric(m_deviceIndex, GetControlConfig());
    for (int32_t bank = 0; bank + 1 < GetBankCount(); ++bank) {
        SetBankDirection(bank, GetBankDirection(bank));
    }
}

bool CGPIGeneric::SetLevel(const CGPIPin& pin, bool active)
{
    const int32_t high = m_defaultHigh.load() != 0 ? 1 : 0;
    return m_hardware.SetGenericOutput(m_deviceIndex, pin.index, active ? high : 1 - high);
}
