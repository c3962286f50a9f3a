#include "DeckLink.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

namespace zarnsim {

namespace {

constexpr int32_t kParityOdd = 1;
constexpr int32_t kParityEven = 2;
constexpr int32_t kTwoStopBits = 2;
constexpr int32_t kOneAndHalfStopBits = 3;

struct BaudSpeed
{
    int32_t baud;
    speed_t speed;
};

constexpr BaudSpeed kBaudSpeeds[] = {
    {300, B300},     {600, B600},     {1200, B1200},   {2400, B2400},   {4800, B4800},
    {9600, B9600},   {19200, B19200}, {38400, B38400}, {57600, B57600}, {115200, B115200},
    {230400, B230400},
};

bool SpeedOf(int32_t baud, speed_t* speed)
{
    for (const BaudSpeed& entry : kBaudSpeeds) {
        if (entry.baud == baud) {
            *speed = entry.speed;
            return true;
        }
    }
    return false;
}

tcflag_t DataBitsFlag(int32_t bits)
{
    switch (bits) {
    case 5: return CS5;
    case 6: return CS6;
    case 7: return CS7;
    default: return CS8;
    }
}

int64_t LinkNowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

int32_t ReadDeckReply(int fd, int timeLimitMs, DeckBlock* reply)
{
    DeckBlockParser parser;
    bool partial = false;
    const int64_t deadline = LinkNowMs() + timeLimitMs;
    while (true) {
        const int64_t left = deadline - LinkNowMs();
        pollfd waitFor = {fd, POLLIN, 0};
        // Bytes already waiting are taken even when this thread itself comes
        // late (a loaded machine): only a line that stays quiet past the
        // limit is silence. A reply is a few bytes, so this ends.
        const int ready = ::poll(&waitFor, 1, static_cast<int>(std::max<int64_t>(left, 0)));
        if (ready < 0)
            return ZARN_STATUS_NO_REPLY;
        if (ready == 0) {
            if (left <= 0)
                return partial ? ZARN_STATUS_BAD_REPLY : ZARN_STATUS_NO_REPLY;
            continue;
        }
        uint8_t byte = 0;
        const ssize_t got = ::read(fd, &byte, 1);
        if (got <= 0) {
            if (got < 0 && errno == EAGAIN)
                continue;
            // The line ended.
            return partial ? ZARN_STATUS_BAD_REPLY : ZARN_STATUS_NO_REPLY;
        }
        partial = true;
        switch (parser.Feed(byte)) {
        case DeckBlockParser::State::Incomplete: break;
        case DeckBlockParser::State::BadChecksum: return ZARN_STATUS_BAD_REPLY;
        case DeckBlockParser::State::Complete:
            *reply = parser.Block();
            if (reply->group == kAckGroup && reply->command == kNak)
                return ZARN_STATUS_DECK_REFUSED;
            return ZARN_STATUS_OK;
        }
    }
}

std::unique_ptr<DeckLink> DeckLink::OpenPair(int* masterFd, std::string* error)
{
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0) {
        *error = "no pseudo-terminal";
        return nullptr;
    }
    char name[128] = {};
    if (::grantpt(master) != 0 || ::unlockpt(master) != 0 || ::ptsname_r(master, name, sizeof name) != 0) {
        ::close(master);
        *error = "pseudo-terminal not usable";
        return nullptr;
    }
    const int uart = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (uart < 0) {
        ::close(master);
        *error = std::string("cannot open ") + name;
        return nullptr;
    }
    *masterFd = master;
    return std::unique_ptr<DeckLink>(new DeckLink(uart));
}

DeckLink::~DeckLink()
{
    ::close(m_fd);
}

int32_t DeckLink::Configure(const ZarnPortRecord& port)
{
    speed_t speed = B0;
    if (!SpeedOf(port.baud, &speed) || port.dataBits < 5 || port.dataBits > 8)
        return ZARN_STATUS_LINE_FAILED;
    std::lock_guard lock(m_lineLock);
    termios line = {};
    if (::tcgetattr(m_fd, &line) != 0)
        return ZARN_STATUS_LINE_FAILED;
    ::cfmakeraw(&line);
    ::cfsetispeed(&line, speed);
    ::cfsetospeed(&line, speed);
    line.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB);
    line.c_cflag |= DataBitsFlag(port.dataBits) | CLOCAL | CREAD;
    if (port.parity == kParityOdd)
        line.c_cflag |= PARENB | PARODD;
    else if (port.parity == kParityEven)
        line.c_cflag |= PARENB;
    // A line has no half stop bit: 1.5 is sent as two.
    if (port.stopBits == kTwoStopBits || port.stopBits == kOneAndHalfStopBits)
        line.c_cflag |= CSTOPB;
    return ::tcsetattr(m_fd, TCSANOW, &line) == 0 ? ZARN_STATUS_OK : ZARN_STATUS_LINE_FAILED;
}

int32_t DeckLink::Transact(const std::vector<uint8_t>& block, DeckBlock* reply)
{
    std::lock_guard lock(m_lineLock);
    // What a late reply of an earlier command left behind is not this one's.
    ::tcflush(m_fd, TCIFLUSH);
    size_t written = 0;
    while (written < block.size()) {
        const ssize_t n = ::write(m_fd, block.data() + written, block.size() - written);
        if (n <= 0)
            return ZARN_STATUS_NO_REPLY;
        written += static_cast<size_t>(n);
    }
    return ReadDeckReply(m_fd, kDeckReplyTimeLimitMs, reply);
}

} // namespace zarnsim
