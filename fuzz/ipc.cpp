// Fuzz target: what the local connections and shared events read from other
// processes (src/platform/ipc/): the records a peer sends on a LocalSocket,
// with or without descriptors, and the block of a shared NamedEvent that
// another process made.
//
// Input: a first byte; bit 7 clear: records, set: an event block.
//   records: the receiver's cap is 1 + (the first byte x 32); then per
//     record a control byte (bits 0-1: descriptors the peer attaches, 0 to 3;
//     bit 2: received with ReceiveFd rather than Receive), a 16-bit
//     little-endian size (below 16 KiB) and the record's bytes. The peer
//     writes each record straight onto its socket (sendmsg), as a foreign
//     program could, and the receiver reads it.
//   event block: the rest of the input is the shared block (1 to 64 bytes)
//     that NamedEvent::Open finds; the event is then set, waited on and
//     reset. Blocks that look like an event still being written by its
//     creator are passed over: Open waits a second for those (the unit tests
//     cover that wait).
//
// Checked besides crashes:
// - a record within the cap arrives whole and unchanged; one over the cap
//   is refused as TooLarge and closes the connection; an empty one reads as
//   the end of the connection;
// - ReceiveFd gives a descriptor for a record with exactly one, and an
//   error (with the record) for any other; Receive gives none;
// - no descriptor is left open after an input;
// - a shared event opened from a foreign block answers Set, Wait and Reset
//   without blocking.

#include "FuzzSupport.h"

#include "platform/ipc/IpcStatus.h"
#include "platform/ipc/LocalServer.h"
#include "platform/ipc/LocalSocket.h"
#include "platform/ipc/NamedEvent.h"
#include "platform/ipc/SharedMemory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

using orvia::IpcStatus;
using orvia::fuzz::Fail;

namespace {

constexpr size_t kMaxRecord = 16 * 1024;
constexpr size_t kEventBlockSize = 32;
constexpr uint32_t kEventMagic = 0x56454f52;

orvia::LocalServer& Server()
{
    static orvia::LocalServer* server = [] {
        auto* s = new orvia::LocalServer;
        if (!s->Listen("fuzz-ipc"))
            Fail("the fuzz server cannot listen");
        return s;
    }();
    return *server;
}

int OpenDescriptors()
{
    int count = 0;
    if (DIR* dir = ::opendir("/proc/self/fd")) {
        while (::readdir(dir))
            ++count;
        ::closedir(dir);
    }
    return count;
}

// Writes one record onto the peer's socket with `fds` copies of /dev/null;
// false when the kernel refuses it (too large for its buffers).
bool SendRaw(int socket, std::span<const uint8_t> bytes, int fds)
{
    std::vector<int> files;
    for (int i = 0; i < fds; ++i)
        files.push_back(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    iovec io{const_cast<uint8_t*>(bytes.data()), bytes.size()};
    msghdr msg{};
    msg.msg_iov = &io;
    msg.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * 3)] = {};
    if (fds > 0) {
        msg.msg_control = control;
        msg.msg_controllen = CMSG_SPACE(sizeof(int) * fds);
        cmsghdr* header = CMSG_FIRSTHDR(&msg);
        header->cmsg_level = SOL_SOCKET;
        header->cmsg_type = SCM_RIGHTS;
        header->cmsg_len = CMSG_LEN(sizeof(int) * fds);
        std::memcpy(CMSG_DATA(header), files.data(), sizeof(int) * fds);
    }
    const ssize_t sent = ::sendmsg(socket, &msg, MSG_NOSIGNAL | MSG_DONTWAIT);
    for (int fd : files)
        ::close(fd);
    return sent == static_cast<ssize_t>(bytes.size());
}

