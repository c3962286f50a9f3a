// The node proxy's masking members over the mask state the node's
// primitive keeps: its mask word (taking part in masking at all, allowed
// to be a mask source, luma source, ghost shown), its mask-source flag,
// its layer byte (active at mask layers 1 to 8) and its mask-inside flag.
// A detached proxy, or a node without a primitive, changes nothing and
// answers FALSE. The changes tell the node's views with the hint words 11
// and 54 at once (SuppressUpdates holds nothing back).

#include "automation/nodeproxy/NodeProxy.h"

#include "automation/AutomationMember.h"
#include "automation/MemberRows.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/elements/NodeSurfaceMembers.h"
#include "automation/nodeproxy/NodeProxyRows.h"
#include "platform/dispatch/DispatchCall.h"
#include "platform/dispatch/Variant.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"

namespace orvia::automation {

namespace {

using NodeP = CNodeProxy;

// Hint words of a change of the node's mask state.
constexpr uint32_t kMaskStateLow = 11;
constexpr uint32_t kMaskStateHigh = 54;
// The mask layers a primitive can be active at.
constexpr int32_t kFirstNodeMaskLayer = 1;
constexpr int32_t kLastNodeMaskLayer = 8;

// Runs body(primitive, node) on the node's primitive; false without one.
template <class Body>
bool WithMaskPrimitive(NodeP& proxy, Body&& body)
{
    bool reached = false;
    proxy.WithNode([&](CNode& node) {
        if (CPrimitive* primitive = node.GetPrimitive()) {
            reached = true;
            body(*primitive, node);
        }
    });
    return reached;
}

void NotifyMaskState(CNode& node)
{
    CNodeSurfaceMembers::UpdateViewsForNode(node, kMaskStateLow, kMaskStateHigh);
}

// Bit (layer - 1) of the layer byte, the shift taken modulo 32 as the
// word would take it: layers outside 1 to 8 find no bit.
bool MaskLayerBit(const CPrimitive& primitive, int32_t layer)
{
    const uint32_t shift = static_cast<uint32_t>(layer - 1) & 31u;
    return ((static_cast<uint32_t>(primitive.GetRenderLayerBits()) >> shift) & 1u) != 0;
}

QString MaskLayerArgument(int32_t layer)
{
    return QString::asprintf(",iLayer=%d", layer);
}

} // namespace

void CNodeProxy::SetMaskSource(bool source)
{
    RunMember(this, "CNodeProxy::SetMaskSource",
              EntryLine("CNodeProxy::SetMaskSource", this, QString::asprintf(",b=%d", source ? 1 : 0)), [&] {
                  WithMaskPrimitive(*this, [&](CPrimitive& primitive, CNode& node) {
                      if (!primitive.AllowsMaskSource())
                          return;
                      primitive.SetMaskObject(source);
                      NotifyMaskState(node);
                  });
              });
}

bool CNodeProxy::GetLumaMaskSource()
{
    return RunMember(this, "CNodeProxy::GetLumaSource", EntryLine("CNodeProxy::GetLumaSource", this), [&] {
        bool luma = false;
        WithMaskPrimitive(*this, [&](CPrimitive& primitive, CNode&) { luma = primitive.IsLumaSource(); });
        return luma;
    });
}

void CNodeProxy::SetLumaMaskSource(bool luma)
{
    RunMember(this, "CNodeProxy::SetLumaSource",
              EntryLine("CNodeProxy::SetLumaSource", this, QString::asprintf(",b=%d", luma ? 1 : 0)), [&] {
                  WithMaskPrimitive(*this, [&](CPrimitive& primitive, CNode& node) {
                      primitive.SetLumaSource(luma);
                      NotifyMaskState(node);
                  });
              });
}

bool CNodeProxy::GetShowMaskGhost()
{
    return RunMember(this, "CNodeProxy::GetShowSourceGhost", EntryLine("CNodeProxy::GetShowSourceGhost", this), [&] {
        bool shown = false;
        WithMaskPrimitive(*this, [&](CPrimitive& primitive, CNode&) { shown = primitive.GetShowSourceGhost(); });
        return shown;
    });
}

void CNodeProxy::SetShowMaskGhost(bool show)
{
    RunMember(this, "CNodeProxy::SetShowSourceGhost",
              EntryLine("CNodeProxy::SetShowSourceGhost", this, QString::asprintf(",b=%d", show ? 1 : 0)), [&] {
                  WithMaskPrimitive(*this, [&](CPrimitive& primitive, CNode& node) {
                      primitive.SetShowSourceGhost(show);
                      NotifyMaskState(node);
                  });
              });
}

void CNodeProxy::EnableMaskLayer(int32_t layer)
{
    RunMember(this, "CNodeProxy::EnableMaskLayer", EntryLine("CNodeProxy::EnableMaskLayer", this, MaskLayerArgument(layer)),
              [&] {
                  WithMaskPrimitive(*this, [&](CPrimitive& primitive, CNode& node) {
                      if (!primitive.TakesPartInMasking())
                          return;
                      if (layer >= kFirstNodeMaskLayer && layer <= kLastNodeMaskLayer)
                          primitive.AddToLayer(layer);
                      NotifyMaskState(node);
                  });
              });
}

void CNodeProxy::DisableMaskLayer(int32_t layer)
{
    RunMember(this, "CNodeProxy::DisableMaskLayer",
              EntryLine("CNodeProxy::DisableMaskLayer", this, MaskLayerArgument(layer)), [&] {
                  WithMaskPrimitive(*this, [&](CPrimitive& primitive, CNode& node) {
                      if (!primitive.TakesPartInMasking())
                          return;
                      if (layer >= kFirstNodeMaskLayer && layer <= kLastNodeMaskLayer)
                          primitive.RemoveFromLayer(layer);
                      NotifyMaskState(node);
                  });
              });
}

bool CNodeProxy::ActiveAtMaskLayer(int32_t layer)
{
    return RunMember(this, "CNodeProxy::ActiveAtMaskLayer",
                     EntryLine("CNodeProxy::ActiveAtMaskLayer", this, MaskLayerArgument(layer)), [&] {
                         bool active = false;
                         WithMaskPrimitive(*this, [&](CPrimitive& primitive, CNode&) {
                             active = primitive.TakesPartInMasking() && layer >= kFirstNodeMaskLayer &&
                                      layer <= kLastNodeMaskLayer && MaskLayerBit(primitive, layer);
                         });
                         return active;
                     });
}

void CNodeProxy::ClearMaskLayers()
{
    RunMember(this, "CNodeProxy::ClearMaskLayers", EntryLine("CNodeProxy::ClearMaskLayers", this), [&] {
        WithMaskPrimitive(*this, [&](CPrimitive& primitive, CNode& node) {
            primitive.ClearMaskLayers();
            NotifyMaskState(node);
        });
    });
}

bool CNodeProxy::IsValidMaskSource()
{
    return RunMember(this, "CNodeProxy::IsValidMaskSource", EntryLine("CNodeProxy::IsValidMaskSource", this), [&] {
        bool valid = false;
        WithMaskPrimitive(*this, [&](CPrimitive& primitive, CNode&) { valid = primitive.TakesPartInMasking(); });
        return valid;
    });
}

bool CNodeProxy::SetMaskInside(int32_t layer, bool inside)
{
    return RunMember(this, "CNodeProxy::SetMaskInside",
                     EntryLine("CNodeProxy::SetMaskInside", this,
                               QString::asprintf(",iLayer=%d,bSet=%d", layer, inside ? 1 : 0)),
                     [&] {
                         bool source = false;
                         WithMaskPrimitive(*this,
                                           [&](CPrimitive& primitive, CNode&) { source = primitive.IsMaskObject(); });
                         if (!source || !ActiveAtMaskLayer(layer))
                             return false;
                         // The flag is one for every layer.
                         return WithMaskPrimitive(
                             *this, [&](CPrimitive& primitive, CNode&) { primitive.SetMaskInvertedFor(layer, inside); });
                     });
}

bool CNodeProxy::GetMaskInside(int32_t layer)
{
    return RunMember(this, "CNodeProxy::GetMaskInside",
                     EntryLine("CNodeProxy::GetMaskInside", this, MaskLayerArgument(layer)), [&] {
                         bool inside = false;
                         WithMaskPrimitive(*this, [&](CPrimitive& primitive, CNode&) {
                             inside = primitive.IsMaskObject() && primitive.TakesPartInMasking() &&
                                      layer >= kFirstNodeMaskLayer && layer <= kLastNodeMaskLayer &&
                                      MaskLayerBit(primitive, layer) && primitive.IsMaskInvertedFor(layer);
                         });
                         return inside;
                     });
}

bool CNodeProxy::IsMaskSource(int32_t layer)
{
    return RunMember(this, "CNodeProxy::IsMaskSource", EntryLine("CNodeProxy::IsMaskSource", this,
                                                                  QString::asprintf(",layer=%d", layer)),
                     [&] {
                         bool source = false;
                         WithMaskPrimitive(*this,
                                           [&](CPrimitive& primitive, CNode&) { source = primitive.IsMaskOfLayer(layer); });
                         return source;
                     });
}

bool CNodeProxy::IsMaskTarget(int32_t layer)
{
    return RunMember(this, "CNodeProxy::IsMaskTarget", EntryLine("CNodeProxy::IsMaskTarget", this,
                                                                  QString::asprintf(",layer=%d", layer)),
                     [&] {
                         bool target = false;
                         WithMaskPrimitive(*this, [&](CPrimitive& primitive, CNode&) {
                             target = primitive.IsMaskedOnLayer(layer);
                         });
                         return target;
                     });
}

void AddNodeMasksRows(CMemberRows& rows)
{
    CDispatchMap own;
    AddMethod<NodeP>(own, "SetMaskSource", {VT_BOOL}, VT_EMPTY, [](NodeP& p, DispatchCall& c) {
        p.SetMaskSource(c.Bool(0));
        return Variant();
    });
    AddProperty<NodeP>(
        own, "IsLumaMaskSource", VT_BOOL, [](NodeP& p) { return Variant::FromBool(p.GetLumaMaskSource()); },
        [](NodeP& p, const Variant& v) { p.SetLumaMaskSource(v.Int64() != 0); });
    AddProperty<NodeP>(
        own, "ShowMaskGhost", VT_BOOL, [](NodeP& p) { return Variant::FromBool(p.GetShowMaskGhost()); },
        [](NodeP& p, const Variant& v) { p.SetShowMaskGhost(v.Int64() != 0); });
    AddMethod<NodeP>(own, "EnableMaskLayer", {VT_I4}, VT_EMPTY, [](NodeP& p, DispatchCall& c) {
        p.EnableMaskLayer(c.Long(0));
        return Variant();
    });
    AddMethod<NodeP>(own, "DisableMaskLayer", {VT_I4}, VT_EMPTY, [](NodeP& p, DispatchCall& c) {
        p.DisableMaskLayer(c.Long(0));
        return Variant();
    });
    AddMethod<NodeP>(own, "ActiveAtMaskLayer", {VT_I4}, VT_BOOL,
                     [](NodeP& p, DispatchCall& c) { return Variant::FromBool(p.ActiveAtMaskLayer(c.Long(0))); });
    AddMethod<NodeP>(own, "ClearMaskLayers", {}, VT_EMPTY, [](NodeP& p, DispatchCall&) {
        p.ClearMaskLayers();
        return Variant();
    });
    AddMethod<NodeP>(own, "IsValidMaskSource", {}, VT_BOOL,
                     [](NodeP& p, DispatchCall&) { return Variant::FromBool(p.IsValidMaskSource()); });
    AddMethod<NodeP>(own, "SetMaskInside", {VT_I4, VT_BOOL}, VT_BOOL, [](NodeP& p, DispatchCall& c) {
        return Variant::FromBool(p.SetMaskInside(c.Long(0), c.Bool(1)));
    });
    AddMethod<NodeP>(own, "GetMaskInside", {VT_I4}, VT_BOOL,
                     [](NodeP& p, DispatchCall& c) { return Variant::FromBool(p.GetMaskInside(c.Long(0))); });
    AddMethod<NodeP>(own, "IsMaskSource", {VT_I4}, VT_BOOL,
                     [](NodeP& p, DispatchCall& c) { return Variant::FromBool(p.IsMaskSource(c.Long(0))); });
    AddMethod<NodeP>(own, "IsMaskTarget", {VT_I4}, VT_BOOL,
                     [](NodeP& p, DispatchCall& c) { return Variant::FromBool(p.IsMaskTarget(c.Long(0))); });
    rows.AddFrom(own);
}

} // namespace orvia::automation
