// The stored form of a depth-sort tree: a version word, the face-list flags,
// the face lists, then the nodes in pre-order (each: its child flags, its
// polygon list, its front subtree, its back subtree).

#include "models3d/sorttree/DepthSortTree.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"

namespace orvia {

namespace {

constexpr uint8_t kHasFront = 2;   // node: a front child follows; tree: the +Z list
constexpr uint8_t kHasBack = 1;    // node: a back child follows; tree: the -Z list
constexpr uint8_t kListItem = 1;
constexpr uint8_t kListEnd = 0;
constexpr uint32_t kReserved = 0;

[[noreturn]] void Refuse(const CArchive& ar, int cause, const char* detail)
{
    throw CArchiveException(cause, ar.m_strFileName, QString::fromLatin1(detail));
}

void WriteElements(CArchive& ar, const std::vector<SortVec3>& elements)
{
    for (const SortVec3& e : elements)
        ar << e[0] << e[1] << e[2] << kReserved;
}

void WritePolygon(CArchive& ar, const SortPolygon& p)
{
    ar << p.normal[0] << p.normal[1] << p.normal[2] << kReserved << p.distance;
    ar << static_cast<int32_t>(p.vertices.size()) << static_cast<int32_t>(p.normals.size())
       << static_cast<int32_t>(p.texCoords.size()) << static_cast<int32_t>(p.colours.size());
    WriteElements(ar, p.vertices);
    WriteElements(ar, p.normals);
    WriteElements(ar, p.texCoords);
    WriteElements(ar, p.colours);
    ar << p.flag << p.material;
}

void WriteList(CArchive& ar, const SortPolygon& plane, const std::vector<SortPolygon>& polygons)
{
    WritePolygon(ar, plane);
    for (const SortPolygon& p : polygons) {
        ar << kListItem;
        WritePolygon(ar, p);
    }
    ar << kListEnd;
}

// Elements are read one by one: a count larger than the stream holds ends
// in endOfFile after at most the stream's bytes, never in a huge allocation.
void ReadElements(CArchive& ar, int32_t count, std::vector<SortVec3>& elements)
{
    if (count < 0)
        Refuse(ar, CArchiveException::badSchema, "negative element count in a sorted polygon");
    elements.clear();
    for (int32_t i = 0; i < count; ++i) {
        SortVec3 e;
        uint32_t reserved = 0;
        ar >> e[0] >> e[1] >> e[2] >> reserved;
        elements.push_back(e);
    }
}

void ReadPolygon(CArchive& ar, SortPolygon& p)
{
    uint32_t reserved = 0;
    ar >> p.normal[0] >> p.normal[1] >> p.normal[2] >> reserved >> p.distance;
    int32_t counts[4] = {};
    ar >> counts[0] >> counts[1] >> counts[2] >> counts[3];
    ReadElements(ar, counts[0], p.vertices);
    ReadElements(ar, counts[1], p.normals);
    ReadElements(ar, counts[2], p.texCoords);
    ReadElements(ar, counts[3], p.colours);
    ar >> p.flag >> p.material;
}

void ReadList(CArchive& ar, SortPolygon& plane, std::vector<SortPolygon>& polygons)
{
    ReadPolygon(ar, plane);
    for (;;) {
        uint8_t marker = 0;
        ar >> marker;
        if (marker == kListEnd)
            return;
        if (marker != kListItem)
            Refuse(ar, CArchiveException::badSchema, "bad list marker in a depth-sort tree");
        polygons.emplace_back();
        ReadPolygon(ar, polygons.back());
    }
}

} // namespace

void DepthSortTree::Write(CArchive& ar) const
{
    if (!ar.IsStoring())
        Refuse(ar, CArchiveException::readOnly, "storing a depth-sort tree into a loading archive");
    ar << kStoredVersion;
    const uint8_t lists = static_cast<uint8_t>((m_plusZ.polygons.empty() ? 0 : kHasFront) |
                                               (m_minusZ.polygons.empty() ? 0 : kHasBack));
    ar << lists;
    if (lists & kHasFront)
        WriteList(ar, m_plusZ.plane, m_plusZ.polygons);
    if (lists & kHasBack)
        WriteList(ar, m_minusZ.plane, m_minusZ.polygons);
    std::vector<const SortNode*> stack{&m_root};
    while (!stack.empty()) {
        const SortNode* node = stack.back();
        stack.pop_back();
        ar << static_cast<uint8_t>((node->front ? kHasFront : 0) | (node->back ? kHasBack : 0));
        WriteList(ar, node->plane, node->polygons);
        // Pre-order: the front subtree comes out before the back one.
        if (node->back)
            stack.push_back(node->back.get());
        if (node->front)
            stack.push_back(node->front.get());
    }
}

void DepthSortTree::Read(CArchive& ar)
{
    if (!ar.IsLoading())
        Refuse(ar, CArchiveException::writeOnly, "loading a depth-sort tree from a storing archive");
    Free();
    try {
        ReadBody(ar);
    } catch (...) {
        Free();
        throw;
    }
}

void DepthSortTree::ReadBody(CArchive& ar)
{
    int32_t version = 0;
    ar >> version;  // read and not checked: every stored tree has the one layout
    uint8_t lists = 0;
    ar >> lists;
    if (lists & kHasFront)
        ReadList(ar, m_plusZ.plane, m_plusZ.polygons);
    if (lists & kHasBack)
        ReadList(ar, m_minusZ.plane, m_minusZ.polygons);
    // Slots waiting for their node, in stream order from the back.
    std::vector<SortNode*> pending{&m_root};
    while (!pending.empty()) {
        SortNode* node = pending.back();
        pending.pop_back();
        uint8_t children = 0;
        ar >> children;
        ReadList(ar, node->plane, node->polygons);
        if (children & kHasBack) {
            node->back = std::make_unique<SortNode>();
            pending.push_back(node->back.get());
        }
        if (children & kHasFront) {
            node->front = std::make_unique<SortNode>();
            pending.push_back(node->front.get());
        }
    }
}

} // namespace orvia
