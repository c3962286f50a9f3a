#pragma once

// ImagePixels: the pixels of a 2D image object while the object holds them
// itself, and the rules that size its texture.
//
// The pixels live in a PixelBlock whose rows have the texture's width, not
// the image's: the image occupies the lower-left part of the block (rows in
// the source's order, a DIB's bottom row first), everything right of it and
// above it is zero, and m_dTexU / m_dTexV say how much of the texture it
// covers. The texture pool later takes the block over: whoever hands it on
// clears m_pPixels first (TakePixels).
//
// C2DObjectPrimitive derives from this class and adds what needs the scene
// and the pool: naming the image after the object, offering the block to the
// pool, the alpha-border exchange around WritePixels, and the mask-object
// test (IsMaskImage). Members keep the primitive's names.
//
// Every reader here checks its input before it touches memory: a DIB whose
// header does not match its bytes, rows that would not fit the block, or
// sizes from a damaged archive answer false and leave the pixels as they
// were.

#include "objects2d/PixelBlockPtr.h"
#include "render/PixelFrame.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class CArchive;
class CDib;
class CGL;

namespace orvia {

class ImagePixels
{
public:
    // An imported DIB is reduced to at most this many pixels a side.
    static constexpr int kMaxImportSide = 2048;
    // The largest image side the pixel readers accept.
    static constexpr int kMaxImageSide = 16384;

    ImagePixels();
    // Frees m_pPixels and m_pSavedPixels.
    virtual ~ImagePixels();
    ImagePixels(const ImagePixels&) = delete;
    ImagePixels& operator=(const ImagePixels&) = delete;

    // The texture size for an image of width x height: the size itself,
    // truncated, when `exact`; otherwise each side rounded up to a power of
    // two and capped at 4096 (so a texture never exceeds 64 MiB). Negative,
    // NaN and infinite sizes count as 0.
    static void ComputeTextureSize(int* texWidth, int* texHeight, float width, float height, bool exact);

    // GL_TEXTURE_2D for an exact-size texture; otherwise
    // GL_TEXTURE_RECTANGLE_ARB for a rectangle texture, else GL_TEXTURE_2D.
    uint32_t GetTextureTarget() const;

    // Converts the bitmap into a new block of 4-byte pixels, texWidth x
    // texHeight: width x height pixels of the DIB (source rows width x bytes
    // per pixel + extraRowBytes apart), 3-byte pixels given alpha 255,
    // 4-byte ones copied (alpha 255 with forceOpaque). Records the image
    // size, extents and the alpha-border frame; the scale outputs, when
    // given, become 1.0. False, the pixels unchanged, for a DIB of another
    // depth than 24 or 32 bits (m_nOrigWidth / m_nOrigHeight are recorded
    // first when they are 0), for sizes the DIB's bytes do not hold, or when
    // memory runs out.
    bool LoadPixelsFromDib(const CDib& dib, int width, int height, int texWidth, int texHeight, double* scaleX,
                           double* scaleY, int extraRowBytes, bool forceOpaque);

    // An empty block (no bits) for an image of width x height whose frames
    // are uploaded elsewhere (movies): the texture has the image's size for
    // exact-size and rectangle textures, else NextPowerOfTwo of each side.
    // False for a side below 1 or above kMaxImageSide, or without memory.
    bool SetImageSize(int width, int height);

    // Imports a packed DIB (the 40-byte header or a later version of it, the
    // colour masks and table, then the bits) of `size` bytes: a side above
    // kMaxImportSide is reduced to it (area averaging), then the pixels go
    // through LoadPixelsFromDib, opaque unless keepAlpha; the pixels are in
    // BGR(A) order. A header that does not match its bytes, a depth other
    // than 24 or 32 bits, or a DIB that cannot be made logs "Could not import
    // DIB (%d x %d) : %s" at level 7 on "Textures" (the header's width and
    // height, and why) and answers false with nothing changed. The caller's
    // DIB is only read.
    bool ImportDib(const void* dib, size_t size, bool keepAlpha);

