// The scene proxy's node access: counting the nodes, a node by position or
// by name (the default member Element), all nodes, the selected ones, the
// active object, Select, and the shared lookups NodeFromVariant and GetView.

#include "automation/sceneproxy/SceneProxy.h"

#include "automation/AutomationMember.h"
#include "automation/AutomationWaits.h"
#include "automation/MemberRows.h"
#include "automation/appproxies/ChangeNotices.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/nodeproxy/NodeProxy.h"
#include "automation/sceneproxy/SceneProxyPrivate.h"
#include "automation/sceneproxy/SceneProxyRows.h"
#include "document/TimelineDoc.h"
#include "document/ports/MacroEngine.h"
#include "platform/dispatch/DispatchException.h"
#include "platform/log/Logger.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"

#include <vector>

namespace orvia::automation {

namespace {

// The level of the lines that say why Node or Element answered Nothing.
constexpr int kSceneNodeNullLogLevel = 3;
constexpr int kSceneSelectCatchLogLevel = 15;
// Select's flags: bit 0 a Ctrl-click, bit 2 a Shift-click.
constexpr int32_t kSceneSelectCtrl = 0x1;
constexpr int32_t kSceneSelectShift = 0x4;
// The notice after a selection: hint 1, high word 1.
constexpr uint32_t kSceneSelectHintLow = 1;
constexpr uint32_t kSceneSelectHintHigh = 1;

CTimelineDoc* SceneTimelineDoc(const CSceneGraph& scene)
{
    return dynamic_cast<CTimelineDoc*>(SceneEditingDocument(scene));
}

// The node at the 0-based position in node-id order; null out of range.
CNode* SceneNodeAt(const CSceneGraph& scene, int64_t position)
{
    if (position < 0)
        return nullptr;
    CNode* node = scene.GetNextNodeInTransform(nullptr, nullptr);
    for (; node && position > 0; --position)
        node = scene.GetNextNodeInTransform(node, nullptr);
    return node;
}

// Select's flags from its second argument: nothing, empty or a reference to
// such is 0; anything else must convert to an integer.
int32_t SceneSelectFlags(const Variant& extend)
{
    Variant plain;
    if (Failed(extend.CopyDeref(&plain)) || plain.IsMissing() || plain.BaseType() == VT_EMPTY)
        return 0;
    int32_t flags = 0;
    const HRESULT converted = plain.ChangeTypeToI4(&flags);
    if (Failed(converted))
        throw CDispatchException(converted, QStringLiteral("Unable to convert to integer"));
    return flags;
}

QString SceneLogText(const Variant& value)
{
    return QString::fromStdString(VariantToLogString(value));
}

} // namespace

CNode* CSceneProxy::NodeFromVariant(const Variant& which)
{
    Variant plain;
    if (Failed(which.CopyDeref(&plain)))
        return nullptr;
    if (plain.Type() == VT_DISPATCH) {
        auto* node = dynamic_cast<CNodeProxy*>(DispatchOf(plain));
        return node ? static_cast<CNode*>(node->GetObject()) : nullptr;
    }
    CNode* found = nullptr;
    WithScene([&](CSceneGraph& scene) { found = NodeOfScene(&scene, plain); });
    return found;
}

CNode* CSceneProxy::NodeOfScene(const CSceneGraph* scene, const Variant& which)
{
    Variant plain;
    if (!scene || Failed(which.CopyDeref(&plain)))
        return nullptr;
    switch (plain.Type()) {
    case VT_I2:
    case VT_I4:
        return SceneNodeAt(*scene, plain.Int64());
    case VT_BSTR:
        return scene->FindNodeMatching(plain.String(), nullptr);
    case VT_DISPATCH: {
        auto* proxy = dynamic_cast<CNodeProxy*>(DispatchOf(plain));
        auto* node = proxy ? static_cast<CNode*>(proxy->GetObject()) : nullptr;
        return node && node->GetScene() == scene ? node : nullptr;
    }
    default:
        return nullptr;
    }
}

IDocumentView* CSceneProxy::GetView()
{
    CTimelineDoc* document = nullptr;
    WithScene([&](CSceneGraph& scene) { document = SceneTimelineDoc(scene); });
    return document ? document->GetMfcglView() : nullptr;
}

int32_t CSceneProxy::GetNodeCount()
{
    return RunMember(this, "CSceneProxy::GetNodeCount", EntryLine("CSceneProxy::GetNodeCount", this), [&] {
        int32_t count = 0;
        WithScene([&](CSceneGraph& scene) { count = scene.NodeCount(); });
        return count;
    });
}

CDispatchObject* CSceneProxy::GetActiveObject()
{
    return RunMember(this, "CSceneProxy::GetActiveObject", EntryLine("CSceneProxy::GetActiveObject", this), [&] {
        QString error = kSceneErrInvalidScene;
        CDispatchObject* proxy = nullptr;
        WithScene([&](CSceneGraph& scene) {
            CTimelineDoc* document = SceneTimelineDoc(scene);
            CNode* node = document ? document->GetSelectedNode(&scene) : nullptr;
            proxy = NewNodeProxy(node);
            error = node ? (proxy ? QString() : kSceneErrInvalidItemProxy) : kSceneErrInvalidItem;
        });
        if (!error.isEmpty())
            ThrowMacroError(kErrInvalidItem, error);
        return proxy;
    });
}

void CSceneProxy::Select(const Variant& node, const Variant& extend)
{
    RunMember(this, "CSceneProxy::Select",
              EntryLine("CSceneProxy::Select", this,
                        QStringLiteral(",varNode=\"%1\",extend=\"%2\"").arg(SceneLogText(node), SceneLogText(extend))),
              [&] {
                  try {
                      SceneProxyLock lock(*this);
                      CNode* target = NodeFromVariant(node);
                      const bool attached = WithScene([](CSceneGraph&) {});
                      if (!attached)
                          SetMacroErrorText(kSceneErrInvalidScene);
                      else if (!target)
                          SetMacroErrorText(kSceneErrInvalidItem);
                      const int32_t flags = SceneSelectFlags(extend);
                      const bool ctrl = (flags & kSceneSelectCtrl) != 0;
                      const bool shift = (flags & kSceneSelectShift) != 0;
                      WithScene([&](CSceneGraph& scene) {
                          CTimelineDoc* document = SceneTimelineDoc(scene);
                          if (!document)
                              return;
                          if (target) {
                              document->SelectNode(target, true, ctrl, shift, &scene);
                          } else if (!ctrl && !shift) {
                              document->ClearTimelineSelection(&scene);
                              document->SetCurrentNode(nullptr, &scene);
                          }
                          document->UpdateViews(nullptr, target, kSceneSelectHintLow, kSceneSelectHintHigh);
                      });
                  } catch (const CDispatchException& error) {
                      // The script goes on; the engine keeps the reason.
                      CLogger::Instance().Log(kSceneSelectCatchLogLevel, "KOVA", "CSceneProxy::Select caught exception");
                      SetMacroErrorText(error.Text());
                  }
              });
}

bool CSceneProxy::Exists(const QString& name)
{
    return RunMember(this, "CSceneProxy::Exists",
                     EntryLine("CSceneProxy::Exists", this, QStringLiteral(",tObjName=\"%1\"").arg(name)), [&] {
                         bool found = false;
                         WithScene([&](CSceneGraph& scene) { found = scene.FindNodeMatching(name, nullptr) != nullptr; });
                         return found;
                     });
}

CDispatchObject* CSceneProxy::GetNode(int32_t index)
{
    return RunMember(this, "CSceneProxy::GetNode",
                     EntryLine("CSceneProxy::GetNode", this, QString::asprintf(",nodeidx=%d", index)), [&] {
                         QString error = kSceneErrInvalidScene;
                         CDispatchObject* proxy = nullptr;
                         WithScene([&](CSceneGraph& scene) {
                             if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(scene.NodeCount())) {
                                 error = kSceneErrInvalidNodeIndex;
                                 return;
                             }
                             CNode* node = SceneNodeAt(scene, index);
                             proxy = NewNodeProxy(node);
                             error = node && !proxy ? kSceneErrInvalidItemProxy : QString();
                         });
                         if (!error.isEmpty())
                             CLogger::Instance().Log(kSceneNodeNullLogLevel, "KOVA", "CSceneProxy::GetNode returning NULL : %s",
                                                     error.toLocal8Bit().constData());
                         return proxy;
                     });
}

