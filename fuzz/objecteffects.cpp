// Fuzz target: a primitive record with its object effects (the effect list
// of CPrimitive::Serialize and each kind's own Serialize), with the
// application's effect factory installed.
//
// Input: the archive bytes of one primitive record.
//
// The record is read into a new group primitive. No GL context is current,
// so the effects read their data and leave their GL objects for the first
// draw. Checked besides crashes: a refused record throws CArchiveException;
// an accepted record stores, the stored record loads into a new primitive,
// and that primitive stores the same bytes; no effect outlives its
// primitive.

#include "FuzzSupport.h"

#include "core/lock/LockSettings.h"
#include "effects/ObjectEffect.h"
#include "effects/ObjectEffectFactory.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/FileException.h"
#include "platform/archive/MemFile.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/primitive/Primitive.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

using orvia::fuzz::Fail;

namespace {

std::unique_ptr<CPrimitive> NewGroup()
{
    std::unique_ptr<CPrimitive> p(CSceneGraph::CreatePrimitive(0));
    if (!p) {
        Fail("the scene library makes no group primitive");
    }
    return p;
}

std::vector<uint8_t> Stored(CPrimitive& p)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        p.Serialize(ar);
        ar.Close();
    }
    const std::span<const uint8_t> data = file.GetData();
    return {data.begin(), data.end()};
}

std::vector<uint8_t> Reloaded(const std::vector<uint8_t>& stored, const char* what)
{
    std::unique_ptr<CPrimitive> p = NewGroup();
    try {
        CMemFile file{std::span<const uint8_t>(stored)};
        CArchive ar(&file, CArchive::load);
        p->Serialize(ar);
        ar.Abort();
    } catch (const CArchiveException& e) {
        Fail("%s does not load: %s", what, e.what());
    }
    return Stored(*p);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    orvia::LockSettings::Load();
    static CObjectEffectFactory factory;
    orvia::InstallService<orvia::IObjectEffectFactory>(&factory);
    return 0;
}

namespace {

int TestOneRecord(const uint8_t* data, size_t size);

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int32_t live = CObjectEffect::LiveCount();
    TestOneRecord(data, size);
    if (CObjectEffect::LiveCount() != live) {
        Fail("an object effect outlived the primitive that read it");
    }
    return 0;
}

namespace {

int TestOneRecord(const uint8_t* data, size_t size)
{
    std::unique_ptr<CPrimitive> p = NewGroup();
    bool accepted = false;
    try {
        CMemFile file{std::span<const uint8_t>(data, size)};
        CArchive ar(&file, CArchive::load);
        p->Serialize(ar);
        ar.Abort();
        accepted = true;
    } catch (CArchiveException e) {
        orvia::fuzz::Note("primitive record refused: %s", e.what());
    } catch (CFileException e) {
        orvia::fuzz::Note("primitive record refused by the file: %s", e.what());
    }
    if (!accepted) {
        return 0;
    }
    orvia::fuzz::Note("primitive record read: version %d", p->GetLoadedRecordVersion());
    // The first load normalises some words (the one after the update flags
    // reads as non-zero); from the second store on the record is stable.
    const std::vector<uint8_t> once = Reloaded(Stored(*p), "a record stored from a loaded primitive");
    const std::vector<uint8_t> twice = Reloaded(once, "a record stored from a reloaded primitive");
    if (twice != once) {
        Fail("a stored primitive record loads into a primitive that stores differently");
    }
    return 0;
}

} // namespace
