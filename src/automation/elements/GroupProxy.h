#pragma once

// CGroupProxy: the element proxy of a group node, through which a script
// puts another node of the group's scene under the group (AddNode, by the
// node's name or id). The canvas document refuses the group itself and
// every node above it, so no cycle can arise.
//
// Members after the element's: AddNode.

#include "automation/elements/ElementProxy.h"

namespace orvia::automation {

class CGroupProxy : public CElementProxy
{
public:
    CGroupProxy(CPrimitive* primitive, CNode* node) : CElementProxy(primitive, node) {}

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CGroupProxy"; }

    // TRUE when the node `which` names (its name, or its id as a 16- or
    // 32-bit integer) went under the group.
    bool AddNode(const Variant& which);

protected:
    ~CGroupProxy() override = default;
};

} // namespace orvia::automation
