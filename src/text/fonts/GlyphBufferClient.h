#pragma once

// IGlyphBufferClient: a 3D character as the glyph font cache's buffer sharing
// sees it (CGlyphFontCache::AcquireBuffer). The character primitive
// implements it; tests give their own.

#include <cstdint>
#include <memory>

class C3DTextVBO;
class CCharacterObject;

namespace orvia {

class IGlyphBufferClient
{
public:
    virtual ~IGlyphBufferClient() = default;

    // The glyph the character shows in its font (0: none; such a character
    // is not cached).
    virtual uint32_t GlyphId() const = 0;
    // A buffer of the character's own, loaded from its character object
    // (load mode 0); null when it cannot be made. The caller owns it: the
    // cache makes it the shared buffer of the glyph's entry.
    virtual std::unique_ptr<C3DTextVBO> CreateVertexBuffer() = 0;
    // The owner word the character writes into the buffers it uses.
    virtual void* BufferOwner() const = 0;
    // The character object its buffers load from (may be null).
    virtual const CCharacterObject* GlyphCharacterObject() const = 0;
};

} // namespace orvia
