#include "objects2d/EmbeddedPicture.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveBytes.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/ArchiveReads.h"
#include "objects2d/TextureSizes.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace orvia {

namespace {

using orvia::archive::ReadDouble;
using orvia::archive::ReadLong;

// The first version that starts with its version word (older records start
// with their bytes per pixel) and carries the name and the pixel aspect.
constexpr int32_t kNamedVersion = 5;
// The first version that carries the rows-flipped word.
constexpr int32_t kFlipVersion = 6;

size_t RowBytes(const PixelBlock& block, int32_t bytesPerPixel)
{
    return static_cast<size_t>(block.nTexWidth) * static_cast<size_t>(bytesPerPixel);
}

bool HasRows(const PixelBlock* block)
{
    return block && block->nTexWidth > 0 && block->nTexHeight > 0;
}

// Whether a block (or none) has sides a record can carry and, when it has
// rows, the bits for `rows` of them.
bool HoldsRows(const PixelBlock* block, int32_t rows)
{
    if (!block)
        return true;
    if (block->nTexWidth < 0 || block->nTexHeight < 0 || block->nTexWidth > EmbeddedPicture::kMaxTextureSide ||
        block->nTexHeight > EmbeddedPicture::kMaxTextureSide)
        return false;
    return !HasRows(block) || (block->pBits && rows >= 0 && rows <= block->nTexHeight);
}

[[noreturn]] void Refuse(const CArchive& ar)
{
    ThrowArchiveException(ar, CArchiveException::badSchema);
}

void WriteText(CArchive& ar, const std::string& text)
{
    ar << static_cast<int32_t>(text.size());
    ar.Write(text.data(), text.size());
}

// A length word and that many bytes.
std::string ReadText(CArchive& ar)
{
    const int32_t length = ReadLong(ar);
    if (length < 0)
        Refuse(ar);
    std::vector<uint8_t> bytes;
    if (!ReadArchiveBytes(ar, static_cast<uint64_t>(length), &bytes))
        ThrowArchiveEndOfFile(ar);
    return std::string(bytes.begin(), bytes.end());
}

// How far past the image's next power of two another writer's texture may
// reach; the program's own textures never pass it.
constexpr int64_t kPaddingAllowance = 2;

// Whether a texture side can belong to an image side: the program makes a
// texture of the image's next power of two (or its exact size), at most
// ::kMaxTextureSide; a side within either bound is taken. The rows of a
// record fill only the image's height, so a larger texture would be zero
// bytes allocated on the record's say-so alone.
bool TextureSideFitsImage(int32_t textureSide, int32_t imageSide)
{
    const int64_t padded = kPaddingAllowance * NextPowerOfTwo(imageSide);
    return textureSide <= std::max<int64_t>(::kMaxTextureSide, padded);
}

// A texture side of the record: 0 to kMaxTextureSide.
int32_t ReadSide(CArchive& ar)
{
    const int32_t side = ReadLong(ar);
    if (side < 0 || side > EmbeddedPicture::kMaxTextureSide)
        Refuse(ar);
    return side;
}

// A zeroed block of texWidth x texHeight pixels holding `rows` rows read from
// the archive (rows 0 upwards); an empty block when a side is 0. The rows'
// bytes are known to be there before the block is allocated, or, on a
// stream that cannot tell, read first.
PixelBlockPtr ReadBlock(CArchive& ar, int32_t texWidth, int32_t texHeight, int32_t bytesPerPixel, int32_t rows)
{
    if (texWidth == 0 || texHeight == 0)
        return MakeEmptyPixelBlock();
    const size_t rowBytes = static_cast<size_t>(texWidth) * static_cast<size_t>(bytesPerPixel);
    const uint64_t bytes = uint64_t{rowBytes} * static_cast<uint64_t>(rows);
    const std::optional<uint64_t> left = ArchiveBytesLeft(ar);
    if (left && *left < bytes)
        ThrowArchiveEndOfFile(ar);
    std::vector<uint8_t> staged;
    if (!left && !ReadArchiveBytes(ar, bytes, &staged))
        ThrowArchiveEndOfFile(ar);

    PixelBlockPtr block(PixelBlock::Create(texWidth, texHeight, bytesPerPixel));
    if (!block)
        ThrowArchiveException(ar, CArchiveException::genericException);
    if (!staged.empty()) {
        std::memcpy(block->pBits, staged.data(), staged.size());
    } else if (!ReadArchiveExact(ar, block->pBits, static_cast<size_t>(bytes))) {
        ThrowArchiveEndOfFile(ar);
    }
    return block;
}

} // namespace

