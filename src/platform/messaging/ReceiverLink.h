#pragma once

// ReceiverLink: the liveness token of one message receiver, shared by the
// receiver, by every handle to it and by every message queued for it. A
// message reaches the handler only through Deliver, which checks that the
// receiver is still alive while holding the lock that Detach takes, so a
// message queued to a receiver that has gone is dropped and never touches
// freed memory.

#include "platform/messaging/MessagePayload.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace orvia {

class MessageQueue;

// What a receiver does with a message: the result is the answer a sender sees.
using MessageHandler = std::function<intptr_t(uint32_t msg, uintptr_t wParam, intptr_t lParam,
                                              std::unique_ptr<MessagePayload> payload)>;

class ReceiverLink
{
public:
    ReceiverLink(MessageHandler handler, std::shared_ptr<MessageQueue> queue);
    ReceiverLink(const ReceiverLink&) = delete;
    ReceiverLink& operator=(const ReceiverLink&) = delete;

    // Runs the handler when the receiver is alive and returns true with its
    // answer in *result; false when the receiver has gone or the handler threw
    // (logged). The payload is destroyed when it is not handed on.
    bool Deliver(uint32_t msg, uintptr_t wParam, intptr_t lParam,
                 std::unique_ptr<MessagePayload> payload, intptr_t* result);

    // Marks the receiver gone. Waits for a handler that runs on another thread;
    // called from inside the handler it returns at once (the running call ends
    // normally, no further call starts).
    void Detach();

    bool IsAlive() const { return m_alive.load(std::memory_order_acquire); }
    const std::shared_ptr<MessageQueue>& Queue() const { return m_queue; }

private:
    std::recursive_mutex m_handlerLock; // held while the handler runs and while Detach marks it gone
    std::atomic<bool> m_alive{true};
    int m_handlerDepth = 0; // calls of the handler in progress (guarded by m_handlerLock)
    MessageHandler m_handler;
    const std::shared_ptr<MessageQueue> m_queue;
};

} // namespace orvia
