#pragma once

// TemplateUiRelay: runs work for a 3D template on the user-interface thread.
// The 3D text manager fires embedded commands and retires units on the
// playout thread; a command that writes the template's own text state (an
// event cue, the loop marker planted in its command chain), which the
// user-interface thread writes too, and the release of a retired unit's
// node references are handed over here and run there, in the order given.
// On the user-interface thread itself (or, before the application recorded
// one, on the thread that made the relay) the work runs at once.
//
// Threads: Run from any thread. Detach (the owner's destructor) runs the
// work still waiting when called on the relay's thread, else drops it.

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace orvia {
class MessageReceiver;
}

class TemplateUiRelay
{
public:
    TemplateUiRelay();
    ~TemplateUiRelay();
    TemplateUiRelay(const TemplateUiRelay&) = delete;
    TemplateUiRelay& operator=(const TemplateUiRelay&) = delete;

    // At once on the relay's thread, else queued and run there; false when
    // the relay is detached (the work is then not run).
    bool Run(std::function<void()> work);
    void Detach();

private:
    // Runs the work waiting, in order.
    void RunWaiting();

    std::mutex m_lock;   // guards m_waiting, m_posted and m_detached
    std::deque<std::function<void()>> m_waiting;
    bool m_posted = false;
    bool m_detached = false;
    std::unique_ptr<orvia::MessageReceiver> m_receiver;   // last: detached first
};
