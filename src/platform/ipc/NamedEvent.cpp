#include "platform/ipc/NamedEvent.h"

#include "platform/ipc/IpcDeadline.h"
#include "platform/ipc/RuntimeDir.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <ctime>
#include <linux/futex.h>
#include <map>
#include <mutex>
#include <sys/syscall.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace orvia {

// Written once by the creator before `ready` is set; afterwards only `state`
// changes. Fixed-width fields: the block is shared by separate programs.
struct NamedEvent::Block
{
    uint32_t magic;
    uint32_t version;
    uint32_t manualReset;  // 0 auto-reset, 1 manual-reset
    uint32_t ready;        // 1 once the fields above are written
    uint32_t state;        // 0 clear, otherwise signalled; the futex word
    uint32_t reserved[3];
};

namespace {

constexpr uint32_t kEventMagic = 0x56454f52;  // "ROEV"
constexpr uint32_t kEventVersion = 1;
constexpr size_t kMaxLocalNameLength = 256;
// How long an opener waits for a creator that is still writing the block.
constexpr int kCreationWaitMs = 1000;

using Block = NamedEvent::Block;

std::atomic_ref<uint32_t> StateOf(Block* block)
{
    return std::atomic_ref<uint32_t>(block->state);
}

std::atomic_ref<uint32_t> ReadyOf(Block* block)
{
    return std::atomic_ref<uint32_t>(block->ready);
}

void InitialiseBlock(Block* block, bool manualReset, bool initialState)
{
    block->magic = kEventMagic;
    block->version = kEventVersion;
    block->manualReset = manualReset ? 1 : 0;
    StateOf(block).store(initialState ? 1 : 0, std::memory_order_relaxed);
    ReadyOf(block).store(1, std::memory_order_release);
}

bool IsEventBlock(const Block* block)
{
    return block->magic == kEventMagic && block->version == kEventVersion && block->manualReset <= 1;
}

// Futexes of a local event are private to the process (cheaper); those of a
// shared event are keyed by the memory object.
int FutexFlags(bool shared)
{
    return shared ? 0 : FUTEX_PRIVATE_FLAG;
}

// Sleeps while *word is still 0, until woken or until `end` on the monotonic
// clock (null: no end). 0, or -1 with errno.
long FutexWaitWhileClear(uint32_t* word, const timespec* end, bool shared)
{
    return syscall(SYS_futex, word, FUTEX_WAIT_BITSET | FutexFlags(shared), 0u, end, nullptr,
                   FUTEX_BITSET_MATCH_ANY);
}

void FutexWakeAll(uint32_t* word, bool shared)
{
    syscall(SYS_futex, word, FUTEX_WAKE | FutexFlags(shared), INT_MAX, nullptr, nullptr, 0);
}

void SleepBriefly()
{
    const timespec pause{0, 1000000};
    nanosleep(&pause, nullptr);
}

// Local events by name: entries die with the last event object holding them.
struct LocalRegistry
{
    std::mutex mutex;
    std::map<std::string, std::weak_ptr<Block>> events;
};

LocalRegistry& Registry()
{
    static LocalRegistry registry;
    return registry;
}

std::shared_ptr<Block> NewLocalBlock(bool manualReset, bool initialState)
{
    auto block = std::make_shared<Block>();
    InitialiseBlock(block.get(), manualReset, initialState);
    return block;
}

} // namespace

NamedEvent::NamedEvent() = default;

NamedEvent::~NamedEvent()
{
    Close();
}

NamedEvent::NamedEvent(NamedEvent&& other) noexcept
{
    *this = std::move(other);
}

NamedEvent& NamedEvent::operator=(NamedEvent&& other) noexcept
{
    if (this != &other) {
        Close();
        // The block stays where it is: a mapping or a heap object moves by handle.
        m_memory = std::move(other.m_memory);
        m_local = std::move(other.m_local);
        m_block = std::exchange(other.m_block, nullptr);
        m_alreadyExisted = other.m_alreadyExisted;
        m_lastError = std::move(other.m_lastError);
    }
    return *this;
}

bool NamedEvent::Create(const std::string& name, bool manualReset, bool initialState)
{
    Close();
    std::string why;
    if (!IsValidIpcName(name, &why))
        return Fail("invalid event name: " + why);
    // Racing creators and openers settle within a few rounds: one creates,
    // the others open; a name that vanishes in between is created again.
    for (int round = 0; round < 4; ++round) {
        SharedMemory memory;
        if (memory.Create(name, sizeof(Block))) {
            auto* block = static_cast<Block*>(memory.Data());
            InitialiseBlock(block, manualReset, initialState);
            m_memory = std::move(memory);
            m_block = block;
            m_alreadyExisted = false;
            return true;
        }
        if (memory.LastErrorCode() != SharedMemory::Error::Exists)
            return Fail(memory.LastError());
        const OpenOutcome outcome = OpenShared(name, true);
        if (outcome == OpenOutcome::Opened) {
            m_alreadyExisted = true;
            return true;
        }
        if (outcome == OpenOutcome::Failed)
            return false;
    }
    return Fail("the event '" + name + "' kept appearing and vanishing while it was created");
}

bool NamedEvent::Open(const std::string& name)
{
    Close();
    std::string why;
    if (!IsValidIpcName(name, &why))
        return Fail("invalid event name: " + why);
    const OpenOutcome outcome = OpenShared(name, false);
    if (outcome == OpenOutcome::Missing)
        return Fail("no event named '" + name + "'");
    if (outcome != OpenOutcome::Opened)
        return false;
    m_alreadyExisted = true;
    return true;
}

