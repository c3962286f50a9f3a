#pragma once

// NodeVector: a scene's top-level nodes in the order they arrived (a node
// with no parent is in it, a node with a parent is not). Appending a node
// already present changes nothing; removing one keeps the order of the rest.
// Both cost constant time, so that scenes of many thousands of nodes add and
// remove them quickly. Holds no references.
//
// Lock: `m_lock` guards the list; a leaf (nothing is taken while it is held).

#include <list>
#include <mutex>
#include <unordered_map>

class CNode;

namespace orvia {

class NodeVector
{
public:
    // False when the node was present already (or is null).
    bool Append(CNode* node);
    // False when the node is not present.
    bool Remove(const CNode* node);
    void Clear();
    bool Contains(const CNode* node) const;
    std::size_t Size() const;
    // The node after / before `node` (the first / last for null); null at
    // the end or when `node` is absent.
    CNode* Next(const CNode* node) const;
    CNode* Prev(const CNode* node) const;

private:
    mutable std::mutex m_lock; // guards m_order and m_positions
    std::list<CNode*> m_order;
    std::unordered_map<const CNode*, std::list<CNode*>::iterator> m_positions;
};

} // namespace orvia
