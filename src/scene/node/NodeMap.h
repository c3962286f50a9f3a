#pragma once

// CNodeMap: an ordered map from a 32-bit node id to a node, with its own
// reader/writer lock (it is an IReadWriteLock). A node's children and the
// scene's registries (node map, render set, light slots, orphans, timeline
// nodes, ...) are node maps.
//
// The operations below take no lock: the caller holds the map's read lock
// for lookups and walks and its write lock for changes (ScopedReadLock,
// ScopedWriteLock). The map never owns or counts references itself; where a
// registry holds references, its owner takes and releases them.
//
// An entry's node may be null: a loaded node first records only the ids of
// its children, and the loader fills the pointers later (placeholders).
//
// A node is held under one key at most. The map keeps an index from node to
// key beside the entries, so that "is this node held" and "the entry after
// this node" cost a hash look-up instead of a walk; the answer is always
// about the node pointer stored, never about an id that another node may
// occupy.

#include "core/lock/IReadWriteLock.h"

#include <cstdint>
#include <map>
#include <unordered_map>

class CNode;

class CNodeMap : public IReadWriteLock
{
public:
    using Entries = std::map<int32_t, CNode*>;

    CNodeMap() = default;
    // A copy gets a lock of its own (IReadWriteLock).
    CNodeMap(const CNodeMap& other) = default;
    CNodeMap& operator=(const CNodeMap& other) = default;
    ~CNodeMap() override = default;

    // Inserts (id, node); false when the id is present or the node is held
    // under another id. A null node inserts a placeholder.
    bool Insert(int32_t id, CNode* node);
    // Fills the placeholder under the id; false when the id is absent, holds
    // a node already, or the node is held under another id.
    bool FillPlaceholder(int32_t id, CNode* node);
    // Erases the entry under the id; false when absent.
    bool Erase(int32_t id);
    // Erases the entry that holds the node; false when none does.
    bool EraseNode(const CNode* node);
    void Clear();

    // The node under the id (null when absent or a placeholder).
    CNode* Find(int32_t id) const;
    bool HasId(int32_t id) const { return m_entries.count(id) != 0; }
    // Whether an entry holds the node.
    bool Holds(const CNode* node) const { return node && m_keys.count(node) != 0; }
    // The key of the entry that holds the node; false when none does.
    bool KeyOf(const CNode* node, int32_t* id) const;

    // The next node after `after` in id order (the first for null), skipping
    // placeholders; null at the end or when `after` is not held.
    CNode* Next(const CNode* after) const;
    // The mirror: the last for null.
    CNode* Prev(const CNode* before) const;
    // The next id after `id` (the first for -1 or any id below the smallest);
    // -1 at the end.
    int32_t NextId(int32_t id) const;
    CNode* First() const { return Next(nullptr); }
    CNode* Last() const { return Prev(nullptr); }

    std::size_t Size() const { return m_entries.size(); }
    bool Empty() const { return m_entries.empty(); }
    const Entries& GetEntries() const { return m_entries; }

private:
    Entries m_entries;
    std::unordered_map<const CNode*, int32_t> m_keys; // node -> its key, for every non-null entry
};
