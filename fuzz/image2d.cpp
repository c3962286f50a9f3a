// Fuzz target: the record of a 2D image in the message
// (C2DObjectPrimitive::Serialize loading), after its base primitive record,
// as a scene's node stream holds it.
//
// Input: the archive bytes of one record (base primitive record, then the
// image's own part). A first byte of 'P' reads from a stream that cannot
// seek (a pipe) instead of a memory file; the rest is the record.
//
// Checked besides crashes, hangs and over-allocation:
// - a refused record throws CArchiveException (endOfFile, badSchema, badIndex
//   or genericException) or CFileException, never anything else;
// - a read image has sides within 4096, a pixel size of 3 or 4 when it holds
//   pixels, and blocks that hold their bits;
// - a read image stores again, and the stored record reads again.
// The texture pool is emptied after every input.

#include "FuzzSupport.h"

#include "objects2d/2DObjectPrimitive.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/FileException.h"
#include "platform/archive/MemFile.h"
#include "render/PixelBlock.h"
#include "render/TextureManager.h"

#include <cstdint>
#include <span>
#include <vector>

using orvia::fuzz::Fail;

namespace {

// A memory file that, like a pipe, cannot tell its length or seek.
class PipeFile : public CMemFile
{
public:
    using CMemFile::CMemFile;
    bool IsSeekable() const override { return false; }
};

void CheckBlock(const PixelBlock* block, const char* which)
{
    if (!block)
        return;
    if (block->nTexWidth < 0 || block->nTexHeight < 0 || block->nTexWidth > 4096 || block->nTexHeight > 4096)
        Fail("the %s block is %d x %d", which, block->nTexWidth, block->nTexHeight);
    if (block->nTexWidth > 0 && block->nTexHeight > 0 && !block->pBits)
        Fail("the %s block of %d x %d has no bits", which, block->nTexWidth, block->nTexHeight);
}

bool Read(C2DObjectPrimitive& image, std::span<const uint8_t> bytes, bool pipe)
{
    try {
        if (pipe) {
            PipeFile file{bytes};
            CArchive ar(&file, CArchive::load);
            image.Serialize(ar);
            ar.Abort();
        } else {
            CMemFile file{bytes};
            CArchive ar(&file, CArchive::load);
            image.Serialize(ar);
            ar.Abort();
        }
        return true;
    } catch (CArchiveException e) {
        orvia::fuzz::Note("record refused: %s", e.what());
        // badClass: old base records carry archive objects, and an unknown
        // class among them refuses the record.
        if (e.m_cause != CArchiveException::endOfFile && e.m_cause != CArchiveException::badSchema &&
            e.m_cause != CArchiveException::badIndex && e.m_cause != CArchiveException::badClass &&
            e.m_cause != CArchiveException::genericException)
            Fail("a refused record threw cause %d (%s)", e.m_cause, CArchiveException::CauseName(e.m_cause));
    } catch (CFileException e) {
        orvia::fuzz::Note("record refused by the file: %s", e.what());
    }
    return false;
}

void Check(const C2DObjectPrimitive& image)
{
    if (image.m_nWidth < 0 || image.m_nHeight < 0 || image.m_nWidth > 4096 || image.m_nHeight > 4096)
        Fail("a read image is %d x %d", image.m_nWidth, image.m_nHeight);
    if (image.m_pPixels && image.m_pPixels->pBits && image.m_nBytesPerPixel != 3 && image.m_nBytesPerPixel != 4)
        Fail("a read image holds pixels of %d bytes", image.m_nBytesPerPixel);
    CheckBlock(image.m_pPixels, "pixel");
    CheckBlock(image.m_pSavedPixels, "saved");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const bool pipe = size > 0 && data[0] == 'P';
    const std::span<const uint8_t> record = pipe ? std::span<const uint8_t>(data + 1, size - 1)
                                                 : std::span<const uint8_t>(data, size);
    {
        C2DObjectPrimitive image;
        if (Read(image, record, pipe)) {
            orvia::fuzz::Note("record read: version %d, %d x %d", image.m_nRecordVersion, image.m_nWidth,
                              image.m_nHeight);
            Check(image);
            std::vector<uint8_t> stored;
            try {
                CMemFile file;
                CArchive ar(&file, CArchive::store);
                image.Serialize(ar);
                ar.Close();
                const std::span<const uint8_t> bytes = file.GetData();
                stored.assign(bytes.begin(), bytes.end());
            } catch (const CArchiveException& e) {
                Fail("a read image does not store: %s", e.what());
            }
            C2DObjectPrimitive again;
            if (!Read(again, stored, false))
                Fail("a stored record does not read again");
        }
    }
    orvia::ServiceOrDefault<CTextureManager>().Purge();
    return 0;
}
