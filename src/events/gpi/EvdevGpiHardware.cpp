#include "events/gpi/EvdevGpiHardware.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/input.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace orvia::events {

namespace {

constexpr int32_t kKeysHaveNoBanks = -1;
constexpr size_t kEventRecordsPerRead = 64;
constexpr size_t kEventKeyBitBytes = KEY_MAX / 8 + 1;

bool IsKeyDevice(int32_t device)
{
    return device == 0;
}

// The key codes the device reports, lowest first, at most `limit`.
std::vector<uint16_t> EventKeysOf(int fd, size_t limit)
{
    std::array<uint8_t, kEventKeyBitBytes> bits{};
    std::vector<uint16_t> keys;
    if (::ioctl(fd, EVIOCGBIT(EV_KEY, bits.size()), bits.data()) < 0) {
        return keys;
    }
    for (uint32_t code = 1; code <= KEY_MAX && keys.size() < limit; ++code) {
        if ((bits[code / 8] & (1u << (code % 8))) != 0) {
            keys.push_back(static_cast<uint16_t>(code));
        }
    }
    return keys;
}

} // namespace

std::unique_ptr<EvdevGpiHardware> EvdevGpiHardware::Open(const std::string& path, std::string& error)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = "Cannot open the GPI input device " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    int version = 0;
    if (::ioctl(fd, EVIOCGVERSION, &version) < 0) {
        ::close(fd);
        error = "The GPI device " + path + " is neither a serial port nor an input-event device";
        return nullptr;
    }
    std::vector<uint16_t> keys = EventKeysOf(fd, kMaxPins);
    if (keys.empty()) {
        ::close(fd);
        error = "The GPI input device " + path + " has no keys";
        return nullptr;
    }
    if (::ioctl(fd, EVIOCGRAB, 1) < 0) {
        error = "The GPI input device " + path + " is held by another program: " + std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<EvdevGpiHardware>(fd, std::move(keys), path);
}

EvdevGpiHardware::EvdevGpiHardware(int fd, std::vector<uint16_t> keys, std::string path)
    : m_fd(fd), m_path(std::move(path)), m_decoder(std::move(keys))
{
}

EvdevGpiHardware::~EvdevGpiHardware()
{
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

void EvdevGpiHardware::SetSink(Sink sink)
{
    m_sink.Set(std::move(sink));
}

bool EvdevGpiHardware::WatchOnce(uint32_t waitMs)
{
    pollfd watched{m_fd, POLLIN, 0};
    const int ready = ::poll(&watched, 1, static_cast<int>(waitMs));
    if (ready < 0) {
        return errno == EINTR;
    }
    if (ready == 0) {
        return true;
    }
    if ((watched.revents & POLLIN) == 0) {
        return false; // hung up or gone, nothing left to read
    }
    std::array<uint8_t, kEventRecordsPerRead * sizeof(input_event)> buffer{};
    const ssize_t got = ::read(m_fd, buffer.data(), buffer.size());
    if (got < 0) {
        return errno == EAGAIN || errno == EINTR;
    }
    if (got == 0) {
        return false;
    }
    const std::vector<EvdevKeyDecoder::Change> changes =
        m_decoder.Decode(std::span<const uint8_t>(buffer.data(), static_cast<size_t>(got)));
    const Sink sink = m_sink.Get();
    if (sink) {
        for (const auto& [pin, level] : changes) {
            sink(0, pin, level);
        }
    }
    return true;
}

int32_t EvdevGpiHardware::GetBankSize(int32_t) const
{
    return kKeysHaveNoBanks;
}

int32_t EvdevGpiHardware::GetBankCount(int32_t) const
{
    return 0;
}

int32_t EvdevGpiHardware::GetBankPinCount(int32_t, int32_t) const
{
    return 0;
}

int32_t EvdevGpiHardware::GetPinCount(int32_t device) const
{
    return IsKeyDevice(device) ? static_cast<int32_t>(m_decoder.GetKeys().size()) : 0;
}

bool EvdevGpiHardware::ConfigureGeneric(int32_t device, const std::string&)
{
    // Keys have no directions to set: the configuration changes nothing.
    return IsKeyDevice(device);
}

bool EvdevGpiHardware::SetGenericOutput(int32_t, int32_t, int32_t)
{
    return false; // keys are inputs only
}

} // namespace orvia::events
