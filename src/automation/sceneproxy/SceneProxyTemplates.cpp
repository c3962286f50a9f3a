// The scene proxy's template, GUID and property-set lookups: the template
// field by number, by name or being edited (Template, SelectedTemplate,
// GetTemplate: text-window rows first, then 3D templates), every template
// of the scene (Templates), the element or surface that owns a GUID, and
// the auto-spacing group around a node. Properties (the scene's plug-in
// property sets) is not built yet: it answers Nothing.

#include "automation/sceneproxy/SceneProxyPrivate.h"
#include "automation/sceneproxy/SceneProxyRows.h"

#include "automation/AutomationMember.h"
#include "automation/MemberRows.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/elements/ElementProxyFactory.h"
#include "automation/elements/RowBasedElementProxy.h"
#include "automation/elements/SurfaceProxy.h"
#include "automation/elements/Template3DProxy.h"
#include "automation/ports/ElementCanvas.h"
#include "automation/sceneproxy/SceneProxy.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "document/TimelineDoc.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "templates3d/template/Template3D.h"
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

// Templates' modes: 1 rows only, 2 3D templates only with their
// multi-region word set; others every row and 3D template.
constexpr int32_t kTemplatesRowsOnly = 1;
constexpr int32_t kTemplatesMultiRegion = 2;
// The surface identifier among a surface's texts.
constexpr int32_t kTemplateSurfaceIdentity = 44;

// The last 3D template (in node-id order) of the field number with an owner node.
CDispatchObject* SceneLast3DTemplateOf(CSceneGraph& scene, int32_t fieldNumber)
{
    C3DTemplate* last = nullptr;
    for (CPrimitive* p = scene.GetNext3DTemplate(nullptr, false); p; p = scene.GetNext3DTemplate(p, false)) {
        auto* textTemplate = dynamic_cast<C3DTemplate*>(p);
        if (textTemplate && textTemplate->GetOwnerNode() && textTemplate->GetTemplateId() == fieldNumber)
            last = textTemplate;
    }
    return last ? new C3DTemplateProxy(last, last->GetOwnerNode()) : nullptr;
}

// The scene's selected node's 3D template.
CDispatchObject* SceneSelected3DTemplate(CSceneGraph& scene)
{
    auto* document = SceneCanvasDocument(scene);
    CNode* node = document ? document->GetSelectedNode(&scene) : nullptr;
    auto* textTemplate = node ? dynamic_cast<C3DTemplate*>(node->GetPrimitive()) : nullptr;
    return textTemplate && textTemplate->GetOwnerNode() ? new C3DTemplateProxy(textTemplate, textTemplate->GetOwnerNode())
                                                        : nullptr;
}

// The first 3D template whose owner node has the name, in any case.
CDispatchObject* SceneNamed3DTemplate(CSceneGraph& scene, const QString& name)
{
    for (CPrimitive* p = scene.GetNext3DTemplate(nullptr, false); p; p = scene.GetNext3DTemplate(p, false)) {
        auto* textTemplate = dynamic_cast<C3DTemplate*>(p);
        CNode* owner = textTemplate ? textTemplate->GetOwnerNode() : nullptr;
        if (owner && QString::fromStdString(owner->GetName()).compare(name, Qt::CaseInsensitive) == 0)
            return new C3DTemplateProxy(textTemplate, owner);
    }
    return nullptr;
}

Variant SceneTemplates(CSceneProxy& proxy, int32_t mode)
{
    return RunMember(&proxy, "CSceneProxy::GetTemplates", EntryLine("CSceneProxy::GetTemplates", &proxy), [&] {
        uint32_t flags = 0;
        if (mode == kTemplatesRowsOnly)
            flags = CSceneGraph::kSkip3DTemplates;
        else if (mode == kTemplatesMultiRegion)
            flags = CSceneGraph::kMultiRegionOnly;
        Variant result;
        proxy.WithScene([&](CSceneGraph& scene) {
            CSceneGraph::TemplateList list;
            int32_t count = 0;
            scene.CollectTemplates(list, &count, flags);
            if (list.empty())
                return;
            std::vector<Variant> elements;
            for (const CSceneGraph::TemplateEntry& entry : list) {
                CDispatchObject* element = nullptr;
                if (entry.textTemplate)
                    element = SceneFieldProxyOf(entry.textTemplate, entry.owner);
                else if (entry.owner && entry.owner->GetOwnerNode())
                    element = CreateElementProxy(-1, entry.owner, entry.owner->GetOwnerNode());
                elements.push_back(DispatchValue(element));
            }
            result = Variant::FromArray(std::move(elements));
        });
        return result;
    });
}

QString SceneBracedGuid(const QString& guid)
{
    QString braced = guid;
    if (!braced.startsWith(QLatin1Char('{')))
        braced.prepend(QLatin1Char('{'));
    if (!braced.endsWith(QLatin1Char('}')))
        braced.append(QLatin1Char('}'));
    return braced;
}

