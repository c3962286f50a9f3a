// The node proxy's service members: a plug-in's content update of the
// node's object, its custom property sets, the hot spots of one of its
// transformations, its auto-follow settings and its auto-hide condition.

#include "automation/nodeproxy/NodeProxy.h"

#include "automation/AutomationMember.h"
#include "automation/MemberRows.h"
#include "automation/appproxies/AutoFollowProxy.h"
#include "automation/appproxies/ChangeNotices.h"
#include "automation/appproxies/HotSpotMgrProxy.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/elements/RowBasedElementProxy.h"
#include "automation/elements/Template3DProxy.h"
#include "automation/nodeproxy/NodeProxyRows.h"
#include "automation/ports/CustomPropertyStore.h"
#include "automation/ports/HotSpots.h"
#include "automation/transitionproxies/TransitionConditionProxy.h"
#include "mainframe/MainFrame.h"
#include "platform/log/Logger.h"
#include "platform/messaging/Messaging.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneDocument.h"
#include "scene/primitive/Primitive.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "transitions/TransitionConditionContent.h"
#include "views/CanvasViewMessages.h"

namespace orvia::automation {

namespace {

using NodeP = CNodeProxy;

// The views hear of a changed auto-hide: hint 19 with the node.
constexpr uint32_t kAutoHideHint = 19;
const QString kServicesNoNode = QStringLiteral("no node");

QString ServiceNodeName(CNodeProxy& proxy)
{
    QString name = kServicesNoNode;
    proxy.WithNode([&](CNode& node) { name = QString::fromStdString(node.GetName()); });
    return name;
}

// The condition the object's auto-hide names: its names, by GUID or by name.
struct AutoHideNames
{
    bool change = false; // false: the value is of a kind that changes nothing
    QString names;       // empty: the condition goes
    bool byGuid = false;
};

AutoHideNames AutoHideNamesOf(const Variant& value)
{
    Variant plain;
    if (Failed(value.CopyDeref(&plain)))
        return {};
    switch (plain.Type()) {
    case VT_EMPTY: return {true, QString(), false};
    case VT_BSTR: return {true, plain.String(), plain.String().startsWith(QLatin1Char('{'))};
    case VT_DISPATCH: break;
    default: return {};
    }
    CDispatchObject* object = DispatchOf(plain);
    if (!object)
        return {true, QString(), false};
    AutoHideNames named;
    if (auto* region = dynamic_cast<CRowBasedElementProxy*>(object)) {
        region->ReachField([&](CWindow2D&, CLegacyRowBased& field) {
            named = {true, QString::fromStdString(field.PropertyGUID()), true};
        });
    } else if (auto* templ = dynamic_cast<C3DTemplateProxy*>(object)) {
        templ->ReachElement([&](CPrimitive* primitive, CNode*) {
            if (primitive)
                named = {true, primitive->GetObjectName(), true};
        });
    }
    return named;
}

void ApplyAutoHide(CNode& node, CPrimitive& primitive, CSceneGraph& scene, const AutoHideNames& named)
{
    primitive.SetContentCondition(named.names, QString(), named.byGuid);
    if (auto* content = dynamic_cast<CTransitionConditionContent*>(primitive.GetContentCondition()))
        content->SetMatchByObjectId(named.byGuid);
    bool changed = false;
    scene.BuildAutoFollowList(&changed, nullptr);
    if (ISceneDocument* document = SceneEditingDocument(scene))
        document->UpdateAllViews(kAutoHideHint, &node);
}

} // namespace

HRESULT CNodeProxy::Update(int32_t region, int32_t source, int32_t operation, const QString& data)
{
    const QByteArray text = data.toLocal8Bit();
    return RunMember(
        this, "CNodeProxy::Update",
        EntryLine("CNodeProxy::Update", this,
                  QString::asprintf(",region=%d,src=%d,op=%d,data=\"%s\"", region, source, operation, text.constData())),
        [&]() -> HRESULT {
            CMainFrame* frame = Service<CMainFrame>();
            views::ObjectUpdateRequest request;
            const bool attached = WithNode([&](CNode& node) {
                request = {&node, node.GetLivenessToken(), region, source, operation, text.toStdString()};
            });
            const QByteArray name = ServiceNodeName(*this).toLocal8Bit();
            if (!frame || !attached) {
                CLogger::Instance().Log(7, "Plugin", "FAILED Cont.Update to node \"%s\" (%d, %d, %d, %-20.20s)",
                                        name.constData(), region, source, operation, text.constData());
                return E_POINTER;
            }
            if (CLogger::Instance().IsEnabled())
                CLogger::Instance().Log(1, "Plugin", "Cont.Update to node \"%s\" (%d, %d, %d, %-20.20s)", name.constData(),
                                        region, source, operation, text.constData());
            // The main frame hands the record to the canvas view (0 without one).
            intptr_t answer = 0;
            SendMessage(frame->Receiver(), msg::UWM_UPDATE_OBJECT, 0, 0,
                        MakePayload<views::ObjectUpdateRequest>(std::move(request)), kInfinite, &answer);
            return static_cast<HRESULT>(answer);
        });
}

CDispatchObject* CNodeProxy::Properties(const QString& name)
{
    return RunMember(this, "CNodeProxy::GetProperties",
                     EntryLine("CNodeProxy::GetProperties", this, QStringLiteral(",properties=\"%1\"").arg(name)),
                     [&]() -> CDispatchObject* {
                         CDispatchObject* set = nullptr;
                         WithNode([&](CNode& node) {
                             CPrimitive* primitive = node.GetPrimitive();
                             if (!primitive)
                                 return;
                             const QString qualified =
                                 name.contains(QLatin1String("::")) || ClientContext().isEmpty() ? name : ClientContext() + name;
                             // The object's container is keyed by its identifier. Unlike an
                             // element's Properties, a namespace the container does not hold
                             // yet is not added: it answers Nothing.
                             ICustomPropertyStore* store = CustomPropertyStore();
                             const QString key = store ? primitive->GetPropertyKey(true, false) : QString();
                             if (!key.isEmpty())
                                 set = store->FindProperty(key, qualified);
                             if (CLogger::Instance().IsEnabled())
                                 CLogger::Instance().Log(set ? 1 : 3, "Primitive Load",
                                                         "%s properties for \"%s\" %s, namespace \"%s\"",
                                                         set ? "Getting" : "NOT getting", node.GetName().c_str(),
                                                         primitive->GetObjectName().toLocal8Bit().constData(),
                                                         qualified.toLocal8Bit().constData());
                         });
                         return set;
                     });
}

CDispatchObject* CNodeProxy::GetHotSpotMgr(const QString& transition)
{
    return RunMember(this, "CNodeProxy::GetHotSpotMgr",
                     EntryLine("CNodeProxy::GetHotSpotMgr", this, QStringLiteral(",cszTransitionName=%1").arg(transition)),
                     [&]() -> CDispatchObject* {
                         CDispatchObject* proxy = nullptr;
                         // The touch subsystem's managers; none while it is not installed.
                         ITransformationHotSpots* hotSpots = Service<ITransformationHotSpots>();
                         WithNode([&](CNode& node) {
                             const QString name = transition.isEmpty() ? node.GetTransformationName() : transition;
                             IHotSpotMgr* manager =
                                 hotSpots && node.FindTransformation(name) ? hotSpots->GetHotSpotMgr(node, name) : nullptr;
                             if (manager)
                                 proxy = new CHotSpotMgrProxy(manager);
                         });
                         return proxy;
                     });
}

CDispatchObject* CNodeProxy::GetAutoFollowSettings()
{
    return RunMember(this, "CNodeProxy::GetAutoFollowSettings", EntryLine("CNodeProxy::GetAutoFollowSettings", this),
                     [&]() -> CDispatchObject* {
                         CDispatchObject* proxy = nullptr;
                         WithNode([&](CNode& node) { proxy = new CAutoFollowProxy(&node); });
                         return proxy;
                     });
}

Variant CNodeProxy::GetAutoHide()
{
    return RunMember(this, "CNodeProxy::GetAutoHide", EntryLine("CNodeProxy::GetAutoHide", this), [&] {
        Variant result;
        WithNode([&](CNode& node) {
            CPrimitive* primitive = node.GetPrimitive();
            if (!primitive)
                return;
            // A copy each time: the proxy owns it, and changing it leaves
            // the object's own condition alone.
            std::unique_ptr<ITransitionCondition> copy = primitive->CloneContentCondition();
            std::unique_ptr<CTransitionCondition> owned(dynamic_cast<CTransitionCondition*>(copy.get()));
            if (owned)
                copy.release();
            result = DispatchValue(CreateOwningConditionProxy(std::move(owned)));
        });
        return result;
    });
}

void CNodeProxy::SetAutoHide(const Variant& value)
{
    RunMember(this, "CNodeProxy::SetAutoHide",
              EntryLine("CNodeProxy::SetAutoHide", this,
                        QStringLiteral(",AutoHide=\"%1\"").arg(QString::fromStdString(VariantToLogString(value)))),
              [&] {
                  const AutoHideNames named = AutoHideNamesOf(value);
                  if (!named.change)
                      return;
                  WithNode([&](CNode& node) {
                      CPrimitive* primitive = node.GetPrimitive();
                      CSceneGraph* scene = node.GetScene();
                      if (primitive && scene)
                          ApplyAutoHide(node, *primitive, *scene, named);
                  });
              });
}

void AddNodeServicesRows(CMemberRows& rows)
{
    CDispatchMap own;
    AddMethod<NodeP>(own, "Properties", {VT_BSTR}, VT_DISPATCH,
                     [](NodeP& p, DispatchCall& c) { return DispatchValue(p.Properties(c.Text(0))); });
    AddMethod<NodeP>(own, "Update", {VT_I4, VT_I4, VT_I4, VT_BSTR}, VT_ERROR, [](NodeP& p, DispatchCall& c) {
        return Variant::FromError(p.Update(c.Long(0), c.Long(1), c.Long(2), c.Text(3)));
    });
    AddMethod<NodeP>(own, "GetHotSpotMgr", {VT_BSTR}, VT_DISPATCH,
                     [](NodeP& p, DispatchCall& c) { return DispatchValue(p.GetHotSpotMgr(c.Text(0))); });
    AddMethod<NodeP>(own, "GetAutoFollowSettings", {}, VT_DISPATCH,
                     [](NodeP& p, DispatchCall&) { return DispatchValue(p.GetAutoFollowSettings()); });
    AddProperty<NodeP>(
        own, "AutoHide", VT_VARIANT, [](NodeP& p) { return p.GetAutoHide(); },
        [](NodeP& p, const Variant& v) { p.SetAutoHide(v); });
    rows.AddFrom(own);
}

} // namespace orvia::automation
