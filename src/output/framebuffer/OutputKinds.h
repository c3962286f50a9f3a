#pragma once

// The output kind of a frame buffer's back-end (CFrameBuffer::GetOutputKind,
// the one member asked for the kind) and the bits of its play-caps word
// (CFrameBuffer::GetPlayCaps, asked only for these bits; a back-end's word
// keeps the values of its kind, so the bits share their numbers).

#include <cstdint>

namespace orvia {

namespace OutputKind {

// The base (an output that shows nothing) and the plain output window.
inline constexpr uint32_t kPlainWindow = 1;
inline constexpr uint32_t kLightSd = 2;
inline constexpr uint32_t kOlderSd = 8;
inline constexpr uint32_t kVirtual = 16;
inline constexpr uint32_t kVexo = 32;
inline constexpr uint32_t kHdBoard = 64;
inline constexpr uint32_t kGpu = 128;
inline constexpr uint32_t kExternal = 256;

// An output this program draws for: every kind but the plain window
// (`withLightSd` false: the light SD board left out too).
constexpr bool IsRendered(uint32_t kind, bool withLightSd)
{
    switch (kind) {
    case kLightSd:
        return withLightSd;
    case kOlderSd:
    case kVirtual:
    case kVexo:
    case kHdBoard:
    case kGpu:
    case kExternal:
        return true;
    default:
        return false;
    }
}

} // namespace OutputKind

namespace PlayCap {

// The back-end plays by itself (PlayHardware), without the software play loop.
inline constexpr uint32_t kPlaysByItself = 0x1;
// The older SD boards hold a limited animation length.
inline constexpr uint32_t kLengthLimited = 0x8;
// Kinds whose output starts without the operator's confirmation (the Vexo
// boards and kind 4).
inline constexpr uint32_t kStartsWithoutConfirmation = 0x24;
// The Vexo boards mark the interlace stencil from the odd line on standard 0.
inline constexpr uint32_t kOddLineStencil = 0x20;

} // namespace PlayCap

} // namespace orvia
