// The node proxy's timing members: in and out times, loops, key frames,
// animation states, transformations and inherited state. Not built yet:
// each answers its empty result; ProportionalScale and AdjustChildren keep
// their values on the proxy.

#include "automation/nodeproxy/NodeProxyRows.h"

#include "automation/MemberRows.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/nodeproxy/NodeProxy.h"

namespace orvia::automation {

void AddNodeTimingRows(CMemberRows& rows)
{
    using K = DispatchMemberKind;
    rows.AddNeutral("KeyFrames", K::PropertyGet, {}, VT_DISPATCH);
    rows.AddNeutral("InTime", K::Property, {}, VT_I4);
    rows.AddNeutral("OutTime", K::Property, {}, VT_I4);
    rows.AddNeutral("Loop", K::Property, {}, VT_BOOL);
    rows.AddNeutral("HoldLastFrame", K::Property, {}, VT_BOOL);
    rows.AddNeutral("KeyFrame", K::Method, {VT_I2, VT_I4, VT_R8, VT_VARIANT}, VT_EMPTY);
    rows.AddNeutral("AnimationState", K::Method, {VT_I4, VT_VARIANT}, VT_DISPATCH);
    rows.AddNeutral("InTransition", K::Method, {VT_BSTR}, VT_BOOL);
    rows.AddNeutral("GetTransform", K::Method, {VT_BSTR}, VT_DISPATCH);
    rows.AddNeutral("Attribute", K::IndexedProperty, {VT_VARIANT}, VT_VARIANT);
    rows.AddNeutral("InheritState", K::Property, {}, VT_BOOL);
    rows.AddNeutral("InheritTextureFrame", K::Property, {}, VT_BOOL);
    CDispatchMap own;
    AddProperty<CNodeProxy>(
        own, "ProportionalScale", VT_BOOL, [](CNodeProxy& p) { return Variant::FromBool(p.ProportionalScale()); },
        [](CNodeProxy& p, const Variant& v) { p.SetProportionalScale(v.Int64() != 0); });
    AddProperty<CNodeProxy>(
        own, "AdjustChildren", VT_BOOL, [](CNodeProxy& p) { return Variant::FromBool(p.AdjustChildren()); },
        [](CNodeProxy& p, const Variant& v) { p.SetAdjustChildren(v.Int64() != 0); });
    rows.AddFrom(own);
}

} // namespace orvia::automation
