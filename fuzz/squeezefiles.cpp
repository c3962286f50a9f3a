// Fuzz target: the squeezeback readers over arbitrary bytes. The input is
// read as a working settings file ("SqueezeBack.ini", every board and slot),
// as a working graphics file ("SqueezeBackGraphics.ini", every slot) and as
// a squeeze message file.
//
// Checked besides crashes and over-reads:
// - every settings record read is all zero, or carries its size word 796
//   and zero reserved bytes, and only when the file wholly holds it under an
//   accepted version word;
// - every graphic read is all zero or carries its size word 1728652;
// - a message file loads (0) only when it holds the whole set, and otherwise
//   answers 1 having handed over exactly the records it wholly holds.

#include "FuzzSupport.h"

#include "output/sdboard/squeeze/SqueezeFiles.h"
#include "output/sdboard/squeeze/SqueezeMessageFile.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <span>

using orvia::fuzz::Fail;

namespace {

bool SqueezeFuzzAllZero(const void* data, size_t size)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    return std::all_of(bytes, bytes + size, [](uint8_t b) { return b == 0; });
}

struct SqueezeFuzzSet
{
    orvia::SqueezeSettings settings[orvia::kSqueezeCells]{};
    std::unique_ptr<orvia::SqueezeGraphic[]> storage = std::make_unique<orvia::SqueezeGraphic[]>(orvia::kSqueezeSlots);
    orvia::SqueezeGraphic* graphics[orvia::kSqueezeSlots]{};
    SqueezeFuzzSet()
    {
        for (int32_t slot = 0; slot < orvia::kSqueezeSlots; ++slot)
            graphics[slot] = &storage[static_cast<size_t>(slot)];
    }
};

bool SqueezeFuzzVersionAccepted(const uint8_t* data, size_t size)
{
    if (size < 4)
        return false;
    uint32_t version = 0;
    std::memcpy(&version, data, sizeof version);
    return (version & orvia::CSqueezeFiles::kVersionFamilyMask) == orvia::CSqueezeFiles::kVersionFamily;
}

void CheckSqueezeSettingsFile(const std::string& path, const uint8_t* data, size_t size)
{
    const bool accepted = SqueezeFuzzVersionAccepted(data, size);
    for (int32_t board = 0; board < orvia::kSqueezeBoards; ++board)
        for (int32_t slot = 0; slot < orvia::kSqueezeSlots; ++slot) {
            orvia::SqueezeSettings record{};
            std::string error;
            if (!orvia::CSqueezeFiles::ReadSettings(path, board, slot, record, &error))
                Fail("an existing settings file was not read: %s", error.c_str());
            if (SqueezeFuzzAllZero(&record, sizeof record))
                continue;
            const auto end = static_cast<size_t>(orvia::CSqueezeFiles::SettingsOffset(board, slot)) + sizeof record;
            if (!accepted || end > size || record.size != orvia::kSqueezeSettingsSize)
                Fail("board %d slot %d read as a record the file does not hold", board, slot);
            if (!SqueezeFuzzAllZero(record.reserved, sizeof record.reserved))
                Fail("board %d slot %d kept reserved bytes", board, slot);
        }
}

void CheckSqueezeGraphicsFile(const std::string& path, orvia::SqueezeGraphic& graphic)
{
    for (int32_t slot = 0; slot < orvia::kSqueezeSlots; ++slot) {
        if (!orvia::CSqueezeFiles::ReadGraphic(path, slot, graphic, nullptr))
            Fail("an existing graphics file was not read");
        if (graphic.size != orvia::kSqueezeGraphicSize && !SqueezeFuzzAllZero(&graphic, sizeof graphic))
            Fail("slot %d read as a graphic of size %u", slot, graphic.size);
    }
}

void CheckSqueezeMessageFile(const std::string& path, size_t size, SqueezeFuzzSet& set)
{
    int32_t settingsRead = 0, graphicsRead = 0;
    const int32_t result = orvia::CSqueezeMessageFile::Load(
        path, set.settings, set.graphics, [&](int32_t, int32_t) { ++settingsRead; }, [&](int32_t) { ++graphicsRead; });
    const bool whole = static_cast<int64_t>(size) >= orvia::CSqueezeMessageFile::kFileSize;
    if ((result == orvia::CSqueezeMessageFile::kLoaded) != whole)
        Fail("a message file of %zu bytes answered %d", size, result);
    const size_t afterMarker = size < 4 ? 0 : size - 4;
    const auto expectedSettings =
        static_cast<int32_t>(std::min<size_t>(orvia::kSqueezeCells, afterMarker / orvia::kSqueezeSettingsSize));
    if (settingsRead != expectedSettings)
        Fail("%d settings records handed over from %zu bytes", settingsRead, size);
    if (settingsRead < orvia::kSqueezeCells && graphicsRead != 0)
        Fail("graphics handed over before every settings record");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static SqueezeFuzzSet set;
    static const auto graphic = std::make_unique<orvia::SqueezeGraphic>();
    const std::string path = orvia::fuzz::PrivatePath("squeeze.ini");
    orvia::fuzz::WriteFile(path, std::span<const uint8_t>(data, size));
    CheckSqueezeSettingsFile(path, data, size);
    CheckSqueezeGraphicsFile(path, *graphic);
    CheckSqueezeMessageFile(path, size, set);
    return 0;
}
