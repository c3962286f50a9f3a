#pragma once

// IpcStatus: the outcome of a blocking call of the local IPC layer (sockets,
// semaphores, events, child processes). Calls that can only succeed or fail
// return bool; calls that wait return one of these so that a time-out, a peer
// that went away and a refused message are told apart.

namespace orvia {

enum class IpcStatus
{
    Ok,        // done: the message, descriptor, signal or exit arrived
    TimedOut,  // nothing happened within the caller's time-out
    Closed,    // the peer closed the connection (or was never connected)
    Refused,   // the peer was refused (another user) or a message was refused
    TooLarge,  // a message was larger than the cap; the connection was closed on receive
    Error,     // a system call failed; the object's LastError() says which
};

// A short English name of a status for log lines and test output.
inline const char* IpcStatusText(IpcStatus status)
{
    switch (status) {
    case IpcStatus::Ok: return "ok";
    case IpcStatus::TimedOut: return "timed out";
    case IpcStatus::Closed: return "closed";
    case IpcStatus::Refused: return "refused";
    case IpcStatus::TooLarge: return "too large";
    case IpcStatus::Error: return "error";
    }
    return "unknown";
}

} // namespace orvia
