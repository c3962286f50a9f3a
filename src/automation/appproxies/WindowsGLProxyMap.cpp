// The OpenGL proxy's member table, in the order that gives each member its id.

#include "automation/appproxies/WindowsGLProxy.h"

#include "automation/appproxies/MemberTable.h"

namespace orvia::automation {

namespace {

using P = CWindowsGLProxy;
constexpr VARTYPE kRef = VT_BYREF | VT_VARIANT;

Variant None()
{
    return Variant();
}

CDispatchMap MakeGLMap()
{
    CDispatchMap map;
    AddMethod<P>(map, "Begin", {VT_I4}, VT_EMPTY, [](P& p, DispatchCall& c) { p.Begin(c.Long(0)); return None(); });
    AddMethod<P>(map, "End", {}, VT_EMPTY, [](P& p, DispatchCall&) { p.End(); return None(); });
    AddMethod<P>(map, "Flush", {}, VT_EMPTY, [](P& p, DispatchCall&) { p.Flush(); return None(); });
    AddMethod<P>(map, "Finish", {}, VT_EMPTY, [](P& p, DispatchCall&) { p.Finish(); return None(); });
    AddMethod<P>(map, "Vertex2i", {VT_I4, VT_I4}, VT_EMPTY, [](P& p, DispatchCall& c) { p.Vertex2i(c.Long(0), c.Long(1)); return None(); });
    AddMethod<P>(map, "Color3f", {VT_R4, VT_R4, VT_R4}, VT_EMPTY, [](P& p, DispatchCall& c) { p.Color3f(c.Float(0), c.Float(1), c.Float(2)); return None(); });
    AddMethod<P>(map, "ReadPixels", {VT_I4, VT_I4, VT_I4, VT_I4, VT_I4, VT_I4, kRef}, VT_EMPTY, [](P& p, DispatchCall& c) { p.ReadPixels(c.Long(0), c.Long(1), c.Long(2), c.Long(3), c.Long(4), c.Long(5), c.Arg(6)); return None(); });
    AddMethod<P>(map, "Clear", {VT_I4}, VT_EMPTY, [](P& p, DispatchCall& c) { p.Clear(c.Long(0)); return None(); });
    AddMethod<P>(map, "Enable", {VT_I4}, VT_EMPTY, [](P& p, DispatchCall& c) { p.Enable(c.Long(0)); return None(); });
    AddMethod<P>(map, "Disable", {VT_I4}, VT_EMPTY, [](P& p, DispatchCall& c) { p.Disable(c.Long(0)); return None(); });
    AddMethod<P>(map, "IsEnabled", {VT_I4}, VT_BOOL, [](P& p, DispatchCall& c) { return Variant::FromBool(p.IsEnabled(c.Long(0))); });
    AddMethod<P>(map, "ShadeModel", {VT_I4}, VT_EMPTY, [](P& p, DispatchCall& c) { p.ShadeModel(c.Long(0)); return None(); });
    AddMethod<P>(map, "Color4f", {VT_R4, VT_R4, VT_R4, VT_R4}, VT_EMPTY, [](P& p, DispatchCall& c) { p.Color4f(c.Float(0), c.Float(1), c.Float(2), c.Float(3)); return None(); });
    AddMethod<P>(map, "Materialfv", {VT_I4, VT_I4, VT_VARIANT}, VT_EMPTY, [](P& p, DispatchCall& c) { p.Materialfv(c.Long(0), c.Long(1), c.Arg(2)); return None(); });
    AddMethod<P>(map, "Materialf", {VT_I4, VT_I4, VT_R4}, VT_EMPTY, [](P& p, DispatchCall& c) { p.Materialf(c.Long(0), c.Long(1), c.Float(2)); return None(); });
    AddMethod<P>(map, "GenLists", {VT_I4}, VT_I4, [](P& p, DispatchCall& c) { return Variant::FromI4(p.GenLists(c.Long(0))); });
    AddMethod<P>(map, "NewList", {VT_I4, VT_I4}, VT_EMPTY, [](P& p, DispatchCall& c) { p.NewList(c.Long(0), c.Long(1)); return None(); });
    AddMethod<P>(map, "EndList", {}, VT_EMPTY, [](P& p, DispatchCall&) { p.EndList(); return None(); });
    AddMethod<P>(map, "CallList", {VT_I4}, VT_EMPTY, [](P& p, DispatchCall& c) { p.CallList(c.Long(0)); return None(); });
    AddMethod<P>(map, "Translatef", {VT_R8, VT_R8, VT_R8}, VT_EMPTY, [](P& p, DispatchCall& c) { p.Translatef(c.Double(0), c.Double(1), c.Double(2)); return None(); });
    AddMethod<P>(map, "Scalef", {VT_R8, VT_R8, VT_R8}, VT_EMPTY, [](P& p, DispatchCall& c) { p.Scalef(c.Double(0), c.Double(1), c.Double(2)); return None(); });
    AddMethod<P>(map, "Vertex3f", {VT_R4, VT_R4, VT_R4}, VT_EMPTY, [](P& p, DispatchCall& c) { p.Vertex3f(c.Float(0), c.Float(1), c.Float(2)); return None(); });
    AddMethod<P>(map, "Normal3f", {VT_R4, VT_R4, VT_R4}, VT_EMPTY, [](P& p, DispatchCall& c) { p.Normal3f(c.Float(0), c.Float(1), c.Float(2)); return None(); });
    AddMethod<P>(map, "BlendFunc", {VT_I4, VT_I4}, VT_EMPTY, [](P& p, DispatchCall& c) { p.BlendFunc(c.Long(0), c.Long(1)); return None(); });
    AddMethod<P>(map, "DepthMask", {VT_I4}, VT_EMPTY, [](P& p, DispatchCall& c) { p.DepthMask(c.Long(0)); return None(); });
    AddMethod<P>(map, "DepthFunc", {VT_I4}, VT_EMPTY, [](P& p, DispatchCall& c) { p.DepthFunc(c.Long(0)); return None(); });
    AddMethod<P>(map, "GetIntegerv", {VT_I4, VT_I4}, VT_VARIANT, [](P& p, DispatchCall& c) { return p.GetIntegerv(c.Long(0), c.Long(1)); });
    AddMethod<P>(map, "GetBooleanv", {VT_I4, VT_I4}, VT_VARIANT, [](P& p, DispatchCall& c) { return p.GetBooleanv(c.Long(0), c.Long(1)); });
    AddMethod<P>(map, "GetDoublev", {VT_I4, VT_I4}, VT_VARIANT, [](P& p, DispatchCall& c) { return p.GetDoublev(c.Long(0), c.Long(1)); });
    AddMethod<P>(map, "UnProject", {VT_R8, VT_R8, VT_R8, VT_VARIANT, VT_VARIANT, VT_VARIANT, kRef, kRef, kRef}, VT_I4, [](P& p, DispatchCall& c) { return Variant::FromI4(p.UnProject(c.Double(0), c.Double(1), c.Double(2), c.Arg(3), c.Arg(4), c.Arg(5), c.Arg(6), c.Arg(7), c.Arg(8))); });
    AddMethod<P>(map, "Project", {VT_R8, VT_R8, VT_R8, VT_VARIANT, VT_VARIANT, VT_VARIANT, kRef, kRef, kRef}, VT_I4, [](P& p, DispatchCall& c) { return Variant::FromI4(p.Project(c.Double(0), c.Double(1), c.Double(2), c.Arg(3), c.Arg(4), c.Arg(5), c.Arg(6), c.Arg(7), c.Arg(8))); });
    AddMethod<P>(map, "GenTextures", {VT_I4, kRef}, VT_EMPTY, [](P& p, DispatchCall& c) { p.GenTextures(c.Long(0), c.Arg(1)); return None(); });
    AddMethod<P>(map, "IsTexture", {VT_I4}, VT_BOOL, [](P& p, DispatchCall& c) { return Variant::FromBool(p.IsTexture(c.Long(0))); });
    AddMethod<P>(map, "BindTexture", {VT_I4, VT_I4}, VT_EMPTY, [](P& p, DispatchCall& c) { p.BindTexture(c.Long(0), c.Long(1)); return None(); });
    AddMethod<P>(map, "DeleteTextures", {VT_I4, VT_VARIANT}, VT_EMPTY, [](P& p, DispatchCall& c) { p.DeleteTextures(c.Long(0), c.Arg(1)); return None(); });
    AddMethod<P>(map, "TexCoordf", {VT_VARIANT}, VT_EMPTY, [](P& p, DispatchCall& c) { p.TexCoordf(c.Arg(0)); return None(); });
    AddMethod<P>(map, "TexImage2D", {VT_I4, VT_I4, VT_I4, VT_I4, VT_I4, VT_I4, VT_I4, VT_I4, VT_VARIANT}, VT_EMPTY, [](P& p, DispatchCall& c) { p.TexImage2D(c.Long(0), c.Long(1), c.Long(2), c.Long(3), c.Long(4), c.Long(5), c.Long(6), c.Long(7), c.Arg(8)); return None(); });
    AddMethod<P>(map, "TexEnvi", {VT_I4, VT_I4, VT_I4}, VT_EMPTY, [](P& p, DispatchCall& c) { p.TexEnvi(c.Long(0), c.Long(1), c.Long(2)); return None(); });
    AddMethod<P>(map, "TexParameteri", {VT_I4, VT_I4, VT_I4}, VT_EMPTY, [](P& p, DispatchCall& c) { p.TexParameteri(c.Long(0), c.Long(1), c.Long(2)); return None(); });
    AddMethod<P>(map, "GetError", {}, VT_I4, [](P& p, DispatchCall&) { return Variant::FromI4(p.GetError()); });
    AddReadOnly<P>(map, "IsZarn", VT_BOOL, [](P& p) { return Variant::FromBool(p.GetIsZarn()); });
    return map;
}

} // namespace

const CDispatchMap& CWindowsGLProxy::Map()
{
    static const CDispatchMap map = MakeGLMap();
    return map;
}

} // namespace orvia::automation
