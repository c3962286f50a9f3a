#include "automation/elements/ElementProxyFactory.h"

#include "automation/elements/ElementProxy.h"
#include "automation/appproxies/AutoSpacingProxy.h"
#include "automation/appproxies/DataObjectProxy.h"
#include "automation/appproxies/EventProxy.h"
#include "events/EventPrimitive.h"
#include "automation/elements/2DObjElementProxy.h"
#include "automation/elements/ClipProxy.h"
#include "automation/elements/CustomPrimitiveProxy.h"
#include "document/message/CustomPrimitive.h"
#include "automation/elements/FlipbookProxy.h"
#include "automation/elements/GroupProxy.h"
#include "automation/elements/MovieProxy.h"
#include "automation/elements/RowBasedElementProxy.h"
#include "automation/elements/RowElementProxy.h"
#include "automation/elements/Template3DProxy.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyElementOL.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "templates3d/template/Template3D.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/window/Window2D.h"

namespace orvia::automation {

namespace {

// A text window as a whole (index -1), its template field of that number
// (1 for the first, as the field's Region reads), else its free row at that
// place in the row order (0 the top).
CElementProxy* CreateWindowPartProxy(int32_t index, CWindow2D& window, CNode* node)
{
    const CMyDisplayData& data = window.LegacyWindow().DisplayData();
    if (index >= 1) {
        if (CLegacyRowBased* field = data.ElementList().GetTextRegionPtr(index))
            return new CRowBasedElementProxy(&window, field, node);
    }
    if (index >= 0) {
        if (const CMyElementRow* row = data.RowAt(index))
            return new CRowElementProxy(&window, row->Key(), index, node);
    }
    return new CElementProxy(&window, node);
}

} // namespace

CElementProxy* CreateElementProxy(int32_t index, CPrimitive* primitive, CNode* node)
{
    if (!primitive)
        return nullptr;
    // A custom object answers its class's id as its type id.
    if (auto* custom = dynamic_cast<CCustomPrimitive*>(primitive))
        return new CCustomPrimitiveProxy(custom);
    switch (primitive->GetTypeId()) {
    case ptype::Group:
        return new CGroupProxy(primitive, node);
    case ptype::TextWindow:
        if (auto* window = dynamic_cast<CWindow2D*>(primitive))
            return CreateWindowPartProxy(index, *window, node);
        return new CElementProxy(primitive, node);
    case ptype::Image2D:
        return new C2DObjElementProxy(primitive, node);
    case ptype::Flipbook:
        return new CFlipbookProxy(primitive, node);
    case ptype::Clip:
        return new CClipProxy(primitive, node);
    case ptype::Media:
        return new CMovieProxy(primitive, node);
    case ptype::AutoSpacingGroup:
        return new CAutoSpacingProxy(primitive, node);
    case ptype::DataObject: {
        // The data-driven object is the primitive of the element's node.
        CNode* owner = node ? node : primitive->GetOwnerNode();
        CPrimitive* object = owner && owner->GetPrimitive() ? owner->GetPrimitive() : primitive;
        return new DataObjectProxy(object, owner);
    }
    case ptype::Template3D:
        // As a whole; its surfaces by number get the plain element.
        if (auto* textTemplate = dynamic_cast<C3DTemplate*>(primitive); textTemplate && index == -1)
            return new C3DTemplateProxy(textTemplate, node);
        return new CElementProxy(primitive, node);
    default:
        return new CElementProxy(primitive, node);
    }
}

CDispatchObject* CreateElementObject(int32_t index, CPrimitive* primitive, CNode* node)
{
    if (auto* events = dynamic_cast<CEventPrimitive*>(primitive))
        return new CEventProxy(events, nullptr, CEventProxy::kUnboundFrame);
    return CreateElementProxy(index, primitive, node);
}

IAutomationProxy* CElementProxyMaker::MakeClockTimerProxy(CWindow2D& clock)
{
    return CreateElementProxy(-1, &clock, nullptr);
}

IAutomationProxy* CElementProxyMaker::MakeFieldProxy(CWindow2D& window, CLegacyRowBased& field)
{
    return new CRowBasedElementProxy(&window, &field);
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
