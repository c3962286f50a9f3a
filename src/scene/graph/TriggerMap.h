#pragma once

// CTriggerMap: a multimap from an absolute frame to a node, with its own
// lock. A scene keeps three (activation, update-event and cue triggers);
// nodes are recorded at the frame they act on and fired when the output
// plays that frame. Equal frames keep the order in which nodes were added.
// The map holds no references.
//
// Lock: `m_lock` guards the entries; it is taken after the scene lock and
// the scene's registries. It is recursive: firing holds it while the
// primitives act, and a primitive that records another trigger on the same
// thread meanwhile (the recording compares its map with the start map)
// takes it again.

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

class CNode;

class CTriggerMap
{
public:
    // What a firing walk does after one entry.
    enum class Step { Next, Stop };

    // Inserts the pair (after the entries of the same frame); true.
    bool Add(int32_t frame, CNode* node);
    // Erases every entry of the node; always false (as callers expect).
    bool RemoveNode(const CNode* node);
    // Erases every entry of the frame; true when there was one.
    bool Remove(int32_t frame);
    void Clear();
    std::size_t Count() const;
    // The nodes recorded at a frame, in the order they were added.
    std::vector<CNode*> NodesAt(int32_t frame) const;
    // Fires a frame: under the map's lock, hands each node recorded at the
    // frame to `fire` in map order until it answers Stop, then erases every
    // entry of the frame (also those the walk did not reach). The number of
    // entries handed over.
    std::size_t FireFrame(int32_t frame, const std::function<Step(CNode*)>& fire);
    // Same number of entries, and equal frames and nodes in order.
    bool operator==(const CTriggerMap& other) const;

private:
    mutable std::recursive_mutex m_lock; // guards m_entries
    std::multimap<int32_t, CNode*> m_entries;
};
