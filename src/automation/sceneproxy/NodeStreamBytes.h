#pragma once

// The byte arrays of the scene proxy's node streams and node files.
//
// A node-stream array is a one-dimensional byte array: the uncompressed
// length L of the node stream as 4 bytes little-endian, then the stream
// compressed as one zlib stream, or the stream itself when L is the
// array's size minus 4. Opening one trusts nothing: arrays under 4 bytes,
// lengths above the scene's caps and streams that do not inflate to
// exactly L bytes are refused before the scene is touched.

#include "platform/dispatch/Variant.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvia::automation {

class CNodeStreamBytes
{
public:
    // Bytes before the node stream: its uncompressed length.
    static constexpr std::size_t kLengthBytes = 4;

    enum class Opened
    {
        kRaw,      // the stream stored as it is
        kInflated, // the stream inflated to exactly its stated length
        kTooShort, // fewer than 4 bytes
        kTooLarge, // a stated or compressed length above the caps
        kFailed,   // the stream does not inflate to its stated length
    };

    // The bytes of a one-dimensional array: element size x count, each
    // element little-endian (an array of Variants counts one byte each).
    // False for anything else (no array, other dimensions, element kinds
    // that carry no integer bytes).
    static bool BytesOf(const Variant& array, std::vector<uint8_t>* bytes);
    // The node stream inside a node-stream array, in `plain`; `stated` is
    // the length field (0 when there is none).
    static Opened Open(const std::vector<uint8_t>& array, std::vector<uint8_t>* plain, uint32_t* stated);
    // A length-and-stream block as the array clients receive (VT_ARRAY |
    // VT_I1).
    static Variant ToArray(const std::vector<uint8_t>& block);
};

} // namespace orvia::automation
