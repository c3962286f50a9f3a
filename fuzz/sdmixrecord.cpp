// Fuzz target: the record of an SD mix (the base primitive record, a version
// word, the field records, the effect header and, from version 3 on, the
// channels, modes, play block and spare word), as a message's node stream
// holds it after the type id 18.
//
// Checked besides crashes, hangs and over-allocation:
// - a refused record throws CArchiveException or CFileException, never
//   anything else (a later version is a bad schema, a field count beyond
//   the record's bytes is refused before anything is allocated);
// - a read record stores again, and from the second store on a record
//   reads back to the same bytes;
// - every built field level lies in 0-255.

#include "FuzzSupport.h"
#include "RecordRoundTrip.h"

#include "scene/control/SDMixerPrimitive.h"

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
    auto primitive = std::make_unique<CSDMixerPrimitive>();
    if (!orvia::fuzz::ReadRecord(*primitive, std::span<const uint8_t>(data, size))) {
        return 0;
    }
    for (const orvia::SDMixFieldRecord& record : primitive->GetFields()) {
        for (int word = 6; word <= 9; ++word) {
            if (record.words[word] > 255) {
                Fail("a built field level above 255");
            }
        }
    }
    std::vector<uint8_t> stored = orvia::fuzz::StoreRecord(*primitive);
    orvia::fuzz::CheckStoredRecordSettles(std::move(stored), [] { return std::make_unique<CSDMixerPrimitive>(); });
    return 0;
}
