// The node proxy's hierarchy members: parent, group, children, the
// node's elements and its scene.

#include "automation/nodeproxy/NodeProxy.h"

#include "automation/MemberRows.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/nodeproxy/NodeProxyRows.h"
#include "automation/AutomationMember.h"
#include "automation/elements/ElementProxyFactory.h"
#include "automation/sceneproxy/SceneProxy.h"
#include "platform/dispatch/Variant.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/window/Window2D.h"

#include <algorithm>

namespace orvia::automation {

namespace {

// The whole element of GetGroup.
constexpr int32_t kNodeWholeElement = -1;

// The child at `index` (0 or below: the first); null past the end.
CNode* NodeChildAt(const CNode& node, int32_t index)
{
    int32_t position = 0;
    for (CNode* child = node.GetNextChild(nullptr); child; child = node.GetNextChild(child), ++position) {
        if (position >= index)
            return child;
    }
    return nullptr;
}

int32_t NodeElementCountOf(CPrimitive& primitive)
{
    switch (primitive.GetTypeId()) {
    case ptype::Character3D:
    case ptype::WavefrontObject:
    case ptype::StudioObject:
    case ptype::Template3D:
    case ptype::PluginObject:
    case ptype::PictureObject:
        return primitive.GetSurfaceCount() + 1;
    case ptype::Image2D:
    case ptype::Flipbook:
    case ptype::Media:
        return 1;
    case ptype::TextWindow: {
        auto* window = dynamic_cast<CWindow2D*>(&primitive);
        if (!window)
            return 0;
        // The window's index space: its fields (region 0 is its own text),
        // the objects its text engine embeds, its rows.
        const int32_t embedded = window->LegacyWindow().DisplayData().EmbeddedMap().GetCount();
        return std::max(0, window->GetRegionCount() - 1) + std::max(0, embedded) + std::max(0, window->GetRowCount());
    }
    default:
        return 0;
    }
}

} // namespace

CDispatchObject* CNodeProxy::Parent()
{
    return RunMember(this, "CNodeProxy::Parent", EntryLine("CNodeProxy::Parent", this), [&] {
        CDispatchObject* proxy = nullptr;
        WithNode([&](CNode& node) { proxy = Sibling(node.GetParent()); });
        return proxy;
    });
}

bool CNodeProxy::IsInGroup()
{
    return RunMember(this, "CNodeProxy::IsInGroup", EntryLine("CNodeProxy::IsInGroup", this), [&] {
        bool grouped = false;
        WithNode([&](CNode& node) { grouped = node.GetParent() != nullptr; });
        return grouped;
    });
}

int32_t CNodeProxy::GetChildCount()
{
    return RunMember(this, "CNodeProxy::GetChildCount", EntryLine("CNodeProxy::GetChildCount", this), [&] {
        int32_t count = 0;
        WithNode([&](CNode& node) { count = node.GetChildCount(); });
        return count;
    });
}

CDispatchObject* CNodeProxy::GetChild(int32_t index)
{
    CDispatchObject* proxy = nullptr;
    if (!GetObject())
        return proxy;
    return RunMember(this, "CNodeProxy::GetChild",
                     EntryLine("CNodeProxy::GetChild", this, QString::asprintf(",index=%d", index)), [&] {
                         WithNode([&](CNode& node) { proxy = Sibling(NodeChildAt(node, index)); });
                         return proxy;
                     });
}

CDispatchObject* CNodeProxy::Child(const Variant& which)
{
    return RunMember(this, "CNodeProxy::Child", EntryLine("CNodeProxy::Child", this), [&] {
        Variant plain;
        if (Failed(which.CopyDeref(&plain)))
            return static_cast<CDispatchObject*>(nullptr);
        CDispatchObject* proxy = nullptr;
        WithNode([&](CNode& node) {
            switch (plain.Type()) {
            case VT_EMPTY:
            case VT_ERROR:
                proxy = Sibling(NodeChildAt(node, 0));
                break;
            case VT_I2:
            case VT_I4:
                proxy = Sibling(NodeChildAt(node, static_cast<int32_t>(plain.Int64())));
                break;
            case VT_BSTR: {
                const QString name = plain.String();
                for (CNode* child = node.GetNextChild(nullptr); child && !proxy; child = node.GetNextChild(child)) {
                    if (child->GetNodeName().compare(name, Qt::CaseInsensitive) == 0)
                        proxy = Sibling(child);
                }
                break;
            }
            case VT_DISPATCH: {
                auto* previous = dynamic_cast<CNodeProxy*>(DispatchOf(plain));
                auto* after = previous ? static_cast<CNode*>(previous->GetObject()) : nullptr;
                if (after && after->GetParent() == &node)
                    proxy = Sibling(node.GetNextChild(after));
                break;
            }
            default:
                break;
            }
        });
        return proxy;
    });
}

CDispatchObject* CNodeProxy::GetElement(int32_t index)
{
    return RunMember(this, "CNodeProxy::GetElement",
                     EntryLine("CNodeProxy::GetElement", this, QString::asprintf(",index=%d", index)), [&] {
                         CDispatchObject* element = nullptr;
                         // The element keeps this proxy as its Node.
                         WithNode([&](CNode& node) {
                             element = CreateElementObject(index, node.GetPrimitive(), &node, this);
                         });
                         return element;
                     });
}

int32_t CNodeProxy::ElementCount()
{
    return RunMember(this, "CNodeProxy::ElementCount", EntryLine("CNodeProxy::ElementCount", this), [&] {
        int32_t count = 0;
        WithNode([&](CNode& node) {
            if (CPrimitive* primitive = node.GetPrimitive())
                count = NodeElementCountOf(*primitive);
        });
        return count;
    });
}

CDispatchObject* CNodeProxy::GetGroup()
{
    return RunMember(this, "CNodeProxy::GetGroup", EntryLine("CNodeProxy::GetGroup", this), [&] {
        CDispatchObject* element = nullptr;
        WithNode([&](CNode& node) {
            CNode* parent = node.GetParent();
            if (parent)
                element = CreateElementObject(kNodeWholeElement, parent->GetPrimitive(), parent);
        });
        return element;
    });
}

CDispatchObject* CNodeProxy::GetScene()
{
    return RunMember(this, "CNodeProxy::GetScene", EntryLine("CNodeProxy::GetScene", this), [&] {
        CDispatchObject* scene = nullptr;
        WithNode([&](CNode& node) {
            if (CSceneGraph* graph = node.GetScene())
                scene = new CSceneProxy(*graph, m_owner ? m_owner->RootObject() : nullptr);
        });
        return scene;
    });
}

void AddNodeHierarchyRows(CMemberRows& rows)
{
    using NodeP = CNodeProxy;
    CDispatchMap own;
    AddReadOnly<NodeP>(own, "ElementCount", VT_I4, [](NodeP& p) { return Variant::FromI4(p.ElementCount()); });
    AddReadOnly<NodeP>(own, "ChildCount", VT_I4, [](NodeP& p) { return Variant::FromI4(p.GetChildCount()); });
    AddReadOnly<NodeP>(own, "Scene", VT_DISPATCH, [](NodeP& p) { return DispatchValue(p.GetScene()); });
    AddMethod<NodeP>(own, "Element", {VT_I4}, VT_DISPATCH,
                     [](NodeP& p, DispatchCall& c) { return DispatchValue(p.GetElement(c.Long(0))); });
    AddMethod<NodeP>(own, "GetChild", {VT_I4}, VT_DISPATCH,
                     [](NodeP& p, DispatchCall& c) { return DispatchValue(p.GetChild(c.Long(0))); });
    AddMethod<NodeP>(own, "Child", {VT_VARIANT}, VT_DISPATCH,
                     [](NodeP& p, DispatchCall& c) { return DispatchValue(p.Child(c.Arg(0))); });
    AddMethod<NodeP>(own, "IsInGroup", {}, VT_BOOL,
                     [](NodeP& p, DispatchCall&) { return Variant::FromBool(p.IsInGroup()); });
    AddMethod<NodeP>(own, "GetGroup", {}, VT_DISPATCH,
                     [](NodeP& p, DispatchCall&) { return DispatchValue(p.GetGroup()); });
    AddMethod<NodeP>(own, "Parent", {}, VT_DISPATCH, [](NodeP& p, DispatchCall&) { return DispatchValue(p.Parent()); });
    rows.AddFrom(own);
}

} // namespace orvia::automation
