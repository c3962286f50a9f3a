#include "remote/SerialPort.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace {

constexpr int kWriteMsPerByte = 50;
constexpr int kMinimumWriteMs = 1000;

} // namespace

CSerialPort::~CSerialPort()
{
    Close();
}

bool CSerialPort::Open(const std::string& device, const SerialSettings& settings, bool keypad, std::string* error)
{
    Close();
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = std::strerror(errno);
        return false;
    }
    if (::ioctl(fd, TIOCEXCL) != 0 && errno != ENOTTY) {
        if (error)
            *error = std::strerror(errno);
        ::close(fd);
        return false;
    }
    termios tio {};
    if (::tcgetattr(fd, &tio) != 0 || !settings.Apply(tio) || ::tcsetattr(fd, TCSANOW, &tio) != 0) {
        if (error)
            *error = errno != 0 ? std::strerror(errno) : "unsupported line settings";
        ::close(fd);
        return false;
    }
    ::tcflush(fd, TCIOFLUSH);
    int lines = TIOCM_DTR | TIOCM_RTS;
    // Pseudo terminals have no modem lines; that is no failure.
    (void)::ioctl(fd, keypad ? TIOCMBIC : TIOCMBIS, &lines);
    m_fd = fd;
    return true;
}

void CSerialPort::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

ptrdiff_t CSerialPort::Read(char* buffer, size_t maximum)
{
    const ssize_t got = ::read(m_fd, buffer, maximum);
    if (got >= 0)
        return got;
    return errno == EAGAIN || errno == EINTR ? 0 : -1;
}

bool CSerialPort::ReadLineErrors(orvia::vexlan::LineErrorCounts* counts) const
{
    serial_icounter_struct counters {};
    if (m_fd < 0 || ::ioctl(m_fd, TIOCGICOUNT, &counters) != 0)
        return false;
    counts->overrun = static_cast<uint64_t>(counters.overrun);
    counts->frame = static_cast<uint64_t>(counters.frame);
    counts->parity = static_cast<uint64_t>(counters.parity);
    counts->bufferOverrun = static_cast<uint64_t>(counters.buf_overrun);
    counts->breaks = static_cast<uint64_t>(counters.brk);
    return true;
}

bool CSerialPort::Write(const char* data, size_t length)
{
    if (m_fd < 0)
        return false;
    const auto budget = std::chrono::milliseconds(std::max<long long>(kMinimumWriteMs, kWriteMsPerByte * static_cast<long long>(length)));
    const auto deadline = std::chrono::steady_clock::now() + budget;
    size_t sent = 0;
    while (sent < length) {
        const ssize_t put = ::write(m_fd, data + sent, length - sent);
        if (put > 0) {
            sent += static_cast<size_t>(put);
            continue;
        }
        if (put < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd waiting {m_fd, POLLOUT, 0};
        ::poll(&waiting, 1, static_cast<int>(left.count()));
    }
    return true;
}
