#include "text/rtf/RtfText.h"

namespace orvia {

std::string WideToRtfText(QStringView text)
{
    std::string bytes;
    bytes.reserve(static_cast<size_t>(text.size()));
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (unit < 256) {
            bytes.push_back(static_cast<char>(unit));
        } else {
            bytes += "\\u";
            bytes += std::to_string(static_cast<unsigned>(unit));
            bytes.push_back(' ');
        }
    }
    return bytes;
}

} // namespace orvia