Variant CSceneProxy::Nodes()
{
    return RunMember(this, "CSceneProxy::Nodes", EntryLine("CSceneProxy::Nodes", this), [&] {
        std::vector<Variant> proxies;
        WithScene([&](CSceneGraph& scene) {
            proxies.reserve(static_cast<size_t>(std::max(0, scene.NodeCount())));
            for (CNode* node = scene.GetNextNodeInTransform(nullptr, nullptr); node;
                 node = scene.GetNextNodeInTransform(node, nullptr))
                proxies.push_back(DispatchValue(NewNodeProxy(node)));
        });
        return Variant::FromArray(std::move(proxies));
    });
}

CDispatchObject* CSceneProxy::GetElement(const QString& name)
{
    return RunMember(this, "CSceneProxy::GetElement",
                     EntryLine("CSceneProxy::GetElement", this, QStringLiteral(",name=\"%1\"").arg(name)), [&] {
                         QString error = kSceneErrInvalidScene;
                         CDispatchObject* proxy = nullptr;
                         WithScene([&](CSceneGraph& scene) {
                             CNode* node = scene.FindNodeMatching(name, nullptr);
                             proxy = NewNodeProxy(node);
                             error = node ? (proxy ? QString() : kSceneErrInvalidItemProxy) : kSceneErrInvalidItem;
                         });
                         if (!error.isEmpty())
                             CLogger::Instance().Log(kSceneNodeNullLogLevel, "KOVA",
                                                     "CSceneProxy::GetElement returning NULL : %s",
                                                     error.toLocal8Bit().constData());
                         return proxy;
                     });
}