    // Reads m_nHeight rows of m_nWidth x m_nBytesPerPixel bytes, top row
    // first, into the existing block: straight when the block and the
    // texture hold the image, else rescaled to fit (FitToSize then sets the
    // extents). False on a short read, without a block with bits, or for a
    // pixel size or image size the record cannot have. `version` is the
    // record's version; rows are the same in every version.
    bool ReadPixels(CArchive& ar, int version);

    // Writes m_nHeight rows of m_nWidth x m_nBytesPerPixel bytes from the
    // block. Without bits: CArchiveException badIndex (the caller reads its
    // own texture back with WriteTexturePixels instead). False, nothing
    // written, when the image does not fit the block. The second argument is
    // not used.
    bool WritePixels(CArchive& ar, int unused) const;

    // Writes the same rows read back from level 0 of a GL texture (through
    // `gl`, on the thread's current context): enables and binds it, reads it
    // with GL_RGB / GL_BGR / GL_RGBA / GL_BGRA by m_nBytesPerPixel and
    // m_bRGBOrder, disables the target. False for another pixel size, a
    // texture smaller than the image, or without memory.
    bool WriteTexturePixels(CArchive& ar, CGL& gl, uint32_t target, uint32_t texture) const;

    // Fits a stored image of origWidth x origHeight shown at newWidth x
    // newHeight into a texture of texWidth x texHeight (0: the stored size);
    // see the .cpp. Only with a block.
    void FitToSize(int origWidth, int origHeight, int newWidth, int newHeight, int texWidth, int texHeight);

    // Hands the block over: the caller owns it (m_pPixels becomes null).
    PixelBlock* TakePixels();
    // Replaces the block (the old one is freed); the object owns the new one.
    void SetPixels(PixelBlock* block);
    // Replaces the saved block (the old one is freed).
    void SetSavedPixels(PixelBlock* block);

    // ---- state (the primitive's members) ----

    PixelBlock* m_pPixels = nullptr;        // owned; see TakePixels
    PixelBlock* m_pSavedPixels = nullptr;   // owned: a second block kept beside the texture
    int32_t m_nBytesPerPixel = 3;           // of m_pPixels: 3 or 4
    int32_t m_nWidth = 0;                   // image size in pixels
    int32_t m_nHeight = 0;
    int32_t m_nOrigWidth = 0;               // size of the first image loaded; kept across reloads
    int32_t m_nOrigHeight = 0;
    double m_dTexU = 1.0;                   // part of the texture the image covers
    double m_dTexV = 1.0;
    double m_dScaleX = 1.0;                 // extra scale applied when drawn
    double m_dScaleY = 1.0;
    bool m_bNonPow2 = true;                 // exact-size texture
    bool m_bRectTexture = false;            // GL_TEXTURE_RECTANGLE_ARB
    bool m_bRGBOrder = true;                // pixels in RGB(A) order; false: BGR(A)
    bool m_bFlipRows = false;               // texture rows run top-down
    bool m_bOptionBit1 = false;             // bit 1 of the option word
    bool m_bAlphaBorder = false;            // the alpha border is wanted on the texture
    bool m_bAlphaBorderAbsent = true;       // the texture has no alpha border at present
    std::unique_ptr<CPixelFrame> m_pAlphaBorderFrame;  // the alpha-border mask
    int32_t m_nPixelState = -1;             // -1 no pixels; 2 pixels in memory

protected:
    // Whether the object is a mask object: loading pixels then clears
    // m_bOptionBit1, m_bAlphaBorderAbsent and m_bAlphaBorder, since masks
    // carry no alpha border. The primitive answers from its base flag.
    virtual bool IsMaskImage() const { return false; }

private:
    // Clears the three alpha-border flags of a mask object.
    void ClearMaskBorderFlags();
    // Reads the rows straight into the block, which holds the image.
    bool ReadRowsStraight(CArchive& ar);
    // Reads the rows into a buffer and rescales them to fit the block.
    bool ReadRowsScaled(CArchive& ar, int texWidth, int texHeight);
    // Writes `rows` rows of `rowBytes` bytes, `stride` apart.
    static void WriteRows(CArchive& ar, const uint8_t* bits, int rows, size_t rowBytes, size_t stride);
};

} // namespace orvia
