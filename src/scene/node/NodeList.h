#pragma once

// CNodeList: a list of nodes with its own reader/writer lock (it is an
// IReadWriteLock). Collections of nodes (CSceneGraph::CollectNodes and the
// like) fill one; the caller holds its lock while it walks or changes it
// from several threads. The list holds no references.

#include "core/lock/IReadWriteLock.h"

#include <list>

class CNode;

class CNodeList : public IReadWriteLock
{
public:
    std::list<CNode*>& Nodes() { return m_nodes; }
    const std::list<CNode*>& Nodes() const { return m_nodes; }

private:
    std::list<CNode*> m_nodes;
};
