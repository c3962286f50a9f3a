// The node proxy's identity members: name, id, description (the node's
// tag), type, visibility, legacy mode, SuppressUpdates and Delete.

#include "automation/nodeproxy/NodeProxy.h"

#include "automation/MemberRows.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/nodeproxy/NodeProxyRows.h"
#include "automation/AutomationMember.h"
#include "automation/appproxies/ChangeNotices.h"
#include "core/strings/StringConversions.h"
#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "platform/dispatch/Variant.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneDocument.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"

namespace orvia::automation {

namespace {

// Hint words of the notices these members send.
constexpr uint32_t kNodeNameHint = 13;          // name or tag, high word 0
constexpr uint16_t kNodeVisibleLow = 19;
constexpr uint16_t kNodeVisibleHigh = 2;
constexpr uint32_t kNodeAboutToGoHint = 5;
constexpr uint32_t kNodeSelectHint = (1u << 16) | 1u;
// Delete's log level.
constexpr int kNodeDeleteLogLevel = 3;

QString NodeIdentityText(const Variant& value)
{
    QString text;
    if (Failed(value.ChangeTypeToString(&text)))
        return QString();
    return text;
}

// The name or tag notice to the node's own scene's document.
void NodeIdentityChanged(CNode& node)
{
    CSceneGraph* scene = node.GetScene();
    if (ISceneDocument* document = scene ? SceneEditingDocument(*scene) : nullptr)
        document->UpdateAllViews(kNodeNameHint, &node);
}

// Every kind of primitive may be deleted by a client but the cameras and
// the global light (and one the scene keeps for itself).
bool NodeIsDeletable(const CNode& node)
{
    const CPrimitive* primitive = node.GetPrimitive();
    if (!primitive || !primitive->IsRemovable())
        return false;
    const int32_t type = primitive->GetTypeId();
    return type != ptype::OrthographicCamera && type != ptype::PerspectiveCamera && type != ptype::GlobalLight
           && type != ptype::ColladaCamera;
}

} // namespace

Variant CNodeProxy::GetName()
{
    return RunMember(this, "CNodeProxy::GetName", EntryLine("CNodeProxy::GetName", this), [&] {
        QString name;
        WithNode([&](CNode& node) { name = node.GetNodeName(); });
        return Variant::FromString(name);
    });
}

void CNodeProxy::SetName(const Variant& name)
{
    const QString text = NodeIdentityText(name);
    RunMember(this, "CNodeProxy::SetName", EntryLine("CNodeProxy::SetName", this, QStringLiteral(",name=\"%1\"").arg(text)),
              [&] {
                  if (text.isEmpty())
                      return;
                  WithNode([&](CNode& node) {
                      node.SetName(text);
                      NodeIdentityChanged(node);
                  });
              });
}

int32_t CNodeProxy::GetId()
{
    return RunMember(this, "CNodeProxy::GetId", EntryLine("CNodeProxy::GetId", this), [&] {
        int32_t id = -1;
        WithNode([&](CNode& node) { id = node.GetId(); });
        return id;
    });
}

Variant CNodeProxy::GetDescription()
{
    return RunMember(this, "CNodeProxy::GetDescription", EntryLine("CNodeProxy::GetDescription", this), [&] {
        QString tag;
        WithNode([&](CNode& node) { tag = AnsiToWide(node.GetTag()); });
        return Variant::FromString(tag);
    });
}

void CNodeProxy::SetDescription(const Variant& text)
{
    const QString tag = NodeIdentityText(text);
    RunMember(this, "CNodeProxy::SetDescription",
              EntryLine("CNodeProxy::SetDescription", this, QStringLiteral(",description=\"%1\"").arg(tag)), [&] {
                  WithNode([&](CNode& node) {
                      node.SetTag(WideToAnsi(tag));
                      NodeIdentityChanged(node);
                  });
              });
}

int32_t CNodeProxy::GetType()
{
    return RunMember(this, "CNodeProxy::Type", EntryLine("CNodeProxy::Type", this), [&] {
        int32_t type = 0;
        WithNode([&](CNode& node) { type = node.GetPrimitive() ? node.GetPrimitive()->GetTypeId() : 0; });
        return type;
    });
}

QString CNodeProxy::GetTypeString()
{
    return RunMember(this, "CNodeProxy::TypeString", EntryLine("CNodeProxy::TypeString", this), [&] {
        QString name;
        WithNode([&](CNode& node) { name = node.GetPrimitive() ? node.GetPrimitive()->GetTypeName() : QString(); });
        return name;
    });
}

bool CNodeProxy::GetVisible()
{
    return RunMember(this, "CNodeProxy::GetVisible", EntryLine("CNodeProxy::GetVisible", this), [&] {
        bool visible = false;
        WithNode([&](CNode& node) { visible = node.GetPrimitive() && node.GetPrimitive()->IsVisible(); });
        return visible;
    });
}

void CNodeProxy::SetVisible(bool visible)
{
    RunMember(this, "CNodeProxy::SetVisible",
              EntryLine("CNodeProxy::SetVisible", this, QString::asprintf(",bNewValue=%d", visible ? 1 : 0)), [&] {
                  bool changed = false;
                  WithNode([&](CNode& node) {
                      if (CPrimitive* primitive = node.GetPrimitive()) {
                          primitive->SetVisible(visible, 1);
                          changed = true;
                      }
                  });
                  if (changed)
                      NotifyNodeChanged(kNodeVisibleLow, kNodeVisibleHigh);
              });
}

// The legacy mode is the primitive's stored scaling-mode word: 1 makes a text
// window follow the rules of older messages (the node's scale stays out of
// its layout), as an insert into such a message sets it.
int32_t CNodeProxy::GetLegacyMode()
{
    return RunMember(this, "CNodeProxy::GetLegacyMode", EntryLine("CNodeProxy::GetLegacyMode", this), [&] {
        int32_t mode = 0;
        WithNode([&](CNode& node) {
            if (const CPrimitive* primitive = node.GetPrimitive())
                mode = primitive->GetScalingMode();
        });
        return mode;
    });
}

void CNodeProxy::SetLegacyMode(int32_t mode)
{
    RunMember(this, "CNodeProxy::SetLegacyMode",
              EntryLine("CNodeProxy::SetLegacyMode", this, QString::asprintf(",legacyMode:%d", mode)), [&] {
                  WithNode([&](CNode& node) {
                      if (CPrimitive* primitive = node.GetPrimitive())
                          primitive->SetScalingMode(mode);
                  });
              });
}

void CNodeProxy::Delete()
{
    RunMember(this, "CNodeProxy::Delete", QString(), [&] {
        CLogger::Instance().Log(kNodeDeleteLogLevel, "KOVA", "CNodeProxy::Delete(this:%p)", static_cast<void*>(this));
        WithNode([&](CNode& node) {
            ISceneDocument* document = node.GetScene() ? node.GetScene()->GetDocument() : Service<ISceneDocument>();
            if (!NodeIsDeletable(node) || !document)
                return;
            CSceneGraph* scene = node.GetScene() ? node.GetScene() : document->GetCurrentScene();
            if (!scene)
                return;
            const bool shown = scene == document->GetCurrentScene();
            if (shown)
                document->UpdateAllViews(kNodeAboutToGoHint, &node);
            // Detached first: the node's end must not reach this proxy.
            Detach();
            CNode* next = scene->RemoveNode(&node, true, false);
            if (scene->GetEventsNode())
                return;
            if (!next)
                next = scene->GetNextNode(nullptr);
            auto* timeline = dynamic_cast<CTimelineDoc*>(document);
            if (shown && timeline) {
                timeline->SelectNode(next, true, false, false);
                timeline->UpdateViews(nullptr, next, kNodeSelectHint & 0xFFFFu, kNodeSelectHint >> 16);
            }
        });
    });
}

void AddNodeIdentityRows(CMemberRows& rows)
{
    using NodeP = CNodeProxy;
    CDispatchMap own;
    AddReadOnly<NodeP>(own, "Type", VT_I4, [](NodeP& p) { return Variant::FromI4(p.GetType()); });
    AddReadOnly<NodeP>(own, "TypeString", VT_BSTR, [](NodeP& p) { return Variant::FromString(p.GetTypeString()); });
    AddProperty<NodeP>(own, "Name", VT_VARIANT, [](NodeP& p) { return p.GetName(); },
                       [](NodeP& p, const Variant& v) { p.SetName(v); });
    AddReadOnly<NodeP>(own, "Id", VT_I4, [](NodeP& p) { return Variant::FromI4(p.GetId()); });
    AddProperty<NodeP>(own, "Visible", VT_BOOL, [](NodeP& p) { return Variant::FromBool(p.GetVisible()); },
                       [](NodeP& p, const Variant& v) { p.SetVisible(v.Int64() != 0); });
    AddMethod<NodeP>(own, "Delete", {}, VT_EMPTY, [](NodeP& p, DispatchCall&) {
        p.Delete();
        return Variant();
    });
    AddMethod<NodeP>(own, "SuppressUpdates", {VT_BOOL}, VT_EMPTY, [](NodeP& p, DispatchCall& c) {
        p.SuppressUpdates(c.Bool(0));
        return Variant();
    });
    AddProperty<NodeP>(own, "LegacyMode", VT_I4, [](NodeP& p) { return Variant::FromI4(p.GetLegacyMode()); },
                       [](NodeP& p, const Variant& v) { p.SetLegacyMode(static_cast<int32_t>(v.Int64())); });
    AddProperty<NodeP>(own, "Description", VT_VARIANT, [](NodeP& p) { return p.GetDescription(); },
                       [](NodeP& p, const Variant& v) { p.SetDescription(v); });
    rows.AddFrom(own);
}

} // namespace orvia::automation
