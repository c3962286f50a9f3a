#include "objects2d/ImagePixels.h"

#include "gl/CGL.h"
#include "objects2d/PackedDib.h"
#include "objects2d/ScalePixels.h"
#include "objects2d/TextureSizes.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveBytes.h"
#include "platform/archive/ArchiveException.h"
#include "platform/egl/GLHeaders.h"
#include "render/Dib.h"
#include "render/TextureLog.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace orvia {

namespace {

// A float image side as an int: truncated, 0 for negative, NaN or infinite
// values, at most INT32_MAX.
int SideFromFloat(float side)
{
    if (!std::isfinite(side) || side <= 0.0f)
        return 0;
    if (side >= 2147483520.0f)   // the largest float below 2^31
        return INT32_MAX;
    return static_cast<int>(side);
}

size_t Stride(int width, int bytesPerPixel)
{
    return static_cast<size_t>(width) * static_cast<size_t>(bytesPerPixel);
}

uint8_t* RowOf(const PixelBlock& block, int y, int bytesPerPixel)
{
    return block.pBits + static_cast<size_t>(y) * Stride(block.nTexWidth, bytesPerPixel);
}

// Copies `count` 4-byte pixels; with `opaque` each gets alpha 255.
void CopyRow32(uint8_t* out, const uint8_t* in, int count, bool opaque)
{
    const size_t bytes = Stride(count, 4);
    std::memcpy(out, in, bytes);
    if (opaque) {
        for (size_t i = 3; i < bytes; i += 4)
            out[i] = 0xFF;
    }
}

// Widens `count` 3-byte pixels to 4 bytes with alpha 255.
void CopyRow24(uint8_t* out, const uint8_t* in, int count)
{
    for (int x = 0; x < count; ++x, in += 3, out += 4) {
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
        out[3] = 0xFF;
    }
}

void LogImportFailure(const PackedDib& header, const std::string& reason)
{
    TextureLog(7, "Could not import DIB (%d x %d) : %s", header.headerWidth, header.headerHeight, reason.c_str());
}

} // namespace

ImagePixels::ImagePixels() : m_pAlphaBorderFrame(std::make_unique<CPixelFrame>())
{
}

ImagePixels::~ImagePixels()
{
    PixelBlock::Free(m_pPixels);
    PixelBlock::Free(m_pSavedPixels);
}

void ImagePixels::ComputeTextureSize(int* texWidth, int* texHeight, float width, float height, bool exact)
{
    int outWidth = SideFromFloat(width);
    int outHeight = SideFromFloat(height);
    if (!exact) {
        const STextureSize size = PowerOfTwoSize(outWidth, outHeight, 1);
        outWidth = size.width;
        outHeight = size.height;
    }
    if (texWidth)
        *texWidth = outWidth;
    if (texHeight)
        *texHeight = outHeight;
}

uint32_t ImagePixels::GetTextureTarget() const
{
    if (m_bNonPow2)
        return GL_TEXTURE_2D;
    return m_bRectTexture ? GL_TEXTURE_RECTANGLE : GL_TEXTURE_2D;
}

PixelBlock* ImagePixels::TakePixels()
{
    PixelBlock* block = m_pPixels;
    m_pPixels = nullptr;
    return block;
}

void ImagePixels::SetPixels(PixelBlock* block)
{
    if (block != m_pPixels)
        PixelBlock::Free(m_pPixels);
    m_pPixels = block;
}

void ImagePixels::SetSavedPixels(PixelBlock* block)
{
    if (block != m_pSavedPixels)
        PixelBlock::Free(m_pSavedPixels);
    m_pSavedPixels = block;
}

void ImagePixels::ClearMaskBorderFlags()
{
    if (!IsMaskImage())
        return;
    m_bOptionBit1 = false;
    m_bAlphaBorderAbsent = false;
    m_bAlphaBorder = false;
}

