#include "platform/registry/RegistryText.h"

namespace orvia::registry {

std::optional<QString> Utf16RegistryText(const std::vector<uint8_t>& bytes)
{
    if (bytes.size() % 2 != 0)
        return std::nullopt;
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size() / 2));
    for (size_t i = 0; i < bytes.size(); i += 2)
        text.append(QChar(static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8)));
    if (!text.isEmpty() && text.back() == u'\0')
        text.chop(1);
    return text;
}

} // namespace orvia::registry
