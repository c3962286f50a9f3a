#include "platform/ipc/SharedMemory.h"

#include "platform/ipc/OwnedSharedMemoryNames.h"
#include "platform/ipc/RuntimeDir.h"

#include <cerrno>
#include <cstdint>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <limits>
#include <sys/mman.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace orvia {

namespace {

std::string ErrnoText(int err)
{
    return std::error_code(err, std::system_category()).message();
}

} // namespace

SharedMemory::SharedMemory() = default;

SharedMemory::~SharedMemory()
{
    Close();
}

SharedMemory::SharedMemory(SharedMemory&& other) noexcept
{
    *this = std::move(other);
}

SharedMemory& SharedMemory::operator=(SharedMemory&& other) noexcept
{
    if (this != &other) {
        Close();
        m_fd = std::exchange(other.m_fd, -1);
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_readOnly = other.m_readOnly;
        m_creator = std::exchange(other.m_creator, false);
        m_unlinkOnClose = std::exchange(other.m_unlinkOnClose, false);
        m_objectName = std::move(other.m_objectName);
        m_device = other.m_device;
        m_inode = other.m_inode;
        m_errorCode = other.m_errorCode;
        m_lastError = std::move(other.m_lastError);
    }
    return *this;
}

std::string SharedMemory::ObjectName(const std::string& name)
{
    // ':' never occurs in a valid name, so a namespace cannot be mistaken
    // for the start of another name.
    const std::string space = IpcNamespace();
    return "/orvia-" + std::to_string(geteuid()) + "-" + (space.empty() ? name : space + ":" + name);
}

bool SharedMemory::Unlink(const std::string& name, std::string* error)
{
    std::string why;
    if (!IsValidIpcName(name, &why)) {
        if (error)
            *error = "invalid shared memory name: " + why;
        return false;
    }
    if (shm_unlink(ObjectName(name).c_str()) == 0)
        return true;
    if (error)
        *error = "cannot remove shared memory '" + name + "': " + ErrnoText(errno);
    return false;
}

std::vector<std::string> SharedMemory::Names(const std::string& prefix)
{
    // POSIX shared memory objects are the files of /dev/shm on Linux.
    const std::string head = ObjectName(prefix).substr(1);
    const std::string objectPrefix = ObjectName(std::string()).substr(1);
    std::vector<std::string> names;
    DIR* folder = opendir("/dev/shm");
    if (!folder)
        return names;
    while (const dirent* entry = readdir(folder)) {
        const std::string file = entry->d_name;
        if (file.compare(0, head.size(), head) == 0)
            names.push_back(file.substr(objectPrefix.size()));
    }
    closedir(folder);
    return names;
}

bool SharedMemory::TryLockWriter()
{
    if (m_fd < 0)
        return Fail(Error::System, "no shared memory to lock");
    if (flock(m_fd, LOCK_EX | LOCK_NB) == 0)
        return true;
    if (errno == EWOULDBLOCK)
        return Fail(Error::Exists, "its writer lock is held by another writer");
    return Fail(Error::System, "cannot lock shared memory: " + ErrnoText(errno));
}

void SharedMemory::RemoveNameOnClose()
{
    const bool already = m_creator && m_unlinkOnClose;
    m_creator = true;
    m_unlinkOnClose = true;
    if (!already && !m_objectName.empty())
        OwnedSharedMemoryNames::Add(m_objectName, m_device, m_inode);
}

