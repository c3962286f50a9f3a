// The Zarn device's system time code: each board's time-code reader,
// connected while the system time-code mode is on, and the time code it
// keeps in board memory.

#include "devices/zarn/ZarnHardware.h"

#include "devices/zarn/ZarnErrors.h"
#include "devices/zarn/ZarnHardwarePrivate.h"
#include "devices/zarn/ZarnTimeCode.h"

#include <array>
#include <cstring>

namespace orvia::devices {

namespace {

constexpr int32_t kTimeCodeSource = 19;
using TimeCodeRecord = std::array<uint8_t, ZARN_TC_RECORD_BYTES>;

void PutTimeCodeWord(TimeCodeRecord& record, size_t offset, int32_t value)
{
    std::memcpy(record.data() + offset, &value, sizeof value);
}

int32_t TimeCodeWordAt(const TimeCodeRecord& record, size_t offset)
{
    int32_t value = 0;
    std::memcpy(&value, record.data() + offset, sizeof value);
    return value;
}

} // namespace

void CZarnHardware::SetSystemTimeCodeMode(int32_t mode)
{
    ZarnHardwareState& s = *m_state;
    if (mode == s.systemTimeCodeMode)
        return;
    s.systemTimeCodeMode = mode;
    if (s.closed.load())
        return;
    for (int32_t board = 0; board < kBoards; ++board)
        if (s.boards[static_cast<size_t>(board)].present)
            ConfigureTimeCode(board, 0);
}

int32_t CZarnHardware::GetSystemTimeCodeMode() const
{
    return m_state->systemTimeCodeMode;
}

bool CZarnHardware::IsDropFrame() const
{
    return m_state->dropFrame.load();
}

void CZarnHardware::DisconnectTimeCode(int32_t board)
{
    ZarnHardwareState& s = *m_state;
    int32_t& handle = s.timeCodeHandles[static_cast<size_t>(board)];
    if (handle == 0)
        return;
    const int32_t status = s.library.TCDisconnect(handle, board);
    if (status != ZARN_STATUS_OK)
        ReportZarnError(status,
                        QStringLiteral("Failed to disconnect from system timecode device on board %1.").arg(board + 1));
    handle = 0;
}

int32_t CZarnHardware::ConfigureTimeCode(int32_t board, int32_t modeArgument)
{
    ZarnHardwareState& s = *m_state;
    if (!ZarnBoardInRange(board) || !s.boards[static_cast<size_t>(board)].present)
        return ZARN_STATUS_NO_BOARD;
    DisconnectTimeCode(board);
    const int32_t shown = board + 1;
    TimeCodeRecord record{};
    int32_t status = s.library.TCGetInfo(board, record.data());
    if (status != ZARN_STATUS_OK) {
        ReportZarnError(status, QStringLiteral("Failed to get system timecode info from board %1.").arg(shown));
        return status;
    }
    int32_t handle = 0;
    status = s.library.TCConnect(board, &handle);
    if (status != ZARN_STATUS_OK) {
        ReportZarnError(status, QStringLiteral("Failed to connect to system timecode device on board %1.").arg(shown));
        return status;
    }
    for (size_t offset : {ZARN_TC_READER0_ON, ZARN_TC_READER1_ON, ZARN_TC_SLAVE_A, ZARN_TC_SLAVE_B, ZARN_TC_SLAVE_C})
        PutTimeCodeWord(record, offset, 0);
    PutTimeCodeWord(record, ZARN_TC_SOURCE, kTimeCodeSource);
    PutTimeCodeWord(record, ZARN_TC_25_FRAMES, Is25Frames() ? 1 : 0);
    if (s.systemTimeCodeMode == 1) {
        if (modeArgument == 0) {
            PutTimeCodeWord(record, ZARN_TC_READER0_ON, 1);
        } else if (modeArgument == 1) {
            PutTimeCodeWord(record, ZARN_TC_READER1_ON, 1);
            if (board > 0)
                for (size_t offset : {ZARN_TC_SLAVE_A, ZARN_TC_SLAVE_B, ZARN_TC_SLAVE_C})
                    PutTimeCodeWord(record, offset, 1);
        } else {
            ReportZarnError(0, QStringLiteral("ConfigTimeCode failed -- unrecognizable timecode mode."));
            s.library.TCDisconnect(handle, board);
            return ZARN_STATUS_BAD_COMMAND;
        }
    }
    status = s.library.TCInit(board, handle, record.data());
    if (status != ZARN_STATUS_OK) {
        ReportZarnError(status,
                        QStringLiteral("Failed to initialize system timecode device on board %1.").arg(shown));
        s.library.TCDisconnect(handle, board);
        return status;
    }
    s.timeCodeHandles[static_cast<size_t>(board)] = handle;
    status = s.library.TCGetInfo(board, record.data());
    if (status != ZARN_STATUS_OK)
        ReportZarnError(status, QStringLiteral("Failed to get system timecode info from board %1.").arg(shown));
    if (s.systemTimeCodeMode == 0) {
        DisconnectTimeCode(board);
        s.dropFrame.store(false);
    } else {
        const size_t dropOffset = modeArgument == 0 ? ZARN_TC_READER0_DROP : ZARN_TC_READER1_DROP;
        s.dropFrame.store(TimeCodeWordAt(record, dropOffset) != 0);
    }
    return status;
}

bool CZarnHardware::GetSystemTimeCode(int32_t board, int32_t& hours, int32_t& minutes, int32_t& seconds,
                                      int32_t& frames)
{
    ZarnHardwareState& s = *m_state;
    const int32_t chosen = board < 0 ? s.timeCodeBoard : board;
    if (s.closed.load() || !ZarnBoardInRange(chosen) || !s.boards[static_cast<size_t>(chosen)].present ||
        s.timeCodeHandles[static_cast<size_t>(chosen)] == 0)
        return false;
    const uint32_t word = s.memory[static_cast<size_t>(chosen)].Word(ZARN_SYSTEM_TC_OFFSET);
    const TimeCodeLabel label = UnpackTimeCode(word, UpdateFrameRate());
    hours = label.hours;
    minutes = label.minutes;
    seconds = label.seconds;
    frames = label.frames;
    return true;
}

int32_t CZarnHardware::GetSystemTimeCodeFrames(int32_t board)
{
    int32_t hours = 0;
    int32_t minutes = 0;
    int32_t seconds = 0;
    int32_t frames = 0;
    if (!GetSystemTimeCode(board, hours, minutes, seconds, frames))
        return 0;
    const TimeCodeFormat format{UpdateFrameRate(), Is25Frames(), m_state->dropFrame.load()};
    return TimeCodeToFrames(PackTimeCode({hours, minutes, seconds, frames}), format);
}

} // namespace orvia::devices
