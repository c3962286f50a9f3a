#pragma once

#include "platform/messaging/MessagePayload.h"

#include <atomic>

namespace orvia::test {

// A payload that counts its own destruction, to prove that every payload is
// freed exactly once whether its message was handled or dropped.
class CountedPayload final : public MessagePayload
{
public:
    CountedPayload(std::atomic<int>& destroyed, int value) : m_destroyed(destroyed), value(value) {}
    ~CountedPayload() override { m_destroyed.fetch_add(1); }

private:
    std::atomic<int>& m_destroyed;

public:
    const int value;
};

} // namespace orvia::test
