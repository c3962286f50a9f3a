// The message data block: a 4-byte little-endian length, then one zlib stream.

#include "automation/root/MessageDataBlock.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace orvia::automation {

namespace {

// The smallest zlib stream: a 2-byte header, an empty final block and the
// 4-byte Adler-32.
constexpr size_t kSmallestStream = 8;

} // namespace

std::optional<QByteArray> CMessageDataBlock::Pack(const QByteArray& data)
{
    const auto length = static_cast<uLong>(data.size());
    if (static_cast<uint64_t>(data.size()) > kMaxMessageDataBytes)
        return std::nullopt;
    // The buffer of n x 1.15 + 12 bytes, never below zlib's own bound.
    const auto roomy = static_cast<uLong>(static_cast<double>(length) * 1.15 + 12.0);
    uLongf compressed = std::max(roomy, compressBound(length));
    QByteArray block;
    block.resize(static_cast<qsizetype>(kLengthBytes + compressed));
    auto* bytes = reinterpret_cast<unsigned char*>(block.data());
    if (compress(bytes + kLengthBytes, &compressed, reinterpret_cast<const Bytef*>(data.constData()), length) != Z_OK)
        return std::nullopt;
    for (size_t i = 0; i < kLengthBytes; ++i)
        bytes[i] = static_cast<unsigned char>((length >> (8 * i)) & 0xFF);
    block.resize(static_cast<qsizetype>(kLengthBytes + compressed));
    return block;
}

uint32_t CMessageDataBlock::StatedLength(const QByteArray& block)
{
    uint32_t length = 0;
    for (size_t i = 0; i < kLengthBytes && i < static_cast<size_t>(block.size()); ++i)
        length |= static_cast<uint32_t>(static_cast<unsigned char>(block[static_cast<qsizetype>(i)])) << (8 * i);
    return length;
}

CMessageDataBlock::Unpacked CMessageDataBlock::Unpack(const QByteArray& block, QByteArray* out)
{
    out->clear();
    if (static_cast<size_t>(block.size()) < kLengthBytes + kSmallestStream)
        return Unpacked::kTooShort;
    const uint32_t stated = StatedLength(block);
    const uint64_t streamBytes = static_cast<uint64_t>(block.size()) - kLengthBytes;
    if (stated > kMaxMessageDataBytes || stated > streamBytes * kMaxExpansion)
        return Unpacked::kLengthTooLarge;

    QByteArray data;
    data.resize(static_cast<qsizetype>(stated));
    uLongf produced = stated;
    uLong consumed = static_cast<uLong>(streamBytes);
    const int status = uncompress2(reinterpret_cast<Bytef*>(data.data()), &produced,
                                   reinterpret_cast<const Bytef*>(block.constData()) + kLengthBytes, &consumed);
    // Z_OK short of the length: a complete stream of too few bytes;
    // Z_BUF_ERROR: the stream holds more than the stated length (the length
    // is wrong); Z_DATA_ERROR: the stream is damaged or cut off.
    if (status == Z_OK && produced < stated)
        return Unpacked::kShort;
    if (status != Z_OK)
        return Unpacked::kDamaged;
    *out = std::move(data);
    return Unpacked::kComplete;
}

const char* CMessageDataBlock::Describe(Unpacked result)
{
    switch (result) {
    case Unpacked::kComplete: return "complete";
    case Unpacked::kTooShort: return "the block is too short to hold a length and a stream";
    case Unpacked::kLengthTooLarge: return "the stated length is larger than the stream can hold";
    case Unpacked::kDamaged: return "the stream is damaged, cut off or longer than the stated length";
    case Unpacked::kShort: return "the stream decompresses to less than the stated length";
    }
    return "unknown";
}

} // namespace orvia::automation
