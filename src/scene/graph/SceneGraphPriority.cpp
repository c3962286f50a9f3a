// CSceneGraph's priority moves: node ids are the order in which nodes are
// drawn, so moving a node in front of or behind another renumbers the nodes
// between them. The id-keyed registries are re-keyed afterwards and the
// auto-follow list rebuilt. The automation's SwapPriority and the recorded
// macro line both end here.

#include "scene/graph/SceneGraph.h"
#include "scene/graph/SceneGraphPrivate.h"

#include "core/lock/ScopedReadLock.h"
#include "core/lock/ScopedWriteLock.h"
#include "platform/log/Logger.h"
#include "scene/node/Node.h"
#include "scene/ports/MacroRecording.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

namespace ptype = orvia::ptype;

// Cameras and the global light keep their place in the draw order.
bool IsFixedInOrder(const CNode& node)
{
    const CPrimitive* primitive = node.GetPrimitive();
    if (!primitive) {
        return false;
    }
    const int32_t mask = primitive->GetRenderPassMask();
    return mask == ptype::kMaskCamera || (mask == ptype::kMaskLight && primitive->GetTypeId() == ptype::GlobalLight);
}

// Re-keys a registry by its nodes' present ids (all moved entries leave
// before any returns, so that nodes that traded ids both find their place).
void RekeyByPresentIds(CNodeMap& map)
{
    ScopedWriteLock guard(map);
    if (!guard) {
        return;
    }
    std::vector<std::pair<int32_t, CNode*>> moved;
    for (const auto& [key, node] : map.GetEntries()) {
        if (node && node->GetId() != key) {
            moved.emplace_back(key, node);
        }
    }
    for (const auto& entry : moved) {
        map.Erase(entry.first);
    }
    for (const auto& entry : moved) {
        CNode* node = entry.second;
        if (!map.Insert(node->GetId(), node)) {
            CLogger::Instance().Log(7, "Scene", "Node %s cannot take id %d in a registry: the id is taken",
                                    node->GetName().c_str(), node->GetId());
        }
    }
}

} // namespace

// Node ids are draw priorities. Moves `a` to `b`'s priority: `a` takes
// `b`'s id, and `b` with every node between them moves one id towards
// `a`'s old id, keeping their order; the id-keyed registries follow and
// the auto-follow list is rebuilt. A camera or the global light keeps its
// place: `b` on one moves on to the next node that is neither (true when
// that is `a` itself). False for a missing node, a node of another
// scene, `a` a camera or the global light, or no node left for `b`.
bool CSceneGraph::SwapPriority(CNode* a, CNode* b)
{
    if (!a || !b || !ContainsNode(a) || !ContainsNode(b)) {
        return false;
    }
    if (a == b) {
        return true;
    }
    if (IsFixedInOrder(*a)) {
        return false;
    }
    while (IsFixedInOrder(*b)) {
        b = d->NextIn(d->m_nodes, b);
        if (!b) {
            return false;
        }
        if (b == a) {
            return true;
        }
    }
    {
        ScopedWriteLock guard(d->m_nodes);
        if (!guard) {
            return false;
        }
        int32_t idA = 0;
        int32_t idB = 0;
        if (!d->m_nodes.KeyOf(a, &idA) || !d->m_nodes.KeyOf(b, &idB)) {
            return false; // one of them left the scene meanwhile
        }
        // The nodes from the lower to the higher id, with their ids.
        std::vector<CNode*> nodes;
        std::vector<int32_t> ids;
        for (auto it = d->m_nodes.GetEntries().lower_bound(std::min(idA, idB));
             it != d->m_nodes.GetEntries().end() && it->first <= std::max(idA, idB); ++it) {
            if (it->second) {
                nodes.push_back(it->second);
                ids.push_back(it->first);
            }
        }
        // The new order: `a` leaves its end of the run and enters at `b`'s.
        std::vector<CNode*> order;
        order.reserve(nodes.size());
        if (idA < idB) {
            order.assign(nodes.begin() + 1, nodes.end());
            order.push_back(a);
        } else {
            order.push_back(a);
            order.insert(order.end(), nodes.begin(), nodes.end() - 1);
        }
        // An id no node holds: above every key and every id handed out.
        const int32_t spare = std::max(d->m_nodes.GetEntries().rbegin()->first + 1, d->m_nextNodeId.load());
        for (int32_t id : ids) {
            d->m_nodes.Erase(id);
        }
        // A node's new id is free in its parent's child map when it takes it:
        // `a` steps aside first, then each node takes the id just vacated.
        a->SetId(spare);
        if (idA < idB) {
            for (std::size_t i = 0; i + 1 < order.size(); ++i) {
                order[i]->SetId(ids[i]);
            }
        } else {
            for (std::size_t i = order.size() - 1; i >= 1; --i) {
                order[i]->SetId(ids[i]);
            }
        }
        a->SetId(idB);
        for (std::size_t i = 0; i < order.size(); ++i) {
            d->m_nodes.Insert(ids[i], order[i]);
        }
    }
    RekeyByPresentIds(d->m_orphans);
    RekeyRenderSet();
    d->RekeyTimelineNodeSet();
    // Its entries are found by id when they are removed: they follow as well.
    RekeyByPresentIds(d->m_objectTextureNodes);
    BuildAutoFollowList(nullptr, nullptr);
    return true;
}

// The macro line that replays the move (the names as string literals).
QString CSceneGraph::SwapPriorityMacroLine(const CNode& a, const CNode& b)
{
    return QStringLiteral("ActiveCanvas.Scene.SwapPriority %1,%2")
        .arg(orvia::VBScriptString(a.GetNodeName()), orvia::VBScriptString(b.GetNodeName()));
}

// Records that line when macros are being recorded; false otherwise.
bool CSceneGraph::RecordSwapPriority(const CNode& a, const CNode& b)
{
    return orvia::IsMacroRecording() && orvia::RecordMacroLine(SwapPriorityMacroLine(a, b));
}
