#include "ui/accel/KeyboardValue.h"

namespace orvia::ui {

namespace {

constexpr uint16_t kWideCount = 0xFFFF;
constexpr uint32_t kHeaderMark = 0xFFFF;

void PutWord16(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void PutWord32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>((value >> shift) & 0xFF));
}

uint32_t GetWord32(const std::vector<uint8_t>& bytes, size_t at)
{
    return static_cast<uint32_t>(bytes[at]) | (static_cast<uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<uint32_t>(bytes[at + 2]) << 16) | (static_cast<uint32_t>(bytes[at + 3]) << 24);
}

bool Fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

// The archived word array; false with the error when it is cut short.
bool ReadWords(const std::vector<uint8_t>& bytes, std::vector<uint32_t>& words, QString* error)
{
    if (bytes.size() > kMaxKeyboardValueBytes)
        return Fail(error, QStringLiteral("the value is longer than %1 bytes").arg(kMaxKeyboardValueBytes));
    if (bytes.size() < 2)
        return Fail(error, QStringLiteral("the value has no element count"));
    size_t at = 2;
    uint64_t count = static_cast<uint64_t>(bytes[0]) | (static_cast<uint64_t>(bytes[1]) << 8);
    if (count == kWideCount) {
        if (bytes.size() < 6)
            return Fail(error, QStringLiteral("the value's element count is cut short"));
        count = GetWord32(bytes, 2);
        at = 6;
    }
    if (count > (bytes.size() - at) / 4)
        return Fail(error, QStringLiteral("the value holds fewer than its %1 elements").arg(count));
    words.reserve(static_cast<size_t>(count));
    for (uint64_t i = 0; i < count; ++i, at += 4)
        words.push_back(GetWord32(bytes, at));
    return true;
}

} // namespace

KeyboardValueRead ReadKeyboardValue(const std::vector<uint8_t>& bytes, std::vector<StoredCommandKeys>& commands,
                                    QString* error)
{
    commands.clear();
    std::vector<uint32_t> words;
    if (!ReadWords(bytes, words, error))
        return KeyboardValueRead::Malformed;
    if (words.empty() || (words[0] & 0xFFFF) != kHeaderMark || (words[0] >> 16) == 0)
        return KeyboardValueRead::NoHeader;
    const uint32_t commandCount = words[0] >> 16;
    size_t at = 1;
    for (uint32_t i = 0; i < commandCount; ++i) {
        if (at >= words.size()) {
            Fail(error, QStringLiteral("command %1 of %2 is missing").arg(i + 1).arg(commandCount));
            commands.clear();
            return KeyboardValueRead::Malformed;
        }
        StoredCommandKeys command;
        command.command = static_cast<uint16_t>(words[at] & 0xFFFF);
        const uint32_t keyCount = words[at] >> 16;
        ++at;
        if (keyCount > words.size() - at) {
            Fail(error, QStringLiteral("command %1 holds fewer than its %2 keys").arg(command.command).arg(keyCount));
            commands.clear();
            return KeyboardValueRead::Malformed;
        }
        for (uint32_t k = 0; k < keyCount; ++k)
            command.accels.push_back(CAccelsOb::Unpack(words[at++]));
        commands.push_back(std::move(command));
    }
    return KeyboardValueRead::Commands;
}

std::vector<uint8_t> WriteKeyboardValue(const std::vector<StoredCommandKeys>& commands)
{
    std::vector<uint32_t> words;
    words.push_back((static_cast<uint32_t>(commands.size()) << 16) | kHeaderMark);
    for (const StoredCommandKeys& command : commands) {
        words.push_back((static_cast<uint32_t>(command.accels.size()) << 16) | command.command);
        for (const CAccelsOb& accel : command.accels)
            words.push_back(accel.Pack());
    }
    std::vector<uint8_t> bytes;
    if (words.size() < kWideCount) {
        PutWord16(bytes, static_cast<uint16_t>(words.size()));
    } else {
        PutWord16(bytes, kWideCount);
        PutWord32(bytes, static_cast<uint32_t>(words.size()));
    }
    for (uint32_t word : words)
        PutWord32(bytes, word);
    return bytes;
}

} // namespace orvia::ui