void EmbeddedPicture::Write(CArchive& ar) const
{
    const bool pixelsOk = (nBytesPerPixel == 3 || nBytesPerPixel == 4) && nWidth >= 0 && nHeight >= 0 &&
                          HoldsRows(pixels.get(), nHeight) &&
                          (!HasRows(pixels.get()) || nWidth <= pixels->nTexWidth) &&
                          HoldsRows(savedPixels.get(), savedPixels ? savedPixels->nTexHeight : 0);
    if (!pixelsOk)
        ThrowArchiveException(ar, CArchiveException::genericException);

    ar << kVersion << nBytesPerPixel << nWidth << nHeight;
    ar << static_cast<uint8_t>(bRGBOrder ? 1 : 0);
    ar << dTexU << dTexV << nFitMode;
    const int32_t texWidth = pixels ? pixels->nTexWidth : 0;
    const int32_t texHeight = pixels ? pixels->nTexHeight : 0;
    ar << texWidth << texHeight;
    if (HasRows(pixels.get())) {
        const size_t rowBytes = RowBytes(*pixels, nBytesPerPixel);
        for (int32_t y = 0; y < nHeight; ++y) {
            const int32_t row = bFlipRows ? pixels->nTexHeight - 1 - y : y;
            ar.Write(pixels->pBits + static_cast<size_t>(row) * rowBytes, rowBytes);
        }
    }

    ar << static_cast<int32_t>(savedPixels ? 1 : 0);
    if (savedPixels) {
        ar << savedPixels->nTexWidth << savedPixels->nTexHeight;
        if (HasRows(savedPixels.get()))
            ar.Write(savedPixels->pBits, RowBytes(*savedPixels, nBytesPerPixel) * savedPixels->nTexHeight);
    }

    WriteText(ar, strPathA);
    ar << static_cast<int32_t>(bFlipRows ? 1 : 0);
    WriteText(ar, strName);
    ar << dScaleX << dScaleY << int32_t{0} << dPixelAspect;
}

void EmbeddedPicture::Read(CArchive& ar)
{
    EmbeddedPicture in;
    const int32_t first = ReadLong(ar);
    if (first == kNamedVersion || first == kFlipVersion) {
        in.nVersion = first;
        in.nBytesPerPixel = ReadLong(ar);
    } else if (first == 3 || first == 4) {
        in.nVersion = first;
        in.nBytesPerPixel = first;
    } else {
        Refuse(ar);
    }
    if (in.nBytesPerPixel != 3 && in.nBytesPerPixel != 4)
        Refuse(ar);
    in.nWidth = ReadLong(ar);
    in.nHeight = ReadLong(ar);
    if (in.nWidth < 0 || in.nHeight < 0)
        Refuse(ar);
    uint8_t rgb = 0;
    ar >> rgb;
    in.bRGBOrder = rgb != 0;
    in.dTexU = ReadDouble(ar);
    in.dTexV = ReadDouble(ar);
    in.nFitMode = ReadLong(ar);

    const int32_t texWidth = ReadSide(ar);
    const int32_t texHeight = ReadSide(ar);
    const bool rows = texWidth > 0 && texHeight > 0;
    // Rows beyond the block, or an image wider than its rows, cannot be; nor
    // can a block far larger than its image.
    if (rows && (in.nHeight > texHeight || in.nWidth > texWidth))
        Refuse(ar);
    if (rows && (!TextureSideFitsImage(texWidth, in.nWidth) || !TextureSideFitsImage(texHeight, in.nHeight)))
        Refuse(ar);
    in.pixels = ReadBlock(ar, texWidth, texHeight, in.nBytesPerPixel, rows ? in.nHeight : 0);

    if (ReadLong(ar) != 0) {
        const int32_t savedWidth = ReadSide(ar);
        const int32_t savedHeight = ReadSide(ar);
        in.savedPixels = ReadBlock(ar, savedWidth, savedHeight, in.nBytesPerPixel, savedHeight);
    }

    in.strPathA = ReadText(ar);
    if (in.nVersion >= kFlipVersion)
        in.bFlipRows = ReadLong(ar) != 0;
    if (in.nVersion >= kNamedVersion)
        in.strName = ReadText(ar);
    in.dScaleX = ReadDouble(ar);
    in.dScaleY = ReadDouble(ar);
    ReadLong(ar);   // reserved
    if (in.nVersion >= kNamedVersion)
        in.dPixelAspect = ReadDouble(ar);

    *this = std::move(in);
}

} // namespace orvia
