#include "events/gpi/LinuxGpiDevice.h"

#include "events/gpi/EvdevGpiHardware.h"
#include "events/gpi/ModemLineGpiHardware.h"
#include "events/gpi/SerialModemLines.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace orvia::events {

namespace {

// Whether the path is a terminal; false with `error` set when it cannot be
// opened at all.
bool IsTerminalPath(const std::string& path, bool& opened, std::string& error)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    opened = fd >= 0;
    if (!opened) {
        error = "Cannot open the GPI device " + path + ": " + std::strerror(errno);
        return false;
    }
    const bool terminal = ::isatty(fd) != 0;
    ::close(fd);
    return terminal;
}

} // namespace

std::unique_ptr<IGpiInputDevice> OpenLinuxGpiDevice(const std::string& path, std::string& error)
{
    bool opened = false;
    const bool terminal = IsTerminalPath(path, opened, error);
    if (!opened) {
        return nullptr;
    }
    if (!terminal) {
        return EvdevGpiHardware::Open(path, error);
    }
    auto port = std::make_unique<SerialModemLines>();
    if (!port->Open(path, error)) {
        return nullptr;
    }
    return std::make_unique<ModemLineGpiHardware>(std::move(port), path);
}

} // namespace orvia::events
