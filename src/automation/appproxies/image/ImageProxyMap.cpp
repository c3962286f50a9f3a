// CImageProxy's member table, in the order clients number the members (1 to 24).

#include "automation/appproxies/image/ImageProxy.h"

#include "automation/appproxies/MemberTable.h"

namespace orvia::automation {

namespace {

using ImageObjectP = CImageProxy;
constexpr VARTYPE kImageOut = VT_BYREF | VT_VARIANT;

// A by-reference argument the member may write; null when left out.
Variant* ImageOut(DispatchCall& call, size_t i)
{
    Variant& argument = call.MutableArg(i);
    if (argument.IsMissing() || !argument.IsByRef())
        return nullptr;
    return argument.ByRef();
}

// An argument the member only reads: the value a reference points at, or
// the value itself; null when left out.
const Variant* ImageIn(DispatchCall& call, size_t i)
{
    const Variant& argument = call.MutableArg(i);
    if (argument.IsMissing())
        return nullptr;
    return argument.IsByRef() && argument.BaseType() == VT_VARIANT ? argument.ByRef() : &argument;
}

CDispatchMap MakeImageObjectMap()
{
    CDispatchMap map;
    AddMethod<ImageObjectP>(map, "Save", {VT_BSTR, VT_BSTR}, VT_BOOL, [](ImageObjectP& p, DispatchCall& c) {
        return Variant::FromBool(p.Save(c.Text(0), c.Narrow(1)));
    });
    AddMethod<ImageObjectP>(map, "Load", {VT_BSTR, VT_BSTR, VT_VARIANT}, VT_VARIANT,
                      [](ImageObjectP& p, DispatchCall& c) { return p.Load(c.Text(0), c.Narrow(1), c.Arg(2)); });
    AddMethod<ImageObjectP>(map, "Size", {VT_BSTR, kImageOut, kImageOut}, VT_EMPTY, [](ImageObjectP& p, DispatchCall& c) {
        p.Size(c.Text(0), ImageOut(c, 1), ImageOut(c, 2));
        return Variant();
    });
    AddMethod<ImageObjectP>(map, "GetImageData", {kImageOut, kImageOut, kImageOut}, VT_EMPTY, [](ImageObjectP& p, DispatchCall& c) {
        p.GetImageData(ImageOut(c, 0), ImageOut(c, 1), ImageOut(c, 2));
        return Variant();
    });
    AddMethod<ImageObjectP>(map, "SetImageData", {kImageOut}, VT_EMPTY, [](ImageObjectP& p, DispatchCall& c) {
        p.SetImageData(ImageIn(c, 0));
        return Variant();
    });
    AddMethod<ImageObjectP>(map, "OpenSharedMemory", {VT_BSTR}, VT_BOOL,
                      [](ImageObjectP& p, DispatchCall& c) { return Variant::FromBool(p.OpenSharedMemory(c.Narrow(0))); });
    AddMethod<ImageObjectP>(map, "WriteToSharedMemory", {}, VT_BOOL,
                      [](ImageObjectP& p, DispatchCall&) { return Variant::FromBool(p.WriteToSharedMemory()); });
    AddMethod<ImageObjectP>(map, "ElementImageData", {kImageOut, VT_BSTR}, VT_EMPTY, [](ImageObjectP& p, DispatchCall& c) {
        p.ElementImageData(ImageOut(c, 0), c.Narrow(1));
        return Variant();
    });
    AddMethod<ImageObjectP>(map, "ToRGB", {VT_VARIANT, kImageOut, kImageOut, kImageOut, VT_VARIANT, VT_VARIANT, VT_VARIANT}, VT_BOOL,
                      [](ImageObjectP& p, DispatchCall& c) {
                          return Variant::FromBool(p.ToRGB(c.Arg(0), ImageOut(c, 1), ImageOut(c, 2), ImageOut(c, 3),
                                                           c.Arg(4), c.Arg(5), c.Arg(6)));
                      });
    AddMethod<ImageObjectP>(map, "FromRGBA", {VT_VARIANT, VT_I4, VT_I4, VT_VARIANT}, VT_BOOL,
                      [](ImageObjectP& p, DispatchCall& c) {
                          return Variant::FromBool(p.FromRGBA(c.Arg(0), c.Long(1), c.Long(2), c.Arg(3)));
                      });
    AddMethod<ImageObjectP>(map, "Dimensions", {kImageOut, kImageOut}, VT_BOOL, [](ImageObjectP& p, DispatchCall& c) {
        return Variant::FromBool(p.Dimensions(ImageOut(c, 0), ImageOut(c, 1)));
    });
    AddMethod<ImageObjectP>(map, "ElementFieldData", {kImageOut, VT_I4, VT_BOOL, VT_I4, VT_I4, VT_BOOL, VT_VARIANT, VT_VARIANT},
                      VT_EMPTY, [](ImageObjectP& p, DispatchCall& c) {
                          p.ElementFieldData(ImageOut(c, 0), c.Long(1), c.Bool(2), c.Long(3), c.Long(4), c.Bool(5),
                                             c.Arg(6), c.Arg(7));
                          return Variant();
                      });
    AddMethod<ImageObjectP>(map, "FromDIB", {kImageOut}, VT_BOOL,
                      [](ImageObjectP& p, DispatchCall& c) { return Variant::FromBool(p.FromDIB(ImageIn(c, 0))); });
    AddProperty<ImageObjectP>(
        map, "RemovePreMultiply", VT_BOOL, [](ImageObjectP& p) { return Variant::FromBool(p.GetRemovePreMultiply()); },
        [](ImageObjectP& p, const Variant& v) { p.SetRemovePreMultiply(v.Bool() ? 1 : static_cast<int32_t>(v.Int64())); });
    AddProperty<ImageObjectP>(
        map, "UsePBuffer", VT_BOOL, [](ImageObjectP& p) { return Variant::FromBool(p.GetUsePBuffer()); },
        [](ImageObjectP& p, const Variant& v) { p.SetUsePBuffer(v.Bool() ? 1 : static_cast<int32_t>(v.Int64())); });
    AddMethod<ImageObjectP>(map, "Effect", {VT_BSTR, VT_BSTR, VT_VARIANT, VT_VARIANT, VT_VARIANT, VT_VARIANT}, VT_I4,
                      [](ImageObjectP& p, DispatchCall& c) {
                          return Variant::FromI4(
                              p.Effect(c.Narrow(0), c.Narrow(1), c.Arg(2), c.Arg(3), c.Arg(4), c.Arg(5)));
                      });
    AddMethod<ImageObjectP>(map, "VariantTest", {kImageOut, kImageOut, kImageOut}, VT_BOOL, [](ImageObjectP& p, DispatchCall& c) {
        return Variant::FromBool(p.VariantTest(ImageOut(c, 0), ImageOut(c, 1), ImageOut(c, 2)));
    });
    AddMethod<ImageObjectP>(map, "JPEGTest", {kImageOut, kImageOut, kImageOut, kImageOut, kImageOut}, VT_BOOL, [](ImageObjectP& p, DispatchCall& c) {
        return Variant::FromBool(
            p.JPEGTest(ImageOut(c, 0), ImageOut(c, 1), ImageOut(c, 2), ImageOut(c, 3), ImageOut(c, 4)));
    });
    AddProperty<ImageObjectP>(
        map, "UseSquarePixelsForExport", VT_BOOL,
        [](ImageObjectP& p) { return Variant::FromBool(p.GetUseSquarePixelsForExport()); },
        [](ImageObjectP& p, const Variant& v) { p.SetUseSquarePixelsForExport(v.Int64() != 0 ? 1 : 0); });
    AddProperty<ImageObjectP>(
        map, "PixelAspectForExport", VT_R8, [](ImageObjectP& p) { return Variant::FromR8(p.GetPixelAspectForExport()); },
        [](ImageObjectP& p, const Variant& v) { p.SetPixelAspectForExport(v.Real()); });
    AddReadOnly<ImageObjectP>(map, "TextureName", VT_I4, [](ImageObjectP& p) { return Variant::FromI4(p.GetTextureName()); });
    AddMethod<ImageObjectP>(map, "GetImageData2", {kImageOut, kImageOut, kImageOut}, VT_EMPTY, [](ImageObjectP& p, DispatchCall& c) {
        p.GetImageData2(ImageOut(c, 0), ImageOut(c, 1), ImageOut(c, 2));
        return Variant();
    });
    AddMethod<ImageObjectP>(map, "SetFieldSize", {VT_I4, VT_I4}, VT_BOOL, [](ImageObjectP& p, DispatchCall& c) {
        return Variant::FromBool(p.SetFieldSize(c.Long(0), c.Long(1)));
    });
    AddMethod<ImageObjectP>(map, "UseFBSharedMemory", {}, VT_BOOL,
                      [](ImageObjectP& p, DispatchCall&) { return Variant::FromBool(p.UseFBSharedMemory()); });
    return map;
}

} // namespace

const CDispatchMap& CImageProxy::Map()
{
    static const CDispatchMap map = MakeImageObjectMap();
    return map;
}

} // namespace orvia::automation
