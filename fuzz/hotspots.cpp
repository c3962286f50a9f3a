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
//   from there on every store gives the same bytes.

#include "FuzzSupport.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/MemFile.h"
#include "touch/hotspots/HotSpot.h"
#include "touch/hotspots/HotSpotMgr.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

using orvia::fuzz::Fail;

namespace {

using HotSpotBytes = std::vector<uint8_t>;

HotSpotBytes StoreHotSpots(const std::function<void(CArchive&)>& store)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        store(ar);
        ar.Close();
    }
    const auto data = file.GetData();
    return HotSpotBytes(data.begin(), data.end());
}

bool LoadHotSpots(std::span<const uint8_t> bytes, const std::function<void(CArchive&)>& load)
{
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    try {
        load(ar);
        return true;
    } catch (const CArchiveException& error) {
        orvia::fuzz::Note("refused: %s", error.GetErrorMessage().toUtf8().constData());
        return false;
    }
}

// Stores, and reads back, the object `load` read; stable from the second store.
template <typename T>
void CheckStable(T& first, const std::function<std::unique_ptr<T>()>& make,
                 const std::function<void(T&, CArchive&)>& load, const std::function<void(T&, CArchive&)>& store)
{
    const HotSpotBytes stored = StoreHotSpots([&](CArchive& ar) { store(first, ar); });
    std::unique_ptr<T> second = make();
    if (!LoadHotSpots(stored, [&](CArchive& ar) { load(*second, ar); }))
        Fail("stored hot spots do not read back");
    const HotSpotBytes again = StoreHotSpots([&](CArchive& ar) { store(*second, ar); });
    std::unique_ptr<T> third = make();
    if (!LoadHotSpots(again, [&](CArchive& ar) { load(*third, ar); }))
        Fail("stored hot spots do not read back the second time");
    if (StoreHotSpots([&](CArchive& ar) { store(*third, ar); }) != again)
        Fail("the stored hot spots are not stable from the second store on");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using orvia::touch::CHotSpot;
    using orvia::touch::CHotSpotMgr;
    if (size == 0)
        return 0;
    const std::span<const uint8_t> record(data + 1, size - 1);
    if (data[0] == 'S') {
        const std::function<std::unique_ptr<CHotSpot>()> make = [] { return std::make_unique<CHotSpot>(nullptr); };
        const std::function<void(CHotSpot&, CArchive&)> serialize = [](CHotSpot& h, CArchive& ar) { h.Serialize(ar); };
        std::unique_ptr<CHotSpot> first = make();
        if (LoadHotSpots(record, [&](CArchive& ar) { first->Serialize(ar); }))
            CheckStable(*first, make, serialize, serialize);
        return 0;
    }
    const std::function<std::unique_ptr<CHotSpotMgr>()> make = [] { return std::make_unique<CHotSpotMgr>(nullptr); };
    const std::function<void(CHotSpotMgr&, CArchive&)> load = [](CHotSpotMgr& m, CArchive& ar) { m.Load(ar, nullptr); };
    const std::function<void(CHotSpotMgr&, CArchive&)> store = [](CHotSpotMgr& m, CArchive& ar) { m.Store(ar); };
    std::unique_ptr<CHotSpotMgr> first = make();
    if (LoadHotSpots(record, [&](CArchive& ar) { first->Load(ar, nullptr); }))
        CheckStable(*first, make, load, store);
    return 0;
}
