#include "mainframe/TemplateDataMessage.h"

#include <cstring>

namespace orvia {

namespace {

constexpr size_t kTextOffset = 156;
constexpr size_t kLongestName = 261;
constexpr uint32_t kWideKind = 0xC2040000u;

uint32_t LittleEndianWord(std::string_view bytes, size_t at)
{
    uint32_t word = 0;
    for (size_t i = 0; i < 4; ++i)
        word |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
    return word;
}

uint32_t BigEndianWord(std::string_view bytes, size_t at)
{
    uint32_t word = 0;
    for (size_t i = 0; i < 4; ++i)
        word = (word << 8) | static_cast<uint8_t>(bytes[at + i]);
    return word;
}

// UTF-16 text (little-endian) up to its first NUL or the end.
QString WideText(std::string_view bytes)
{
    QString text;
    for (size_t at = 0; at + 1 < bytes.size(); at += 2) {
        const char16_t unit = static_cast<char16_t>(static_cast<uint8_t>(bytes[at]) |
                                                    (static_cast<uint8_t>(bytes[at + 1]) << 8));
        if (unit == 0)
            break;
        text.append(QChar(unit));
    }
    return text;
}

// Single-byte text up to its first NUL or the end.
QString ByteText(std::string_view bytes)
{
    const size_t nul = bytes.find('\0');
    const std::string_view text = bytes.substr(0, nul);
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

std::optional<TemplateDataMessage> ParseTemplateDataMessage(std::string_view bytes)
{
    if (bytes.size() <= kTextOffset)
        return std::nullopt;
    TemplateDataMessage message;
    message.wide = LittleEndianWord(bytes, 0) == kWideKind;
    message.number = static_cast<int32_t>(BigEndianWord(bytes, 4));
    const std::string_view text = bytes.substr(kTextOffset);
    const size_t nameStart = text.find('\\');
    if (nameStart == std::string_view::npos)
        return std::nullopt;
    const size_t nameEnd = text.find('\\', nameStart + 1);
    if (nameEnd == std::string_view::npos)
        return std::nullopt;
    std::string_view name = text.substr(nameStart + 1, nameEnd - nameStart - 1);
    if (name.size() > kLongestName)
        name = name.substr(0, kLongestName);
    const size_t nul = name.find('\0');
    name = name.substr(0, nul);
    if (name.empty())
        return std::nullopt;
    message.descriptionName = message.number != -1
                                  ? QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()))
                                  : QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
    const size_t valuesStart = nameEnd + 1 + (message.wide ? 1 : 0);
    if (valuesStart < text.size()) {
        if (message.wide) {
            message.values = WideText(text.substr(valuesStart));
        } else {
            const std::string_view values = text.substr(valuesStart);
            const std::string_view bytes = values.substr(0, values.find('\0'));
            message.byteValues = QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
            message.values = ByteText(values);
        }
    }
    return message;
}

} // namespace orvia
