#pragma once

// NamedEvent: an event object with the auto-reset and manual-reset
// behaviour of the named events other processes and threads wait on.
//
// - Set() makes the event signalled. A manual-reset event stays signalled,
//   releasing every waiter, until Reset(); an auto-reset event releases one
//   waiter and is then cleared again (Set on a signalled auto-reset event
//   does not count twice).
// - Wait(timeoutMs) returns Ok when the event was (or became) signalled,
//   TimedOut otherwise.
//
// Shared events (Create/Open) live in a small shared-memory block of the same
// user, named like shared memory ("/orvia-<uid>-<name>", in the process's IPC
// namespace when it has one). The block holds the mode and a state word;
// waiters sleep on the word with a futex. Waiters hold no lock and no
// bookkeeping, so a process that dies while waiting, setting or resetting
// cannot leave the event blocked for the others. The process
// that created the name removes it when it closes the event; processes that
// still hold it keep working with it, and a later Create makes a new event.
//
// Set, Reset and Wait may be called on one object from several threads at
// once; Create, Open and Close may not race with them.
//
// Local events (CreateLocal/OpenLocal) are for names that no other process
// needs: the same name opened twice in this process is the same event.
// Local names may be any text (up to 256 bytes); an empty name makes an
// unnamed event.

#include "platform/ipc/IpcStatus.h"
#include "platform/ipc/SharedMemory.h"

#include <cstdint>
#include <memory>
#include <string>

namespace orvia {

class NamedEvent
{
public:
    NamedEvent();
    ~NamedEvent();
    NamedEvent(NamedEvent&& other) noexcept;
    NamedEvent& operator=(NamedEvent&& other) noexcept;
    NamedEvent(const NamedEvent&) = delete;
    NamedEvent& operator=(const NamedEvent&) = delete;

    // Creates the shared event `name`, or opens it when it exists (its mode
    // and state then stay as they are; AlreadyExisted() tells).
    bool Create(const std::string& name, bool manualReset, bool initialState);
    // Opens the shared event `name`; fails when nobody created it.
    bool Open(const std::string& name);
    // The same for an event only this process uses.
    bool CreateLocal(const std::string& name, bool manualReset, bool initialState);
    bool OpenLocal(const std::string& name);
    void Close();

    bool IsValid() const { return m_block != nullptr; }
    bool IsShared() const { return m_block != nullptr && !m_local; }
    bool IsManualReset() const;
    bool AlreadyExisted() const { return m_alreadyExisted; }

    bool Set();
    bool Reset();
    IpcStatus Wait(int timeoutMs);

    const std::string& LastError() const { return m_lastError; }

    // The layout of an event in memory (shared or local).
    struct Block;

private:
    enum class OpenOutcome
    {
        Opened,
        Missing,   // no object of the name
        Replaced,  // an event its creator never finished was removed
        Failed,
    };

    // Attaches to the shared block of an existing event; with
    // `mayReplaceUnfinished`, a block its creator never finished is removed
    // so that the caller can create the event anew.
    OpenOutcome OpenShared(const std::string& name, bool mayReplaceUnfinished);
    bool Fail(const std::string& text);

    SharedMemory m_memory;
    std::shared_ptr<Block> m_local;
    Block* m_block = nullptr;
    bool m_alreadyExisted = false;
    std::string m_lastError;
};

} // namespace orvia
