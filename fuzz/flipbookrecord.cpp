// Fuzz target: the flipbook record (the base primitive record, the header of
// version 1 to 3 with its option word and skipped extension bytes, then the
// 2D image records of its images), as a message's node stream holds it.
//
// Input: the archive bytes of one record.
//
// Checked besides crashes, hangs and over-allocation:
// - a refused record throws CArchiveException or CFileException, never
//   anything else;
// - a read flipbook maps frames and fields to images (one image, none, a
//   frame count of zero or negative) without dividing by zero;
// - a read record stores again, and from the second store on a record
//   reads back to the same bytes.

#include "FuzzSupport.h"
#include "RecordRoundTrip.h"

#include "objects2d/flipbook/FlipbookPrimitive.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/FileException.h"
#include "platform/archive/MemFile.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

using orvia::fuzz::Fail;

namespace {

void Exercise(const CFlipbookPrimitive& flipbook)
{
    for (int32_t frame : {-3, 0, 1, 7, 1000}) {
        (void)flipbook.GetFrameImage(frame, true);
        for (int32_t field : {0, 1, 2})
            (void)flipbook.GetFieldImage(frame, field);
        (void)flipbook.IsFinished(frame);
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
    auto flipbook = std::make_unique<CFlipbookPrimitive>();
    if (!orvia::fuzz::ReadRecord(*flipbook, std::span<const uint8_t>(data, size)))
        return 0;
    Exercise(*flipbook);
    std::vector<uint8_t> stored = orvia::fuzz::StoreRecord(*flipbook);
    orvia::fuzz::CheckStoredRecordSettles(std::move(stored), [] { return std::make_unique<CFlipbookPrimitive>(); });
    return 0;
}
