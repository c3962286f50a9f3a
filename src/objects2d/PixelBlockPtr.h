#pragma once

// PixelBlockPtr: a PixelBlock owned by one holder, freed (block and bits)
// with PixelBlock::Free. release() hands both on, for example to the texture
// pool (CTextureManager::AddPixels), which then frees them itself.

#include "render/PixelBlock.h"

#include <memory>
#include <new>

namespace orvia {

struct PixelBlockDeleter
{
    void operator()(PixelBlock* block) const { PixelBlock::Free(block); }
};

using PixelBlockPtr = std::unique_ptr<PixelBlock, PixelBlockDeleter>;

// A block of zero size without bits: what a record holds for a picture that
// has no pixels. Null when memory runs out.
inline PixelBlockPtr MakeEmptyPixelBlock()
{
    return PixelBlockPtr(new (std::nothrow) PixelBlock{});
}

} // namespace orvia
