#pragma once

// CTriggerMap: a multimap from an absolute frame to a node, with its own
// lock. A scene keeps three (activation, update-event and cue triggers);
// nodes are recorded at the frame they act on and fired when the output
// plays that frame. Equal frames keep the order in which nodes were added.
// The map holds no references.
//
// Lock: `m_lock` guards the entries; it is taken after the scene lock and
// the scene's registries, and nothing else is taken while it is held.

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

class CNode;

class CTriggerMap
{
public:
    void Add(int32_t frame, CNode* node);
    // Erases every entry of the node; always false (as callers expect).
    bool RemoveNode(const CNode* node);
    // Erases every entry of the frame; true when there was one.
    bool Remove(int32_t frame);
    void Clear();
    std::size_t Count() const;
    // The nodes recorded at a frame, in the order they were added.
    std::vector<CNode*> NodesAt(int32_t frame) const;

private:
    mutable std::mutex m_lock; // guards m_entries
    std::multimap<int32_t, CNode*> m_entries;
};
