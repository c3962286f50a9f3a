#pragma once

// SharedMemory: a named block of memory shared between processes of the same
// user (POSIX shm_open + mmap), or a block handed over as a descriptor.
//
// The name (checked like a socket name) becomes the object "/orvia-<uid>-<name>",
// or "/orvia-<uid>-<namespace>:<name>" in a process that runs with
// ORVIA_IPC_NAMESPACE (IpcNamespace()), created with mode 0600. The creator sizes it and reserves its pages (so a
// full /dev/shm is reported at creation, not as a fault on first write), and
// by default removes the name when it closes; processes that have it mapped
// keep their mapping. An opener states how many bytes it needs: a smaller
// object, one owned by another user or one open to other users is refused.
//
// Named kernel objects share one namespace: an event and a memory block of the
// same name are the same object (the event refuses memory that is not an event).

#include <cstddef>
#include <string>
#include <sys/types.h>
#include <vector>

namespace orvia {

class SharedMemory
{
public:
    enum class Error
    {
        None,
        InvalidName,
        NotFound,  // no object of that name
        Exists,    // Create: the name is taken
        TooSmall,  // Open: smaller than the caller needs (or not sized yet)
        NotOurs,   // owned by another user, open to others or not a memory object
        System,    // a system call failed
    };

    struct CreateOptions
    {
        // Remove an object that already has the name (one a crashed creator
        // left behind) instead of failing with Exists.
        bool replaceExisting = false;
        // Remove the name when this creator closes.
        bool unlinkOnClose = true;
    };

    SharedMemory();
    ~SharedMemory();
    SharedMemory(SharedMemory&& other) noexcept;
    SharedMemory& operator=(SharedMemory&& other) noexcept;
    SharedMemory(const SharedMemory&) = delete;
    SharedMemory& operator=(const SharedMemory&) = delete;

    // The system-wide name of the object called `name` ("/orvia-<uid>-<name>",
    // with the process's IPC namespace when it has one).
    static std::string ObjectName(const std::string& name);
    // Removes the object called `name`; mappings that exist stay valid.
    static bool Unlink(const std::string& name, std::string* error = nullptr);
    // The names (as Create takes them) of this user's objects in this
    // process's IPC namespace that begin with `prefix`.
    static std::vector<std::string> Names(const std::string& prefix);

    // Creates a new zero-filled object of `size` bytes and maps it read-write.
    bool Create(const std::string& name, size_t size, const CreateOptions& options);
    bool Create(const std::string& name, size_t size) { return Create(name, size, CreateOptions{}); }
    // Maps an existing object whole, refusing one smaller than `minimumSize`.
    bool Open(const std::string& name, size_t minimumSize, bool readOnly = false);
    // Maps the memory object behind a descriptor received from a peer
    // (LocalSocket::ReceiveFd); takes ownership of `fd`, also on failure.
    bool Adopt(int fd, size_t minimumSize, bool readOnly = false);
    void Close();

    bool IsValid() const { return m_data != nullptr; }
    void* Data() const { return m_data; }
    size_t Size() const { return m_size; }
    bool IsWritable() const { return m_data && !m_readOnly; }
    bool IsCreator() const { return m_creator; }
    // The bytes [offset, offset + length) of the mapping, or null when they
    // do not lie wholly inside it.
    void* At(size_t offset, size_t length) const;
    // The object's descriptor (close-on-exec), to hand to a peer with SendFd.
    int NativeHandle() const { return m_fd; }

    // Takes the object's writer lock (an flock on the open object, which
    // the kernel gives up when this mapping closes or the process ends);
    // false when another mapping holds it, in this process or another.
    bool TryLockWriter();
    // An object opened rather than created becomes this mapping's own:
    // Close removes its name (while it still names this object).
    void RemoveNameOnClose();

    Error LastErrorCode() const { return m_errorCode; }
    const std::string& LastError() const { return m_lastError; }

private:
    // Maps `fd` whole after checking its kind, size and (with checkOwner)
    // that it is private to this user; closes it on failure.
    bool MapDescriptor(int fd, size_t minimumSize, bool readOnly, bool checkOwner);
    // Sizes a new object and reserves its pages.
    bool SizeNewObject(int fd, size_t size);
    // Removes the name only when it still refers to the object mapped here.
    void UnlinkIfStillOurs();
    bool Fail(Error code, const std::string& text);

    int m_fd = -1;
    void* m_data = nullptr;
    size_t m_size = 0;
    bool m_readOnly = false;
    bool m_creator = false;
    bool m_unlinkOnClose = false;
    std::string m_objectName;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    Error m_errorCode = Error::None;
    std::string m_lastError;
};

} // namespace orvia
