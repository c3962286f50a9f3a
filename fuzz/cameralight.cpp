// Fuzz target: the records of the cameras, the camera target and the lights
// (the Serialize loading of each class, after its base primitive record), as
// a scene's node stream holds them.
//
// Input: one byte choosing the class (its value modulo 10: orthographic,
// perspective and COLLADA cameras, camera target, global, directional,
// positional, spot, COLLADA directional and COLLADA spot lights), then the
// archive bytes of one record.
//
// Checked besides crashes, hangs and over-allocation:
// - a refused record throws CArchiveException (endOfFile, badSchema,
//   badIndex, badClass or genericException) or CFileException, never
//   anything else;
// - a read camera has a record version in 1..7 and a projection kind of 0
//   or 1; a read light has a light number in 0..7 (0 for the global light
//   alone) and a kind in 0..3;
// - a read record stores again, and the stored record reads again to the
//   same bytes.

#include "FuzzSupport.h"
#include "RecordRoundTrip.h"

#include "models3d/cameras_lights/CameraTarget.h"
#include "models3d/cameras_lights/ColladaDirectionalLightPrimitive.h"
#include "models3d/cameras_lights/ColladaPerspectiveCameraPrimitive.h"
#include "models3d/cameras_lights/ColladaSpotLightPrimitive.h"
#include "models3d/cameras_lights/GlobalLightPrimitive.h"
#include "models3d/cameras_lights/OrthographicCameraPrimitive.h"
#include "models3d/cameras_lights/PositionalLightPrimitive.h"
#include "models3d/cameras_lights/SpotLightPrimitive.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/FileException.h"
#include "platform/archive/MemFile.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

using orvia::fuzz::Fail;

namespace {

std::unique_ptr<CPrimitive> Make(uint8_t choice)
{
    switch (choice % 10) {
    case 0: return std::make_unique<COrthographicCameraPrimitive>();
    case 1: return std::make_unique<CPerspectiveCameraPrimitive>();
    case 2: return std::make_unique<CColladaPerspectiveCameraPrimitive>();
    case 3: return std::make_unique<CCameraTarget>();
    case 4: return std::make_unique<CGlobalLightPrimitive>();
    case 5: return std::make_unique<CDirectionalLightPrimitive>();
    case 6: return std::make_unique<CPositionalLightPrimitive>();
    case 7: return std::make_unique<CSpotLightPrimitive>();
    case 8: return std::make_unique<CColladaDirectionalLightPrimitive>();
    default: return std::make_unique<CColladaSpotLightPrimitive>();
    }
}

bool Read(CPrimitive& primitive, std::span<const uint8_t> bytes)
{
    try {
        CMemFile file{bytes};
        CArchive ar(&file, CArchive::load);
        primitive.Serialize(ar);
        ar.Abort();
        return true;
    } catch (CArchiveException e) {
        orvia::fuzz::Note("record refused: %s", e.what());
        if (e.m_cause != CArchiveException::endOfFile && e.m_cause != CArchiveException::badSchema &&
            e.m_cause != CArchiveException::badIndex && e.m_cause != CArchiveException::badClass &&
            e.m_cause != CArchiveException::genericException)
            Fail("a refused record threw cause %d (%s)", e.m_cause, CArchiveException::CauseName(e.m_cause));
    } catch (CFileException e) {
        orvia::fuzz::Note("record refused by the file: %s", e.what());
    }
    return false;
}

void Check(const CPrimitive& primitive)
{
    if (const auto* camera = dynamic_cast<const CCameraPrimitive*>(&primitive)) {
        if (camera->GetRecordVersion() < 1 || camera->GetRecordVersion() > 7)
            Fail("a read camera has record version %d", camera->GetRecordVersion());
        if (camera->GetProjectionKind() != 0 && camera->GetProjectionKind() != 1)
            Fail("a read camera has projection kind %d", camera->GetProjectionKind());
    }
    if (const auto* light = dynamic_cast<const CLightPrimitive*>(&primitive)) {
        const bool global = dynamic_cast<const CGlobalLightPrimitive*>(light) != nullptr;
        const int32_t number = light->GetLightNumber();
        if (number < 0 || number > 7 || (number == 0) != global)
            Fail("a read light has light number %d", number);
        if (light->GetLightKind() < 0 || light->GetLightKind() > 3)
            Fail("a read light has kind %d", light->GetLightKind());
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t choice = data[0];
    const std::span<const uint8_t> record(data + 1, size - 1);
    std::unique_ptr<CPrimitive> primitive = Make(choice);
    if (!Read(*primitive, record))
        return 0;
    Check(*primitive);
    // The first store may still differ from the next: a record older than
    // the update words leaves them at their default, -1 (true), which is
    // stored as it is and read back as a flag, 1. From the second store on,
    // a record must read back to the same bytes.
    std::vector<uint8_t> stored = orvia::fuzz::StoreRecord(*primitive);
    for (int generation = 0; generation < 2; ++generation) {
        std::unique_ptr<CPrimitive> again = Make(choice);
        if (!Read(*again, stored))
            Fail("a stored record does not read again");
        std::vector<uint8_t> next = orvia::fuzz::StoreRecord(*again);
        if (generation == 1 && next != stored)
            Fail("a stored record reads back to other bytes");
        stored = std::move(next);
    }
    return 0;
}
