#pragma once

// The data a message carries beyond its two words. A posted or sent message
// owns its payload: the receiver's handler gets it as a std::unique_ptr, and a
// message that is dropped (dead receiver, stopped thread, abandoned send)
// destroys it. No pointer to the sender's memory has to cross threads.

#include <memory>
#include <utility>

namespace orvia {

class MessagePayload
{
public:
    virtual ~MessagePayload() = default;
};

// A payload that holds one value of any type.
template <typename T>
class ValuePayload final : public MessagePayload
{
public:
    template <typename... Args>
    explicit ValuePayload(Args&&... args) : value(std::forward<Args>(args)...) {}
    T value;
};

template <typename T, typename... Args>
std::unique_ptr<MessagePayload> MakePayload(Args&&... args)
{
    return std::make_unique<ValuePayload<T>>(std::forward<Args>(args)...);
}

// The value inside a payload made by MakePayload<T>; null when the payload is
// missing or holds another type.
template <typename T>
T* PayloadValue(MessagePayload* payload)
{
    auto* typed = dynamic_cast<ValuePayload<T>*>(payload);
    return typed ? &typed->value : nullptr;
}

} // namespace orvia
