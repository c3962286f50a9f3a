// Fuzz target: the stored form of a picture card (its Serialize loading
// after the base primitive record), as a message's node stream holds it: the
// mesh's form with its square, then the card's tail (its image effects,
// ended by -1, and its two scale factors).
//
// Input: the archive bytes of one record.
//
// Checked besides crashes, hangs and over-allocation:
// - a refused record throws CArchiveException (endOfFile, badSchema,
//   badIndex, badClass or genericException) or CFileException, never
//   anything else (no image effect maker is installed: every effect kind is
//   refused as a bad index);
// - a read card is loaded, keeps its geometry in the message and has one
//   textured-layer count per material;
// - a read record stores again, and from the second store on the stored
//   record reads again to the same bytes.

#include "FuzzSupport.h"
#include "RecordRoundTrip.h"

#include "models3d/mesh/MeshModel.h"
#include "models3d/primitive/PicturePrimitive.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/FileException.h"
#include "platform/archive/MemFile.h"

#include <cstdint>
#include <span>
#include <vector>

using orvia::fuzz::Fail;

namespace {

bool Read(CPicturePrimitive& card, std::span<const uint8_t> bytes)
{
    try {
        CMemFile file{bytes};
        CArchive ar(&file, CArchive::load);
        card.Serialize(ar);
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

void Check(const CPicturePrimitive& card)
{
    const orvia::MeshModel* model = card.GetModel();
    if (!card.IsLoaded() || !model)
        Fail("a read card is not loaded");
    if (!card.GetGeometryInMessage())
        Fail("a read card does not keep its geometry");
    if (model->texturedLayerCounts.size() != model->MaterialCount())
        Fail("a read card has %zu textured-layer counts for %u materials", model->texturedLayerCounts.size(),
             model->MaterialCount());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CPicturePrimitive card;
    if (!Read(card, std::span<const uint8_t>(data, size)))
        return 0;
    Check(card);
    std::vector<uint8_t> stored = orvia::fuzz::StoreRecord(card);
    for (int generation = 0; generation < 2; ++generation) {
        CPicturePrimitive again;
        if (!Read(again, stored))
            Fail("a stored record does not read again");
        std::vector<uint8_t> next = orvia::fuzz::StoreRecord(again);
        if (generation == 1 && next != stored)
            Fail("a stored record reads back to other bytes");
        stored = std::move(next);
    }
    return 0;
}
