// The node proxy's surface members: surface names, textures and effect
// parameters, over the node's object (automation/elements/NodeSurfaceMembers)
// while the proxy reaches its node.

#include "automation/nodeproxy/NodeProxy.h"

#include "automation/AutomationMember.h"
#include "automation/MemberRows.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/elements/NodeSurfaceMembers.h"
#include "automation/nodeproxy/NodeProxyRows.h"
#include "platform/dispatch/DispatchCall.h"
#include "platform/dispatch/Variant.h"

namespace orvia::automation {

namespace {

using NodeP = CNodeProxy;

Variant NodeSurfaceNames(NodeP& proxy)
{
    return RunMember(&proxy, "GetSurfaceNames", EntryLine("CNodeProxy::GetSurfaceNames", &proxy), [&] {
        QString names;
        proxy.WithNode([&](CNode& node) { names = CNodeSurfaceMembers::SurfaceNames(node); });
        return Variant::FromString(names);
    });
}

Variant NodeSurfaceTex(NodeP& proxy, int32_t surface, int32_t unit)
{
    return RunMember(&proxy, "GetSurfaceTexName",
                     EntryLine("CNodeProxy::GetSurfaceTexName", &proxy,
                               QString::asprintf(",surf=%d,unit=%d", surface, unit)),
                     [&] {
                         QString name;
                         proxy.WithNode([&](CNode& node) { name = CNodeSurfaceMembers::SurfaceTex(node, surface, unit); });
                         return Variant::FromString(name);
                     });
}

Variant NodeSurfaceUnits(NodeP& proxy, int32_t surface)
{
    return RunMember(&proxy, "GetSurfaceTexUnits",
                     EntryLine("CNodeProxy::GetSurfaceTexUnits", &proxy, QString::asprintf(",surf=%d", surface)), [&] {
                         int32_t units = 0;
                         proxy.WithNode([&](CNode& node) { units = CNodeSurfaceMembers::SurfaceUnits(node, surface); });
                         return Variant::FromI4(units);
                     });
}

Variant NodeApplyTexture(NodeP& proxy, int32_t surface, int32_t unit, const QString& path)
{
    return RunMember(&proxy, "ApplyTexture",
                     EntryLine("CNodeProxy::ApplyTexture", &proxy,
                               QString::asprintf(",surf=%d,unit=%d,path=", surface, unit) + path),
                     [&] {
                         // The Part passes no result on: a refused texture is silent.
                         proxy.WithNode([&](CNode& node) {
                             (void)CNodeSurfaceMembers::ApplyNodeTexture(node, surface, unit, path);
                         });
                         return Variant();
                     });
}

Variant NodeSetEffectParam(NodeP& proxy, const QString& effect, const QString& parameter, const Variant& value)
{
    return RunMember(&proxy, "SetEffectParam",
                     EntryLine("CNodeProxy::SetEffectParam", &proxy, QStringLiteral(",effect=") + effect +
                                                                          QStringLiteral(",param=") + parameter),
                     [&] {
                         int32_t result = CNodeSurfaceMembers::kNoSuchEffect;
                         proxy.WithNode([&](CNode& node) {
                             result = CNodeSurfaceMembers::SetEffectParam(node, effect, parameter, value);
                         });
                         return Variant::FromI4(result);
                     });
}

Variant NodeGetEffectParam(NodeP& proxy, const QString& effect, const QString& parameter)
{
    return RunMember(&proxy, "GetEffectParam",
                     EntryLine("CNodeProxy::GetEffectParam", &proxy, QStringLiteral(",effect=") + effect +
                                                                          QStringLiteral(",param=") + parameter),
                     [&] {
                         Variant value;
                         proxy.WithNode([&](CNode& node) {
                             value = CNodeSurfaceMembers::GetEffectParam(node, effect, parameter);
                         });
                         return value;
                     });
}

} // namespace

void AddNodeSurfacesRows(CMemberRows& rows)
{
    CDispatchMap own;
    AddReadOnly<NodeP>(own, "SurfaceNames", VT_BSTR, [](NodeP& p) { return NodeSurfaceNames(p); });
    AddMethod<NodeP>(own, "SurfaceTex", {VT_I4, VT_I4}, VT_BSTR,
                     [](NodeP& p, DispatchCall& c) { return NodeSurfaceTex(p, c.Long(0), c.Long(1)); });
    AddMethod<NodeP>(own, "SurfaceUnits", {VT_I4}, VT_I4,
                     [](NodeP& p, DispatchCall& c) { return NodeSurfaceUnits(p, c.Long(0)); });
    AddMethod<NodeP>(own, "ApplyTexture", {VT_I4, VT_I4, VT_BSTR}, VT_EMPTY,
                     [](NodeP& p, DispatchCall& c) { return NodeApplyTexture(p, c.Long(0), c.Long(1), c.Text(2)); });
    AddMethod<NodeP>(own, "SetEffectParam", {VT_BSTR, VT_BSTR, VT_VARIANT}, VT_BOOL, [](NodeP& p, DispatchCall& c) {
        return NodeSetEffectParam(p, c.Text(0), c.Text(1), c.Arg(2));
    });
    AddMethod<NodeP>(own, "GetEffectParam", {VT_BSTR, VT_BSTR}, VT_VARIANT,
                     [](NodeP& p, DispatchCall& c) { return NodeGetEffectParam(p, c.Text(0), c.Text(1)); });
    rows.AddFrom(own);
}

} // namespace orvia::automation