NamedEvent::OpenOutcome NamedEvent::OpenShared(const std::string& name, bool mayReplaceUnfinished)
{
    const IpcDeadline deadline(kCreationWaitMs);
    for (;;) {
        SharedMemory memory;
        if (memory.Open(name, 1)) {
            if (memory.Size() < sizeof(Block)) {
                Fail("the shared object '" + name + "' is not an event");
                return OpenOutcome::Failed;
            }
            auto* block = static_cast<Block*>(memory.Data());
            if (ReadyOf(block).load(std::memory_order_acquire) == 1) {
                if (!IsEventBlock(block)) {
                    Fail("the shared object '" + name + "' is not an event");
                    return OpenOutcome::Failed;
                }
                m_memory = std::move(memory);
                m_block = block;
                return OpenOutcome::Opened;
            }
            const uint32_t magic = std::atomic_ref<uint32_t>(block->magic).load(std::memory_order_relaxed);
            if ((magic != 0 && magic != kEventMagic) || memory.Size() != sizeof(Block)) {
                Fail("the shared object '" + name + "' is not an event");
                return OpenOutcome::Failed;
            }
            // An event's size and not marked ready: a creator is writing it.
        } else if (memory.LastErrorCode() == SharedMemory::Error::NotFound) {
            return OpenOutcome::Missing;
        } else if (memory.LastErrorCode() != SharedMemory::Error::TooSmall) {
            Fail(memory.LastError());
            return OpenOutcome::Failed;
        }
        // Empty (not sized yet) or not initialised yet: give the creator time.
        if (deadline.Expired()) {
            if (!mayReplaceUnfinished) {
                Fail("the event '" + name + "' was never finished by its creator");
                return OpenOutcome::Failed;
            }
            // Its creator died between creating and initialising it.
            SharedMemory::Unlink(name);
            return OpenOutcome::Replaced;
        }
        SleepBriefly();
    }
}

bool NamedEvent::CreateLocal(const std::string& name, bool manualReset, bool initialState)
{
    Close();
    if (name.size() > kMaxLocalNameLength)
        return Fail("a local event name is longer than " + std::to_string(kMaxLocalNameLength) + " bytes");
    if (name.empty()) {
        m_local = NewLocalBlock(manualReset, initialState);
        m_block = m_local.get();
        return true;
    }
    LocalRegistry& registry = Registry();
    std::lock_guard lock(registry.mutex);
    std::erase_if(registry.events, [](const auto& entry) { return entry.second.expired(); });
    auto found = registry.events.find(name);
    if (found != registry.events.end()) {
        m_local = found->second.lock();
        m_alreadyExisted = true;
    } else {
        m_local = NewLocalBlock(manualReset, initialState);
        registry.events.emplace(name, m_local);
    }
    m_block = m_local.get();
    return true;
}

bool NamedEvent::OpenLocal(const std::string& name)
{
    Close();
    LocalRegistry& registry = Registry();
    std::lock_guard lock(registry.mutex);
    const auto found = registry.events.find(name);
    std::shared_ptr<Block> block = found == registry.events.end() ? nullptr : found->second.lock();
    if (!block)
        return Fail("no local event named '" + name + "'");
    m_local = std::move(block);
    m_block = m_local.get();
    m_alreadyExisted = true;
    return true;
}

void NamedEvent::Close()
{
    m_block = nullptr;
    m_local.reset();
    m_memory.Close();
    m_alreadyExisted = false;
}

bool NamedEvent::IsManualReset() const
{
    return m_block && m_block->manualReset == 1;
}

bool NamedEvent::Set()
{
    if (!m_block)
        return Fail("no event");
    StateOf(m_block).store(1, std::memory_order_seq_cst);
    // Every waiter is woken, also for an auto-reset event: only one of them
    // takes the signal and the others sleep again, and a woken waiter that
    // dies before taking it cannot swallow the signal.
    FutexWakeAll(&m_block->state, !m_local);
    return true;
}

bool NamedEvent::Reset()
{
    if (!m_block)
        return Fail("no event");
    StateOf(m_block).store(0, std::memory_order_seq_cst);
    return true;
}

IpcStatus NamedEvent::Wait(int timeoutMs)
{
    if (!m_block) {
        Fail("no event");
        return IpcStatus::Error;
    }
    const bool shared = !m_local;
    const bool manual = m_block->manualReset == 1;
    auto state = StateOf(m_block);
    const IpcDeadline deadline(timeoutMs);
    for (;;) {
        uint32_t current = state.load(std::memory_order_acquire);
        if (manual && current != 0)
            return IpcStatus::Ok;
        // Auto-reset: the waiter that clears the word takes the signal.
        while (!manual && current != 0) {
            if (state.compare_exchange_weak(current, 0, std::memory_order_acq_rel))
                return IpcStatus::Ok;
        }
        if (timeoutMs == 0 || deadline.Expired()) {
            Fail("timed out");
            return IpcStatus::TimedOut;
        }
        const timespec end = deadline.AbsoluteOn(CLOCK_MONOTONIC);
        if (FutexWaitWhileClear(&m_block->state, deadline.IsInfinite() ? nullptr : &end, shared) != 0
            && errno != EAGAIN && errno != EINTR && errno != ETIMEDOUT) {
            Fail("cannot wait on an event: " + std::error_code(errno, std::system_category()).message());
            return IpcStatus::Error;
        }
    }
}

bool NamedEvent::Fail(const std::string& text)
{
    m_lastError = text;
    return false;
}

} // namespace orvia