CDispatchObject* SceneElementFromGuid(CSceneProxy& proxy, const QString& guid)
{
    return RunMember(&proxy, "CSceneProxy::ElementFromGUID",
                     EntryLine("CSceneProxy::ElementFromGUID", &proxy, QStringLiteral(",pGUID=\"%1\"").arg(guid)),
                     [&]() -> CDispatchObject* {
                         CPrimitive* owner = nullptr;
                         proxy.WithScene([&](CSceneGraph& scene) {
                             if (!guid.isEmpty())
                                 owner = static_cast<CPrimitive*>(const_cast<void*>(scene.FindByGuid(guid)));
                         });
                         return owner ? CreateElementProxy(-1, owner, owner->GetOwnerNode()) : nullptr;
                     });
}

CDispatchObject* SceneSurfaceFromGuid(CSceneProxy& proxy, const QString& guid)
{
    return RunMember(&proxy, "CSceneProxy::SurfaceFromGUID",
                     EntryLine("CSceneProxy::SurfaceFromGUID", &proxy, QStringLiteral(",pGUID=\"%1\"").arg(guid)),
                     [&]() -> CDispatchObject* {
                         CDispatchObject* surface = nullptr;
                         const QString braced = SceneBracedGuid(guid);
                         proxy.WithScene([&](CSceneGraph& scene) {
                             for (CNode* node = scene.GetNextNode(nullptr); node && !surface && !guid.isEmpty();
                                  node = scene.GetNextNode(node)) {
                                 CPrimitive* primitive = node->GetPrimitive();
                                 const int32_t surfaces = primitive ? primitive->GetSurfaceCount() : 0;
                                 for (int32_t s = 1; s <= surfaces && !surface; ++s) {
                                     QString identity;
                                     for (int32_t layer = 0;
                                          !surface && primitive->GetSurfaceStringW(kTemplateSurfaceIdentity, s, layer, &identity);
                                          ++layer) {
                                         if (identity.compare(braced, Qt::CaseInsensitive) == 0)
                                             surface = new CSurfaceProxy(primitive, s, layer, node);
                                     }
                                 }
                             }
                         });
                         return surface;
                     });
}

CDispatchObject* SceneAutoSpacingGroup(CSceneProxy& proxy, const Variant& options)
{
    return RunMember(&proxy, "CSceneProxy::GetAutoSpacingGroup",
                     EntryLine("CSceneProxy::GetAutoSpacingGroup", &proxy,
                               QStringLiteral(",varOptions=\"%1\"").arg(QString::fromStdString(VariantToLogString(options)))),
                     [&]() -> CDispatchObject* {
                         CPrimitive* group = nullptr;
                         CNode* named = proxy.NodeFromVariant(options);
                         proxy.WithScene([&](CSceneGraph& scene) {
                             CNode* node = named && scene.ContainsNode(named) ? named : nullptr;
                             if (!node) {
                                 auto* document = SceneCanvasDocument(scene);
                                 node = document ? document->GetSelectedNode(&scene) : nullptr;
                             }
                             group = node ? scene.FindAutoSpacingAncestor(node) : nullptr;
                         });
                         return group ? CreateElementProxy(0, group, nullptr) : nullptr;
                     });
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
                             if (!field)
                                 field = fieldNumber == -1 ? SceneSelected3DTemplate(scene)
                                                           : SceneLast3DTemplateOf(scene, fieldNumber);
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
                             if (!field && !text.isEmpty())
                                 field = SceneNamed3DTemplate(scene, text);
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
    using SceneP = CSceneProxy;
    CDispatchMap own;
    AddMethod<SceneP>(own, "ElementFromGUID", {VT_BSTR}, VT_DISPATCH,
                      [](SceneP& p, DispatchCall& c) { return DispatchValue(SceneElementFromGuid(p, c.Text(0))); });
    AddMethod<SceneP>(own, "Templates", {VT_I4}, VT_VARIANT,
                      [](SceneP& p, DispatchCall& c) { return SceneTemplates(p, c.Long(0)); });
    AddMethod<SceneP>(own, "SurfaceFromGUID", {VT_BSTR}, VT_DISPATCH,
                      [](SceneP& p, DispatchCall& c) { return DispatchValue(SceneSurfaceFromGuid(p, c.Text(0))); });
    AddMethod<SceneP>(own, "GetAutoSpacingGroup", {VT_VARIANT}, VT_DISPATCH,
                      [](SceneP& p, DispatchCall& c) { return DispatchValue(SceneAutoSpacingGroup(p, c.Arg(0))); });
    AddMethod<SceneP>(own, "SelectedTemplate", {VT_I4}, VT_DISPATCH,
                      [](SceneP& p, DispatchCall& c) { return DispatchValue(p.SelectedTemplate(c.Long(0))); });
    AddMethod<SceneP>(own, "GetTemplate", {VT_VARIANT}, VT_DISPATCH,
                      [](SceneP& p, DispatchCall& c) { return DispatchValue(p.GetTemplate(c.Arg(0))); });
    AddMethod<SceneP>(own, "Template", {VT_VARIANT}, VT_DISPATCH,
                      [](SceneP& p, DispatchCall& c) { return DispatchValue(p.Template(c.Arg(0))); });
    rows.AddFrom(own);
}

} // namespace orvia::automation