bool ImagePixels::LoadPixelsFromDib(const CDib& dib, int width, int height, int texWidth, int texHeight,
                                    double* scaleX, double* scaleY, int extraRowBytes, bool forceOpaque)
{
    const int sourceBytes = dib.Planes() * dib.BitCount() / 8;
    if (width < 1 || height < 1 || texWidth < 1 || texHeight < 1 || extraRowBytes < 0)
        return false;
    if (m_nOrigWidth == 0) {
        m_nOrigWidth = width;
        m_nOrigHeight = height;
    }
    if (sourceBytes != 3 && sourceBytes != 4)
        return false;

    // The rows read must lie inside the DIB's bits.
    const int rows = std::min(height, texHeight);
    const int columns = std::min(width, texWidth);
    const size_t sourceStride = Stride(width, sourceBytes) + static_cast<size_t>(extraRowBytes);
    const size_t lastRowEnd = static_cast<size_t>(rows - 1) * sourceStride + Stride(columns, sourceBytes);
    const uint8_t* bits = dib.GetBits();
    if (!bits || lastRowEnd > dib.ByteCount())
        return false;

    PixelBlockPtr block(PixelBlock::Create(texWidth, texHeight, 4));
    if (!block)
        return false;
    for (int y = 0; y < rows; ++y) {
        const uint8_t* in = bits + static_cast<size_t>(y) * sourceStride;
        uint8_t* out = RowOf(*block, y, 4);
        if (sourceBytes == 4)
            CopyRow32(out, in, columns, forceOpaque);
        else
            CopyRow24(out, in, columns);
    }
    // The block came zeroed: the row ends and the rows above the image stay 0.

    SetPixels(block.release());
    m_nWidth = width;
    m_nHeight = height;
    m_bRectTexture = false;
    m_bNonPow2 = false;
    m_nBytesPerPixel = 4;
    m_dTexU = static_cast<double>(width) / texWidth;
    m_dTexV = static_cast<double>(height) / texHeight;
    if (scaleX)
        *scaleX = 1.0;
    if (scaleY)
        *scaleY = 1.0;
    // The border frame belongs to the bitmap's size (zeros: no border yet).
    if (!m_pAlphaBorderFrame)
        m_pAlphaBorderFrame = std::make_unique<CPixelFrame>();
    *m_pAlphaBorderFrame = CPixelFrame(dib.Width(), dib.Height());
    ClearMaskBorderFlags();
    m_nPixelState = 2;
    return true;
}

bool ImagePixels::SetImageSize(int width, int height)
{
    if (width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide)
        return false;
    const bool exact = m_bNonPow2 || m_bRectTexture;
    const int texWidth = exact ? width : NextPowerOfTwo(width);
    const int texHeight = exact ? height : NextPowerOfTwo(height);
    PixelBlockPtr block = MakeEmptyPixelBlock();
    if (!block)
        return false;
    block->nTexWidth = texWidth;
    block->nTexHeight = texHeight;
    SetPixels(block.release());
    m_nWidth = width;
    m_nHeight = height;
    m_nBytesPerPixel = 4;
    if (m_nOrigWidth == 0) {
        m_nOrigWidth = width;
        m_nOrigHeight = height;
    }
    m_dTexU = static_cast<double>(width) / texWidth;
    m_dTexV = static_cast<double>(height) / texHeight;
    ClearMaskBorderFlags();
    m_nPixelState = 2;
    return true;
}

bool ImagePixels::ImportDib(const void* data, size_t size, bool keepAlpha)
{
    PackedDib header;
    std::string reason;
    if (!header.Parse(data, size, &reason)) {
        LogImportFailure(header, reason);
        return false;
    }
    if (header.bitCount != 24 && header.bitCount != 32) {
        LogImportFailure(header, "a DIB of " + std::to_string(header.bitCount) + " bits per pixel cannot be imported");
        return false;
    }

    // Reduce a side above the import limit (each side on its own).
    const int bytesPerPixel = header.bitCount / 8;
    const int width = std::min(header.width, kMaxImportSide);
    const int height = std::min(header.height, kMaxImportSide);
    const uint8_t* bits = header.bits;
    std::vector<uint8_t> reduced;
    if (width != header.width || height != header.height) {
        const size_t stride = (Stride(width, bytesPerPixel) + 3) & ~size_t{3};
        try {
            reduced.resize(stride * static_cast<size_t>(height));
        } catch (const std::bad_alloc&) {
            LogImportFailure(header, "out of memory");
            return false;
        }
        if (!ScalePixels(reduced.data(), width, height, static_cast<int>(stride), header.bits, header.width,
                         header.height, static_cast<int>(header.rowBytes), bytesPerPixel)) {
            LogImportFailure(header, "the DIB cannot be reduced");
            return false;
        }
        bits = reduced.data();
    }

    int texWidth = 0;
    int texHeight = 0;
    ComputeTextureSize(&texWidth, &texHeight, static_cast<float>(width), static_cast<float>(height), false);

    CDib dib;
    if (!dib.CreateDibFromPixels(width, height, bits, header.bitCount, nullptr, header.topDown)) {
        const QString error = CDib::M_sLastImageMagickErr();
        LogImportFailure(header, error.isEmpty() ? std::string("the bitmap cannot be made") : error.toStdString());
        return false;
    }
    const int extraRowBytes = dib.RowBytes() - width * bytesPerPixel;
    double scaleX = 1.0;
    double scaleY = 1.0;
    if (!LoadPixelsFromDib(dib, width, height, texWidth, texHeight, &scaleX, &scaleY, extraRowBytes, !keepAlpha))
        return false;
    m_dScaleX = scaleX;
    m_dScaleY = scaleY;
    m_bRGBOrder = false;
    return true;
}

