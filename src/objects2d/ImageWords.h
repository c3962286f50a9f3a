#pragma once

// The two flag words a 2D image stores in its message record.
//
// Option word (C2DObjectPrimitive::GetOptionBits / SetOptionBits): how the
// image is drawn. Setting the word also sets m_bAlphaBorderAbsent to the
// negation of the base primitive's alpha-border byte.
//
// Storage word (C2DObjectPrimitive::GetStorageBits / SetStorageBits): how its
// pixels are kept in the message. Records older than version 18 carry no
// storage word and count as kImageStorageEmbedded alone.
//
// Bits not listed here are written as 0 and ignored when read.

#include <cstdint>

namespace orvia {

// ---- option word ----
inline constexpr uint32_t kImageOptionMask = 0x01;            // the base primitive's mask-object flag
inline constexpr uint32_t kImageOptionBit1 = 0x02;            // m_bOptionBit1
inline constexpr uint32_t kImageOptionAlphaTrim = 0x04;       // the base primitive's alpha-trim-object flag
inline constexpr uint32_t kImageOptionSoftMask = 0x08;        // the base primitive's soft-mask flag
inline constexpr uint32_t kImageOptionNonPow2 = 0x10;         // m_bNonPow2
inline constexpr uint32_t kImageOptionAnimatedColour = 0x20;  // m_bAnimatedColour
inline constexpr uint32_t kImageOptionPixelAlign = 0x40;      // m_bPixelAlign
inline constexpr uint32_t kImageOptionBits = 0x7F;            // every bit the word uses

// ---- storage word ----
inline constexpr uint32_t kImageStorageEmbedded = 0x1;        // the pixels travel in the message
inline constexpr uint32_t kImageStorageCompressed = 0x2;      // m_bCompressed: embedded pixels as a DDS image
inline constexpr uint32_t kImageStorageAlphaBorderOff = 0x4;  // m_bAlphaBorderOff
inline constexpr uint32_t kImageStorageBits = 0x7;            // every bit the word uses

} // namespace orvia
