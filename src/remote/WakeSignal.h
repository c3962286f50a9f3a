#pragma once

// CWakeSignal: a descriptor that a thread serving sockets watches beside
// them, raised from any thread to make it look at its state at once (a
// session marked for reset, the server stopping) instead of polling for it.
// Shared by the server and its sessions, so a session that outlives its
// server (a reply sent late from another thread) raises a descriptor that
// is still its own.

class CWakeSignal
{
public:
    CWakeSignal();
    ~CWakeSignal();
    CWakeSignal(const CWakeSignal&) = delete;
    CWakeSignal& operator=(const CWakeSignal&) = delete;

    bool IsValid() const { return m_fd >= 0; }
    // Readable once raised, until drained.
    int Descriptor() const { return m_fd; }
    void Raise();
    void Drain();

private:
    int m_fd = -1;
};
