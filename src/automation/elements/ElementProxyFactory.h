#pragma once

// CreateElementProxy: the element proxy of a primitive, its class picked by
// the primitive's type id; and CElementProxyMaker, the text windows' maker
// of the proxies of what their caret is on (text/ports/ElementProxyMaker.h),
// which the application installs as a service.
//
// A text window with a part index names its template field of that number
// (1 the first), else its free row at that place in the row order (0 the
// top); a 3D template as a whole (-1) gets its own class. The element classes of clocks, 3D objects and surfaces
// come with later work; until each lands its types get the plain element
// proxy.

#include "text/ports/ElementProxyMaker.h"

#include <cstdint>

class CNode;
class CPrimitive;

namespace orvia {
class CDispatchObject;
}

namespace orvia::automation {

class CElementProxy;

// A new proxy for `primitive` (null without one) with the reference of its
// creation. `index` names a part of the element (a surface, a template
// field, a row; -1 the whole element); `node` is the element's node (null:
// the primitive's owner node).
CElementProxy* CreateElementProxy(int32_t index, CPrimitive* primitive, CNode* node);
// The automation object of any element: an events node's primitive gets an
// unbound event proxy (CEventProxy), every other primitive its element
// proxy (CreateElementProxy).
CDispatchObject* CreateElementObject(int32_t index, CPrimitive* primitive, CNode* node);

class CElementProxyMaker : public IElementProxyMaker
{
public:
    IAutomationProxy* MakeClockTimerProxy(CWindow2D& clock) override;
    IAutomationProxy* MakeFieldProxy(CWindow2D& window, CLegacyRowBased& field) override;
    IAutomationProxy* MakeEmbeddedProxy(CWindow2D& window, CPrimitive& embedded) override;
    IAutomationProxy* MakeEmptyElementProxy(CWindow2D& window) override;
};

} // namespace orvia::automation
