// The scene proxy's static object members: the custom objects of the
// scene's canvas document, drawn and edited by object plug-ins, which the
// message stores beside its nodes. Ids come from the document's counter and
// are never used twice. EditStaticObject runs an edit command on an object
// whose class a plug-in registered: the namespace editor the command names
// (a plug-in's editor component, else the built-in property grid), modal
// on the canvas view, as the object's context menu runs it.

#include "automation/sceneproxy/SceneProxyRows.h"

#include "automation/AutomationMember.h"
#include "automation/MemberRows.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/elements/CustomPrimitiveProxy.h"
#include "automation/sceneproxy/SceneProxy.h"
#include "automation/sceneproxy/SceneProxyPrivate.h"
#include "document/TimelineDoc.h"
#include "automation/ports/ObjectClasses.h"
#include "document/message/CustomPrimitive.h"
#include "platform/services/ServiceSlot.h"
#include "views/MfcglView.h"
#include "views/ports/ObjectPropertyMenu.h"

#include <memory>

namespace orvia::automation {

namespace {

// Runs body(document) under the proxy's lock while the scene and its
// document are there; `neutral` otherwise.
template <class Result, class Body>
Result StaticsWithDocument(CSceneProxy& proxy, const char* logName, const QString& arguments, Result neutral, Body body)
{
    return RunMember(&proxy, logName, EntryLine(logName, &proxy, arguments), [&] {
        SceneProxyLock lock(proxy);
        Result result = neutral;
        proxy.WithScene([&](CSceneGraph& scene) {
            if (CTimelineDoc* document = SceneCanvasDocument(scene))
                result = body(*document);
        });
        return result;
    });
}

void SceneEditStaticObject(CSceneProxy& proxy, int32_t commandId, int32_t id)
{
    StaticsWithDocument(proxy, "CSceneProxy::EditStaticObject", QString::asprintf(",commandID=%d,id=%d", commandId, id),
                        false, [&](CTimelineDoc& d) {
                            CCustomPrimitive* object = d.FindCustomPrimitive(id);
                            IObjectClasses* classes = ObjectClasses();
                            auto* editors = Service<views::IObjectPropertyMenu>();
                            int32_t classId = -1;
                            if (!object || !classes || !editors || !classes->LookupObject(object->GetClassName(), &classId))
                                return false;
                            return editors->RunEditorCommand(*object, commandId, classId, SceneCanvasView(proxy));
                        });
}

} // namespace

void AddSceneStaticRows(CMemberRows& rows)
{
    using SceneP = CSceneProxy;
    CDispatchMap own;
    AddReadOnly<SceneP>(own, "StaticObjectCount", VT_I4, [](SceneP& p) {
        return Variant::FromI4(StaticsWithDocument(p, "CSceneProxy::StaticObjectCount", QString(), 0,
                                                   [](CTimelineDoc& d) { return static_cast<int32_t>(d.CountCustomPrimitives()); }));
    });
    AddMethod<SceneP>(own, "AddStaticObject", {VT_BSTR}, VT_I4, [](SceneP& p, DispatchCall& c) {
        const QString name = c.Text(0);
        return Variant::FromI4(StaticsWithDocument(p, "CSceneProxy::AddStaticObject",
                                                   QStringLiteral(",objectName=\"%1\"").arg(name), -1, [&](CTimelineDoc& d) {
                                                       return d.AddCustomPrimitive(std::make_unique<CCustomPrimitive>(name));
                                                   }));
    });
    AddMethod<SceneP>(own, "DeleteStaticObject", {VT_I4}, VT_I4, [](SceneP& p, DispatchCall& c) {
        const int32_t id = c.Long(0);
        StaticsWithDocument(p, "CSceneProxy::DeleteStaticObject", QString::asprintf(",id=%d", id), false,
                            [&](CTimelineDoc& d) { return d.RemoveCustomPrimitive(id); });
        return Variant::FromI4(-1);
    });
    AddMethod<SceneP>(own, "StaticObject", {VT_I4, VT_BOOL}, VT_DISPATCH, [](SceneP& p, DispatchCall& c) {
        const int32_t index = c.Long(0);
        const bool byId = c.Bool(1);
        CDispatchObject* object = StaticsWithDocument<CDispatchObject*>(
            p, "CSceneProxy::StaticObject", QString::asprintf(",index=%d,byID=%u", index, byId ? 1u : 0u), nullptr,
            [&](CTimelineDoc& d) -> CDispatchObject* {
                CCustomPrimitive* found = byId ? d.FindCustomPrimitive(index) : d.GetCustomPrimitive(index);
                return found ? new CCustomPrimitiveProxy(found, nullptr, &p) : nullptr;
            });
        return DispatchValue(object);
    });
    AddMethod<SceneP>(own, "EditStaticObject", {VT_I4, VT_I4}, VT_EMPTY, [](SceneP& p, DispatchCall& c) {
        SceneEditStaticObject(p, c.Long(0), c.Long(1));
        return Variant();
    });
    rows.AddFrom(own);
}

} // namespace orvia::automation
