#pragma once

// One posted message waiting in a thread's queue.

#include "platform/messaging/MessagePayload.h"
#include "platform/messaging/ReceiverLink.h"

#include <cstdint>
#include <memory>

namespace orvia {

struct PostedMessage
{
    std::shared_ptr<ReceiverLink> target;
    uint32_t msg = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
    std::unique_ptr<MessagePayload> payload;
};

} // namespace orvia
