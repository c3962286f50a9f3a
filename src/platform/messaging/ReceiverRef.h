#pragma once

// ReceiverRef: a copyable handle to a message receiver that other threads and
// objects keep instead of a pointer. It reaches the receiver only through its
// liveness token: messages to a receiver that has gone are dropped.

#include "platform/messaging/ReceiverLink.h"

#include <memory>
#include <utility>

namespace orvia {

class MessageReceiver;

class ReceiverRef
{
public:
    ReceiverRef() = default;
    explicit ReceiverRef(std::shared_ptr<ReceiverLink> link) : m_link(std::move(link)) {}
    // Implicit, so that a receiver can be named wherever a handle is taken.
    ReceiverRef(const MessageReceiver& receiver); // NOLINT(google-explicit-constructor)

    bool IsAlive() const { return m_link && m_link->IsAlive(); }
    const std::shared_ptr<ReceiverLink>& Link() const { return m_link; }
    bool operator==(const ReceiverRef& other) const { return m_link == other.m_link; }

private:
    std::shared_ptr<ReceiverLink> m_link;
};

} // namespace orvia
