// CImageProxy's member table, in the order clients number the members (1 to 24).

#include "automation/app/image/ImageProxy.h"

#include "automation/app/MemberTable.h"

namespace orvia::automation {

namespace {

using ImageP = CImageProxy;
constexpr VARTYPE kOut = VT_BYREF | VT_VARIANT;

// A by-reference argument the member may write; null when left out.
Variant* ImageOut(DispatchCall& call, size_t i)
{
    Variant& argument = call.MutableArg(i);
    if (argument.IsMissing() || !argument.IsByRef())
        return nullptr;
    return argument.ByRef();
}

CDispatchMap MakeImageMap()
{
    CDispatchMap map;
    AddMethod<ImageP>(map, "Save", {VT_BSTR, VT_BSTR}, VT_BOOL, [](ImageP& p, DispatchCall& c) {
        return Variant::FromBool(p.Save(c.Text(0), c.Narrow(1)));
    });
    AddMethod<ImageP>(map, "Load", {VT_BSTR, VT_BSTR, VT_VARIANT}, VT_VARIANT,
                      [](ImageP& p, DispatchCall& c) { return p.Load(c.Text(0), c.Narrow(1), c.Arg(2)); });
    AddMethod<ImageP>(map, "Size", {VT_BSTR, kOut, kOut}, VT_EMPTY, [](ImageP& p, DispatchCall& c) {
        p.Size(c.Text(0), ImageOut(c, 1), ImageOut(c, 2));
        return Variant();
    });
    AddMethod<ImageP>(map, "GetImageData", {kOut, kOut, kOut}, VT_EMPTY, [](ImageP& p, DispatchCall& c) {
        p.GetImageData(ImageOut(c, 0), ImageOut(c, 1), ImageOut(c, 2));
        return Variant();
    });
    AddMethod<ImageP>(map, "SetImageData", {kOut}, VT_EMPTY, [](ImageP& p, DispatchCall& c) {
        p.SetImageData(ImageOut(c, 0));
        return Variant();
    });
    AddMethod<ImageP>(map, "OpenSharedMemory", {VT_BSTR}, VT_BOOL,
                      [](ImageP& p, DispatchCall& c) { return Variant::FromBool(p.OpenSharedMemory(c.Narrow(0))); });
    AddMethod<ImageP>(map, "WriteToSharedMemory", {}, VT_BOOL,
                      [](ImageP& p, DispatchCall&) { return Variant::FromBool(p.WriteToSharedMemory()); });
    AddMethod<ImageP>(map, "ElementImageData", {kOut, VT_BSTR}, VT_EMPTY, [](ImageP& p, DispatchCall& c) {
        p.ElementImageData(ImageOut(c, 0), c.Narrow(1));
        return Variant();
    });
    AddMethod<ImageP>(map, "ToRGB", {VT_VARIANT, kOut, kOut, kOut, VT_VARIANT, VT_VARIANT, VT_VARIANT}, VT_BOOL,
                      [](ImageP& p, DispatchCall& c) {
                          return Variant::FromBool(p.ToRGB(c.Arg(0), ImageOut(c, 1), ImageOut(c, 2), ImageOut(c, 3),
                                                           c.Arg(4), c.Arg(5), c.Arg(6)));
                      });
    AddMethod<ImageP>(map, "FromRGBA", {VT_VARIANT, VT_I4, VT_I4, VT_VARIANT}, VT_BOOL,
                      [](ImageP& p, DispatchCall& c) {
                          return Variant::FromBool(p.FromRGBA(c.Arg(0), c.Long(1), c.Long(2), c.Arg(3)));
                      });
    AddMethod<ImageP>(map, "Dimensions", {kOut, kOut}, VT_BOOL, [](ImageP& p, DispatchCall& c) {
        return Variant::FromBool(p.Dimensions(ImageOut(c, 0), ImageOut(c, 1)));
    });
    AddMethod<ImageP>(map, "ElementFieldData", {kOut, VT_I4, VT_BOOL, VT_I4, VT_I4, VT_BOOL, VT_VARIANT, VT_VARIANT},
                      VT_EMPTY, [](ImageP& p, DispatchCall& c) {
                          p.ElementFieldData(ImageOut(c, 0), c.Long(1), c.Bool(2), c.Long(3), c.Long(4), c.Bool(5),
                                             c.Arg(6), c.Arg(7));
                          return Variant();
                      });
    AddMethod<ImageP>(map, "FromDIB", {kOut}, VT_BOOL,
                      [](ImageP& p, DispatchCall& c) { return Variant::FromBool(p.FromDIB(ImageOut(c, 0))); });
    AddProperty<ImageP>(
        map, "RemovePreMultiply", VT_BOOL, [](ImageP& p) { return Variant::FromBool(p.GetRemovePreMultiply()); },
        [](ImageP& p, const Variant& v) { p.SetRemovePreMultiply(v.Bool() ? 1 : static_cast<int32_t>(v.Int64())); });
    AddProperty<ImageP>(
        map, "UsePBuffer", VT_BOOL, [](ImageP& p) { return Variant::FromBool(p.GetUsePBuffer()); },
        [](ImageP& p, const Variant& v) { p.SetUsePBuffer(v.Bool() ? 1 : static_cast<int32_t>(v.Int64())); });
    AddMethod<ImageP>(map, "Effect", {VT_BSTR, VT_BSTR, VT_VARIANT, VT_VARIANT, VT_VARIANT, VT_VARIANT}, VT_I4,
                      [](ImageP& p, DispatchCall& c) {
                          return Variant::FromI4(
                              p.Effect(c.Narrow(0), c.Narrow(1), c.Arg(2), c.Arg(3), c.Arg(4), c.Arg(5)));
                      });
    AddMethod<ImageP>(map, "VariantTest", {kOut, kOut, kOut}, VT_BOOL, [](ImageP& p, DispatchCall& c) {
        return Variant::FromBool(p.VariantTest(ImageOut(c, 0), ImageOut(c, 1), ImageOut(c, 2)));
    });
    AddMethod<ImageP>(map, "JPEGTest", {kOut, kOut, kOut, kOut, kOut}, VT_BOOL, [](ImageP& p, DispatchCall& c) {
        return Variant::FromBool(
            p.JPEGTest(ImageOut(c, 0), ImageOut(c, 1), ImageOut(c, 2), ImageOut(c, 3), ImageOut(c, 4)));
    });
    AddProperty<ImageP>(
        map, "UseSquarePixelsForExport", VT_BOOL,
        [](ImageP& p) { return Variant::FromBool(p.GetUseSquarePixelsForExport()); },
        [](ImageP& p, const Variant& v) { p.SetUseSquarePixelsForExport(v.Int64() != 0 ? 1 : 0); });
    AddProperty<ImageP>(
        map, "PixelAspectForExport", VT_R8, [](ImageP& p) { return Variant::FromR8(p.GetPixelAspectForExport()); },
        [](ImageP& p, const Variant& v) { p.SetPixelAspectForExport(v.Real()); });
    AddReadOnly<ImageP>(map, "TextureName", VT_I4, [](ImageP& p) { return Variant::FromI4(p.GetTextureName()); });
    AddMethod<ImageP>(map, "GetImageData2", {kOut, kOut, kOut}, VT_EMPTY, [](ImageP& p, DispatchCall& c) {
        p.GetImageData2(ImageOut(c, 0), ImageOut(c, 1), ImageOut(c, 2));
        return Variant();
    });
    AddMethod<ImageP>(map, "SetFieldSize", {VT_I4, VT_I4}, VT_BOOL, [](ImageP& p, DispatchCall& c) {
        return Variant::FromBool(p.SetFieldSize(c.Long(0), c.Long(1)));
    });
    AddMethod<ImageP>(map, "UseFBSharedMemory", {}, VT_BOOL,
                      [](ImageP& p, DispatchCall&) { return Variant::FromBool(p.UseFBSharedMemory()); });
    return map;
}

} // namespace

const CDispatchMap& CImageProxy::Map()
{
    static const CDispatchMap map = MakeImageMap();
    return map;
}

} // namespace orvia::automation
