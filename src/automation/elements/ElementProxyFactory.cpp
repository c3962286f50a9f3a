#include "automation/elements/ElementProxyFactory.h"

#include "automation/elements/ElementProxy.h"
#include "automation/elements/3DObjElementProxy.h"
#include "automation/elements/ClockTimerProxy.h"
#include "automation/elements/SurfaceProxy.h"
#include "models3d/primitive/3DObjectPrimitive.h"
#include "objects2d/clocks/ClockTimer.h"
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

#include <utility>
#include <vector>

namespace orvia::automation {

namespace {

// The part a text window's index names, in one index space: regions, then
// embedded objects, then rows.
struct WindowPart
{
    CLegacyRowBased* region = nullptr;
    CPrimitive* embedded = nullptr;
    const CMyElementRow* row = nullptr;
    uint16_t rowKey = 0;
    int32_t rowPlace = -1;
};

// Region 0 of the outline is the window's own text and never handed out:
// index 0 is region 1. Embedded objects follow in ascending element id (the
// map's own order, stable across runs), an entry holding no object keeping
// the one before; rows follow top to bottom. Nothing when the index lies
// past the rows or the row list disagrees with the window's row count.
WindowPart FindWindowPart(int32_t index, CWindow2D& window)
{
    WindowPart part;
    CPelmar2dCGWnd& engine = window.LegacyWindow();
    const CMyDisplayData& data = engine.DisplayData();
    const int32_t regions = data.ElementList().GetNumberOfTextRegions() - 1;
    if (index < regions) {
        part.region = data.ElementList().GetTextRegionPtr(index + 1);
        return part;
    }
    const int32_t embeddedIndex = index - regions;
    const auto& embedded = data.EmbeddedMap();
    if (embeddedIndex < embedded.GetCount()) {
        int32_t walked = 0;
        embedded.ForEach([&](uint16_t, const auto& entry) {
            if (walked++ > embeddedIndex)
                return;
            if (entry.m_pData && entry.m_pData->Value())
                part.embedded = entry.m_pData->Value();
        });
        if (part.embedded)
            return part;
    }
    const int32_t rowIndex = embeddedIndex - embedded.GetCount();
    std::vector<uint16_t> keys;
    engine.DLObject().GetScanlineSortedRowList(keys, false);
    if (engine.DLObject().GetNumberOfRows() != static_cast<int32_t>(keys.size()))
        return part;
    if (rowIndex < 0 || rowIndex >= static_cast<int32_t>(keys.size()))
        return part;
    part.rowKey = keys[static_cast<std::size_t>(rowIndex)];
    part.row = data.GetRow(part.rowKey);
    part.rowPlace = part.row ? data.RowIndexOf(part.rowKey) : -1;
    return part;
}

// The primitive of the element's node, or the primitive itself without a node.
CPrimitive* NodePrimitiveOf(CPrimitive* primitive, CNode* node)
{
    CNode* owner = node ? node : primitive->GetOwnerNode();
    return owner && owner->GetPrimitive() ? owner->GetPrimitive() : primitive;
}

bool IsSurfaceKind(int32_t typeId)
{
    switch (typeId) {
    case ptype::Character3D:
    case ptype::WavefrontObject:
    case ptype::StudioObject:
    case ptype::Template3D:
    case ptype::PluginObject:
    case ptype::PictureObject:
        return true;
    default:
        return false;
    }
}

// A surface of a 3D kind: numbered from 1 up to the count, 0 all of them.
CDispatchObject* CreateSurfaceObject(int32_t index, CPrimitive& primitive, CNode* node)
{
    if (index > primitive.GetSurfaceCount())
        return nullptr;
    return new CSurfaceProxy(&primitive, index, 0, node);
}

CDispatchObject* CreateWindowPartObject(int32_t index, CWindow2D& window, CNode* node, IAutomationProxy* nodeProxy)
{
    const WindowPart part = FindWindowPart(index, window);
    if (part.region)
        return new CRowBasedElementProxy(&window, part.region, node);
    if (part.embedded)
        return CreateElementObject(-1, part.embedded, node ? node : window.GetOwnerNode(), nodeProxy);
    if (part.row)
        return new CRowElementProxy(&window, part.rowKey, part.rowPlace, node);
    return nullptr;
}

// The element proxy of the primitive's kind; the second member tells
// whether the proxy keeps the caller's node proxy.
std::pair<CDispatchObject*, bool> MakeElementObject(int32_t index, CPrimitive* primitive, CNode* node,
                                                    IAutomationProxy* nodeProxy)
{
    // A custom object answers its class's id as its type id.
    if (auto* custom = dynamic_cast<CCustomPrimitive*>(primitive))
        return {new CCustomPrimitiveProxy(custom), false};
    const int32_t typeId = primitive->GetTypeId();
    if (index != -1 && IsSurfaceKind(typeId))
        return {CreateSurfaceObject(index, *primitive, node), false};
    switch (typeId) {
    case ptype::Group:
        // Node of a group is always a new proxy of its own node.
        return {new CGroupProxy(NodePrimitiveOf(primitive, node), node), false};
    case ptype::WavefrontObject:
    case ptype::StudioObject:
    case ptype::PictureObject:
        if (auto* object = dynamic_cast<C3DObjectPrimitive*>(primitive))
            return {new C3DObjElementProxy(object, node), true};
        return {new CElementProxy(primitive, node), true};
    case ptype::TextWindow:
        if (index == -1)
            return {new CElementProxy(primitive, node), true};
        if (auto* window = dynamic_cast<CWindow2D*>(NodePrimitiveOf(primitive, node)))
            return {CreateWindowPartObject(index, *window, node, nodeProxy), true};
        return {nullptr, false};
    case ptype::Image2D:
        // An image's Node is the node it lies in, made anew each time.
        return {new C2DObjElementProxy(index >= 0 ? NodePrimitiveOf(primitive, node) : primitive, node), false};
    case ptype::Flipbook:
        return {new CFlipbookProxy(index >= 0 ? NodePrimitiveOf(primitive, node) : primitive, node), true};
    case ptype::Media:
        return {new CMovieProxy(index >= 0 ? NodePrimitiveOf(primitive, node) : primitive, node), true};
    case ptype::Clip:
        return {new CClipProxy(NodePrimitiveOf(primitive, node), node), true};
    case ptype::ClockTimer:
        if (auto* clock = dynamic_cast<CClockTimer*>(NodePrimitiveOf(primitive, node)))
            return {new CClockTimerProxy(clock, node), true};
        return {new CElementProxy(primitive, node), true};
    case ptype::Events:
        if (auto* events = dynamic_cast<CEventPrimitive*>(NodePrimitiveOf(primitive, node)))
            return {new CEventProxy(events, nullptr, CEventProxy::kUnboundFrame), false};
        return {new CElementProxy(primitive, node), true};
    case ptype::AutoSpacingGroup:
        return {new CAutoSpacingProxy(primitive, node), false};
    case ptype::DataObject: {
        // The data-driven object is the primitive of the element's node.
        CNode* owner = node ? node : primitive->GetOwnerNode();
        return {new DataObjectProxy(NodePrimitiveOf(primitive, owner), owner), false};
    }
    case ptype::Template3D:
        if (auto* textTemplate = dynamic_cast<C3DTemplate*>(primitive))
            return {new C3DTemplateProxy(textTemplate, node), true};
        return {new CElementProxy(primitive, node), true};
    default:
        return {new CElementProxy(primitive, node), true};
    }
}

} // namespace

CDispatchObject* CreateElementObject(int32_t index, CPrimitive* primitive, CNode* node, IAutomationProxy* nodeProxy)
{
    if (!primitive)
        return nullptr;
    auto [made, keepsNodeProxy] = MakeElementObject(index, primitive, node, nodeProxy);
    if (keepsNodeProxy && nodeProxy) {
        if (auto* element = dynamic_cast<CElementProxy*>(made))
            element->KeepNodeProxy(nodeProxy);
    }
    return made;
}

CElementProxy* CreateElementProxy(int32_t index, CPrimitive* primitive, CNode* node, IAutomationProxy* nodeProxy)
{
    CDispatchObject* made = CreateElementObject(index, primitive, node, nodeProxy);
    if (auto* element = dynamic_cast<CElementProxy*>(made))
        return element;
    if (made)
        made->Release();
    return nullptr;
}

IAutomationProxy* CElementProxyMaker::MakeClockTimerProxy(CWindow2D& clock)
{
    auto* timer = dynamic_cast<CClockTimer*>(&clock);
    if (!timer)
        return nullptr;
    return new CClockTimerProxy(timer, clock.GetOwnerNode());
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
