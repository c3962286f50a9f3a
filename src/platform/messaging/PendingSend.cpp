#include "platform/messaging/PendingSend.h"

#include "platform/messaging/MessageQueue.h"

namespace orvia {

PendingSend::PendingSend(std::shared_ptr<ReceiverLink> target, uint32_t msg, uintptr_t wParam,
                         intptr_t lParam, std::unique_ptr<MessagePayload> payload,
                         std::shared_ptr<MessageQueue> senderQueue)
    : m_target(std::move(target)),
      m_msg(msg),
      m_wParam(wParam),
      m_lParam(lParam),
      m_payload(std::move(payload)),
      m_senderQueue(std::move(senderQueue))
{
}

void PendingSend::Run()
{
    std::unique_ptr<MessagePayload> payload;
    {
        std::lock_guard<std::mutex> guard(m_stateLock);
        payload = std::move(m_payload);
        if (m_state != State::Queued)
            return; // abandoned by its sender: dropped, payload freed on return
        m_state = State::Running;
    }
    intptr_t answer = 0;
    const bool handled = m_target->Deliver(m_msg, m_wParam, m_lParam, std::move(payload), &answer);
    Finish(handled ? State::Done : State::Failed, answer);
}

void PendingSend::Fail()
{
    std::unique_ptr<MessagePayload> payload;
    {
        std::lock_guard<std::mutex> guard(m_stateLock);
        payload = std::move(m_payload);
    }
    Finish(State::Failed, 0);
}

void PendingSend::Finish(State end, intptr_t answer)
{
    {
        std::lock_guard<std::mutex> guard(m_stateLock);
        if (m_state == State::Abandoned)
            return; // nobody waits for the answer any more
        m_state = end;
        m_answer = answer;
    }
    m_finished.store(true, std::memory_order_release);
    if (m_senderQueue)
        m_senderQueue->Notify();
}

bool PendingSend::Collect(intptr_t* result)
{
    std::lock_guard<std::mutex> guard(m_stateLock);
    switch (m_state) {
    case State::Done:
        if (result)
            *result = m_answer;
        return true;
    case State::Queued:
    case State::Running:
        m_state = State::Abandoned;
        return false;
    case State::Failed:
    case State::Abandoned:
        return false;
    }
    return false;
}

} // namespace orvia
