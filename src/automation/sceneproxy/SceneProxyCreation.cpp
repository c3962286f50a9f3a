// The scene proxy's object creation and import members: InsertObject and
// ImportFile hand the object type to the canvas view of the scene's
// document, which makes what the operator's command makes (its name, undo
// step, macro line and selection) in its current scene; AddFlipbook builds
// a flipbook of an image sequence there; AddClip drives the clip control
// panel (automation/ports/ClipControlPanel.h) and answers whether a clip
// node other than the scene's first node is there afterwards.
// CustomPrimitive and ProxyBasedPrimitive (objects drawn by plug-ins) are
// not built yet: they answer their empty results.
//
// The view is found under the proxy's lock; its operations run without it.

#include "automation/sceneproxy/SceneProxyRows.h"

#include "automation/AutomationMember.h"
#include "automation/MemberRows.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/ports/ClipControlPanel.h"
#include "automation/sceneproxy/SceneProxy.h"
#include "automation/sceneproxy/SceneProxyPrivate.h"
#include "scene/graph/SceneGraph.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "views/MfcglView.h"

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

} // namespace

void AddSceneCreationRows(CMemberRows& rows)
{
    using K = DispatchMemberKind;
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
    rows.AddFrom(own);
    rows.AddNeutral("CustomPrimitive", K::Method, {VT_BSTR}, VT_BSTR);
    rows.AddNeutral("ProxyBasedPrimitive", K::Method, {VT_VARIANT, VT_VARIANT, VT_VARIANT}, VT_EMPTY);
}

} // namespace orvia::automation
