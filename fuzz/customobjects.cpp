// Fuzz target: the custom-object array of a message file
// (CCustomPrimitiveArray::Serialize loading: version, count, each object's
// record with its class name and primitive base) and the hot-spot block of
// version-14 messages (CCustomPrimitiveArray::LoadLegacyHotSpots), whose
// records become objects while the interactive-TV engine is loaded.
//
// Input: 'H' followed by a hot-spot block; anything else is a current
// array.
//
// Checked besides crashes, hangs and over-allocation:
// - a refused block throws CArchiveException or CFileException, never
//   anything else, and keeps the objects read before the damage, each
//   with its id in order;
// - an accepted array stores again, and from the second store on it reads
//   back to the same bytes;
// - an accepted hot-spot block gives one object per record, all of the
//   hot-spot class.

#include "FuzzSupport.h"

#include "document/message/CustomPrimitive.h"
#include "document/message/CustomPrimitiveArray.h"
#include "document/ports/CustomPrimitiveHost.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/FileException.h"
#include "platform/archive/MemFile.h"
#include "platform/services/ServiceSlot.h"

#include <cstdint>
#include <span>
#include <vector>

using orvia::fuzz::Fail;

namespace {

// The plug-in host with the interactive-TV engine loaded: hot spots are kept.
class EngineLoaded : public orvia::ICustomPrimitiveHost
{
public:
    bool LookupClass(const QString&, int32_t*) const override { return false; }
    bool IsPluginLoaded(const QString&) const override { return true; }
    void FireObjectEvent(ObjectEvent, CCustomPrimitive&) override {}
};

EngineLoaded g_host;

enum class Block { kCurrent, kHotSpots };

// Reads the bytes into `objects`; false (noted) when the block is refused.
bool ReadBlock(CCustomPrimitiveArray& objects, std::span<const uint8_t> bytes, Block block)
{
    try {
        CMemFile file{bytes};
        CArchive ar(&file, CArchive::load);
        if (block == Block::kHotSpots)
            objects.LoadLegacyHotSpots(ar);
        else
            objects.Serialize(ar);
        ar.Abort();
        return true;
    } catch (const CArchiveException& e) {
        orvia::fuzz::Note("block refused: %s", e.what());
    } catch (const CFileException& e) {
        orvia::fuzz::Note("block refused by the file: %s", e.what());
    }
    return false;
}

std::vector<uint8_t> StoreBlock(CCustomPrimitiveArray& objects)
{
    try {
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        objects.Serialize(ar);
        ar.Close();
        const std::span<const uint8_t> bytes = file.GetData();
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    } catch (const CArchiveException& e) {
        Fail("a read array does not store: %s", e.what());
    }
    return {};
}

void CheckKeptInOrder(const CCustomPrimitiveArray& objects)
{
    for (std::size_t i = 0; i < objects.GetSize(); ++i) {
        if (!objects.At(i) || objects.At(i)->GetId() != static_cast<int32_t>(i))
            Fail("an object read before the damage is missing or out of order");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    orvia::InstallService<orvia::ICustomPrimitiveHost>(&g_host);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::span<const uint8_t> bytes(data, size);
    const Block block = !bytes.empty() && bytes[0] == 'H' ? Block::kHotSpots : Block::kCurrent;
    if (block == Block::kHotSpots)
        bytes = bytes.subspan(1);
    CCustomPrimitiveArray objects;
    if (!ReadBlock(objects, bytes, block)) {
        CheckKeptInOrder(objects);
        return 0;
    }
    if (block == Block::kHotSpots) {
        // The count is the second word of the block.
        const uint32_t count = bytes.size() >= 8 ? uint32_t{bytes[4]} | uint32_t{bytes[5]} << 8
                                                       | uint32_t{bytes[6]} << 16 | uint32_t{bytes[7]} << 24
                                                 : 0;
        if (objects.GetSize() != count)
            Fail("a read hot-spot block does not give one object per record");
        for (std::size_t i = 0; i < objects.GetSize(); ++i) {
            if (objects.At(i)->GetClassName() != QLatin1String(CCustomPrimitive::kHotSpotClass))
                Fail("a hot spot became an object of another class");
        }
    }
    std::vector<uint8_t> stored = StoreBlock(objects);
    for (int generation = 0; generation < 2; ++generation) {
        CCustomPrimitiveArray again;
        if (!ReadBlock(again, stored, Block::kCurrent))
            Fail("a stored array does not read again");
        std::vector<uint8_t> next = StoreBlock(again);
        if (generation > 0 && next != stored)
            Fail("a stored array reads back to other bytes");
        stored = std::move(next);
    }
    return 0;
}
