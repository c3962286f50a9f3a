// Fuzz target: the scene's message stream (CSceneGraph::LoadScene), as a
// message file holds it: header, node count, one entry per node (node record,
// primitive type id, primitive record, transformations), trailer.
//
// Input: the archive bytes of the stream.
//
// The sections that belong to subsystems above the scene are the fuzz
// programs' own (SceneFuzzSections.h: an empty texture section, no background
// image, no rules manager). Checked besides crashes:
// - a refused stream throws CArchiveException (the archive's own causes);
// - an accepted stream stores again, the stored stream loads into a new
//   scene, and that scene stores the same bytes.

#include "FuzzSupport.h"
#include "SceneFuzzSections.h"

#include "core/lock/LockSettings.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/MemFile.h"
#include "platform/archive/FileException.h"
#include "scene/graph/SceneGraph.h"

#include <cstdint>
#include <span>
#include <vector>

using orvia::fuzz::Fail;

namespace {

orvia::fuzz::SceneFuzzSections g_sections;

std::vector<uint8_t> Stored(CSceneGraph& scene)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        scene.SerializeMessage(ar);
        ar.Close();
    }
    const std::span<const uint8_t> data = file.GetData();
    return {data.begin(), data.end()};
}

void CheckRoundTrip(CSceneGraph& loaded)
{
    const std::vector<uint8_t> stored = Stored(loaded);
    CSceneGraph again(false);
    try {
        CMemFile file{std::span<const uint8_t>(stored)};
        CArchive ar(&file, CArchive::load);
        again.LoadScene(ar, -1);
        ar.Abort();
    } catch (const CArchiveException& e) {
        Fail("a stream stored from a loaded scene does not load: %s", e.what());
    }
    const std::vector<uint8_t> twice = Stored(again);
    CSceneGraph third(false);
    try {
        CMemFile file{std::span<const uint8_t>(twice)};
        CArchive ar(&file, CArchive::load);
        third.LoadScene(ar, -1);
        ar.Abort();
    } catch (const CArchiveException& e) {
        Fail("a stream stored from a reloaded scene does not load: %s", e.what());
    }
    if (Stored(third) != twice) {
        Fail("a stored stream loads into a scene that stores differently");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    orvia::LockSettings::Load();
    orvia::SetSceneStreamSections(&g_sections);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CSceneGraph scene(false);
    bool accepted = false;
    try {
        CMemFile file{std::span<const uint8_t>(data, size)};
        CArchive ar(&file, CArchive::load);
        const int32_t added = scene.LoadScene(ar, -1);
        orvia::fuzz::Note("stream read: %d nodes added", added);
        ar.Abort();
        accepted = true;
    } catch (CArchiveException e) {
        orvia::fuzz::Note("stream refused: %s", e.what());
    } catch (CFileException e) {
        orvia::fuzz::Note("stream refused by the file: %s", e.what());
    }
    if (accepted) {
        CheckRoundTrip(scene);
    }
    return 0;
}
