// Fuzz target: the record of a picture embedded in a text window
// (orvia::EmbeddedPicture::Read), as a text window's stream holds it.
//
// Input: the archive bytes of one record.
//
// The record is read into a picture that already holds one (so that a refused
// record can be seen to change nothing). Checked besides crashes:
// - a refused record throws CArchiveException endOfFile or badSchema and
//   leaves the picture as it was (it writes the same bytes);
// - a read picture has pixels (never null), a pixel size of 3 or 4, texture
//   sides within kMaxTextureSide and a block that holds them;
// - when the read picture writes (Write refuses blocks that do not hold the
//   image), the written record reads again and writes the same bytes (after
//   two generations for a record with rows flipped, whose rows each
//   generation reverses).

#include "FuzzSupport.h"

#include "objects2d/EmbeddedPicture.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/FileException.h"
#include "platform/archive/MemFile.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

using orvia::EmbeddedPicture;

using orvia::PixelBlockPtr;
using orvia::fuzz::Fail;

namespace {

PixelBlockPtr CountingBlock(int w, int h, int bytesPerPixel)
{
    PixelBlockPtr block(PixelBlock::Create(w, h, bytesPerPixel));
    if (!block) {
        Fail("no memory for a small block");
    }
    const size_t bytes = PixelBlock::ByteCount(w, h, bytesPerPixel);
    for (size_t i = 0; i < bytes; ++i) {
        block->pBits[i] = static_cast<uint8_t>(i * 7);
    }
    return block;
}

void Fill(EmbeddedPicture& picture)
{
    picture.nBytesPerPixel = 4;
    picture.nWidth = 3;
    picture.nHeight = 2;
    picture.bRGBOrder = false;
    picture.dTexU = 0.75;
    picture.dTexV = 0.5;
    picture.nFitMode = 1;
    picture.pixels = CountingBlock(4, 4, 4);
    picture.savedPixels = CountingBlock(2, 1, 4);
    picture.strPathA = "C:\\Pics\\logo.png";
    picture.strName = "logo";
    picture.dScaleX = 1.5;
    picture.dScaleY = 2.5;
    picture.dPixelAspect = 0.9;
}

// The written record, or nothing when Write refuses the picture.
std::optional<std::vector<uint8_t>> Written(const EmbeddedPicture& picture)
{
    CMemFile file;
    try {
        CArchive ar(&file, CArchive::store);
        picture.Write(ar);
        ar.Close();
    } catch (const CArchiveException& e) {
        if (e.m_cause != CArchiveException::genericException) {
            Fail("Write refused a picture with cause %d (%s)", e.m_cause, CArchiveException::CauseName(e.m_cause));
        }
        return std::nullopt;
    }
    const std::span<const uint8_t> data = file.GetData();
    return std::vector<uint8_t>(data.begin(), data.end());
}

void CheckBlock(const PixelBlock* block, const char* which)
{
    if (!block) {
        return;
    }
    if (block->nTexWidth < 0 || block->nTexHeight < 0 || block->nTexWidth > EmbeddedPicture::kMaxTextureSide
        || block->nTexHeight > EmbeddedPicture::kMaxTextureSide) {
        Fail("the %s block is %d x %d", which, block->nTexWidth, block->nTexHeight);
    }
    if ((block->nTexWidth == 0) != (block->nTexHeight == 0)) {
        Fail("the %s block has one side of 0 (%d x %d)", which, block->nTexWidth, block->nTexHeight);
    }
    if (block->nTexWidth > 0 && !block->pBits) {
        Fail("the %s block of %d x %d has no bits", which, block->nTexWidth, block->nTexHeight);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EmbeddedPicture picture;
    Fill(picture);
    const std::optional<std::vector<uint8_t>> before = Written(picture);
    if (!before) {
        Fail("the target's own picture does not write");
    }
    bool accepted = false;
    try {
        CMemFile file{std::span<const uint8_t>(data, size)};
        CArchive ar(&file, CArchive::load);
        picture.Read(ar);
        ar.Abort();
        accepted = true;
    } catch (CArchiveException e) {
        orvia::fuzz::Note("record refused: %s", e.what());
        if (e.m_cause != CArchiveException::endOfFile && e.m_cause != CArchiveException::badSchema) {
            Fail("a refused record threw cause %d (%s)", e.m_cause, CArchiveException::CauseName(e.m_cause));
        }
    } catch (CFileException e) {
        orvia::fuzz::Note("record refused by the file: %s", e.what());
    }
    if (!accepted) {
        if (Written(picture) != before) {
            Fail("a refused record changed the picture it was read into");
        }
        return 0;
    }
    orvia::fuzz::Note("record read: version %d, %d x %d, %d bytes per pixel", picture.nVersion, picture.nWidth,
                      picture.nHeight, picture.nBytesPerPixel);
    if (!picture.pixels) {
        Fail("a read picture has no pixel block");
    }
    if (picture.nBytesPerPixel != 3 && picture.nBytesPerPixel != 4) {
        Fail("a read picture has %d bytes per pixel", picture.nBytesPerPixel);
    }
    CheckBlock(picture.pixels.get(), "pixel");
    CheckBlock(picture.savedPixels.get(), "second");
    const std::optional<std::vector<uint8_t>> once = Written(picture);
    if (!once) {
        orvia::fuzz::Note("the read picture does not write");
        return 0;
    }
    // Rows flipped are written from the block's last row down and read into
    // rows 0 up, so a flipped record comes back to its bytes after two
    // generations, an unflipped one after one.
    std::vector<uint8_t> written = *once;
    const int generations = picture.bFlipRows ? 2 : 1;
    for (int generation = 0; generation < generations; ++generation) {
        EmbeddedPicture again;
        try {
            CMemFile file{std::span<const uint8_t>(written)};
            CArchive ar(&file, CArchive::load);
            again.Read(ar);
            ar.Abort();
        } catch (const CArchiveException& e) {
            Fail("a record written from a read picture does not read: %s", e.what());
        }
        const std::optional<std::vector<uint8_t>> next = Written(again);
        if (!next) {
            Fail("a picture read from a written record does not write");
        }
        written = *next;
    }
    if (written != *once) {
        Fail("a written record reads into a picture that writes differently");
    }
    return 0;
}
