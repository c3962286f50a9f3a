#pragma once

// CSavedContextStack: nested users of a thread's render context. Save
// remembers the context current on the calling thread (none included);
// Restore makes the last context that thread saved current again when it is
// not (through the host driver, GL(2)), or releases the thread's context
// when none was current at that save. Each thread keeps its own order in the
// one stack: a restore takes the calling thread's last save and no other's.
// A saved context deleted since is not made current (Restore answers false
// and leaves the thread as it is). Any thread may call; one lock guards the
// stack.

#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

class CSavedContextStack
{
public:
    void Save();
    // False without a save of the calling thread, when the saved context is
    // gone, or when the driver refuses it.
    bool Restore();
    // Saves of the calling thread not yet restored.
    int32_t Count() const;

private:
    struct Entry
    {
        std::thread::id thread;
        void* context;      // the orvia::EglContext current then (null: none)
        uint64_t contextId; // to know it still lives
    };

    mutable std::mutex m_lock;
    std::vector<Entry> m_entries;
};
