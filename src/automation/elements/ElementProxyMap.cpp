// CElementProxy: the member table, in the order that fixes the member ids.

#include "automation/elements/ElementProxy.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/MemberTable.h"

namespace orvia::automation {

namespace {

using ElementP = CElementProxy;

Variant ElementObject(CDispatchObject* object)
{
    return DispatchValue(object);
}

// A by-reference argument the member may write; null when the caller left it out.
Variant* OutArgument(DispatchCall& call, size_t i)
{
    Variant& argument = call.MutableArg(i);
    return argument.IsMissing() || !argument.IsByRef() ? nullptr : &argument;
}

CDispatchMap MakeElementMap()
{
    CDispatchMap map;
    AddReadOnly<ElementP>(map, "Rect", VT_DISPATCH, [](ElementP& p) { return ElementObject(p.Rect()); });
    AddReadOnly<ElementP>(map, "Text", VT_DISPATCH, [](ElementP& p) { return ElementObject(p.Text()); });
    AddProperty<ElementP>(
        map, "RGBAImage", VT_DISPATCH, [](ElementP& p) { return ElementObject(p.GetImageData()); },
        [](ElementP& p, const Variant& v) { p.SetImageData(DispatchOf(v)); });
    AddProperty<ElementP>(
        map, "Image", VT_DISPATCH, [](ElementP& p) { return ElementObject(p.GetImage()); },
        [](ElementP& p, const Variant& v) { p.SetImage(DispatchOf(v)); });
    AddProperty<ElementP>(
        map, "Name", VT_VARIANT, [](ElementP& p) { return p.GetName(); },
        [](ElementP& p, const Variant& v) { p.SetName(v); });
    AddProperty<ElementP>(
        map, "AntiAlias", VT_BOOL, [](ElementP& p) { return Variant::FromBool(p.GetAntiAlias()); },
        [](ElementP& p, const Variant& v) { p.SetAntiAlias(v.Int64() != 0); });
    AddReadOnly<ElementP>(map, "Type", VT_I4, [](ElementP& p) { return Variant::FromI4(p.GetType()); });
    AddReadOnly<ElementP>(map, "Node", VT_DISPATCH, [](ElementP& p) { return ElementObject(p.GetNode()); });
    AddReadOnly<ElementP>(map, "UniqueID", VT_BSTR, [](ElementP& p) { return Variant::FromString(p.GetUniqueID()); });
    AddProperty<ElementP>(
        map, "Continuous", VT_BOOL, [](ElementP& p) { return Variant::FromBool(p.GetContinuous()); },
        [](ElementP& p, const Variant& v) { p.SetContinuous(v.Int64() != 0); });
    AddMethod<ElementP>(map, "ClipRect", {VT_I4, VT_I4, VT_I4, VT_I4}, VT_EMPTY, [](ElementP& p, DispatchCall& c) {
        p.ClipRect(c.Long(0), c.Long(1), c.Long(2), c.Long(3));
        return Variant();
    });
    AddMethod<ElementP>(map, "Properties", {VT_BSTR}, VT_DISPATCH,
                       [](ElementP& p, DispatchCall& c) { return ElementObject(p.Properties(c.Text(0))); });
    AddMethod<ElementP>(map, "Move", {VT_I4, VT_I4, VT_I4, VT_BOOL}, VT_BOOL, [](ElementP& p, DispatchCall& c) {
        return Variant::FromBool(p.Move(c.Long(0), c.Long(1), c.Long(2), c.Bool(3)));
    });
    AddMethod<ElementP>(map, "Update", {}, VT_EMPTY, [](ElementP& p, DispatchCall&) {
        p.Update();
        return Variant();
    });
    AddMethod<ElementP>(map, "LoadFromURL", {VT_VARIANT}, VT_BOOL,
                       [](ElementP& p, DispatchCall& c) { return Variant::FromBool(p.LoadFromURL(c.Arg(0))); });
    AddMethod<ElementP>(map, "ThumbnailImage", {VT_VARIANT}, VT_BOOL,
                       [](ElementP& p, DispatchCall& c) { return Variant::FromBool(p.ThumbnailImage(c.Arg(0))); });
    AddMethod<ElementP>(map, "RetrieveDispatchMap", {}, VT_DISPATCH,
                       [](ElementP& p, DispatchCall&) { return ElementObject(p.RetrieveDispatchMap()); });
    AddProperty<ElementP>(
        map, "VLUpdateEnable", VT_BOOL, [](ElementP& p) { return Variant::FromBool(p.GetVLUpdateEnable()); },
        [](ElementP& p, const Variant& v) { p.SetVLUpdateEnable(v.Int64() != 0); });
    AddProperty<ElementP>(
        map, "ExternalUpdateEnable", VT_BOOL,
        [](ElementP& p) { return Variant::FromBool(p.GetExternalUpdateEnable()); },
        [](ElementP& p, const Variant& v) { p.SetExternalUpdateEnable(v.Int64() != 0); });
    AddProperty<ElementP>(
        map, "MaskToLayer", VT_I4, [](ElementP& p) { return Variant::FromI4(p.GetMaskToLayer()); },
        [](ElementP& p, const Variant& v) { p.SetMaskToLayer(static_cast<int32_t>(v.Int64())); });
    AddMethod<ElementP>(map, "SetMaskOptions", {VT_BOOL, VT_BOOL, VT_BOOL, VT_BOOL}, VT_BOOL,
                       [](ElementP& p, DispatchCall& c) {
                           return Variant::FromBool(p.SetMaskOptions(c.Bool(0), c.Bool(1), c.Bool(2), c.Bool(3)));
                       });
    AddMethod<ElementP>(map, "GetMaskOptions",
                       {VT_BYREF | VT_VARIANT, VT_BYREF | VT_VARIANT, VT_BYREF | VT_VARIANT, VT_BYREF | VT_VARIANT},
                       VT_BOOL, [](ElementP& p, DispatchCall& c) {
                           return Variant::FromBool(p.GetMaskOptions(OutArgument(c, 0), OutArgument(c, 1),
                                                                     OutArgument(c, 2), OutArgument(c, 3)));
                       });
    AddReadOnly<ElementP>(map, "Metadata", VT_DISPATCH, [](ElementP& p) { return ElementObject(p.GetMetadata()); });
    AddProperty<ElementP>(
        map, "ShowInAltT", VT_BOOL, [](ElementP& p) { return Variant::FromBool(p.GetShowInAltT()); },
        [](ElementP& p, const Variant& v) { p.SetShowInAltT(v.Int64() != 0); });
    AddMethod<ElementP>(map, "MoveByCOR", {VT_I4, VT_I4, VT_I4, VT_BOOL}, VT_BOOL, [](ElementP& p, DispatchCall& c) {
        return Variant::FromBool(p.MoveByCOR(c.Long(0), c.Long(1), c.Long(2), c.Bool(3)));
    });
    AddMethod<ElementP>(map, "AlignCOR", {VT_R8, VT_R8, VT_R8, VT_I4}, VT_BOOL, [](ElementP& p, DispatchCall& c) {
        return Variant::FromBool(p.AlignCOREx(c.Double(0), c.Double(1), c.Double(2), c.Long(3), 0));
    });
    AddMethod<ElementP>(map, "AlignCOREx", {VT_R8, VT_R8, VT_R8, VT_I4, VT_I4}, VT_BOOL,
                       [](ElementP& p, DispatchCall& c) {
                           return Variant::FromBool(
                               p.AlignCOREx(c.Double(0), c.Double(1), c.Double(2), c.Long(3), c.Long(4)));
                       });
    AddProperty<ElementP>(
        map, "CenterRelativeToPosition", VT_BOOL,
        [](ElementP& p) { return Variant::FromBool(p.GetCenterRelativeToPosition()); },
        [](ElementP& p, const Variant& v) { p.SetCenterRelativeToPosition(v.Int64() != 0); });
    return map;
}

} // namespace

const CDispatchMap& CElementProxy::Map()
{
    static const CDispatchMap map = MakeElementMap();
    return map;
}

} // namespace orvia::automation
