// Fuzz target: the stored depth-sort tree of a mesh, as a message's node
// stream holds it (DepthSortTree::Read).
//
// Input: the archive bytes of one stored tree.
//
// Checked besides crashes, hangs, deep recursion and over-allocation:
// - a refused tree throws CArchiveException and is left empty;
// - a read tree stores again, and the stored tree reads again to the same
//   bytes; its drawing walk visits exactly the polygons it counts.

#include "FuzzSupport.h"

#include "models3d/sorttree/DepthSortTree.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/MemFile.h"

#include <span>
#include <vector>

using orvia::fuzz::Fail;

namespace {

std::vector<uint8_t> Store(const orvia::DepthSortTree& tree)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    tree.Write(ar);
    ar.Close();
    const auto data = file.GetData();
    return {data.begin(), data.end()};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orvia::DepthSortTree tree;
    try {
        CMemFile file(std::span<const uint8_t>(data, size));
        CArchive ar(&file, CArchive::load);
        tree.Read(ar);
    } catch (const CArchiveException& e) {
        orvia::fuzz::Note("refused: %s", CArchiveException::CauseName(e.m_cause));
        if (tree.IsBuilt())
            Fail("a refused tree kept its nodes");
        return 0;
    }
    uint32_t visited = 0;
    tree.VisitInDrawingOrder({0.0f, 0.0f, 1.0f}, [&visited](const orvia::SortPolygon&) { ++visited; });
    const uint32_t counted = tree.CountPolygons() - static_cast<uint32_t>(tree.PlusZ().polygons.size()) -
                             static_cast<uint32_t>(tree.MinusZ().polygons.size());
    if (visited != counted)
        Fail("the walk visited %u polygons of %u", visited, counted);
    const std::vector<uint8_t> stored = Store(tree);
    orvia::DepthSortTree again;
    CMemFile file(std::span<const uint8_t>(stored.data(), stored.size()));
    CArchive ar(&file, CArchive::load);
    again.Read(ar);
    if (Store(again) != stored)
        Fail("a stored tree read back differently");
    orvia::fuzz::Note("read: %u polygons", tree.CountPolygons());
    return 0;
}
