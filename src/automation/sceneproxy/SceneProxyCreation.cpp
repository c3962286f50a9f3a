// The scene proxy's object creation and import members: InsertObject and
// ImportFile hand the object type to the canvas view of the scene's
// document, which makes what the operator's command makes (its name, undo
// step, macro line and selection) in its current scene; AddFlipbook builds
// a flipbook of an image sequence there; AddClip drives the clip control
// panel (automation/ports/ClipControlPanel.h) and answers whether a clip
// node other than the scene's first node is there afterwards.
// ProxyBasedPrimitive and CustomPrimitive add objects drawn by a loaded
// plug-in (found by its ProgID, or the effects board's by its title; text
// from a client never loads a library): a visible node of the given name
// in the view's current scene, bound to the plug-in when it is loaded.
//
// The view is found under the proxy's lock; its operations run without it.

#include "automation/sceneproxy/SceneProxyRows.h"

#include "automation/AutomationMember.h"
#include "automation/MemberRows.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/ports/ClipControlPanel.h"
#include "automation/ports/PluginList.h"
#include "automation/sceneproxy/SceneProxy.h"
#include "automation/sceneproxy/SceneProxyPrivate.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/ProxyBasedPrimitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "views/MfcglView.h"
#include "platform/dispatch/HResult.h"

#include <memory>

