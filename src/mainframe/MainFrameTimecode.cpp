// The main frame's PCI time-code board: loaded and probed once, with the
// frame, and handed out only while a board was found.

#include "mainframe/MainFrame.h"

#include "output/timecode/PciTimecodeBoard.h"
#include "platform/log/Logger.h"

namespace orvia {

void CMainFrame::MakeTimecodeBoard()
{
    m_timecodeBoard = std::make_unique<orvia::output::CPciTimecodeBoard>(
        orvia::output::CPciTimecodeBoard::FromSettings(CLogger::ProgramFolder()));
}

orvia::output::CPciTimecodeBoard* CMainFrame::TimecodeBoard() const
{
    return m_timecodeBoard && m_timecodeBoard->IsPresent() ? m_timecodeBoard.get() : nullptr;
}

std::optional<orvia::TimeCodeValue> CMainFrame::BoardTimeOfDay(float framesPerSecond) const
{
    const orvia::output::CPciTimecodeBoard* board = TimecodeBoard();
    uint32_t timeCode = 0;
    if (!board || !board->ReadTimeCode(&timeCode))
        return std::nullopt;
    const orvia::output::BcdTimeCode parts = orvia::output::DecodeBcdTimeCode(timeCode);
    return orvia::TimeCodeToFrames(parts.frames, parts.seconds, parts.minutes, parts.hours, 0, framesPerSecond);
}

} // namespace orvia
