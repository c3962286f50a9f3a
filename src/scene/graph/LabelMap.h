#pragma once

// LabelMap: a scene's nodes by label, used to carry animation bindings
// across update transitions: entries are added by the node's GUID text one
// by one, or rebuilt from every node's description (its primitive's name
// first) when the scene has an update transition. Labels are ordered by
// byte comparison. Holds no references; a node leaves it when it leaves the
// scene or dies.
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
    // Whether the label has an entry (its node may be null).
    bool Has(const std::string& label) const;
    // Drops the label's entry; false when there was none.
    bool RemoveLabel(const std::string& label);
    // Every entry, in label order.
    std::vector<std::pair<std::string, CNode*>> Entries() const;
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
