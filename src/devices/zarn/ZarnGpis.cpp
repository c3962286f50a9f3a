// The Zarn device's GPIs: inputs armed with a named event the board
// library sets, outputs driven through the library.

#include "devices/zarn/ZarnHardware.h"

#include "devices/zarn/ZarnErrors.h"
#include "devices/zarn/ZarnHardwarePrivate.h"

#include <vector>

namespace orvia::devices {

namespace {

constexpr char kGpiMarkers[] = {' ', '?', '*', '+'};

bool SplitZarnGpi(int32_t gpiNumber, int32_t* board, int32_t* index)
{
    if (gpiNumber < 1 || gpiNumber > CZarnHardware::kGpis)
        return false;
    *board = (gpiNumber - 1) / CZarnHardware::kGpisPerBoard;
    *index = (gpiNumber - 1) % CZarnHardware::kGpisPerBoard;
    return true;
}

} // namespace

bool CZarnHardware::IsGpiConnected(int32_t board, int32_t index) const
{
    if (!ZarnBoardInRange(board) || index < 0 || index >= kGpisPerBoard) {
        ReportZarnError(0, QStringLiteral("Invalid GPI encountered : board(%1) gpi(%2).").arg(board).arg(index));
        return false;
    }
    const ZarnHardwareState& s = *m_state;
    return s.boards[static_cast<size_t>(board)].present &&
           s.gpiState[static_cast<size_t>(ZarnGpiIndex(board, index))] == kConnected;
}

ThreadEvent* CZarnHardware::WaitForGPIInput(int32_t board, int32_t gpi)
{
    ZarnHardwareState& s = *m_state;
    if (s.closed.load() || !IsGpiConnected(board, gpi))
        return nullptr;
    const ZarnGpiRecord& record = s.boards[static_cast<size_t>(board)].gpis[static_cast<size_t>(gpi)];
    const QString name = QStringLiteral("WaitForGPIInput%1").arg(record.gpiId).left(ZARN_EVENT_NAME_UNITS - 1);
    ThreadEvent* event = s.events.Get(name);
    event->Reset();
    std::vector<uint16_t> units(name.utf16(), name.utf16() + name.size());
    units.push_back(0);
    const int32_t status = s.library.GpiInput(record.handle, record.gpiId, units.data());
    if (status != ZARN_STATUS_OK) {
        ReportZarnError(status, QStringLiteral("GPI input command failed for GPI %1.").arg(ZarnGpiIndex(board, gpi) + 1));
        return nullptr;
    }
    return event;
}

bool CZarnHardware::GPIOutput(int32_t board, int32_t gpi, int32_t first, int32_t second, int32_t third)
{
    ZarnHardwareState& s = *m_state;
    if (s.closed.load() || !IsGpiConnected(board, gpi))
        return false;
    const ZarnGpiRecord& record = s.boards[static_cast<size_t>(board)].gpis[static_cast<size_t>(gpi)];
    const int32_t status = s.library.GpiCom(record.handle, record.gpiId, first, second, third);
    if (status != ZARN_STATUS_OK) {
        ReportZarnError(status, QStringLiteral("GPI output command failed for GPI %1.").arg(ZarnGpiIndex(board, gpi) + 1));
        return false;
    }
    return true;
}

int32_t CZarnHardware::GetGPIState(int32_t gpiNumber) const
{
    if (gpiNumber < 1 || gpiNumber > kGpis)
        return kFree;
    return m_state->gpiState[static_cast<size_t>(gpiNumber - 1)];
}

bool CZarnHardware::IsGPIConfigured(int32_t gpiNumber) const
{
    int32_t board = 0;
    int32_t index = 0;
    return !m_state->closed.load() && SplitZarnGpi(gpiNumber, &board, &index) &&
           m_state->boards[static_cast<size_t>(board)].present && GetGPIState(gpiNumber) == kConnected;
}

int32_t CZarnHardware::GetGPIDirection(int32_t gpiNumber) const
{
    int32_t board = 0;
    int32_t index = 0;
    if (!SplitZarnGpi(gpiNumber, &board, &index))
        return -1;
    const ZarnBoardRecord& record = m_state->boards[static_cast<size_t>(board)];
    const ZarnGpiRecord& gpi = record.gpis[static_cast<size_t>(index)];
    if (!record.present || gpi.gpiId == -1)
        return -1;
    return gpi.direction == kGpiOutput ? kGpiOutput : kGpiInput;
}

QString CZarnHardware::GpiListText(int32_t gpiNumber) const
{
    const int32_t direction = GetGPIDirection(gpiNumber);
    if (direction < 0)
        return {};
    const ZarnHardwareState& s = *m_state;
    const int32_t state = s.gpiState[static_cast<size_t>(gpiNumber - 1)];
    const bool allocated = s.gpiAllocated[static_cast<size_t>(gpiNumber - 1)] != 0;
    // An allocated GPI that is not connected shows "+".
    const int32_t marker = allocated && state != kConnected ? 3 : (state >= 0 && state <= kConnected ? state : 0);
    return QString::asprintf("%c GPI %2d : %s (%s)", kGpiMarkers[marker], gpiNumber,
                             direction == kGpiOutput ? "OUTPUT" : "INPUT",
                             qPrintable(ZarnDescriptionText(s.gpiDescriptions[static_cast<size_t>(gpiNumber - 1)])));
}

} // namespace orvia::devices
