// CRowElementProxy: the member table, in the order that fixes the member ids.

#include "automation/elements/RowElementProxy.h"

#include "automation/appproxies/MemberTable.h"

namespace orvia::automation {

namespace {

using RowP = CRowElementProxy;

// A by-reference argument the member may write; null when the caller left it out.
Variant* RowOutArgument(DispatchCall& call, size_t i)
{
    Variant& argument = call.MutableArg(i);
    return argument.IsMissing() || !argument.IsByRef() ? nullptr : &argument;
}

void AddLong(CDispatchMap& map, const char* name, int32_t (RowP::*get)(), void (RowP::*set)(int32_t))
{
    AddProperty<RowP>(
        map, name, VT_I4, [get](RowP& p) { return Variant::FromI4((p.*get)()); },
        [set](RowP& p, const Variant& v) { (p.*set)(static_cast<int32_t>(v.Int64())); });
}

CDispatchMap MakeRowMap()
{
    CDispatchMap map(&CElementProxy::Map());
    AddLong(map, "Justify", &RowP::GetJustify, &RowP::SetJustify);
    AddReadOnly<RowP>(map, "RowNumber", VT_I4, [](RowP& p) { return Variant::FromI4(p.RowNumber()); });
    AddMethod<RowP>(map, "WriteCompositeGlyph", {VT_VARIANT}, VT_BOOL,
                    [](RowP& p, DispatchCall& c) { return Variant::FromBool(p.WriteCompositeGlyph(c.Arg(0))); });
    AddMethod<RowP>(map, "DeleteAll", {}, VT_EMPTY, [](RowP& p, DispatchCall&) {
        p.DeleteAll();
        return Variant();
    });
    AddMethod<RowP>(map, "GetCaretPos", {VT_BYREF | VT_VARIANT, VT_BYREF | VT_VARIANT, VT_BYREF | VT_VARIANT}, VT_BOOL,
                    [](RowP& p, DispatchCall& c) {
                        return Variant::FromBool(
                            p.GetCaretPos(RowOutArgument(c, 0), RowOutArgument(c, 1), RowOutArgument(c, 2)));
                    });
    AddMethod<RowP>(map, "HandleChar", {VT_I4, VT_VARIANT}, VT_EMPTY, [](RowP& p, DispatchCall& c) {
        p.HandleChar(c.Long(0), c.Arg(1));
        return Variant();
    });
    AddLong(map, "SelectedRowColor", &RowP::GetSelectedRowColor, &RowP::SetSelectedRowColor);
    AddLong(map, "RowColor", &RowP::GetRowColor, &RowP::SetRowColor);
    DispatchMember caret;
    caret.name = QStringLiteral("SetCaretPos");
    caret.kind = DispatchMemberKind::PropertyPut;
    caret.result = VT_I4;
    caret.put = [](CDispatchObject& self, DispatchCall&, const Variant& v) {
        static_cast<RowP&>(self).SetCaretPos(static_cast<int32_t>(v.Int64()));
    };
    map.Add(std::move(caret));
    AddMethod<RowP>(map, "SetActive", {}, VT_EMPTY, [](RowP& p, DispatchCall&) {
        p.SetActive();
        return Variant();
    });
    AddMethod<RowP>(map, "Element", {VT_I4}, VT_DISPATCH,
                    [](RowP& p, DispatchCall& c) { return DispatchValue(p.Element(c.Long(0))); });
    AddReadOnly<RowP>(map, "ElementCount", VT_I4, [](RowP& p) { return Variant::FromI4(p.ElementCount()); });
    AddMethod<RowP>(map, "TextWindow", {}, VT_DISPATCH,
                    [](RowP& p, DispatchCall&) { return DispatchValue(p.TextWindow()); });
    return map;
}

} // namespace

const CDispatchMap& CRowElementProxy::Map()
{
    static const CDispatchMap map = MakeRowMap();
    return map;
}

} // namespace orvia::automation
