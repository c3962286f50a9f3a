#include "platform/messaging/WindowMessages.h"

#include <array>

namespace orvia::msg {

namespace {

constexpr std::array kMessages = {
#define ORVIA_MESSAGE(name, number) MessageInfo{number, #name},
#include "platform/messaging/WindowMessages.def"
};

} // namespace

std::span<const MessageInfo> MessageTable()
{
    return kMessages;
}

std::string_view MessageName(uint32_t number)
{
    for (const MessageInfo& row : kMessages) {
        if (row.number == number)
            return row.name;
    }
    return {};
}

} // namespace orvia::msg
