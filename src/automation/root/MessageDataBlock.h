#pragma once

// CMessageDataBlock: the canvas as a block of bytes that an automation
// client keeps and gives back: the uncompressed length n as 4 bytes
// little-endian, then the canvas's message data compressed as one zlib
// stream (header, deflate data, Adler-32).
//
// Unpacking trusts nothing in the block: the stated length is bounded
// before anything is allocated, and the bytes are handed out only when the
// stream decompresses completely to exactly the stated length, so that a
// canvas is never loaded from a damaged or partly filled buffer.

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace orvia::automation {

class CMessageDataBlock
{
public:
    // Bytes before the zlib stream: the uncompressed length.
    static constexpr size_t kLengthBytes = 4;
    // The largest message data a block may state (1 GiB). A canvas is far
    // smaller; a larger length is damage, not a message.
    static constexpr uint32_t kMaxMessageDataBytes = 1u << 30;
    // Deflate cannot expand by more than this factor (its limit is about
    // 1032 to 1): a stated length beyond it is impossible for the stream.
    static constexpr uint64_t kMaxExpansion = 1040;

    enum class Unpacked
    {
        kComplete,      // `out` holds exactly the stated length
        kTooShort,      // fewer bytes than the length and a zlib header
        kLengthTooLarge,// the stated length is beyond what the stream can hold
        kDamaged,       // the stream is damaged, cut off or longer than stated
        kShort,         // the whole stream is shorter than the stated length
    };

    // The block for `data`; none when compression failed (out of memory).
    static std::optional<QByteArray> Pack(const QByteArray& data);
    // The message data of `block` in `out` (cleared unless complete).
    static Unpacked Unpack(const QByteArray& block, QByteArray* out);
    // The stated length of a block of at least 4 bytes.
    static uint32_t StatedLength(const QByteArray& block);
    // A text for the log: what is wrong with a block.
    static const char* Describe(Unpacked result);
};

} // namespace orvia::automation
