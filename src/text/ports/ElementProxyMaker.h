#pragma once

// IElementProxyMaker: the automation objects of what a text window's caret is
// on, made by the automation subsystem: a clock or timer's proxy, a template
// field's proxy, the proxy of a picture, flipbook or movie in the text flow,
// and an empty element proxy for anything else. The automation subsystem
// installs it as a service; without one a window has no element proxy
// (CWindow2D::GetCurrentElementDispatch answers null).
//
// Each proxy handed back holds one reference, which the caller takes over.
//
// Implemented by: src/automation/elements/ElementProxyFactory.h, installed at start-up

#include "scene/ports/AutomationProxy.h"

class CLegacyRowBased;
class CPrimitive;
class CWindow2D;

namespace orvia {

class IElementProxyMaker
{
public:
    virtual ~IElementProxyMaker() = default;
    // Null when the proxy cannot be made.
    virtual IAutomationProxy* MakeClockTimerProxy(CWindow2D& clock) = 0;
    virtual IAutomationProxy* MakeFieldProxy(CWindow2D& window, CLegacyRowBased& field) = 0;
    virtual IAutomationProxy* MakeEmbeddedProxy(CWindow2D& window, CPrimitive& embedded) = 0;
    virtual IAutomationProxy* MakeEmptyElementProxy(CWindow2D& window) = 0;
};

} // namespace orvia