bool ImagePixels::ReadPixels(CArchive& ar, [[maybe_unused]] int version)
{
    if (!m_pPixels || !m_pPixels->pBits || (m_nBytesPerPixel != 3 && m_nBytesPerPixel != 4) || m_nWidth < 0 ||
        m_nHeight < 0 || m_nWidth > kMaxImageSide || m_nHeight > kMaxImageSide)
        return false;
    if (m_nWidth == 0 || m_nHeight == 0)
        return true;
    int texWidth = 0;
    int texHeight = 0;
    ComputeTextureSize(&texWidth, &texHeight, static_cast<float>(m_nWidth), static_cast<float>(m_nHeight), false);
    // The block bounds every write, whatever size the texture rule gives.
    texWidth = std::min(texWidth, m_pPixels->nTexWidth);
    texHeight = std::min(texHeight, m_pPixels->nTexHeight);
    if (texWidth >= m_nWidth && texHeight >= m_nHeight)
        return ReadRowsStraight(ar);
    return ReadRowsScaled(ar, texWidth, texHeight);
}

bool ImagePixels::ReadRowsStraight(CArchive& ar)
{
    PixelBlock& block = *m_pPixels;
    const size_t rowBytes = Stride(m_nWidth, m_nBytesPerPixel);
    const size_t stride = Stride(block.nTexWidth, m_nBytesPerPixel);
    for (int y = 0; y < m_nHeight; ++y) {
        uint8_t* row = RowOf(block, y, m_nBytesPerPixel);
        if (!ReadArchiveExact(ar, row, rowBytes))
            return false;
        std::memset(row + rowBytes, 0, stride - rowBytes);
    }
    for (int y = m_nHeight; y < block.nTexHeight; ++y)
        std::memset(RowOf(block, y, m_nBytesPerPixel), 0, stride);
    return true;
}

bool ImagePixels::ReadRowsScaled(CArchive& ar, int texWidth, int texHeight)
{
    if (texWidth < 1 || texHeight < 1)
        return false;
    std::vector<uint8_t> rows;
    const uint64_t count = uint64_t{Stride(m_nWidth, m_nBytesPerPixel)} * static_cast<uint64_t>(m_nHeight);
    if (!ReadArchiveBytes(ar, count, &rows))
        return false;

    const int newWidth = std::min(m_nWidth, texWidth);
    const int newHeight = std::min(m_nHeight, texHeight);
    PixelBlock& block = *m_pPixels;
    const size_t stride = Stride(block.nTexWidth, m_nBytesPerPixel);
    std::memset(block.pBits, 0, stride * static_cast<size_t>(block.nTexHeight));
    if (!ScalePixels(block.pBits, newWidth, newHeight, static_cast<int>(stride), rows.data(), m_nWidth, m_nHeight,
                     static_cast<int>(Stride(m_nWidth, m_nBytesPerPixel)), m_nBytesPerPixel))
        return false;
    FitToSize(m_nWidth, m_nHeight, newWidth, newHeight, block.nTexWidth, block.nTexHeight);
    return true;
}

