#include "events/gpi/EvdevKeyDecoder.h"

#include <algorithm>
#include <cstring>
#include <linux/input.h>

namespace orvia::events {

namespace {

constexpr size_t kEventRecordBytes = sizeof(input_event);
constexpr int32_t kKeyReleased = 0;
constexpr int32_t kKeyPressed = 1;

} // namespace

EvdevKeyDecoder::EvdevKeyDecoder(std::vector<uint16_t> keys) : m_keys(std::move(keys)) {}

int32_t EvdevKeyDecoder::PinOfKey(uint16_t code) const
{
    const auto it = std::find(m_keys.begin(), m_keys.end(), code);
    return it == m_keys.end() ? -1 : static_cast<int32_t>(it - m_keys.begin());
}

std::vector<EvdevKeyDecoder::Change> EvdevKeyDecoder::Decode(std::span<const uint8_t> bytes)
{
    std::vector<Change> changes;
    while (!bytes.empty()) {
        const size_t take = std::min(kEventRecordBytes - m_pending.size(), bytes.size());
        m_pending.insert(m_pending.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(take));
        bytes = bytes.subspan(take);
        if (m_pending.size() < kEventRecordBytes) {
            break;
        }
        input_event record{};
        std::memcpy(&record, m_pending.data(), kEventRecordBytes);
        m_pending.clear();
        if (record.type != EV_KEY || (record.value != kKeyReleased && record.value != kKeyPressed)) {
            continue;
        }
        const int32_t pin = PinOfKey(record.code);
        if (pin >= 0) {
            changes.emplace_back(pin, record.value);
        }
    }
    return changes;
}

} // namespace orvia::events
