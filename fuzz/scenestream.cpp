// Fuzz target: the scene's node streams.
//   - the message stream (CSceneGraph::LoadScene), as a message file holds
//     it: header, node count, one entry per node (node record, primitive type
//     id, primitive record, transformations), trailer;
//   - the node-tree stream (CSceneGraph::SerializeScene loading, through
//     LoadNodeTree): node count, texture section, nested tree records;
//   - the compressed node-tree stream (CSceneGraph::LoadNodeTreeCompressed):
//     the inflated length and one zlib stream of a node-tree stream.
//
// Input: the archive bytes of a message stream; or 'T' followed by a
// node-tree stream; or 'Z' followed by a compressed node-tree block.
//
// The sections that belong to subsystems above the scene are the fuzz
// programs' own (SceneFuzzSections.h: an empty texture section, no background
// image, no rules manager). Checked besides crashes:
// - a refused stream throws CArchiveException (the archive's own causes);
// - after a refused node-tree stream no node keeps its loaded id;
// - no loaded node is its own ancestor (child lists that form a loop);
// - an accepted stream (of either kind) stores again as a message stream,
//   the stored stream loads into a new scene, and that scene stores the
//   same bytes.

#include "FuzzSupport.h"
#include "SceneFuzzSections.h"

#include "core/lock/LockSettings.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/MemFile.h"
#include "platform/archive/FileException.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"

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
    orvia::InstallService<orvia::ISceneStreamSections>(&g_sections);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    enum class Kind { Message, Tree, Compressed };
    Kind kind = Kind::Message;
    if (size > 0 && (data[0] == 'T' || data[0] == 'Z')) {
        kind = data[0] == 'T' ? Kind::Tree : Kind::Compressed;
        ++data;
        --size;
    }
    CSceneGraph scene(false);
    bool accepted = false;
    try {
        if (kind == Kind::Compressed) {
            scene.LoadNodeTreeCompressed(data, size, CSceneGraph::kImportKeepNames);
            orvia::fuzz::Note("compressed node trees read");
        } else {
            CMemFile file{std::span<const uint8_t>(data, size)};
            CArchive ar(&file, CArchive::load);
            if (kind == Kind::Tree) {
                scene.SerializeScene(ar, nullptr, false, false, true, CSceneGraph::kImportAsk);
                orvia::fuzz::Note("node trees read");
            } else {
                const int32_t added = scene.LoadScene(ar, -1);
                orvia::fuzz::Note("stream read: %d nodes added", added);
            }
            ar.Abort();
        }
        accepted = true;
    } catch (CArchiveException e) {
        orvia::fuzz::Note("stream refused: %s", e.what());
    } catch (CFileException e) {
        orvia::fuzz::Note("stream refused by the file: %s", e.what());
    }
    int32_t count = 0;
    for (CNode* node = scene.GetNextNode(nullptr); node; node = scene.GetNextNode(node)) {
        ++count;
    }
    for (CNode* node = scene.GetNextNode(nullptr); node; node = scene.GetNextNode(node)) {
        int32_t steps = 0;
        for (const CNode* at = node->GetParent(); at; at = at->GetParent()) {
            if (++steps > count) {
                Fail("a loaded node is its own ancestor");
            }
        }
    }
    if (kind != Kind::Message) {
        for (CNode* node = scene.GetNextNode(nullptr); node; node = scene.GetNextNode(node)) {
            if (node->GetLoadedId() != -1) {
                Fail("a node keeps its loaded id after a node-tree load");
            }
        }
    }
    if (accepted) {
        CheckRoundTrip(scene);
    }
    return 0;
}