void ImagePixels::FitToSize(int origWidth, int origHeight, int newWidth, int newHeight, int texWidth, int texHeight)
{
    if (!m_pPixels)
        return;
    // One axis: when the stored size is shown at least as large, only the
    // scale changes; otherwise the shown size is what the texture holds, and
    // the scale brings it back to the stored size.
    auto fit = [](int orig, int shown, int texSide, double* extent, double* scale, int32_t* imageSide,
                  int32_t* blockSide) {
        if (shown <= 0)
            return;
        if (orig <= shown) {
            *scale = static_cast<double>(orig) / shown;
            return;
        }
        const double side = texSide != 0 ? texSide : orig;
        *extent = shown / side;
        *scale = orig / side;
        *imageSide = shown;
        // The block's side follows, but never beyond the bits it holds.
        const long rounded = std::lround(side);
        if (rounded >= 1 && rounded <= *blockSide)
            *blockSide = static_cast<int32_t>(rounded);
    };
    fit(origWidth, newWidth, texWidth, &m_dTexU, &m_dScaleX, &m_nWidth, &m_pPixels->nTexWidth);
    fit(origHeight, newHeight, texHeight, &m_dTexV, &m_dScaleY, &m_nHeight, &m_pPixels->nTexHeight);
    // Rectangle textures are addressed in texels.
    if (m_bRectTexture) {
        m_dTexU = m_pPixels->nTexWidth;
        m_dTexV = m_pPixels->nTexHeight;
    }
}

void ImagePixels::WriteRows(CArchive& ar, const uint8_t* bits, int rows, size_t rowBytes, size_t stride)
{
    for (int y = 0; y < rows; ++y)
        ar.Write(bits + static_cast<size_t>(y) * stride, rowBytes);
}

bool ImagePixels::WritePixels(CArchive& ar, int) const
{
    if (!m_pPixels || !m_pPixels->pBits)
        ThrowArchiveException(ar, CArchiveException::badIndex);
    if ((m_nBytesPerPixel != 3 && m_nBytesPerPixel != 4) || m_nWidth < 0 || m_nHeight < 0 ||
        m_nWidth > m_pPixels->nTexWidth || m_nHeight > m_pPixels->nTexHeight)
        return false;
    WriteRows(ar, m_pPixels->pBits, m_nHeight, Stride(m_nWidth, m_nBytesPerPixel),
              Stride(m_pPixels->nTexWidth, m_nBytesPerPixel));
    return true;
}

bool ImagePixels::WriteTexturePixels(CArchive& ar, CGL& gl, uint32_t target, uint32_t texture) const
{
    if ((m_nBytesPerPixel != 3 && m_nBytesPerPixel != 4) || m_nWidth < 0 || m_nHeight < 0)
        return false;
    const uint32_t format = m_nBytesPerPixel == 3 ? (m_bRGBOrder ? GL_RGB : GL_BGR) : (m_bRGBOrder ? GL_RGBA : GL_BGRA);

    gl.Enable(target, nullptr);
    gl.BindTexture(target, texture);
    int width = 0;
    int height = 0;
    gl.GetTexLevelParameteriv(target, 0, GL_TEXTURE_WIDTH, &width);
    gl.GetTexLevelParameteriv(target, 0, GL_TEXTURE_HEIGHT, &height);
    bool ok = width >= m_nWidth && height >= m_nHeight && width <= kMaxImageSide && height <= kMaxImageSide;
    std::vector<uint8_t> pixels;
    if (ok && width > 0 && height > 0) {
        try {
            pixels.resize(Stride(width, m_nBytesPerPixel) * static_cast<size_t>(height));
        } catch (const std::bad_alloc&) {
            ok = false;
        }
    }
    if (ok && !pixels.empty()) {
        // Tight rows, whatever the pack alignment was.
        int alignment = 4;
        gl.GetIntegerv(GL_PACK_ALIGNMENT, &alignment);
        gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
        gl.GetTexImage(target, 0, format, GL_UNSIGNED_BYTE, pixels.data());
        gl.PixelStorei(GL_PACK_ALIGNMENT, alignment);
    }
    gl.Disable(target, nullptr);
    if (!ok)
        return false;
    WriteRows(ar, pixels.data(), m_nHeight, Stride(m_nWidth, m_nBytesPerPixel), Stride(width, m_nBytesPerPixel));
    return true;
}

} // namespace orvia
