#pragma once

// LabelMap: a scene's nodes by label (the node's GUID text), used to carry
// animation bindings across update transitions. Holds no references; a
// node leaves it when it leaves the scene or dies.
//
// Lock: `m_lock` guards the entries; a leaf.

#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

class CNode;

namespace orvia {

class LabelMap
{
public:
    // Enters (or re-points) the label; false for an empty label or a null node.
    bool Add(const std::string& label, CNode* node);
    // Drops every entry that names the node; how many went.
    std::size_t RemoveNode(const CNode* node);
    CNode* Find(const std::string& label) const;
    void Clear();
    std::size_t Size() const;

private:
    void ForgetLabelOf(const CNode* node, const std::string& label);

    mutable std::mutex m_lock; // guards m_entries and m_labelsOf
    std::map<std::string, CNode*> m_entries;
    // The labels that name each node, so that a leaving node costs no walk.
    std::unordered_map<const CNode*, std::vector<std::string>> m_labelsOf;
};

} // namespace orvia
