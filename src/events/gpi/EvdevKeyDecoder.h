#pragma once

// EvdevKeyDecoder: the byte stream of an input-event device (struct
// input_event records, as read(2) returns them) turned into GPI pin
// changes. Each pin is one key code, in the order given; a press is level
// 1, a release level 0. Auto-repeats, other event types, keys that are not
// pins and values other than 0 and 1 are skipped. A record split over two
// reads is put together; bytes never make more than one record wait.

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace orvia::events {

class EvdevKeyDecoder
{
public:
    // One change: the pin's index and its new level.
    using Change = std::pair<int32_t, int32_t>;

    explicit EvdevKeyDecoder(std::vector<uint16_t> keys);

    const std::vector<uint16_t>& GetKeys() const { return m_keys; }
    // The changes in these bytes, in the order they came.
    std::vector<Change> Decode(std::span<const uint8_t> bytes);
    // Bytes of a record still waiting for the rest.
    size_t GetPendingBytes() const { return m_pending.size(); }

private:
    int32_t PinOfKey(uint16_t code) const;

    std::vector<uint16_t> m_keys;
    std::vector<uint8_t> m_pending;
};

} // namespace orvia::events
