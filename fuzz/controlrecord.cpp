// Fuzz target: the records of the loop and pause objects (the base
// primitive record, then a version word), as a message's node stream holds
// them after the type id 12 or 13.
//
// Input: one byte choosing the kind (even: loop, odd: pause), then the
// archive bytes of one record.
//
// Checked besides crashes, hangs and over-allocation:
// - a refused record throws CArchiveException or CFileException, never
//   anything else (a later version is a bad schema);
// - a read record stores again, and from the second store on a record
//   reads back to the same bytes;
// - a read loop answers its loop queries without a node.

#include "FuzzSupport.h"
#include "RecordRoundTrip.h"

#include "scene/control/LoopPrimitive.h"
#include "scene/control/PausePrimitive.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

using orvia::fuzz::Fail;

namespace {

std::unique_ptr<CPrimitive> Make(bool pause)
{
    if (pause) {
        return std::make_unique<CPausePrimitive>();
    }
    return std::make_unique<CLoopPrimitive>();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) {
        return 0;
    }
    const bool pause = (data[0] & 1) != 0;
    std::unique_ptr<CPrimitive> primitive = Make(pause);
    if (!orvia::fuzz::ReadRecord(*primitive, std::span<const uint8_t>(data + 1, size - 1))) {
        return 0;
    }
    if (auto* loop = dynamic_cast<CLoopPrimitive*>(primitive.get())) {
        if (loop->GetLoopAt(10) != nullptr) {
            Fail("a loop without a node answers a loop");
        }
        int32_t frame = 10;
        loop->OnFrame(nullptr, &frame, 0);
        if (frame != 10) {
            Fail("a loop without a node moves the frame");
        }
    }
    std::vector<uint8_t> stored = orvia::fuzz::StoreRecord(*primitive);
    orvia::fuzz::CheckStoredRecordSettles(std::move(stored), [&] { return Make(pause); });
    return 0;
}
