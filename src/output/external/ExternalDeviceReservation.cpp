#include "output/external/ExternalDeviceReservation.h"

#include "platform/ipc/RuntimeDir.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace orvia {

namespace {

constexpr const char* kReservationFolder = "/devices";
constexpr const char* kReservationSuffix = ".reserved";
constexpr mode_t kReservationMode = 0600;

} // namespace

std::unique_ptr<CExternalDeviceReservation> CExternalDeviceReservation::Reserve(const std::string& name,
                                                                               std::string* error)
{
    std::string why;
    const std::string runtime = RuntimeDir(&why);
    if (runtime.empty()) {
        if (error)
            *error = why;
        return nullptr;
    }
    const std::string folder = runtime + kReservationFolder;
    if (!EnsurePrivateFolder(folder, true, &why)) {
        if (error)
            *error = why;
        return nullptr;
    }
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") {
        if (error)
            *error = "not a reservation name: " + name;
        return nullptr;
    }
    const std::string path = folder + "/" + name + kReservationSuffix;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, kReservationMode);
    if (fd < 0) {
        if (error)
            *error = path + ": " + std::strerror(errno);
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (error)
            *error = errno == EWOULDBLOCK ? name + " is in use" : path + ": " + std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<CExternalDeviceReservation>(new CExternalDeviceReservation(fd, name));
}

CExternalDeviceReservation::~CExternalDeviceReservation()
{
    ::flock(m_descriptor, LOCK_UN);
    ::close(m_descriptor);
}

} // namespace orvia
