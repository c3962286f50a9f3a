// The node proxy's placement members: the position, the position lock, the
// screen rectangles and the composite transform. Not built yet: each
// answers its empty result; RectOptions keeps its value on the proxy.

#include "automation/nodeproxy/NodeProxyRows.h"

#include "automation/MemberRows.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/nodeproxy/NodeProxy.h"

namespace orvia::automation {

void AddNodePositionRows(CMemberRows& rows)
{
    using K = DispatchMemberKind;
    rows.AddNeutral("XPosition", K::PropertyGet, {}, VT_I4);
    rows.AddNeutral("YPosition", K::PropertyGet, {}, VT_I4);
    rows.AddNeutral("PositionLock", K::Property, {}, VT_BOOL);
    rows.AddNeutral("Rect", K::PropertyGet, {}, VT_DISPATCH);
    rows.AddNeutral("DisplayRect", K::Property, {}, VT_DISPATCH);
    rows.AddNeutral("Position", K::Method, {VT_BYREF | VT_VARIANT, VT_BYREF | VT_VARIANT}, VT_BOOL);
    rows.AddNeutral("CompositeTransform", K::Property, {}, VT_BOOL);
    rows.AddNeutral("NDCRect", K::PropertyGet, {}, VT_DISPATCH);
    CDispatchMap own;
    AddProperty<CNodeProxy>(
        own, "RectOptions", VT_I4, [](CNodeProxy& p) { return Variant::FromI4(p.RectOptions()); },
        [](CNodeProxy& p, const Variant& v) { p.SetRectOptions(static_cast<int32_t>(v.Int64())); });
    rows.AddFrom(own);
}

} // namespace orvia::automation
