// Fuzz target: the stored form of a plug-in object (its Serialize loading):
// the library's GUID text, the primitive's record, the generic 3D
// primitive's version word and the material map with its layer chains
// (versions 1 to 5, file names narrow or wide, ramp blocks, database link
// texts, movie layers' movie records, embedded images whose stated size may
// exceed the data).
//
// Input: one byte choosing whether embedded images travel in the record
// (odd: they do), then the archive bytes of one record. No library is
// installed, so every GUID is one the program lacks.
//
// Checked besides crashes, hangs and over-allocation:
// - a refused record throws CArchiveException or CFileException only;
// - a read object reports type 32 and every material of its map has a
//   base layer named as its name-map entry says;
// - a read record stores again, and from the second store on the stored
//   record reads again to the same bytes.

#include "FuzzSupport.h"
#include "RecordRoundTrip.h"

#include "media/decoders/grabbers/Grabber.h"
#include "media/movie/MovieMgr.h"
#include "plugins/objects3d/PluginExObject.h"
#include "plugins/objects3d/SurfaceInfo.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <cstdint>
#include <span>
#include <vector>

using orvia::fuzz::Fail;
using orvia::plugins::CPluginExObject;

namespace {

void CheckObjectPlugin(const CPluginExObject& object)
{
    if (object.GetTypeId() != orvia::ptype::PluginObject)
        Fail("a read plug-in object reports type %d", object.GetTypeId());
    for (const auto& [index, base] : object.Materials().Materials()) {
        if (!base || base->previous)
            Fail("material %d has no base layer", index);
        if (object.Materials().FindMaterialIndex(base->name) != index)
            Fail("material %d is not found by its name", index);
    }
}

// The movie files that movie layers' records name are not opened: the
// records are what is read here.
std::unique_ptr<orvia::CGrabber> OpenNoLayerMovie(const QString&, const QString&)
{
    return nullptr;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    orvia::CMovieMgr::SetGrabberMaker(&OpenNoLayerMovie);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const bool embed = (data[0] & 1) != 0;
    const std::span<const uint8_t> record(data + 1, size - 1);
    CPluginExObject object;
    object.SetTextured(embed);
    if (!orvia::fuzz::ReadRecord(object, record))
        return 0;
    CheckObjectPlugin(object);
    std::vector<uint8_t> stored = orvia::fuzz::StoreRecord(object);
    for (int generation = 0; generation < 2; ++generation) {
        CPluginExObject again;
        again.SetTextured(embed);
        if (!orvia::fuzz::ReadRecord(again, stored))
            Fail("a stored record does not read again");
        std::vector<uint8_t> next = orvia::fuzz::StoreRecord(again);
        if (generation == 1 && next != stored)
            Fail("a stored record reads back to other bytes");
        stored = std::move(next);
    }
    return 0;
}
