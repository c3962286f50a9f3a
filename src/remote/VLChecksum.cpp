#include "remote/VLChecksum.h"

#include <cstdio>

namespace orvia::vexlan {

uint32_t InboundChecksum(std::string_view text)
{
    uint32_t sum = 0;
    for (char c : text)
        sum += static_cast<unsigned char>(c);
    return sum % 256u;
}

uint32_t InboundChecksum(std::u16string_view text)
{
    uint32_t sum = 0;
    for (char16_t c : text)
        sum += static_cast<uint32_t>(c) & 0xFFu;
    return sum % 256u;
}

std::string OutboundChecksum(std::string_view text)
{
    int64_t sum = 0;
    for (char c : text)
        sum += static_cast<signed char>(c);
    const auto remainder = static_cast<int32_t>(sum % 256);
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02x", static_cast<uint32_t>(remainder));
    return digits;
}

void AppendChecksum(std::string& text)
{
    text += OutboundChecksum(text);
}

} // namespace orvia::vexlan
