// The main frame's PCI time-code board: loaded and probed once, with the
// frame, and handed out only while a board was found; the time-code source
// and drop-frame flag that choose and describe the house time code.

#include "mainframe/MainFrame.h"

#include "output/timecode/PciTimecodeBoard.h"
#include "platform/log/Logger.h"
#include "platform/registry/RegistryStore.h"

namespace orvia {

namespace {

const QString kTimecodeSection = QStringLiteral("Settings");
const QString kTimecodeSourceKey = QStringLiteral("Timecode Source");
const QString kTimecodeDropFrameKey = QStringLiteral("Timecode Drop Frame");

} // namespace

void CMainFrame::MakeTimecodeBoard()
{
    m_timecodeBoard = std::make_unique<orvia::output::CPciTimecodeBoard>(
        orvia::output::CPciTimecodeBoard::FromSettings(CLogger::ProgramFolder()));
    const int32_t source = m_store.GetProfileInt(kTimecodeSection, kTimecodeSourceKey, kTimecodeInternal);
    m_timecodeSource = source == kTimecodeExternal ? kTimecodeExternal : kTimecodeInternal;
    m_dropFrame = m_store.GetProfileInt(kTimecodeSection, kTimecodeDropFrameKey, 0) != 0;
}

void CMainFrame::SetTimecodeSource(int32_t source)
{
    m_timecodeSource = source == kTimecodeExternal ? kTimecodeExternal : kTimecodeInternal;
    m_store.WriteProfileInt(kTimecodeSection, kTimecodeSourceKey, m_timecodeSource);
}

void CMainFrame::SetDropFrame(bool on)
{
    m_dropFrame = on;
    m_store.WriteProfileInt(kTimecodeSection, kTimecodeDropFrameKey, on ? 1 : 0);
}

orvia::output::CPciTimecodeBoard* CMainFrame::TimecodeBoard() const
{
    return m_timecodeBoard && m_timecodeBoard->IsPresent() ? m_timecodeBoard.get() : nullptr;
}

std::optional<orvia::TimeCodeValue> CMainFrame::BoardTimeOfDay(float framesPerSecond) const
{
    if (m_timecodeSource != kTimecodeExternal)
        return std::nullopt;
    const orvia::output::CPciTimecodeBoard* board = TimecodeBoard();
    uint32_t timeCode = 0;
    if (!board || !board->ReadTimeCode(&timeCode))
        return std::nullopt;
    const orvia::output::BcdTimeCode parts = orvia::output::DecodeBcdTimeCode(timeCode);
    return orvia::TimeCodeToFrames(parts.frames, parts.seconds, parts.minutes, parts.hours, 0, framesPerSecond);
}

} // namespace orvia
