#include "events/gpi/SerialModemLines.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace orvia::events {

namespace {

struct LineBit
{
    uint32_t line;
    int bit;
};

constexpr LineBit kLineBits[] = {
    {IModemLines::kCts, TIOCM_CTS}, {IModemLines::kDsr, TIOCM_DSR}, {IModemLines::kCarrier, TIOCM_CAR},
    {IModemLines::kRing, TIOCM_RNG}, {IModemLines::kDtr, TIOCM_DTR}, {IModemLines::kRts, TIOCM_RTS},
};

} // namespace

SerialModemLines::~SerialModemLines()
{
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

bool SerialModemLines::Open(const std::string& path, std::string& error)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = "Cannot open the serial port " + path + ": " + std::strerror(errno);
        return false;
    }
    if (!::isatty(fd)) {
        ::close(fd);
        error = "The GPI port " + path + " is not a serial port";
        return false;
    }
    if (m_fd >= 0) {
        ::close(m_fd);
    }
    m_fd = fd;
    return true;
}

bool SerialModemLines::Read(uint32_t& lines)
{
    int bits = 0;
    if (m_fd < 0 || ::ioctl(m_fd, TIOCMGET, &bits) != 0) {
        return false;
    }
    lines = 0;
    for (const LineBit& lb : kLineBits) {
        if ((bits & lb.bit) != 0) {
            lines |= lb.line;
        }
    }
    return true;
}

bool SerialModemLines::Write(uint32_t mask, uint32_t lines)
{
    if (m_fd < 0) {
        return false;
    }
    int set = 0;
    int clear = 0;
    for (const LineBit& lb : kLineBits) {
        if ((mask & lb.line) == 0) {
            continue;
        }
        ((lines & lb.line) != 0 ? set : clear) |= lb.bit;
    }
    if (set != 0 && ::ioctl(m_fd, TIOCMBIS, &set) != 0) {
        return false;
    }
    return clear == 0 || ::ioctl(m_fd, TIOCMBIC, &clear) == 0;
}

} // namespace orvia::events