namespace orvia::automation {

namespace {

void SceneInsertObject(CSceneProxy& proxy, int16_t kind)
{
    RunMember(&proxy, "CSceneProxy::InsertObject",
              EntryLine("CSceneProxy::InsertObject", &proxy, QString::asprintf(",kind=%hd", kind)), [&] {
                  if (CMfcglView* view = SceneCanvasView(proxy))
                      view->InsertObjectOfType(kind);
              });
}

void SceneImportFile(CSceneProxy& proxy, int16_t kind, const QString& file)
{
    RunMember(&proxy, "CSceneProxy::ImportFile",
              EntryLine("CSceneProxy::ImportFile", &proxy, QString::asprintf(",kind=%hd,tzFile=\"", kind) + file +
                                                              QStringLiteral("\"")),
              [&] {
                  if (CMfcglView* view = SceneCanvasView(proxy))
                      view->ImportFileOfType(kind, file);
              });
}

bool SceneAddFlipbook(CSceneProxy& proxy, const QString& first, const QString& last, const QString& name)
{
    return RunMember(&proxy, "CSceneProxy::AddFlipbook",
                     EntryLine("CSceneProxy::AddFlipbook", &proxy,
                               QStringLiteral(",pFirstFile=\"%1\",pLastFile=\"%2\",pNodeName=\"%3\"").arg(first, last, name)),
                     [&] {
                         CMfcglView* view = SceneCanvasView(proxy);
                         return view && view->AddFlipbook(first, last, name);
                     });
}

bool SceneAddClip(CSceneProxy& proxy, const QString& clipFile, const QString& deviceName)
{
    return RunMember(&proxy, "CSceneProxy::AddClip",
                     EntryLine("CSceneProxy::AddClip", &proxy,
                               QStringLiteral(",zClipFile=\"%1\",zDeviceName=\"%2\"").arg(clipFile, deviceName)),
                     [&] {
                         IClipControlPanel* panel = ClipControlPanel();
                         if (!panel)
                             return false;
                         SceneProxyLock lock(proxy);
                         CNode* first = nullptr;
                         proxy.WithScene([&](CSceneGraph& scene) { first = scene.GetNextNode(nullptr); });
                         if (!panel->LoadAndAddClip(clipFile, deviceName) || !first)
                             return false;
                         bool found = false;
                         proxy.WithScene([&](CSceneGraph& scene) {
                             found = scene.ContainsNode(first) &&
                                 scene.FindNodeByPrimitiveId(ptype::Clip, first, nullptr) != nullptr;
                         });
                         return found;
                     });
}

// The effects board's objects: node types that begin with its kind's name,
// made by its plug-in (found by title among the loaded ones).
constexpr char kCreationBoardKind[] = "Vexo";
constexpr char kCreationBoardPlugin[] = "Rondel Vexo";
// New objects start at the view's current frame and keep the default end.
constexpr int32_t kCreationAtCurrentFrame = -1;
constexpr int32_t kCreationDefaultEnd = -1;

QString CreationText(const Variant& value)
{
    QString text;
    if (Failed(value.ChangeTypeToString(&text)))
        text.clear();
    return text;
}

// A plug-in driven object as a visible node named `nodeName` in the view's
// current scene, bound to the loaded plug-in of `progId` (unbound without
// it); the new object's name, empty when nothing was added.
QString CreationProxyBasedObject(CMfcglView& view, const QString& nodeName, const QString& progId, const QString& kind)
{
    CSceneGraph* scene = view.GetCurrentScene();
    if (!scene)
        return {};
    auto primitive = std::make_unique<CProxyBasedPrimitive>();
    primitive->Attach(progId, kind);
    // The node keys Transparency 0 at its first frame: the object is shown.
    CNode* node = view.CreateNode(primitive.get(), nodeName, 0.0, 0.0, 1.0, 1.0, false, kCreationAtCurrentFrame,
                                  kCreationDefaultEnd);
    if (!node)
        return {};
    CProxyBasedPrimitive* made = primitive.release(); // the node's now
    node->AddRef();
    const bool added = scene->AddLink(node, nullptr, -1, true) >= 0;
    node->Release();
    if (!added)
        return {};
    view.DrawNow();
    return made->GetObjectName().isEmpty() ? nodeName : made->GetObjectName();
}

QString SceneCustomPrimitive(CSceneProxy& proxy, const QString& nodeType)
{
    return RunMember(&proxy, "CSceneProxy::CustomPrimitive",
                     EntryLine("CSceneProxy::CustomPrimitive", &proxy, QStringLiteral(",szNodeType=\"%1\"").arg(nodeType)),
                     [&]() -> QString {
                         if (!nodeType.toLatin1().startsWith(kCreationBoardKind))
                             return {};
                         IPluginList* plugins = PluginList();
                         IAutomationPlugin* plugin =
                             plugins ? plugins->FindByTitle(QString::fromLatin1(kCreationBoardPlugin)) : nullptr;
                         CMfcglView* view = SceneCanvasView(proxy);
                         if (!plugin || !view)
                             return {};
                         return CreationProxyBasedObject(*view, nodeType, plugin->ProgID(), nodeType);
                     });
}

void SceneProxyBasedPrimitive(CSceneProxy& proxy, const Variant& nodeName, const Variant& progId, const Variant& objectName)
{
    const QString name = CreationText(nodeName);
    const QString plugin = CreationText(progId);
    const QString object = CreationText(objectName);
    RunMember(&proxy, "CSceneProxy::ProxyBasedPrimitive",
              EntryLine("CSceneProxy::ProxyBasedPrimitive", &proxy,
                        QStringLiteral(",pNodeName=\"%1\",pPluginProgID=\"%2\",pObjectName=\"%3\"").arg(name, plugin, object)),
              [&] {
                  if (CMfcglView* view = SceneCanvasView(proxy))
                      CreationProxyBasedObject(*view, name, plugin, object);
              });
}

} // namespace

void AddSceneCreationRows(CMemberRows& rows)
{
    using SceneP = CSceneProxy;
    CDispatchMap own;
    AddMethod<SceneP>(own, "InsertObject", {VT_I2}, VT_EMPTY, [](SceneP& p, DispatchCall& c) {
        SceneInsertObject(p, c.Short(0));
        return Variant();
    });
    AddMethod<SceneP>(own, "ImportFile", {VT_I2, VT_BSTR}, VT_EMPTY, [](SceneP& p, DispatchCall& c) {
        SceneImportFile(p, c.Short(0), c.Text(1));
        return Variant();
    });
    AddMethod<SceneP>(own, "AddFlipbook", {VT_BSTR, VT_BSTR, VT_BSTR}, VT_BOOL, [](SceneP& p, DispatchCall& c) {
        return Variant::FromBool(SceneAddFlipbook(p, c.Text(0), c.Text(1), c.Text(2)));
    });
    AddMethod<SceneP>(own, "AddClip", {VT_BSTR, VT_BSTR}, VT_BOOL, [](SceneP& p, DispatchCall& c) {
        return Variant::FromBool(SceneAddClip(p, c.Text(0), c.Text(1)));
    });
    AddMethod<SceneP>(own, "CustomPrimitive", {VT_BSTR}, VT_BSTR, [](SceneP& p, DispatchCall& c) {
        return Variant::FromString(SceneCustomPrimitive(p, c.Text(0)));
    });
    AddMethod<SceneP>(own, "ProxyBasedPrimitive", {VT_VARIANT, VT_VARIANT, VT_VARIANT}, VT_EMPTY,
                      [](SceneP& p, DispatchCall& c) {
                          SceneProxyBasedPrimitive(p, c.Arg(0), c.Arg(1), c.Arg(2));
                          return Variant();
                      });
    rows.AddFrom(own);
}

} // namespace orvia::automation