// Receives one record; false when the connection has ended.
bool ReceiveOne(orvia::LocalSocket& receiver, std::span<const uint8_t> sent, int fds, bool withFd)
{
    std::vector<uint8_t> bytes;
    int fd = -1;
    const IpcStatus status = withFd ? receiver.ReceiveFd(fd, bytes, 1000) : receiver.Receive(bytes, 1000);
    orvia::fuzz::Note("record of %zu bytes with %d descriptors: %s", sent.size(), fds, orvia::IpcStatusText(status));
    if (sent.empty()) {
        if (status != IpcStatus::Closed)
            Fail("an empty record did not read as the end of the connection");
        return false;
    }
    if (sent.size() > receiver.MaxMessageSize()) {
        if (status != IpcStatus::TooLarge || receiver.IsConnected())
            Fail("a record over the cap was not refused with the connection closed");
        return false;
    }
    const bool expectOk = !withFd || fds == 1;
    if ((status == IpcStatus::Ok) != expectOk)
        Fail("a record of %zu bytes with %d descriptors gave %s", sent.size(), fds, orvia::IpcStatusText(status));
    if (bytes.size() != sent.size() || !std::equal(bytes.begin(), bytes.end(), sent.begin()))
        Fail("a record of %zu bytes arrived as %zu other bytes", sent.size(), bytes.size());
    if ((fd >= 0) != (withFd && fds == 1))
        Fail("a record with %d descriptors gave descriptor %d", fds, fd);
    if (fd >= 0)
        ::close(fd);
    return true;
}

void Records(orvia::fuzz::ByteReader& in, uint8_t first)
{
    orvia::LocalSocket peer;
    orvia::LocalSocket receiver;
    if (!peer.Connect("fuzz-ipc", 1000) || Server().Accept(receiver, 1000) != IpcStatus::Ok)
        Fail("the fuzz connection cannot be made");
    receiver.SetMaxMessageSize(1 + size_t{first} * 32);
    while (in.Left() > 0) {
        const uint8_t control = in.Byte();
        const size_t size = (in.Byte() | (size_t{in.Byte()} << 8)) % kMaxRecord;
        std::vector<uint8_t> record(size, 0);
        const std::span<const uint8_t> given = in.Take(size);
        std::copy(given.begin(), given.end(), record.begin());
        const int fds = control & 3;
        if (!SendRaw(peer.NativeHandle(), record, fds))
            continue;
        if (!ReceiveOne(receiver, record, fds, (control & 4) != 0))
            break;
    }
}

void EventBlock(std::span<const uint8_t> block)
{
    if (block.empty() || block.size() > 64)
        return;
    if (block.size() == kEventBlockSize) {
        uint32_t magic = 0, ready = 0;
        std::memcpy(&magic, &block[0], 4);
        std::memcpy(&ready, &block[12], 4);
        if (ready != 1 && (magic == 0 || magic == kEventMagic))
            return;   // an event its creator is still writing
    }
    orvia::SharedMemory memory;
    if (!memory.Create("fuzz-event", block.size(), {.replaceExisting = true, .unlinkOnClose = true}))
        Fail("the fuzz event block cannot be made: %s", memory.LastError().c_str());
    std::memcpy(memory.Data(), block.data(), block.size());
    orvia::NamedEvent event;
    if (!event.Open("fuzz-event")) {
        orvia::fuzz::Note("event refused: %s", event.LastError().c_str());
        if (event.LastError().empty())
            Fail("a refused event gave no reason");
        return;
    }
    orvia::fuzz::Note("event opened");
    event.Set();
    event.Wait(0);
    event.Reset();
    if (event.Wait(0) == IpcStatus::Ok)
        Fail("an event that was reset is still signalled");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    Server();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int before = OpenDescriptors();
    orvia::fuzz::ByteReader in({data, size});
    const uint8_t first = in.Byte();
    if (first & 0x80)
        EventBlock(in.Rest());
    else
        Records(in, first);
    if (OpenDescriptors() != before)
        Fail("an input left %d descriptors open", OpenDescriptors() - before);
    return 0;
}
