#pragma once

// The program's message numbers by name (WindowMessages.def holds them) and
// the table of every row.

#include "platform/messaging/MessageNumbers.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace orvia::msg {

#define ORVIA_MESSAGE(name, number) inline constexpr uint32_t name = number;
#include "platform/messaging/WindowMessages.def"

struct MessageInfo
{
    uint32_t number = 0;
    std::string_view name;
};

// Every row of WindowMessages.def, in its order.
std::span<const MessageInfo> MessageTable();
// The name of `number` ("UWM_REMOTE_READ"); empty for a number the table
// does not hold.
std::string_view MessageName(uint32_t number);

} // namespace orvia::msg
