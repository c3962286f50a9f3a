#include "scene/graph/TemplateDataList.h"

#include "platform/log/Logger.h"
#include "scene/safety/LivenessToken.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"

namespace {

// Appends the node and its descendants (depth first, child order) that follow a reference.
void CollectFollowers(CNode* node, std::vector<CNode*>& out, int depth)
{
    // A tree deeper than this is damaged (a loop); the walk stops there.
    constexpr int kMaxDepth = 4096;
    if (!node || depth > kMaxDepth) {
        return;
    }
    if (node->HasAutoFollow()) {
        out.push_back(node);
    }
    for (CNode* child = node->GetNextChild(nullptr); child; child = node->GetNextChild(child)) {
        CollectFollowers(child, out, depth + 1);
    }
}

} // namespace

void CTemplateDataList::BuildFromScene(CSceneGraph& scene, int32_t mode)
{
    DeleteAll();
    m_scene = &scene;
    std::vector<CNode*> nodes;
    for (CNode* root = scene.GetNextRootNode(nullptr); root; root = scene.GetNextRootNode(root)) {
        CollectFollowers(root, nodes, 0);
    }
    for (CNode* node : nodes) {
        if (IndexOf(node) < 0) {
            m_entries.push_back(Entry{node, node->GetLivenessToken()});
        }
    }
    if (mode == kReferencesFirst && m_entries.size() >= 2) {
        OrderReferencesFirst();
    }
}

CNode* CTemplateDataList::Resolve(const Entry& entry) const
{
    const std::shared_ptr<orvia::LivenessToken> token = entry.token.lock();
    if (!token || !token->IsAlive() || !m_scene || !m_scene->ContainsNode(entry.node)) {
        return nullptr;
    }
    return entry.node;
}

int32_t CTemplateDataList::IndexOf(const CNode* node) const
{
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (node && m_entries[i].node == node) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

void CTemplateDataList::OrderReferencesFirst()
{
    // Depth-first from each entry in list order: an entry goes after its
    // reference's entry; a cycle is cut where it closes.
    std::vector<Mark> marks(m_entries.size(), Mark::kNone);
    std::vector<Entry> ordered;
    ordered.reserve(m_entries.size());
    std::vector<std::size_t> path;
    for (std::size_t first = 0; first < m_entries.size(); ++first) {
        std::size_t index = first;
        path.clear();
        while (marks[index] == Mark::kNone) {
            marks[index] = Mark::kApplying;
            path.push_back(index);
            CNode* node = Resolve(m_entries[index]);
            CNode* reference = node ? node->GetAutoFollowTargetChecked(nullptr) : nullptr;
            const int32_t next = IndexOf(reference);
            if (next < 0 || marks[static_cast<std::size_t>(next)] != Mark::kNone) {
                break;
            }
            index = static_cast<std::size_t>(next);
        }
        for (auto it = path.rbegin(); it != path.rend(); ++it) {
            marks[*it] = Mark::kDone;
            ordered.push_back(m_entries[*it]);
        }
    }
    m_entries = std::move(ordered);
}

bool CTemplateDataList::ApplyEntry(std::size_t index, int32_t frame, std::vector<Mark>& marks, bool* recursion)
{
    CNode* node = Resolve(m_entries[index]);
    marks[index] = Mark::kApplying;
    if (!node) {
        marks[index] = Mark::kDone;
        return false;
    }
    CNode* reference = node->GetAutoFollowTargetChecked(nullptr);
    const int32_t referenceIndex = IndexOf(reference);
    if (referenceIndex >= 0) {
        const auto at = static_cast<std::size_t>(referenceIndex);
        if (marks[at] == Mark::kApplying) {
            CLogger::Instance().Log(1, "AutoFollow", "Recursion between \"%s\" and \"%s\"", node->GetName().c_str(),
                                    reference->GetName().c_str());
            *recursion = true;
        } else if (marks[at] == Mark::kNone) {
            ApplyEntry(at, frame, marks, recursion);
        }
    }
    const bool applied = node->ReapplyAutoFollow(frame);
    marks[index] = Mark::kDone;
    return applied;
}

bool CTemplateDataList::ApplyAll(int32_t frame, bool* again)
{
    std::vector<Mark> marks(m_entries.size(), Mark::kNone);
    bool recursion = false;
    bool result = true;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (marks[i] == Mark::kNone) {
            result = ApplyEntry(i, frame, marks, &recursion) && result;
        }
    }
    if (again) {
        *again = recursion;
    }
    return result;
}

bool CTemplateDataList::ApplyFrom(const CNode* node, int32_t frame)
{
    const int32_t index = IndexOf(node);
    if (index < 0) {
        return false;
    }
    std::vector<Mark> marks(m_entries.size(), Mark::kNone);
    bool recursion = false;
    return ApplyEntry(static_cast<std::size_t>(index), frame, marks, &recursion);
}

std::vector<CNode*> CTemplateDataList::GetNodes() const
{
    std::vector<CNode*> nodes;
    nodes.reserve(m_entries.size());
    for (const Entry& entry : m_entries) {
        if (CNode* node = Resolve(entry)) {
            nodes.push_back(node);
        }
    }
    return nodes;
}

void CTemplateDataList::DeleteAll()
{
    m_entries.clear();
}

void CTemplateDataList::Remove(const CNode* node)
{
    std::erase_if(m_entries, [node](const Entry& entry) { return entry.node == node; });
}
