#pragma once

// DeckLink: one serial port of a simulated Zarn board, the UART side of a
// pseudo-terminal whose other side a deck (sim/deck/) may hold. The port
// record's baud, data bits, parity and stop bits become the line's termios
// settings. A transaction sends one command block and reads one reply
// block within a time limit: a missing reply, a short one or one with a
// wrong checksum fails the command, never waits longer.

#include "DeckProtocol.h"

#include "devices/zarn/ZarnBoardAbi.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace zarnsim {

inline constexpr int kDeckReplyTimeLimitMs = 100;

// Reads one reply block from `fd` within `timeLimitMs`: ZARN_STATUS_OK with
// the block in *reply, ZARN_STATUS_DECK_REFUSED for a NAK,
// ZARN_STATUS_BAD_REPLY for a short block (the line ended or the time ran
// out inside it) or a wrong checksum, ZARN_STATUS_NO_REPLY for silence.
int32_t ReadDeckReply(int fd, int timeLimitMs, DeckBlock* reply);

class DeckLink
{
public:
    // A new pseudo-terminal: the link holds its UART side, *masterFd is the
    // other side (the caller's to close). Null with *error on failure.
    static std::unique_ptr<DeckLink> OpenPair(int* masterFd, std::string* error);
    ~DeckLink();
    DeckLink(const DeckLink&) = delete;
    DeckLink& operator=(const DeckLink&) = delete;

    // The line as the port record sets it: ZARN_STATUS_OK or
    // ZARN_STATUS_LINE_FAILED.
    int32_t Configure(const ZarnPortRecord& port);
    // Sends the block and reads its reply (ReadDeckReply's answers;
    // ZARN_STATUS_NO_REPLY when the block could not be sent).
    int32_t Transact(const std::vector<uint8_t>& block, DeckBlock* reply);

private:
    explicit DeckLink(int fd) : m_fd(fd) {}

    const int m_fd;
    std::mutex m_lineLock; // one transaction at a time on the line
};

} // namespace zarnsim
