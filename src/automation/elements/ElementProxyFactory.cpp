#include "automation/elements/ElementProxyFactory.h"

#include "automation/elements/ElementProxy.h"
#include "automation/elements/EmbeddableImageElementProxy.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "text/window/Window2D.h"

namespace orvia::automation {

CElementProxy* CreateElementProxy(int32_t index, CPrimitive* primitive, CNode* node)
{
    if (!primitive)
        return nullptr;
    // Every type takes the plain element proxy until its own class lands;
    // the part index then has nothing to choose between. Pictures, which
    // may live inside a text window, take the picture element's rectangle,
    // name and move there (their own members come with their classes).
    (void)index;
    switch (primitive->GetTypeId()) {
    case ptype::Image2D:
    case ptype::Flipbook:
    case ptype::Media:
        return new CEmbeddableImageElementProxy(primitive, node);
    default:
        return new CElementProxy(primitive, node);
    }
}

IAutomationProxy* CElementProxyMaker::MakeClockTimerProxy(CWindow2D& clock)
{
    return CreateElementProxy(-1, &clock, nullptr);
}

IAutomationProxy* CElementProxyMaker::MakeFieldProxy(CWindow2D& window, CLegacyRowBased&)
{
    // A template field is an element of its window until field proxies land.
    return CreateElementProxy(-1, &window, nullptr);
}

IAutomationProxy* CElementProxyMaker::MakeEmbeddedProxy(CWindow2D& window, CPrimitive& embedded)
{
    // The picture lives inside the window: the window's node keeps it.
    return CreateElementProxy(-1, &embedded, window.GetOwnerNode());
}

IAutomationProxy* CElementProxyMaker::MakeEmptyElementProxy(CWindow2D& window)
{
    // The window as a plain element: kind 13.
    return new CElementProxy(&window, nullptr);
}

} // namespace orvia::automation
