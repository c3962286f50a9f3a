#pragma once

// CreateElementProxy: the element proxy of a primitive, its class picked by
// the primitive's type id; and CElementProxyMaker, the text windows' maker
// of the proxies of what their caret is on (text/ports/ElementProxyMaker.h),
// which the application installs as a service.
//
// What the index names, by kind (-1 is always the element as a whole):
// - a 3D character, 3D object, 3D template or plug-in object: the surface
//   of that number (from 1; 0 all surfaces) as a CSurfaceProxy, null above
//   the object's surface count;
// - a text window: one index space over its parts, in this order: its text
//   regions 1 to n - 1 (index 0 is region 1), its embedded objects in
//   ascending element id, its rows from top to bottom; null past the rows
//   and when the window's row list disagrees with its row count;
// - a 2D image, flipbook or movie: 0 or more wraps the node's primitive,
//   below 0 the primitive given;
// - every other kind ignores it.
//
// `nodeProxy`, when given, is the node proxy the client came through: the
// element keeps one reference on it and its Node hands it back. Groups,
// 2D images, auto-spacing groups and data objects never keep it: their Node
// makes a fresh node proxy each time.

#include "text/ports/ElementProxyMaker.h"

#include <cstdint>

class CNode;
class CPrimitive;

namespace orvia {
class CDispatchObject;
}

namespace orvia::automation {

class CElementProxy;

// The automation object of a primitive's element or part (null without a
// primitive or when the index names nothing), with the reference of its
// creation: an element proxy, a surface proxy (CSurfaceProxy) for a 3D
// kind's surface, an unbound event proxy (CEventProxy) for an events node.
// `node` is the element's node (null: the primitive's owner node). This is
// what a node's Element member hands out.
CDispatchObject* CreateElementObject(int32_t index, CPrimitive* primitive, CNode* node,
                                     IAutomationProxy* nodeProxy = nullptr);
// The same where the result must be an element proxy: null where
// CreateElementObject makes a surface or an event proxy.
CElementProxy* CreateElementProxy(int32_t index, CPrimitive* primitive, CNode* node,
                                  IAutomationProxy* nodeProxy = nullptr);

class CElementProxyMaker : public IElementProxyMaker
{
public:
    IAutomationProxy* MakeClockTimerProxy(CWindow2D& clock) override;
    IAutomationProxy* MakeFieldProxy(CWindow2D& window, CLegacyRowBased& field) override;
    IAutomationProxy* MakeEmbeddedProxy(CWindow2D& window, CPrimitive& embedded) override;
    IAutomationProxy* MakeEmptyElementProxy(CWindow2D& window) override;
};

} // namespace orvia::automation
