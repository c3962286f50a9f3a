#include "devices/clipserver/ClipServerFrames.h"

#include <charconv>

namespace orvia::clipserver {

namespace {

void AppendWord(std::vector<uint8_t>& out, uint32_t value)
{
    for (size_t i = 0; i < kWordBytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

uint32_t ReadWordAt(std::span<const uint8_t> bytes, size_t at)
{
    uint32_t value = 0;
    for (size_t i = 0; i < kWordBytes; ++i)
        value |= static_cast<uint32_t>(bytes[at + i]) << (8 * i);
    return value;
}

} // namespace

std::vector<uint8_t> EncodeMessage(const Fields& fields)
{
    size_t total = kWordBytes;
    for (const std::string& field : fields)
        total += kWordBytes + field.size();
    std::vector<uint8_t> out;
    out.reserve(total);
    AppendWord(out, static_cast<uint32_t>(fields.size()));
    for (const std::string& field : fields) {
        AppendWord(out, static_cast<uint32_t>(field.size()));
        out.insert(out.end(), field.begin(), field.end());
    }
    return out;
}

FrameStatus DecodeMessage(std::span<const uint8_t> bytes, Fields* fields, size_t* used)
{
    if (bytes.size() < kWordBytes)
        return FrameStatus::NeedMore;
    const uint32_t count = ReadWordAt(bytes, 0);
    if (count == 0 || count > kMaxFields)
        return FrameStatus::Bad;
    // The lengths are checked first, so that a short message costs nothing.
    size_t at = kWordBytes;
    for (uint32_t i = 0; i < count; ++i) {
        if (bytes.size() - at < kWordBytes)
            return FrameStatus::NeedMore;
        const uint32_t length = ReadWordAt(bytes, at);
        if (length > kMaxFieldBytes)
            return FrameStatus::Bad;
        at += kWordBytes;
        if (bytes.size() - at < length)
            return FrameStatus::NeedMore;
        at += length;
    }
    fields->clear();
    fields->reserve(count);
    at = kWordBytes;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t length = ReadWordAt(bytes, at);
        at += kWordBytes;
        fields->emplace_back(reinterpret_cast<const char*>(bytes.data() + at), length);
        at += length;
    }
    *used = at;
    return FrameStatus::Complete;
}

bool ParseNumberField(const std::string& text, int32_t* value)
{
    if (text.empty())
        return false;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    int32_t parsed = 0;
    const auto [end, error] = std::from_chars(first, last, parsed);
    if (error != std::errc() || end != last)
        return false;
    *value = parsed;
    return true;
}

} // namespace orvia::clipserver
