#include "platform/messaging/ReceiverLink.h"

#include "platform/log/Logger.h"

#include <exception>

namespace orvia {

ReceiverLink::ReceiverLink(MessageHandler handler, std::shared_ptr<MessageQueue> queue)
    : m_handler(std::move(handler)), m_queue(std::move(queue))
{
}

bool ReceiverLink::Deliver(uint32_t msg, uintptr_t wParam, intptr_t lParam,
                           std::unique_ptr<MessagePayload> payload, intptr_t* result)
{
    std::lock_guard<std::recursive_mutex> guard(m_handlerLock);
    if (!IsAlive() || !m_handler)
        return false;
    ++m_handlerDepth;
    bool handled = true;
    try {
        const intptr_t answer = m_handler(msg, wParam, lParam, std::move(payload));
        if (result)
            *result = answer;
    } catch (const std::exception& error) {
        CLogger::Instance().Log(15, "Main", "HandleMessage 0x%04X caught exception: %s", msg, error.what());
        handled = false;
    } catch (...) {
        CLogger::Instance().Log(15, "Main", "HandleMessage 0x%04X caught exception", msg);
        handled = false;
    }
    --m_handlerDepth;
    return handled;
}

void ReceiverLink::Detach()
{
    MessageHandler released;
    {
        std::lock_guard<std::recursive_mutex> guard(m_handlerLock);
        m_alive.store(false, std::memory_order_release);
        // A handler that detaches its own receiver is still running: its
        // callable stays in place until the link itself goes.
        if (m_handlerDepth == 0)
            released = std::move(m_handler);
    }
    // `released` (and whatever the handler captured) is destroyed here,
    // outside the lock.
}

} // namespace orvia
