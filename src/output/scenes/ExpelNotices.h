#pragma once

// CExpelNotices: the operator's notice of a scene taken off after a failure,
// carried to the user-interface thread. A scene manager that expels a failed
// scene takes it off at once, on whatever thread failed and with whatever
// locks that thread holds; the notice (the main window's refresh and, when
// the scene was found, the prompt) then runs later on the user-interface
// thread, from its message loop, where a prompt holds up no play. Before the
// user-interface thread is known (tools, tests) the notices run on the
// thread that made the object, when it serves its messages.

#include <cstdint>
#include <functional>
#include <memory>

namespace orvia {

class MessageReceiver;

class CExpelNotices
{
public:
    // `announce` (item, found) runs for each notice posted, on the
    // receiver's thread; `item` is for the log only, never read.
    using Announce = std::function<void(const void* item, bool found)>;
    explicit CExpelNotices(Announce announce);
    // Queued notices that have not run are dropped.
    ~CExpelNotices();
    CExpelNotices(const CExpelNotices&) = delete;
    CExpelNotices& operator=(const CExpelNotices&) = delete;

    // Any thread; never waits.
    void Post(const void* item, bool found);

private:
    Announce m_announce;
    std::unique_ptr<MessageReceiver> m_receiver; // last: detached first
};

} // namespace orvia
