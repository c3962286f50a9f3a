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
