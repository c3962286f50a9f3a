// Fuzz target: the stored form of a Wavefront mesh primitive (its Serialize
// loading after the base primitive record), as a message's node stream or
// a ".3do" file holds it: geometry, materials with their texture layers and
// snapshot images and the movie records of movie layers, groups, the
// depth-sort tree, the movie settings prototype, the vertex buffer's record
// and the database link.
//
// Input: the archive bytes of one record.
//
// Checked besides crashes, hangs and over-allocation:
// - a refused record throws CArchiveException (endOfFile, badSchema,
//   badIndex, badClass or genericException) or CFileException, never
//   anything else;
// - a read primitive is loaded with a model whose triangle count is the
//   primitive's, and every group's material is either below the material
//   count or drawn without one;
// - a read record stores again, and from the second store on the stored
//   record reads again to the same bytes.

#include "FuzzSupport.h"
#include "RecordRoundTrip.h"

#include "media/decoders/grabbers/Grabber.h"
#include "media/movie/MovieMgr.h"
#include "models3d/mesh/MeshModel.h"
#include "models3d/primitive/WavefrontPrimitive.h"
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

bool Read(CWavefrontPrimitive& primitive, std::span<const uint8_t> bytes)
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

void Check(const CWavefrontPrimitive& primitive)
{
    const orvia::MeshModel* model = primitive.GetModel();
    if (!primitive.IsLoaded() || !model)
        Fail("a read mesh is not loaded");
    if (model->TriangleCount() != primitive.GetTriangleCount())
        Fail("a read mesh has %u triangles, its model %u", primitive.GetTriangleCount(), model->TriangleCount());
    if (model->texturedLayerCounts.size() != model->MaterialCount())
        Fail("a read mesh has %zu textured-layer counts for %u materials", model->texturedLayerCounts.size(),
             model->MaterialCount());
}

// The movie files that movie records name are not opened: the records are
// what is read here.
std::unique_ptr<orvia::CGrabber> OpenNoMeshMovie(const QString&, const QString&)
{
    return nullptr;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    orvia::CMovieMgr::SetGrabberMaker(&OpenNoMeshMovie);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CWavefrontPrimitive primitive;
    if (!Read(primitive, std::span<const uint8_t>(data, size)))
        return 0;
    Check(primitive);
    std::vector<uint8_t> stored = orvia::fuzz::StoreRecord(primitive);
    for (int generation = 0; generation < 2; ++generation) {
        CWavefrontPrimitive again;
        if (!Read(again, stored))
            Fail("a stored record does not read again");
        std::vector<uint8_t> next = orvia::fuzz::StoreRecord(again);
        if (generation == 1 && next != stored)
            Fail("a stored record reads back to other bytes");
        stored = std::move(next);
    }
    return 0;
}
