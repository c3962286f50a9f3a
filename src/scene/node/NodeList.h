#pragma once

// CNodeList: a list of nodes with its own reader/writer lock (it is an
// IReadWriteLock). Collections of nodes (CSceneGraph::CollectNodes and the
// like) fill one; the caller holds its lock while it walks or changes it
// from several threads. The list holds no references.

#include "core/lock/IReadWriteLock.h"

#include <list>
#include <memory>

class CNode;

class CNodeList : public IReadWriteLock
{
public:
    // A lock of the current lock kind.
    CNodeList() = default;
    // The given lock implementation (null: none; every guard then fails).
    explicit CNodeList(std::unique_ptr<IRwLock> lock) : IReadWriteLock(std::move(lock)) {}

    std::list<CNode*>& Nodes() { return m_nodes; }
    const std::list<CNode*>& Nodes() const { return m_nodes; }

private:
    std::list<CNode*> m_nodes;
};
