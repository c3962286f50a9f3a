// The scene proxy's template, GUID and property-set lookups. Built: the
// template field by number, by name or being edited (Template,
// SelectedTemplate, GetTemplate). The others are not built yet: each
// answers its empty result.

#include "automation/sceneproxy/SceneProxyRows.h"

#include "automation/AutomationMember.h"
#include "automation/MemberRows.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/elements/RowBasedElementProxy.h"
#include "automation/ports/ElementCanvas.h"
#include "automation/sceneproxy/SceneProxy.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/window/Window2D.h"

namespace orvia::automation {

namespace {

// The field proxy of a template element the scene found in a text window.
CDispatchObject* SceneFieldProxyOf(void* element, CPrimitive* primitive)
{
    auto* window = dynamic_cast<CWindow2D*>(primitive);
    auto* field = static_cast<CLegacy2DElement*>(element);
    if (!window || !field || !field->RowBased())
        return nullptr;
    return new CRowBasedElementProxy(window, field->RowBased());
}

// The field being edited in the canvas view's edited text window, when that
// window belongs to `scene`.
CDispatchObject* SceneEditedFieldOf(CSceneGraph& scene)
{
    IElementCanvas* canvas = Service<IElementCanvas>();
    CWindow2D* window = canvas && canvas->HasActiveView() ? canvas->ActiveTextWindow() : nullptr;
    CNode* node = window ? window->GetOwnerNode() : nullptr;
    if (!node || node->GetScene() != &scene)
        return nullptr;
    return SceneFieldProxyOf(window->GetActiveTemplateElement(), window);
}

} // namespace

CDispatchObject* CSceneProxy::SelectedTemplate(int32_t fieldNumber)
{
    return RunMember(this, "CSceneProxy::GetSelectedTemplate",
                     EntryLine("CSceneProxy::GetSelectedTemplate", this, QString::asprintf(",fieldNumber=%d", fieldNumber)),
                     [&]() -> CDispatchObject* {
                         CDispatchObject* field = nullptr;
                         WithScene([&](CSceneGraph& scene) {
                             if (fieldNumber == -1)
                                 field = SceneEditedFieldOf(scene);
                             void* element = nullptr;
                             CPrimitive* window = nullptr;
                             if (!field && scene.FindSelectedTemplate(fieldNumber, &element, &window))
                                 field = SceneFieldProxyOf(element, window);
                         });
                         return field;
                     });
}

CDispatchObject* CSceneProxy::GetTemplate(const Variant& name)
{
    const Variant& value = name.IsByRef() && name.ByRef() ? *name.ByRef() : name;
    const QString text = value.String();
    return RunMember(this, "CSceneProxy::GetTemplateByName",
                     EntryLine("CSceneProxy::GetTemplateByName", this, QStringLiteral(",zTemplateName=\"%1\"").arg(text)),
                     [&]() -> CDispatchObject* {
                         CDispatchObject* field = nullptr;
                         WithScene([&](CSceneGraph& scene) {
                             void* element = nullptr;
                             CPrimitive* window = nullptr;
                             if (!text.isEmpty() && scene.FindTemplateByName(text, &element, &window))
                                 field = SceneFieldProxyOf(element, window);
                         });
                         return field;
                     });
}

CDispatchObject* CSceneProxy::Template(const Variant& which)
{
    const Variant& value = which.IsByRef() && which.ByRef() ? *which.ByRef() : which;
    switch (value.BaseType()) {
    case VT_EMPTY:
    case VT_ERROR:
        return SelectedTemplate(-1);
    case VT_I2:
    case VT_I4:
        return SelectedTemplate(static_cast<int32_t>(value.Int64()));
    case VT_BSTR:
        return GetTemplate(value);
    default:
        return RunMember(this, "CSceneProxy::Template", EntryLine("CSceneProxy::Template", this),
                         []() -> CDispatchObject* { return nullptr; });
    }
}

void AddSceneTemplateRows(CMemberRows& rows)
{
    using K = DispatchMemberKind;
    using SceneP = CSceneProxy;
    rows.AddNeutral("Properties", K::Method, {VT_BSTR}, VT_DISPATCH);
    rows.AddNeutral("ElementFromGUID", K::Method, {VT_BSTR}, VT_DISPATCH);
    rows.AddNeutral("Templates", K::Method, {VT_I4}, VT_VARIANT);
    rows.AddNeutral("SurfaceFromGUID", K::Method, {VT_BSTR}, VT_DISPATCH);
    rows.AddNeutral("GetAutoSpacingGroup", K::Method, {VT_VARIANT}, VT_DISPATCH);
    CDispatchMap own;
    AddMethod<SceneP>(own, "SelectedTemplate", {VT_I4}, VT_DISPATCH,
                      [](SceneP& p, DispatchCall& c) { return DispatchValue(p.SelectedTemplate(c.Long(0))); });
    AddMethod<SceneP>(own, "GetTemplate", {VT_VARIANT}, VT_DISPATCH,
                      [](SceneP& p, DispatchCall& c) { return DispatchValue(p.GetTemplate(c.Arg(0))); });
    AddMethod<SceneP>(own, "Template", {VT_VARIANT}, VT_DISPATCH,
                      [](SceneP& p, DispatchCall& c) { return DispatchValue(p.Template(c.Arg(0))); });
    rows.AddFrom(own);
}

} // namespace orvia::automation