bool SharedMemory::Create(const std::string& name, size_t size, const CreateOptions& options)
{
    Close();
    std::string why;
    if (!IsValidIpcName(name, &why))
        return Fail(Error::InvalidName, "invalid shared memory name: " + why);
    if (size == 0 || size > static_cast<size_t>(std::numeric_limits<off_t>::max()))
        return Fail(Error::System, "cannot create shared memory '" + name + "' of " + std::to_string(size) + " bytes");
    const std::string objectName = ObjectName(name);
    int fd = shm_open(objectName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST && options.replaceExisting) {
        if (shm_unlink(objectName.c_str()) != 0 && errno != ENOENT)
            return Fail(errno == EACCES || errno == EPERM ? Error::NotOurs : Error::System,
                        "cannot replace shared memory '" + name + "': " + ErrnoText(errno));
        fd = shm_open(objectName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    }
    if (fd < 0) {
        if (errno == EEXIST)
            return Fail(Error::Exists, "shared memory '" + name + "' exists already");
        return Fail(Error::System, "cannot create shared memory '" + name + "': " + ErrnoText(errno));
    }
    // From here on a failure removes the half-made object again.
    if (!SizeNewObject(fd, size) || !MapDescriptor(fd, size, false, true)) {
        shm_unlink(objectName.c_str());
        return false;
    }
    m_objectName = objectName;
    m_creator = true;
    m_unlinkOnClose = options.unlinkOnClose;
    if (m_unlinkOnClose)
        OwnedSharedMemoryNames::Add(m_objectName, m_device, m_inode);
    return true;
}

bool SharedMemory::SizeNewObject(int fd, size_t size)
{
    // The umask may have narrowed the mode; make it exactly owner-only.
    fchmod(fd, 0600);
    if (ftruncate(fd, static_cast<off_t>(size)) != 0) {
        const int err = errno;
        ::close(fd);
        return Fail(Error::System, "cannot size shared memory to " + std::to_string(size) + " bytes: " + ErrnoText(err));
    }
    // Reserve the pages now: without this a full /dev/shm shows up later as
    // SIGBUS on the first write into the mapping.
    const int rc = posix_fallocate(fd, 0, static_cast<off_t>(size));
    if (rc != 0 && rc != EOPNOTSUPP && rc != EINVAL) {
        ::close(fd);
        return Fail(Error::System, "cannot reserve " + std::to_string(size) + " bytes of shared memory: " + ErrnoText(rc));
    }
    return true;
}

bool SharedMemory::Open(const std::string& name, size_t minimumSize, bool readOnly)
{
    Close();
    std::string why;
    if (!IsValidIpcName(name, &why))
        return Fail(Error::InvalidName, "invalid shared memory name: " + why);
    const std::string objectName = ObjectName(name);
    const int fd = shm_open(objectName.c_str(), (readOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC, 0);
    if (fd < 0) {
        if (errno == ENOENT)
            return Fail(Error::NotFound, "no shared memory named '" + name + "'");
        return Fail(errno == EACCES ? Error::NotOurs : Error::System,
                    "cannot open shared memory '" + name + "': " + ErrnoText(errno));
    }
    if (!MapDescriptor(fd, minimumSize, readOnly, true))
        return false;
    m_objectName = objectName;
    return true;
}

bool SharedMemory::Adopt(int fd, size_t minimumSize, bool readOnly)
{
    Close();
    if (fd < 0)
        return Fail(Error::System, "no descriptor to map");
    // The peer's descriptor already grants access: its file mode (a memfd's
    // is 0777) says nothing about who else can reach it.
    return MapDescriptor(fd, minimumSize, readOnly, false);
}

bool SharedMemory::MapDescriptor(int fd, size_t minimumSize, bool readOnly, bool checkOwner)
{
    struct stat st{};
    if (fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        return Fail(Error::System, "cannot inspect shared memory: " + ErrnoText(err));
    }
    if (!S_ISREG(st.st_mode) || (checkOwner && (st.st_uid != geteuid() || (st.st_mode & 0077) != 0))) {
        ::close(fd);
        return Fail(Error::NotOurs, "refused shared memory owned by uid " + std::to_string(st.st_uid) + " with mode 0"
                                        + std::to_string((st.st_mode >> 6) & 7) + std::to_string((st.st_mode >> 3) & 7)
                                        + std::to_string(st.st_mode & 7)
                                        + ": only private memory objects of this user are used");
    }
    const size_t size = static_cast<size_t>(st.st_size);
    if (st.st_size <= 0 || size < minimumSize) {
        ::close(fd);
        return Fail(Error::TooSmall, "shared memory holds " + std::to_string(st.st_size) + " bytes, "
                                         + std::to_string(minimumSize) + " are needed");
    }
    void* data = mmap(nullptr, size, readOnly ? PROT_READ : PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (data == MAP_FAILED) {
        const int err = errno;
        ::close(fd);
        return Fail(Error::System, "cannot map " + std::to_string(size) + " bytes of shared memory: " + ErrnoText(err));
    }
    m_fd = fd;
    m_data = data;
    m_size = size;
    m_readOnly = readOnly;
    m_device = st.st_dev;
    m_inode = st.st_ino;
    m_errorCode = Error::None;
    m_lastError.clear();
    return true;
}

void* SharedMemory::At(size_t offset, size_t length) const
{
    if (!m_data || offset > m_size || length > m_size - offset)
        return nullptr;
    return static_cast<uint8_t*>(m_data) + offset;
}

void SharedMemory::Close()
{
    if (m_data) {
        munmap(m_data, m_size);
        m_data = nullptr;
    }
    if (m_creator && m_unlinkOnClose) {
        UnlinkIfStillOurs();
        if (!m_objectName.empty())
            OwnedSharedMemoryNames::Remove(m_objectName, m_device, m_inode);
    }
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    m_size = 0;
    m_creator = false;
    m_unlinkOnClose = false;
    m_objectName.clear();
}

void SharedMemory::UnlinkIfStillOurs()
{
    if (m_objectName.empty())
        return;
    const int fd = shm_open(m_objectName.c_str(), O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0)
        return;
    struct stat st{};
    const bool same = fstat(fd, &st) == 0 && st.st_dev == m_device && st.st_ino == m_inode;
    ::close(fd);
    // A later creator may have replaced the object: its name is not ours to remove.
    if (same)
        shm_unlink(m_objectName.c_str());
}

bool SharedMemory::Fail(Error code, const std::string& text)
{
    m_errorCode = code;
    m_lastError = text;
    return false;
}

} // namespace orvia
