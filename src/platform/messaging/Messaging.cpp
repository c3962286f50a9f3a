#include "platform/messaging/Messaging.h"

#include "platform/messaging/MessageQueue.h"
#include "platform/messaging/PendingSend.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <algorithm>
#include <chrono>

namespace orvia {

namespace {

MessageQueue::Deadline DeadlineAfter(uint32_t timeoutMs)
{
    if (timeoutMs == kInfinite)
        return std::nullopt;
    return MessageQueue::Clock::now() + std::chrono::milliseconds(timeoutMs);
}

// Only a queue with a Qt waker belongs to a thread that runs a Qt event loop.
void ProcessQtEvents(const MessageQueue& queue)
{
    if (queue.HasWaker() && QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace

bool PostMessage(const ReceiverRef& receiver, uint32_t msg, uintptr_t wParam, intptr_t lParam,
                 std::unique_ptr<MessagePayload> payload)
{
    const std::shared_ptr<ReceiverLink>& link = receiver.Link();
    if (!link || !link->IsAlive())
        return false;
    PostedMessage message{link, msg, wParam, lParam, std::move(payload)};
    return link->Queue()->Post(std::move(message));
}

bool SendMessage(const ReceiverRef& receiver, uint32_t msg, uintptr_t wParam, intptr_t lParam,
                 std::unique_ptr<MessagePayload> payload, uint32_t timeoutMs, intptr_t* result)
{
    if (result)
        *result = 0;
    const std::shared_ptr<ReceiverLink>& link = receiver.Link();
    if (!link || !link->IsAlive())
        return false;
    if (link->Queue()->IsCurrentThread())
        return link->Deliver(msg, wParam, lParam, std::move(payload), result);

    const MessageQueue::Deadline deadline = DeadlineAfter(timeoutMs);
    std::shared_ptr<MessageQueue> senderQueue = MessageQueue::ForCurrentThread();
    auto call = std::make_shared<PendingSend>(link, msg, wParam, lParam, std::move(payload), senderQueue);
    if (!link->Queue()->Send(call))
        return false;
    senderQueue->WaitUntil([&call] { return call->IsFinished(); }, deadline, false);
    return call->Collect(result);
}

size_t BroadcastMessage(const std::vector<ReceiverRef>& receivers, uint32_t msg, uintptr_t wParam,
                        intptr_t lParam, const PayloadFactory& makePayload)
{
    size_t posted = 0;
    for (const ReceiverRef& receiver : receivers) {
        if (!receiver.IsAlive())
            continue;
        if (PostMessage(receiver, msg, wParam, lParam, makePayload ? makePayload() : nullptr))
            ++posted;
    }
    return posted;
}

bool WaitPumping(const std::function<bool()>& done, uint32_t timeoutMs, uint32_t stepMs)
{
    std::shared_ptr<MessageQueue> queue = MessageQueue::ForCurrentThread();
    const MessageQueue::Deadline deadline = DeadlineAfter(timeoutMs);
    const auto step = std::chrono::milliseconds(std::max<uint32_t>(stepMs, 1));
    for (;;) {
        ProcessQtEvents(*queue);
        MessageQueue::Clock::time_point stepEnd = MessageQueue::Clock::now() + step;
        if (deadline)
            stepEnd = std::min(stepEnd, *deadline);
        if (queue->WaitUntil(done, stepEnd, true))
            return true;
        if (deadline && MessageQueue::Clock::now() >= *deadline)
            return false;
    }
}

size_t PumpMessages()
{
    std::shared_ptr<MessageQueue> queue = MessageQueue::ForCurrentThread();
    ProcessQtEvents(*queue);
    return queue->DispatchAvailable();
}

} // namespace orvia