Variant CSceneProxy::GetSelectedNodes()
{
    return RunMember(this, "CSceneProxy::GetSelectedNodes", EntryLine("CSceneProxy::GetSelectedNodes", this), [&] {
        std::vector<Variant> proxies;
        WithScene([&](CSceneGraph& scene) {
            for (CNode* node = scene.GetNextTimelineNode(nullptr); node; node = scene.GetNextTimelineNode(node))
                proxies.push_back(DispatchValue(NewNodeProxy(node)));
        });
        return proxies.empty() ? Variant() : Variant::FromArray(std::move(proxies));
    });
}

void AddSceneNodeRows(CMemberRows& rows)
{
    using SceneP = CSceneProxy;
    CDispatchMap own;
    AddReadOnly<SceneP>(own, "NodeCount", VT_I4, [](SceneP& p) { return Variant::FromI4(p.GetNodeCount()); });
    AddReadOnly<SceneP>(own, "ActiveObject", VT_DISPATCH, [](SceneP& p) { return DispatchValue(p.GetActiveObject()); });
    AddMethod<SceneP>(own, "Select", {VT_VARIANT, VT_VARIANT}, VT_EMPTY, [](SceneP& p, DispatchCall& c) {
        p.Select(c.Arg(0), c.Arg(1));
        return Variant();
    });
    AddMethod<SceneP>(own, "Exists", {VT_BSTR}, VT_BOOL,
                      [](SceneP& p, DispatchCall& c) { return Variant::FromBool(p.Exists(c.Text(0))); });
    AddMethod<SceneP>(own, "Node", {VT_I4}, VT_DISPATCH,
                      [](SceneP& p, DispatchCall& c) { return DispatchValue(p.GetNode(c.Long(0))); });
    AddMethod<SceneP>(own, "Nodes", {}, VT_VARIANT, [](SceneP& p, DispatchCall&) { return p.Nodes(); });
    DispatchMember element;
    element.name = QStringLiteral("Element");
    element.kind = DispatchMemberKind::IndexedProperty;
    element.parameters = {VT_BSTR};
    element.result = VT_DISPATCH;
    element.get = [](CDispatchObject& self, DispatchCall& c) {
        return DispatchValue(static_cast<SceneP&>(self).GetElement(c.Text(0)));
    };
    own.Add(std::move(element));
    AddMethod<SceneP>(own, "GetSelectedNodes", {}, VT_VARIANT, [](SceneP& p, DispatchCall&) { return p.GetSelectedNodes(); });
    rows.AddFrom(own);
}

} // namespace orvia::automation
