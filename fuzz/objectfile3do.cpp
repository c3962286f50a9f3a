// Fuzz target: the ".3do" object file as the canvas's model replacement and
// the model importer read it (Read3DOBytes): a type id (a Wavefront or a
// 3D Studio object), then that object's stored form.
//
// Input: the bytes of one ".3do" file.
//
// Checked besides crashes, hangs and over-allocation:
// - a file that holds no object gives none, never an exception;
// - an object read is of one of the two mesh kinds;
// - the object read, written as a ".3do" file again (its type id, then its
//   stored form), reads back as an object of the same kind.

#include "FuzzSupport.h"
#include "RecordRoundTrip.h"

#include "media/decoders/grabbers/Grabber.h"
#include "media/movie/MovieMgr.h"
#include "models3d/primitive/3DObjectPrimitive.h"
#include "models3d/primitive/ModelFileLoading.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/MemFile.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

using orvia::fuzz::Fail;

namespace {

// The movie files that movie records name are not opened: the records are
// what is read here.
std::unique_ptr<orvia::CGrabber> OpenNo3DOMovie(const QString&, const QString&)
{
    return nullptr;
}

// The object as a ".3do" file holds it.
std::vector<uint8_t> Store3DO(C3DObjectPrimitive& primitive)
{
    try {
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        ar << static_cast<uint32_t>(primitive.GetTypeId());
        primitive.Serialize(ar);
        ar.Close();
        const std::span<const uint8_t> bytes = file.GetData();
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    } catch (const CArchiveException& e) {
        Fail("a read object does not store: %s", e.what());
    }
    return {};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    orvia::CMovieMgr::SetGrabberMaker(&OpenNo3DOMovie);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::unique_ptr<C3DObjectPrimitive> primitive = orvia::Read3DOBytes(std::span<const uint8_t>(data, size));
    if (!primitive)
        return 0;
    const int32_t kind = primitive->GetTypeId();
    if (kind != orvia::ptype::WavefrontObject && kind != orvia::ptype::StudioObject)
        Fail("a .3do file gave an object of type %d", kind);
    const std::vector<uint8_t> stored = Store3DO(*primitive);
    std::unique_ptr<C3DObjectPrimitive> again = orvia::Read3DOBytes(stored);
    if (!again)
        Fail("a stored object does not read again");
    if (again->GetTypeId() != kind)
        Fail("a stored object of type %d reads back as type %d", kind, again->GetTypeId());
    return 0;
}
