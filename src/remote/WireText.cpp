#include "remote/WireText.h"

#include "platform/codepages/CodePage.h"

namespace orvia::vexlan {

std::string WireText(const std::string& bytes, bool unicode)
{
    if (!unicode)
        return bytes;
    std::string wide;
    wide.reserve(bytes.size() * 2);
    for (char c : bytes) {
        const char16_t unit = orvia::Cp1252ToUnicode(static_cast<unsigned char>(c));
        wide.push_back(static_cast<char>(unit & 0xFF));
        wide.push_back(static_cast<char>(unit >> 8));
    }
    return wide;
}

} // namespace orvia::vexlan
