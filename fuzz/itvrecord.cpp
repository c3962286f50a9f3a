// Fuzz target: the record of an interactive-TV event object (the base
// primitive record, a version word, an event count and the events), as a
// message's node stream holds it after the type id 20.
//
// Checked besides crashes, hangs and over-allocation:
// - a refused record throws CArchiveException or CFileException, never
//   anything else (a later version is a bad schema);
// - a read record stores again, and from the second store on a record
//   reads back to the same bytes;
// - the events of a read record find themselves by their frame.

#include "FuzzSupport.h"
#include "RecordRoundTrip.h"

#include "scene/control/ITVEventPrimitive.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

using orvia::fuzz::Fail;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto primitive = std::make_unique<CITVEventPrimitive>();
    if (!orvia::fuzz::ReadRecord(*primitive, std::span<const uint8_t>(data, size))) {
        return 0;
    }
    for (size_t i = 0; i < primitive->GetEventCount(); ++i) {
        if (!primitive->FindEventAt(primitive->GetEvent(i)->frame)) {
            Fail("an event of a read record is not found at its frame");
        }
    }
    std::vector<uint8_t> stored = orvia::fuzz::StoreRecord(*primitive);
    orvia::fuzz::CheckStoredRecordSettles(std::move(stored), [] { return std::make_unique<CITVEventPrimitive>(); });
    return 0;
}
