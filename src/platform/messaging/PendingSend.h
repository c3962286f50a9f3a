#pragma once

// PendingSend: one sent message on its way from a waiting sender to the
// receiver's thread. Sender and receiver thread share it; its state decides
// who still may touch the result:
//   Queued -> Running -> Done or Failed     (the receiver ran it, or it had gone)
//   Queued -> Failed                        (the receiver's thread stopped)
//   Queued or Running -> Abandoned          (the sender timed out)
// An abandoned send that has not started is dropped unhandled, so a handler
// never runs for a caller that has already given up; one that is running
// finishes and its answer is thrown away. The payload is freed exactly once in
// every case.

#include "platform/messaging/MessagePayload.h"
#include "platform/messaging/ReceiverLink.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

namespace orvia {

class MessageQueue;

class PendingSend
{
public:
    PendingSend(std::shared_ptr<ReceiverLink> target, uint32_t msg, uintptr_t wParam, intptr_t lParam,
                std::unique_ptr<MessagePayload> payload, std::shared_ptr<MessageQueue> senderQueue);
    PendingSend(const PendingSend&) = delete;
    PendingSend& operator=(const PendingSend&) = delete;

    // Receiver's thread: hands the message to the receiver unless the sender
    // gave up, then wakes the sender.
    void Run();
    // Receiver's thread is gone: the send fails and the sender wakes.
    void Fail();

    // Sender's side: whether the answer (or the failure) is in.
    bool IsFinished() const { return m_finished.load(std::memory_order_acquire); }
    // Sender's side after its wait: true with the answer when the receiver
    // handled it; otherwise false, and a send still queued or running is
    // marked abandoned.
    bool Collect(intptr_t* result);

private:
    enum class State { Queued, Running, Done, Failed, Abandoned };

    void Finish(State end, intptr_t answer);

    std::mutex m_stateLock; // guards m_state and m_answer
    State m_state = State::Queued;
    intptr_t m_answer = 0;
    std::atomic<bool> m_finished{false};

    const std::shared_ptr<ReceiverLink> m_target;
    const uint32_t m_msg;
    const uintptr_t m_wParam;
    const intptr_t m_lParam;
    std::unique_ptr<MessagePayload> m_payload; // taken by Run
    const std::shared_ptr<MessageQueue> m_senderQueue;
};

} // namespace orvia
