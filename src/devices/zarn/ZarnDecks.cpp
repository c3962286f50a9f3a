// The Zarn device's decks: transport commands over the board library, the
// decks' time code from board memory, and the status poll.

#include "devices/zarn/ZarnHardware.h"

#include "devices/zarn/ZarnErrors.h"
#include "devices/zarn/ZarnHardwarePrivate.h"
#include "devices/zarn/ZarnTimeCode.h"

namespace orvia::devices {

namespace {

constexpr int32_t kNoValue = -1;
constexpr int32_t kJogThreshold = 10;
constexpr int32_t kNoJogSpeed = 0;

int32_t AsWord(uint32_t word)
{
    return static_cast<int32_t>(word);
}

} // namespace

bool CZarnHardware::IsDeckConnected(int32_t board, int32_t port) const
{
    if (!ZarnBoardInRange(board) || port < 0 || port >= kPortsPerBoard) {
        ReportZarnError(0, QStringLiteral("Invalid device encountered : board (%1) port (%2).").arg(board).arg(port));
        return false;
    }
    const ZarnHardwareState& s = *m_state;
    return s.boards[static_cast<size_t>(board)].present &&
           s.deviceState[static_cast<size_t>(ZarnDeviceIndex(board, port))] == kConnected;
}

bool CZarnHardware::ConnectedDeck(int32_t device, int32_t* board, int32_t* port) const
{
    if (m_state->closed.load() || device < 1 || device > kDevices)
        return false;
    *board = (device - 1) / kPortsPerBoard;
    *port = (device - 1) % kPortsPerBoard;
    return IsDeckConnected(*board, *port);
}

int32_t CZarnHardware::ToTimeCode(int32_t frames)
{
    if (frames == kNoValue)
        return kNoValue;
    const TimeCodeFormat format{UpdateFrameRate(), Is25Frames(), m_state->dropFrame.load()};
    return AsWord(FramesToTimeCode(frames, format));
}

bool CZarnHardware::DeckCommand(int32_t device, int32_t command, int32_t first, int32_t second, const char* failure)
{
    int32_t board = 0;
    int32_t port = 0;
    if (!ConnectedDeck(device, &board, &port))
        return false;
    const ZarnPortRecord& record = m_state->boards[static_cast<size_t>(board)].ports[static_cast<size_t>(port)];
    const int32_t status = m_state->library.DDRCom(record.handle, record.deviceId, command, first, second);
    if (status != ZARN_STATUS_OK)
        ReportZarnError(status, QString::fromLatin1(failure).arg(ZarnDeviceIndex(board, port) + 1));
    return status == ZARN_STATUS_OK;
}

bool CZarnHardware::DeckCommandAt(int32_t device, int32_t command, int32_t first, int32_t second, int32_t third,
                                  const char* failure, bool withStatus)
{
    int32_t board = 0;
    int32_t port = 0;
    if (!ConnectedDeck(device, &board, &port))
        return false;
    const ZarnPortRecord& record = m_state->boards[static_cast<size_t>(board)].ports[static_cast<size_t>(port)];
    const int32_t status = m_state->library.DDRComAt(record.handle, record.deviceId, command, ToTimeCode(first),
                                                     ToTimeCode(second), ToTimeCode(third));
    if (status != ZARN_STATUS_OK)
        ReportZarnError(withStatus ? status : 0, QString::fromLatin1(failure).arg(ZarnDeviceIndex(board, port) + 1));
    return status == ZARN_STATUS_OK;
}

bool CZarnHardware::Play(int32_t port, int32_t fromFrame, int32_t toFrame, int32_t playArgument, bool loop)
{
    (void)loop;
    return DeckCommandAt(port, ZARN_DECK_PLAY, fromFrame, toFrame, playArgument, "Play command failed for device %1.");
}

bool CZarnHardware::PreRoll(int32_t port, int32_t inPoint, int32_t outPoint, int32_t argument)
{
    return DeckCommandAt(port, ZARN_DECK_PREROLL, inPoint, outPoint, argument,
                         "PreRoll command failed for device %1.");
}

bool CZarnHardware::Record(int32_t port, int32_t inPoint, int32_t outPoint, int32_t argument)
{
    return DeckCommandAt(port, ZARN_DECK_RECORD, inPoint, outPoint, argument, "Record command failed for device %1.");
}

bool CZarnHardware::Stop(int32_t port)
{
    return DeckCommand(port, ZARN_DECK_STOP, kNoValue, kNoValue, "Stop command failed for device %1.");
}

bool CZarnHardware::Jog(int32_t port, int32_t speed)
{
    if (speed > kJogThreshold)
        return DeckCommand(port, ZARN_DECK_JOG_FORWARD, speed, ZARN_JOG_AT_SPEED, "Jog command failed for device %1.");
    if (speed < -kJogThreshold)
        return DeckCommand(port, ZARN_DECK_JOG_REVERSE, -speed, ZARN_JOG_AT_SPEED,
                           "Jog command failed for device %1.");
    // Slow speeds hold the deck still; the jog itself did not happen.
    int32_t board = 0;
    int32_t deckPort = 0;
    if (ConnectedDeck(port, &board, &deckPort)) {
        const ZarnPortRecord& record =
            m_state->boards[static_cast<size_t>(board)].ports[static_cast<size_t>(deckPort)];
        m_state->library.DDRCom(record.handle, record.deviceId, ZARN_DECK_JOG_FORWARD, kNoJogSpeed, ZARN_JOG_STILL);
    }
    return false;
}

bool CZarnHardware::FastFwd(int32_t port)
{
    return DeckCommandAt(port, ZARN_DECK_FAST_FORWARD, kNoValue, kNoValue, kNoValue,
                         "Fast Forward command failed for device %1.", false);
}

bool CZarnHardware::Rewind(int32_t port)
{
    return DeckCommandAt(port, ZARN_DECK_REWIND, kNoValue, kNoValue, kNoValue, "Rewind command failed for device %1.");
}

bool CZarnHardware::GoTo(int32_t port, int32_t frame)
{
    int32_t board = 0;
    int32_t deckPort = 0;
    if (!ConnectedDeck(port, &board, &deckPort))
        return false;
    // A frame without a time code is nowhere to go.
    if (ToTimeCode(frame) == kNoValue)
        return false;
    const ZarnPortRecord& record = m_state->boards[static_cast<size_t>(board)].ports[static_cast<size_t>(deckPort)];
    const int32_t status =
        m_state->library.DDRComAt(record.handle, record.deviceId, ZARN_DECK_GOTO, ToTimeCode(frame), 0, kNoValue);
    if (status != ZARN_STATUS_OK)
        ReportZarnError(status, QStringLiteral("GoTo command failed for device %1.").arg(port));
    return status == ZARN_STATUS_OK;
}

int32_t CZarnHardware::GetTimeCode(int32_t port)
{
    int32_t board = 0;
    int32_t deckPort = 0;
    if (!ConnectedDeck(port, &board, &deckPort))
        return kNoFrame;
    const ZarnHardwareState& s = *m_state;
    const int32_t id = s.boards[static_cast<size_t>(board)].ports[static_cast<size_t>(deckPort)].deviceId;
    const uint32_t word =
        s.memory[static_cast<size_t>(board)].Word(ZARN_DECK_TC_OFFSET + ZARN_DECK_STRIDE * static_cast<uint32_t>(id));
    const TimeCodeFormat format{UpdateFrameRate(), Is25Frames(), s.dropFrame.load()};
    return DeckFrame(word, format);
}

bool CZarnHardware::StepDeck(int32_t device, bool forward)
{
    const int32_t frame = GetTimeCode(device);
    if (frame == kNoFrame)
        return false;
    const TimeCodeFormat format{UpdateFrameRate(), Is25Frames(), m_state->dropFrame.load()};
    return GoTo(device, StepFrame(frame, forward, format));
}

bool CZarnHardware::StepForward(int32_t port)
{
    return StepDeck(port, true);
}

bool CZarnHardware::StepBack(int32_t port)
{
    return StepDeck(port, false);
}

bool CZarnHardware::PollStatus(int32_t board, int32_t port)
{
    if (m_state->closed.load() || !IsDeckConnected(board, port))
        return false;
    const ZarnPortRecord& record = m_state->boards[static_cast<size_t>(board)].ports[static_cast<size_t>(port)];
    uint8_t status[ZARN_DDR_STATUS_BYTES] = {};
    m_state->library.GetDDRStat(record.handle, record.deviceId, status);
    return true;
}

} // namespace orvia::devices
