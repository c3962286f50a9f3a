// CFontProxy: the member table, in the order that fixes the member ids.
// Fields read and written as they stand go through two small helpers.

#include "automation/textproxies/FontProxy.h"

#include "automation/appproxies/MemberTable.h"
#include "text/engine2d/effectparams/EFFPAR.h"

namespace orvia::automation {

namespace {

using FontP = CFontProxy;

// An int field of the effect record.
void AddEffectLong(CDispatchMap& map, const char* name, int32_t EffparRecord::*field, const char* getLog,
                   const char* setLog)
{
    AddProperty<FontP>(
        map, name, VT_I4,
        [field, getLog](FontP& p) {
            return Variant::FromI4(p.WithRecords(getLog, [&](LogFontA&, EFFPAR& e) { return e.*field; }));
        },
        [field, setLog](FontP& p, const Variant& v) {
            const auto value = static_cast<int32_t>(v.Int64());
            p.WithRecords(setLog, [&](LogFontA&, EFFPAR& e) { e.*field = value; });
        });
}

void AddEffectDouble(CDispatchMap& map, const char* name, double EffparRecord::*field, const char* getLog,
                     const char* setLog)
{
    AddProperty<FontP>(
        map, name, VT_R8,
        [field, getLog](FontP& p) {
            return Variant::FromR8(p.WithRecords(getLog, [&](LogFontA&, EFFPAR& e) { return e.*field; }));
        },
        [field, setLog](FontP& p, const Variant& v) {
            const double value = v.Real();
            p.WithRecords(setLog, [&](LogFontA&, EFFPAR& e) { e.*field = value; });
        });
}

// A switch of the effect record kept as an int: 0 or 1.
void AddEffectSwitch(CDispatchMap& map, const char* name, int32_t EffparRecord::*field, const char* getLog,
                     const char* setLog)
{
    AddProperty<FontP>(
        map, name, VT_BOOL,
        [field, getLog](FontP& p) {
            return Variant::FromBool(p.WithRecords(getLog, [&](LogFontA&, EFFPAR& e) { return e.*field != 0; }));
        },
        [field, setLog](FontP& p, const Variant& v) {
            const int32_t value = v.Int64() != 0 ? 1 : 0;
            p.WithRecords(setLog, [&](LogFontA&, EFFPAR& e) { e.*field = value; });
        });
}

Variant FontObject(CDispatchObject* object)
{
    return DispatchValue(object);
}

CDispatchMap MakeFontMap()
{
    CDispatchMap map;
    AddProperty<FontP>(
        map, "Name", VT_BSTR, [](FontP& p) { return Variant::FromString(p.GetName()); },
        [](FontP& p, const Variant& v) { p.SetName(v.String()); });
    AddProperty<FontP>(
        map, "Height", VT_I4,
        [](FontP& p) {
            return Variant::FromI4(p.WithRecords("CFontProxy::GetHeight", [](LogFontA& f, EFFPAR&) { return f.lfHeight; }));
        },
        [](FontP& p, const Variant& v) { p.SetHeight(static_cast<int32_t>(v.Int64())); });
    AddProperty<FontP>(
        map, "Width", VT_I4,
        [](FontP& p) {
            return Variant::FromI4(p.WithRecords("CFontProxy::GetWidth", [](LogFontA& f, EFFPAR&) { return f.lfWidth; }));
        },
        [](FontP& p, const Variant& v) {
            const auto width = static_cast<int32_t>(v.Int64());
            p.WithRecords("CFontProxy::SetWidth", [&](LogFontA& f, EFFPAR&) { f.lfWidth = width; });
        });
    AddProperty<FontP>(
        map, "Italic", VT_BOOL,
        [](FontP& p) {
            return Variant::FromBool(
                p.WithRecords("CFontProxy::GetItalic", [](LogFontA& f, EFFPAR&) { return f.lfItalic != 0; }));
        },
        [](FontP& p, const Variant& v) {
            const auto italic = static_cast<uint8_t>(v.Int64() & 0xFF);
            p.WithRecords("CFontProxy::SetItalic", [&](LogFontA& f, EFFPAR&) { f.lfItalic = italic; });
        });
    AddProperty<FontP>(
        map, "Underline", VT_BOOL,
        [](FontP& p) {
            return Variant::FromBool(
                p.WithRecords("CFontProxy::GetUnderline", [](LogFontA& f, EFFPAR&) { return f.lfUnderline != 0; }));
        },
        [](FontP& p, const Variant& v) {
            const auto underline = static_cast<uint8_t>(v.Int64() & 0xFF);
            p.WithRecords("CFontProxy::SetUnderline", [&](LogFontA& f, EFFPAR&) { f.lfUnderline = underline; });
        });
    AddProperty<FontP>(
        map, "Bold", VT_BOOL,
        [](FontP& p) {
            return Variant::FromBool(p.WithRecords(
                "CFontProxy::GetBold", [](LogFontA& f, EFFPAR&) { return f.lfWeight > CFontProxy::kBoldThreshold; }));
        },
        [](FontP& p, const Variant& v) { p.SetBold(v.Int64() != 0); });
    AddProperty<FontP>(
        map, "EdgeCount", VT_I4, [](FontP& p) { return Variant::FromI4(p.EdgeCount()); },
        [](FontP& p, const Variant& v) { p.SetEdgeCount(static_cast<int32_t>(v.Int64())); });
    AddMethod<FontP>(map, "Edge", {VT_I4}, VT_DISPATCH,
                     [](FontP& p, DispatchCall& c) { return FontObject(p.Edge(c.Long(0))); });
    AddProperty<FontP>(
        map, "Color", VT_I4,
        [](FontP& p) {
            return Variant::FromI4(p.WithRecords("CFontProxy::GetColor", [](LogFontA&, EFFPAR& e) {
                return static_cast<int32_t>(e.faceColor);
            }));
        },
        [](FontP& p, const Variant& v) { p.SetColor(static_cast<int32_t>(v.Int64())); });
    AddProperty<FontP>(
        map, "ColorIndex", VT_I4, [](FontP& p) { return Variant::FromI4(p.GetColorIndex()); },
        [](FontP& p, const Variant& v) { p.SetColorIndex(static_cast<int32_t>(v.Int64())); });
    AddEffectDouble(map, "HorizShear", &EffparRecord::hShear, "CFontProxy::GetHorizShear", "CFontProxy::SetHorizShear");
    AddEffectDouble(map, "VerticalShear", &EffparRecord::vShear, "CFontProxy::GetVerticalShear",
                    "CFontProxy::SetVerticalShear");
    AddEffectSwitch(map, "HorizontalFlip", &EffparRecord::hFlip, "CFontProxy::GetHorizontalFlip",
                    "CFontProxy::SetHorizontalFlip");
    AddEffectSwitch(map, "VerticalFlip", &EffparRecord::vFlip, "CFontProxy::GetVerticalFlip",
                    "CFontProxy::SetVerticalFlip");
    AddEffectLong(map, "RotationAngle", &EffparRecord::rotate, "CFontProxy::GetRotationAngle",
                  "CFontProxy::SetRotationAngle");
    AddEffectDouble(map, "AspectRatio", &EffparRecord::aspect, "CFontProxy::GetAspectRatio",
                    "CFontProxy::SetAspectRatio");
    AddEffectLong(map, "XYFilter", &EffparRecord::antiAliasFilter, "CFontProxy::AntiAliasF", "CFontProxy::SetAntiAliasF");
    AddEffectLong(map, "Transparency", &EffparRecord::transparency, "CFontProxy::GetTransparency",
                  "CFontProxy::SetTransparency");
    AddEffectLong(map, "Blur", &EffparRecord::softness, "CFontProxy::Softness", "CFontProxy::SetSoftness");
    AddEffectLong(map, "Leading", &EffparRecord::leading, "CFontProxy::GetLeading", "CFontProxy::SetLeading");
    AddEffectLong(map, "Kerning", &EffparRecord::kerning, "CFontProxy::GetKerning", "CFontProxy::SetKerning");
    AddEffectLong(map, "SpaceWidth", &EffparRecord::spaceWidth, "CFontProxy::GetSpaceWidth",
                  "CFontProxy::SetSpaceWidth");
    AddReadOnly<FontP>(map, "DefaultSpaceWidth", VT_I4, [](FontP& p) { return Variant::FromI4(p.DefaultSpaceWidth()); });
    AddMethod<FontP>(map, "Update", {}, VT_EMPTY, [](FontP& p, DispatchCall&) {
        p.Update();
        return Variant();
    });
    AddProperty<FontP>(
        map, "HasTexture", VT_BOOL,
        [](FontP& p) {
            return Variant::FromBool(
                p.WithRecords("CFontProxy::GetHasTexture", [](LogFontA&, EFFPAR& e) { return e.faceHasTexture != 0; }));
        },
        [](FontP& p, const Variant& v) {
            // Only TRUE itself sets the switch.
            const bool on = v.Int64() == 1;
            p.WithRecords("CFontProxy::SetHasTexture", [&](LogFontA&, EFFPAR& e) { e.faceHasTexture = on ? 1 : 0; });
        });
    AddProperty<FontP>(
        map, "TexturePath", VT_BSTR,
        [](FontP& p) {
            return Variant::FromString(p.WithRecords("CFontProxy::GetTexturePath", [](LogFontA&, EFFPAR& e) {
                return QString::fromLocal8Bit(e.faceTexture, static_cast<int>(strnlen(e.faceTexture, sizeof(e.faceTexture))));
            }));
        },
        [](FontP& p, const Variant& v) { p.SetTexturePath(v.String()); });
    AddMethod<FontP>(map, "CharacterData", {VT_I4}, VT_DISPATCH,
                     [](FontP& p, DispatchCall& c) { return FontObject(p.CharacterData(c.Long(0))); });
    AddMethod<FontP>(map, "IsSame", {VT_DISPATCH}, VT_BOOL,
                     [](FontP& p, DispatchCall& c) { return Variant::FromBool(p.IsSame(DispatchOf(c.Arg(0)))); });
    AddMethod<FontP>(map, "ResetToDefault", {}, VT_EMPTY, [](FontP& p, DispatchCall&) {
        p.ResetToDefault();
        return Variant();
    });
    AddReadOnly<FontP>(map, "HasRamp", VT_BOOL, [](FontP& p) {
        return Variant::FromBool(
            p.WithRecords("CFontProxy::GetHasRamp", [](LogFontA&, EFFPAR& e) { return e.faceHasRamp != 0; }));
    });
    AddProperty<FontP>(
        map, "Weight", VT_I4,
        [](FontP& p) {
            return Variant::FromI4(p.WithRecords("CFontProxy::GetWeight", [](LogFontA& f, EFFPAR&) { return f.lfWeight; }));
        },
        [](FontP& p, const Variant& v) {
            const auto weight = static_cast<int32_t>(v.Int64());
            p.WithRecords("CFontProxy::SetWeight", [&](LogFontA& f, EFFPAR&) { f.lfWeight = weight; });
        });
    AddProperty<FontP>(
        map, "Style", VT_BSTR, [](FontP& p) { return Variant::FromString(p.GetStyle()); },
        [](FontP& p, const Variant& v) { p.SetStyle(v.String()); });
    return map;
}

} // namespace

const CDispatchMap& CFontProxy::Map()
{
    static const CDispatchMap map = MakeFontMap();
    return map;
}

} // namespace orvia::automation
