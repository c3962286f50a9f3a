#include "remote/MessageName.h"

namespace orvia::vexlan {

bool IsWholeNumber(std::string_view text)
{
    if (text.empty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

bool IsNumberOutOfRange(std::string_view text)
{
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+'))
        text.remove_prefix(1);
    if (!IsWholeNumber(text))
        return false;
    if (negative)
        return true;
    const size_t first = text.find_first_not_of('0');
    if (first == std::string_view::npos)
        return false;
    text.remove_prefix(first);
    // More digits than the largest number has are above it (and would
    // overflow any integer).
    constexpr size_t kLargestDigits = 8;
    if (text.size() > kLargestDigits)
        return true;
    int64_t value = 0;
    for (char c : text)
        value = value * 10 + (c - '0');
    return value > kLargestMessageNumber;
}

bool IsMessageNumber(std::string_view text)
{
    return text.size() <= 8 && IsWholeNumber(text);
}

bool IsPlainName(std::string_view text)
{
    if (text.empty() || text == "." || text == "..")
        return false;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || c == ':' || byte < 0x20 || byte == 0x7F)
            return false;
    }
    return true;
}

} // namespace orvia::vexlan
