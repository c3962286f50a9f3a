#include "core/strings/MixedText.h"

#include <algorithm>

namespace orvia {

namespace {

constexpr uint8_t kMixedWideStart = 0x04;
constexpr char16_t kMixedNarrowStart = 0x0004;

// Walks the text; `take` gets each character, `stopAtBackslash` ends the
// walk at a narrow backslash. Answers the bytes walked before the end.
template <typename Take>
size_t WalkMixedText(std::span<const uint8_t> bytes, bool stopAtBackslash, Take take)
{
    const size_t end = std::min(bytes.size(), kMixedTextMaxBytes);
    size_t at = 0;
    bool wide = false;
    while (at < end) {
        if (wide) {
            if (at + 1 >= end)
                break;
            const auto unit = static_cast<char16_t>(bytes[at] | (bytes[at + 1] << 8));
            if (unit == 0)
                break;
            at += 2;
            if (unit == kMixedNarrowStart)
                wide = false;
            else
                take(unit);
            continue;
        }
        const uint8_t byte = bytes[at];
        if (byte == 0 || (stopAtBackslash && byte == '\\'))
            break;
        if (byte == kMixedWideStart && at + 1 < end && bytes[at + 1] == 0) {
            wide = true;
            at += 2;
            continue;
        }
        take(static_cast<char16_t>(byte));
        ++at;
    }
    return at;
}

} // namespace

size_t MixedTextLength(std::span<const uint8_t> bytes)
{
    return WalkMixedText(bytes, false, [](char16_t) {});
}

size_t MixedFieldLength(std::span<const uint8_t> bytes)
{
    return WalkMixedText(bytes, true, [](char16_t) {});
}

std::u16string MixedTextToWide(std::span<const uint8_t> bytes)
{
    std::u16string text;
    WalkMixedText(bytes, false, [&text](char16_t c) { text.push_back(c); });
    return text;
}

} // namespace orvia
