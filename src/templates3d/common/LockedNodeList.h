#pragma once

// CLockedNodeList: the locked operations on a CNodeList, each under the
// list's own reader/writer lock: append, look up (optionally appending what
// is missing) and remove. Callers build sets of distinct nodes with them.
// The list never takes or drops a node reference.
//
// An operation that may change the list takes the write guard from the
// start: Find with insert-if-missing never reads under the read guard and
// then upgrades, since an upgrade that another reader's upgrade refuses
// would leave the change unguarded. When a guard is refused the operation
// does nothing (the end marker, or false) and the refusal is logged.

#include "scene/node/NodeList.h"

#include <list>

class CNode;

class CLockedNodeList
{
public:
    using Position = std::list<CNode*>::iterator;

    // Appends the node under the write guard and gives its cell; a null node
    // gives the end marker (under the read guard) and appends nothing.
    static Position Insert(CNodeList& list, CNode* node);
    // The first cell holding the node, or the end marker; with
    // insert-if-missing a missing node is appended as Insert does.
    static Position Find(CNodeList& list, CNode* node, bool insertIfMissing);
    // Unlinks the first cell holding the node; false when absent or null.
    static bool Remove(CNodeList& list, CNode* node);
};
