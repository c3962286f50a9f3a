#include "events/gpi/GPIKor.h"

#include "events/gpi/GpiHardware.h"

#include <string>

CGPIKor::CGPIKor(int32_t boardIndex, int32_t boardNumber, orvia::events::IGpiHardware& hardware)
    : CGPI(QStringLiteral("Board%1").arg(boardIndex + 1), kPinCount), m_boardNumber(boardNumber), m_hardware(hardware)
{
}

CGPIKor::~CGPIKor()
{
    StopOutputs();
}

bool CGPIKor::SetLevel(const CGPIPin& pin, bool active)
{
    const std::string command =
        "\\GO\\" + std::to_string(pin.index + 1) + '\\' + (active ? "0" : "1") + "\\\\";
    return m_hardware.SendBoardCommand(m_boardNumber, command);
}

int32_t CGPIKor::PulseMillis(const CGPIPin& pin) const
{
    return pin.pulseWidth < 0 || pin.pulseWidth > kLongestPulseMillis ? kDefaultPulseMillis : pin.pulseWidth;
}
