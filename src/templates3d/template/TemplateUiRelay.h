#pragma once

// TemplateUiRelay: runs work for a 3D template on the user-interface thread.
// The 3D text manager fires embedded commands on the playout thread; a
// command that writes the template's own text state (an event cue, the
// loop marker planted in its command chain), which the user-interface
// thread writes too, is handed over here and runs there, in the order
// given. On the user-interface thread itself (or, before the application
// recorded one, on the thread that made the relay) the work runs at once.
//
// Threads: Run from any thread. Detach (the owner's destructor) drops work
// not run yet.

#include <functional>
#include <memory>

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

    // At once on the relay's thread, else posted there; false when it could
    // not be posted (the work is then dropped).
    bool Run(std::function<void()> work);
    void Detach();

private:
    std::unique_ptr<orvia::MessageReceiver> m_receiver;
};
