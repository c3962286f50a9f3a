#pragma once

// MessageReceiver: something that messages are addressed to, the place a
// window procedure had. It lives on one thread - the thread that made it, or
// the one whose queue it is given - and its handler only ever runs there.
//
// Owners embed a receiver and give it a handler that calls into them:
//
//     MessageReceiver m_receiver{[this](uint32_t msg, uintptr_t w, intptr_t l,
//                                       std::unique_ptr<MessagePayload> p) {
//         return OnMessage(msg, w, l, std::move(p)); }};
//
// Declare it as the owner's last member (it is then destroyed first), or call
// Detach() at the start of the owner's destructor, so that no message reaches
// a half-destroyed owner. Destroying a receiver from another thread waits for
// a handler that is running; that thread must then not be waiting for the
// destroying thread (a send to it), or both wait for ever.

#include "platform/messaging/ReceiverLink.h"
#include "platform/messaging/ReceiverRef.h"

#include <memory>

namespace orvia {

class MessageQueue;

class MessageReceiver
{
public:
    // Lives on the calling thread.
    explicit MessageReceiver(MessageHandler handler);
    // Lives on the thread that owns `queue` (for instance a WorkerThread's).
    MessageReceiver(MessageHandler handler, std::shared_ptr<MessageQueue> queue);
    ~MessageReceiver();
    MessageReceiver(const MessageReceiver&) = delete;
    MessageReceiver& operator=(const MessageReceiver&) = delete;

    // No message is handled after this returns; queued ones are dropped.
    void Detach();

    ReceiverRef Ref() const { return ReceiverRef(m_link); }
    const std::shared_ptr<MessageQueue>& Queue() const { return m_link->Queue(); }
    // Whether the calling thread is the receiver's thread.
    bool IsOnCurrentThread() const;

private:
    friend class ReceiverRef;
    std::shared_ptr<ReceiverLink> m_link;
};

} // namespace orvia
