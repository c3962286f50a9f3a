// C3DTemplateProxy: the member table, in the order that fixes the member ids.

#include "automation/elements/Template3DProxy.h"

#include "automation/appproxies/MemberTable.h"

namespace orvia::automation {

namespace {

using T3P = C3DTemplateProxy;
using Sw = C3DTemplateProxy::Switch;

void AddSwitch(CDispatchMap& map, const char* name, Sw which)
{
    AddProperty<T3P>(
        map, name, VT_BOOL, [which](T3P& p) { return Variant::FromBool(p.GetSwitch(which)); },
        [which](T3P& p, const Variant& v) { p.SetSwitch(which, v.Int64() != 0); });
}

void AddLong(CDispatchMap& map, const char* name, int32_t (T3P::*get)(), void (T3P::*set)(int32_t))
{
    AddProperty<T3P>(
        map, name, VT_I4, [get](T3P& p) { return Variant::FromI4((p.*get)()); },
        [set](T3P& p, const Variant& v) { (p.*set)(static_cast<int32_t>(v.Int64())); });
}

void AddObject(CDispatchMap& map, const char* name, CDispatchObject* (T3P::*get)())
{
    AddReadOnly<T3P>(map, name, VT_DISPATCH, [get](T3P& p) { return DispatchValue((p.*get)()); });
}

CDispatchMap MakeTemplate3DMap()
{
    CDispatchMap map(&CElementProxy::Map());
    AddObject(map, "TemplateRect", &T3P::TemplateRect);
    AddObject(map, "Background", &T3P::Background);
    AddObject(map, "DBLink", &T3P::DBLink);
    AddLong(map, "Width", &T3P::GetWidth, &T3P::SetWidth);
    AddReadOnly<T3P>(map, "TextWidth", VT_I4, [](T3P& p) { return Variant::FromI4(p.TextWidth()); });
    AddMethod<T3P>(map, "SetActive", {}, VT_EMPTY, [](T3P& p, DispatchCall&) {
        p.SetActive();
        return Variant();
    });
    AddMethod<T3P>(map, "NextTemplate", {}, VT_DISPATCH,
                   [](T3P& p, DispatchCall&) { return DispatchValue(p.NextTemplate()); });
    AddLong(map, "Height", &T3P::GetHeight, &T3P::SetHeight);
    AddSwitch(map, "SizeToFitWidth", Sw::kSizeToFitWidth);
    AddSwitch(map, "SizeToFitHeight", Sw::kSizeToFitHeight);
    AddLong(map, "TemplateID", &T3P::GetTemplateID, &T3P::SetTemplateID);
    AddLong(map, "JustificationX", &T3P::GetJustificationX, &T3P::SetJustificationX);
    AddLong(map, "JustificationY", &T3P::GetJustificationY, &T3P::SetJustificationY);
    AddSwitch(map, "AutoErase", Sw::kAutoErase);
    AddSwitch(map, "WordWrap", Sw::kWordWrap);
    AddSwitch(map, "Numeric", Sw::kNumeric);
    AddProperty<T3P>(
        map, "VLUpdateEnable", VT_BOOL, [](T3P& p) { return Variant::FromBool(p.GetVLUpdateEnable()); },
        [](T3P& p, const Variant& v) { p.SetVLUpdateEnable(v.Int64() != 0); });
    AddProperty<T3P>(
        map, "ExternalUpdateEnable", VT_BOOL, [](T3P& p) { return Variant::FromBool(p.GetExternalUpdateEnable()); },
        [](T3P& p, const Variant& v) { p.SetExternalUpdateEnable(v.Int64() != 0); });
    AddSwitch(map, "AllCaps", Sw::kAllCaps);
    AddMethod<T3P>(map, "ResetClipBounds", {}, VT_EMPTY, [](T3P& p, DispatchCall&) {
        p.ResetClipBounds();
        return Variant();
    });
    AddMethod<T3P>(map, "SetDefaultLang", {VT_VARIANT}, VT_EMPTY, [](T3P& p, DispatchCall& c) {
        p.SetDefaultLang(c.Arg(0));
        return Variant();
    });
    AddSwitch(map, "RTLMode", Sw::kRTLMode);
    AddSwitch(map, "AnimateElements", Sw::kAnimateElements);
    AddSwitch(map, "HorizontalTyping", Sw::kHorizontalTyping);
    AddSwitch(map, "JustifyClipBounds", Sw::kJustifyClipBounds);
    AddSwitch(map, "Homogenous", Sw::kHomogenous);
    AddObject(map, "RectReference", &T3P::RectReference);
    AddObject(map, "TemplateRectReference", &T3P::TemplateRectReference);
    AddLong(map, "Supersample", &T3P::GetSupersample, &T3P::SetSupersample);
    AddSwitch(map, "CorrectForOverlap", Sw::kCorrectForOverlap);
    AddLong(map, "TilingMode", &T3P::GetTilingMode, &T3P::SetTilingMode);
    AddObject(map, "NDCTemplateRect", &T3P::NDCTemplateRect);
    AddSwitch(map, "UseTemplateRect", Sw::kUseTemplateRect);
    AddReadOnly<T3P>(map, "Region", VT_I4, [](T3P& p) { return Variant::FromI4(p.GetRegion()); });
    AddSwitch(map, "UseOutlineAA", Sw::kUseOutlineAA);
    AddReadOnly<T3P>(map, "RowCount", VT_I4, [](T3P& p) { return Variant::FromI4(p.RowCount()); });
    AddLong(map, "MaxRows", &T3P::GetMaxRows, &T3P::SetMaxRows);
    AddProperty<T3P>(
        map, "SizeToFitMinimum", VT_R8, [](T3P& p) { return Variant::FromR8(p.GetSizeToFitMinimum()); },
        [](T3P& p, const Variant& v) { p.SetSizeToFitMinimum(v.Real()); });
    AddReadOnly<T3P>(map, "SizeToFitScaleWidth", VT_R8, [](T3P& p) { return Variant::FromR8(p.SizeToFitScaleWidth()); });
    AddReadOnly<T3P>(map, "SizeToFitScaleHeight", VT_R8,
                     [](T3P& p) { return Variant::FromR8(p.SizeToFitScaleHeight()); });
    AddMethod<T3P>(map, "IsEmpty", {}, VT_BOOL, [](T3P& p, DispatchCall&) { return Variant::FromBool(p.IsEmpty()); });
    AddMethod<T3P>(map, "CopyContents", {VT_VARIANT}, VT_BOOL,
                   [](T3P& p, DispatchCall& c) { return Variant::FromBool(p.CopyContents(c.Arg(0))); });
    AddLong(map, "DigitSubstitution", &T3P::GetDigitSubstitution, &T3P::SetDigitSubstitution);
    // After the others, so that every earlier member keeps its number.
    AddObject(map, "NDCRect", &T3P::NDCRect);
    return map;
}

} // namespace

const CDispatchMap& C3DTemplateProxy::Map()
{
    static const CDispatchMap map = MakeTemplate3DMap();
    return map;
}

} // namespace orvia::automation
