// CRowBasedElementProxy: the member table, in the order that fixes the member ids.

#include "automation/elements/RowBasedElementProxy.h"

#include "automation/appproxies/MemberTable.h"

namespace orvia::automation {

namespace {

using FieldP = CRowBasedElementProxy;

CDispatchMap MakeRowBasedMap()
{
    CDispatchMap map(&CElementProxy::Map());
    AddReadOnly<FieldP>(map, "OrviaProperties", VT_DISPATCH,
                        [](FieldP& p) { return DispatchValue(p.OrviaProperties()); });
    AddReadOnly<FieldP>(map, "TemplateRect", VT_DISPATCH, [](FieldP& p) { return DispatchValue(p.TemplateRect()); });
    AddProperty<FieldP>(
        map, "UseTemplateRect", VT_BOOL, [](FieldP& p) { return Variant::FromBool(p.GetUseTemplateRect()); },
        [](FieldP& p, const Variant& v) { p.SetUseTemplateRect(v.Int64() != 0); });
    AddReadOnly<FieldP>(map, "Background", VT_DISPATCH, [](FieldP& p) { return DispatchValue(p.Background()); });
    AddReadOnly<FieldP>(map, "DBLink", VT_DISPATCH, [](FieldP& p) { return DispatchValue(p.DBLink()); });
    AddProperty<FieldP>(
        map, "Width", VT_I4, [](FieldP& p) { return Variant::FromI4(p.GetWidth()); },
        [](FieldP& p, const Variant& v) { p.SetWidth(static_cast<int32_t>(v.Int64())); });
    AddReadOnly<FieldP>(map, "TextWidth", VT_I4, [](FieldP& p) { return Variant::FromI4(p.TextWidth()); });
    AddMethod<FieldP>(map, "SetActive", {}, VT_EMPTY, [](FieldP& p, DispatchCall&) {
        p.SetActive();
        return Variant();
    });
    AddMethod<FieldP>(map, "NextTemplate", {}, VT_DISPATCH,
                      [](FieldP& p, DispatchCall&) { return DispatchValue(p.NextTemplate()); });
    AddMethod<FieldP>(map, "TextWindow", {}, VT_DISPATCH,
                      [](FieldP& p, DispatchCall&) { return DispatchValue(p.TextWindow()); });
    AddMethod<FieldP>(map, "DisplayCaret", {}, VT_EMPTY, [](FieldP& p, DispatchCall&) {
        p.DisplayCaret();
        return Variant();
    });
    AddProperty<FieldP>(
        map, "Height", VT_I4, [](FieldP& p) { return Variant::FromI4(p.GetHeight()); },
        [](FieldP& p, const Variant& v) { p.SetHeight(static_cast<int32_t>(v.Int64())); });
    AddReadOnly<FieldP>(map, "Region", VT_I4, [](FieldP& p) { return Variant::FromI4(p.GetRegion()); });
    AddMethod<FieldP>(map, "IsEmpty", {}, VT_BOOL, [](FieldP& p, DispatchCall&) { return Variant::FromBool(p.IsEmpty()); });
    AddMethod<FieldP>(map, "CopyContents", {VT_VARIANT}, VT_BOOL,
                      [](FieldP& p, DispatchCall& c) { return Variant::FromBool(p.CopyContents(c.Arg(0))); });
    AddReadOnly<FieldP>(map, "NDCTemplateRect", VT_DISPATCH,
                        [](FieldP& p) { return DispatchValue(p.NDCTemplateRect()); });
    return map;
}

} // namespace

const CDispatchMap& CRowBasedElementProxy::Map()
{
    static const CDispatchMap map = MakeRowBasedMap();
    return map;
}

} // namespace orvia::automation
