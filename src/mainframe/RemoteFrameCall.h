#pragma once

// RemoteFrameCall: one call of the remote interface carried to the main
// frame's user-interface thread as the payload of UWM_REMOTE_CALL. It holds
// the work itself (a functor that calls the main frame's handler with the
// call's own arguments), the call's name for the logs, and its answer when
// it arrives in the middle of a message load: the loop turns then, so a
// read, take, erase or update would work on the message being read, and
// only status texts, flags and queries run.

#include "platform/messaging/MessagePayload.h"

#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

namespace orvia {

class RemoteFrameCall : public MessagePayload
{
public:
    // What the call answers without running, on a time-out or in the
    // middle of a message load.
    struct Rule
    {
        const char* name = "";
        // Whether it runs in the middle of a message load.
        bool servedDuringLoad = false;
        // Its answer when it does not.
        intptr_t refusedAnswer = 0;
        // Its answer when the user-interface thread did not answer in time.
        intptr_t timedOutAnswer = 0;
    };

    explicit RemoteFrameCall(const Rule& callRule) : rule(callRule) {}
    // Runs the work on the user-interface thread: its answer (none: 0, a
    // bool: 1 or 0, a number as it is).
    virtual intptr_t Run() = 0;

    const Rule rule;
};

// The call of one functor; move-only captures (a request record) welcome.
template <typename Work>
class RemoteFrameWork final : public RemoteFrameCall
{
public:
    RemoteFrameWork(const Rule& callRule, Work work) : RemoteFrameCall(callRule), m_work(std::move(work)) {}

    intptr_t Run() override
    {
        using Result = decltype(m_work());
        if constexpr (std::is_void_v<Result>) {
            m_work();
            return 0;
        } else {
            return static_cast<intptr_t>(m_work());
        }
    }

private:
    Work m_work;
};

template <typename Work>
std::unique_ptr<MessagePayload> MakeRemoteFrameCall(const RemoteFrameCall::Rule& rule, Work&& work)
{
    return std::make_unique<RemoteFrameWork<std::decay_t<Work>>>(rule, std::forward<Work>(work));
}

} // namespace orvia
