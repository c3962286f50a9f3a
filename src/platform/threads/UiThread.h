#pragma once

// UiThread: which thread is the user-interface thread. The application calls
// Initialize() once on the Qt main thread at start-up, after the Qt
// application object exists; from then on messages to receivers that live on
// that thread are delivered by the Qt event loop (and by nested Qt loops such
// as modal dialogs), and IsUiThread() tells code whether it runs there.

#include <cstdint>
#include <memory>

namespace orvia {

class MessageQueue;

class UiThread
{
public:
    // Records the calling thread as the user-interface thread and joins its
    // message queue to the Qt event loop. Calling it again on the same thread
    // changes nothing; on another thread it is refused (false, logged).
    static bool Initialize();
    static bool IsInitialized();
    // False on every thread until Initialize has run.
    static bool IsUiThread();
    // The kernel id of the user-interface thread; 0 before Initialize.
    static int32_t Id();
    // The user-interface thread's queue (for receivers that must live there);
    // null before Initialize.
    static std::shared_ptr<MessageQueue> Queue();
};

} // namespace orvia
