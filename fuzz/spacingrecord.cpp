// Fuzz target: the auto-spacing group record (the base primitive record,
// then the group's version 0 to 4 fields: flag word, bullet sources and
// kinds, direction, alignment, reference node, spacings, area, fit factors,
// saved position, current spacing), as a message's node stream holds it.
//
// Input: the archive bytes of one record.
//
// Checked besides crashes, hangs and over-allocation:
// - a refused record throws CArchiveException or CFileException, never
//   anything else;
// - a read group answers its settings and texture names and lays out
//   nothing without a scene;
// - a read record stores again, and from the second store on a record
//   reads back to the same bytes.
// A picture source the record names is taken into the texture pool while
// its group lives (only regular files are read); the pool is purged after
// each input.

#include "FuzzSupport.h"
#include "RecordRoundTrip.h"

#include "objects2d/spacing/AutoSpacingPrimitive.h"
#include "render/TextureManager.h"

#include <QStringList>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

using orvia::fuzz::Fail;

namespace {

void Exercise(CAutoSpacingPrimitive& group)
{
    (void)group.GetGroupFlags();
    (void)group.GetRegionBounds();
    QStringList names;
    group.GetFileNamesW(names);
    if (group.UpdateLayout(nullptr) != CAutoSpacingPrimitive::kNoScene)
        Fail("a group without a scene was laid out");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        auto group = std::make_unique<CAutoSpacingPrimitive>();
        if (!orvia::fuzz::ReadRecord(*group, std::span<const uint8_t>(data, size)))
            return 0;
        Exercise(*group);
        std::vector<uint8_t> stored = orvia::fuzz::StoreRecord(*group);
        orvia::fuzz::CheckStoredRecordSettles(std::move(stored), [] { return std::make_unique<CAutoSpacingPrimitive>(); });
    }
    orvia::ServiceOrDefault<CTextureManager>().Purge();
    return 0;
}
