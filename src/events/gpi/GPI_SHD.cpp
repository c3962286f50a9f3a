#include "events/gpi/GPI_SHD.h"

#include "events/gpi/GpiHardware.h"

#include <array>

namespace {

// A bank ends after these pin indexes when a further pin follows.
constexpr std::array kBankEnds{7, 15, 19};

bool EndsBank(int32_t index)
{
    for (int32_t end : kBankEnds) {
        if (index == end) {
            return true;
        }
    }
    return false;
}

} // namespace

CGPI_SHD::CGPI_SHD(int32_t boardCount, int32_t frameBuffer, orvia::events::IGpiHardware& hardware)
    : CGPIBank(QStringLiteral("SolvaneHD_%1").arg(boardCount + 1), kPinCount), m_frameBuffer(frameBuffer),
      m_hardware(hardware)
{
    for (int32_t i = 0; i < kPinCount; ++i) {
        AddToLastBank(i);
        if (EndsBank(i) && i + 1 < kPinCount) {
            CloseBank();
        }
    }
}

CGPI_SHD::~CGPI_SHD()
{
    StopOutputs();
}

bool CGPI_SHD::SetLevel(const CGPIPin& pin, bool active)
{
    return m_hardware.WriteHdGpo(m_frameBuffer, pin.index, active ? 1 : 0);
}

void CGPI_SHD::ApplyBankSettings()
{
    m_hardware.ConfigureHdGpio(m_frameBuffer, GetConfigString(m_frameBuffer, -1));
    for (int32_t bank = 0; bank < GetBankCount(); ++bank) {
        SetBankDirection(bank, GetBankDirection(bank));
    }
}
