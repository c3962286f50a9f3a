// Fuzz target: the touch hot spots of a transformation as its record holds
// them: the manager's section (version, count, hot spots) and one hot spot
// (versions 1 to 4, with reactions of kinds 0 to 2 behind their kinds).
//
// Input: one selector byte ('S' one hot spot, anything else the section),
// then the bytes.
//
// Checked besides crashes:
// - a refused record throws CArchiveException (never another exception);
// - an accepted record stores again, reads back into a fresh object, and
//   from the second store on gives the same bytes.

#include "FuzzSupport.h"
#include "RecordRoundTrip.h"

#include "platform/archive/Archive.h"
#include "touch/hotspots/HotSpot.h"
#include "touch/hotspots/HotSpotMgr.h"

#include <cstdint>
#include <memory>
#include <span>

namespace {

// The manager's section as one record.
struct HotSpotSection
{
    orvia::touch::CHotSpotMgr manager{nullptr};
    void Serialize(CArchive& ar)
    {
        if (ar.IsStoring())
            manager.Store(ar);
        else
            manager.Load(ar, nullptr);
    }
};

template <class T, class Make>
void CheckHotSpotRecord(std::span<const uint8_t> bytes, Make make)
{
    std::unique_ptr<T> first = make();
    if (!orvia::fuzz::ReadRecord(*first, bytes))
        return;
    orvia::fuzz::CheckStoredRecordSettles(orvia::fuzz::StoreRecord(*first), make);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::span<const uint8_t> record(data + 1, size - 1);
    if (data[0] == 'S')
        CheckHotSpotRecord<orvia::touch::CHotSpot>(record, [] { return std::make_unique<orvia::touch::CHotSpot>(nullptr); });
    else
        CheckHotSpotRecord<HotSpotSection>(record, [] { return std::make_unique<HotSpotSection>(); });
    return 0;
}
