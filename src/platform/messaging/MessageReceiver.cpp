#include "platform/messaging/MessageReceiver.h"

#include "platform/messaging/MessageQueue.h"

namespace orvia {

ReceiverRef::ReceiverRef(const MessageReceiver& receiver) : m_link(receiver.m_link) {}

MessageReceiver::MessageReceiver(MessageHandler handler)
    : MessageReceiver(std::move(handler), MessageQueue::ForCurrentThread())
{
}

MessageReceiver::MessageReceiver(MessageHandler handler, std::shared_ptr<MessageQueue> queue)
    : m_link(std::make_shared<ReceiverLink>(std::move(handler),
                                            queue ? std::move(queue) : MessageQueue::ForCurrentThread()))
{
}

MessageReceiver::~MessageReceiver()
{
    Detach();
}

void MessageReceiver::Detach()
{
    m_link->Detach();
}

bool MessageReceiver::IsOnCurrentThread() const
{
    return m_link->Queue()->IsCurrentThread();
}

} // namespace orvia
