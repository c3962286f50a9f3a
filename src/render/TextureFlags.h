#pragma once

// The texture flag word: the flags argument of every texture-pool request and
// the flag word of a pool entry's description (TexInfo::nFlags).
//
// Request bits describe what the caller has or wants; the pool answers in the
// entry's own flag word what it made (for example it clears kTexRectangle and
// kTexExactSize when the OpenGL implementation cannot make such a texture).

#include <cstdint>

namespace orvia {

// The pixels are in RGB(A) order; clear: BGR(A) order.
inline constexpr uint32_t kTexRGBOrder = 0x1;
// The pixel rows run top row first (set by the pool on the entry; a movie
// sets it on the pixels it registers).
inline constexpr uint32_t kTexTopDown = 0x2;
// The texture of the second (odd) field of an interlaced frame: a source that
// draws each field apart (a plug-in) keeps one entry per field parity.
inline constexpr uint32_t kTexOddField = 0x4;
// The texture is filled by a plug-in texture source.
inline constexpr uint32_t kTexPlugin = 0x8;
// The pixels have fewer than 32 bits (3 bytes a pixel).
inline constexpr uint32_t kTexBelow32Bits = 0x10;
// A rectangle texture (GL_TEXTURE_RECTANGLE) is wanted.
inline constexpr uint32_t kTexRectangle = 0x20;
// An exact-size (non-power-of-two) texture is wanted.
inline constexpr uint32_t kTexExactSize = 0x40;
// No mipmap levels are wanted. A later request without it on such an entry
// makes the pool generate the mipmaps and clear the entry's bit.
inline constexpr uint32_t kTexNoMipmaps = 0x80;
// The entry carries its alpha border (exchanged into its pixels).
inline constexpr uint32_t kTexAlphaBorder = 0x100;
// The request takes no new reference (the caller holds one already); in a
// description request: answer the size of the file as it was read last.
inline constexpr uint32_t kTexNoReference = 0x200;
// The request comes from the message loader.
inline constexpr uint32_t kTexFromLoader = 0x400;
// Set by callers that look a picture up by name for its bitmap (gradient
// pictures); outside the key, like every other request bit.
inline constexpr uint32_t kTexPicture = 0x800;

// The bits that make two requests for the same name different textures: the
// pool key carries them (CTextureManager::MakeKey).
inline constexpr uint32_t kTexKeyBits = kTexOddField | kTexBelow32Bits | kTexRectangle | kTexExactSize;

} // namespace orvia
