// Fuzz target: node files (".orn") read into a scene
// (CSceneGraph::LoadNodesFromArchive with the node-file flag): the version
// word, then the node-tree stream (node count, texture section, nested tree
// records).
//
// Input: the bytes of a node file.
//
// The sections that belong to subsystems above the scene are the fuzz
// programs' own (SceneFuzzSections.h). Checked besides crashes:
// - a file refused before the read throws CArchiveException: a newer version
//   (badSchema) or a file too short for its version word;
// - a read that fails answers false and leaves no node in the scene (the
//   nodes read before the failure are taken out again);
// - no loaded node is its own ancestor;
// - the nodes of an accepted file, once their top-level nodes are timeline
//   nodes, export again as a node file (CSceneGraph::StoreNodesToArchive),
//   and that file reads back into a new scene with as many nodes as were
//   written.

#include "FuzzSupport.h"
#include "SceneFuzzSections.h"

#include "core/lock/LockSettings.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/FileException.h"
#include "platform/archive/MemFile.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"

#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

using orvia::fuzz::Fail;

namespace {

orvia::fuzz::SceneFuzzSections g_sections;

constexpr uint32_t kNodeFile = CSceneGraph::kFromNodeFile;

int32_t CountNodes(const CSceneGraph& scene)
{
    int32_t count = 0;
    for (CNode* node = scene.GetNextNode(nullptr); node; node = scene.GetNextNode(node)) {
        ++count;
    }
    return count;
}

void CheckNoCycles(const CSceneGraph& scene)
{
    const int32_t count = CountNodes(scene);
    for (CNode* node = scene.GetNextNode(nullptr); node; node = scene.GetNextNode(node)) {
        int32_t steps = 0;
        for (const CNode* at = node->GetParent(); at; at = at->GetParent()) {
            if (++steps > count) {
                Fail("a loaded node is its own ancestor");
            }
        }
    }
}

// The timeline shows the top-level nodes read; those export with their
// descendants.
std::vector<uint8_t> ExportTopLevelTrees(CSceneGraph& scene)
{
    for (CNode* node = scene.GetNextNode(nullptr); node; node = scene.GetNextNode(node)) {
        if (!node->GetParent()) {
            scene.AddTimelineNode(node);
        }
    }
    CMemFile exported;
    {
        CArchive ar(&exported, CArchive::store);
        if (!scene.StoreNodesToArchive(ar, kNodeFile)) {
            Fail("the nodes of an accepted node file do not export");
        }
        ar.Close();
    }
    const std::span<const uint8_t> bytes = exported.GetData();
    return {bytes.begin(), bytes.end()};
}

void ReadExported(CSceneGraph& into, const std::vector<uint8_t>& bytes)
{
    CMemFile file{std::span<const uint8_t>(bytes.data(), bytes.size())};
    CArchive ar(&file, CArchive::load);
    bool read = false;
    try {
        read = into.LoadNodesFromArchive(ar, kNodeFile);
    } catch (const CArchiveException& e) {
        Fail("an exported node file is refused: %s", e.what());
    }
    if (!read) {
        Fail("an exported node file does not read back");
    }
}

// An export reads back, and exporting what was read back gives a file that
// reads back with as many nodes: nothing is lost or made up on the way.
void CheckExportReadsBack(CSceneGraph& loaded)
{
    CSceneGraph again(false);
    ReadExported(again, ExportTopLevelTrees(loaded));
    CSceneGraph third(false);
    ReadExported(third, ExportTopLevelTrees(again));
    if (CountNodes(third) != CountNodes(again)) {
        Fail("an exported node file exported again reads back with %d nodes instead of %d", CountNodes(third),
             CountNodes(again));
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
    uint32_t version = 0;
    if (size >= 4) {
        std::memcpy(&version, data, 4);
    }
    CSceneGraph scene(false);
    bool loaded = false;
    try {
        CMemFile file{std::span<const uint8_t>(data, size)};
        CArchive ar(&file, CArchive::load);
        loaded = scene.LoadNodesFromArchive(ar, kNodeFile);
        orvia::fuzz::Note("node file %s: %d nodes", loaded ? "read" : "failed", CountNodes(scene));
    } catch (const CArchiveException& e) {
        orvia::fuzz::Note("node file refused: %s", e.what());
        const bool expected = size < 4 ? e.m_cause == CArchiveException::endOfFile
                                       : (version > 2 && e.m_cause == CArchiveException::badSchema);
        if (!expected) {
            Fail("a node file is refused for another reason than its version: %s", e.what());
        }
        if (CountNodes(scene) != 0) {
            Fail("a refused node file left nodes in the scene");
        }
    } catch (const CFileException& e) {
        Fail("the memory file refused a read: %s", e.what());
    }
    CheckNoCycles(scene);
    if (loaded) {
        CheckExportReadsBack(scene);
    } else if (CountNodes(scene) != 0) {
        Fail("a node file that failed to read left %d nodes in the scene", CountNodes(scene));
    }
    return 0;
}
