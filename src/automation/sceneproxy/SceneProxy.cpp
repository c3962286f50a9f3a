#include "automation/sceneproxy/SceneProxy.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/EventProxy.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/elements/ElementTarget.h"
#include "automation/elements/RowBasedElementProxy.h"
#include "automation/ports/ElementCanvas.h"
#include "events/EventPrimitive.h"
#include "platform/services/ServiceSlot.h"
#include "scene/safety/LivenessToken.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/window/Window2D.h"

namespace orvia::automation {

namespace {

using SceneP = CSceneProxy;

// The field proxy of a template element the scene found in a text window.
CDispatchObject* FieldProxyOf(void* element, CPrimitive* primitive)
{
    auto* window = dynamic_cast<CWindow2D*>(primitive);
    auto* field = static_cast<CLegacy2DElement*>(element);
    if (!window || !field || !field->RowBased())
        return nullptr;
    return new CRowBasedElementProxy(window, field->RowBased());
}

// The field being edited in the canvas view's edited text window, when that
// window belongs to `scene`.
CDispatchObject* EditedFieldOf(CSceneGraph& scene)
{
    IElementCanvas* canvas = Service<IElementCanvas>();
    CWindow2D* window = canvas && canvas->HasActiveView() ? canvas->ActiveTextWindow() : nullptr;
    CNode* node = window ? window->GetOwnerNode() : nullptr;
    if (!node || node->GetScene() != &scene)
        return nullptr;
    return FieldProxyOf(window->GetActiveTemplateElement(), window);
}

CDispatchMap MakeSceneMap()
{
    CDispatchMap map;
    AddMethod<SceneP>(map, "SelectedTemplate", {VT_I4}, VT_DISPATCH,
                      [](SceneP& p, DispatchCall& c) { return DispatchValue(p.SelectedTemplate(c.Long(0))); });
    AddMethod<SceneP>(map, "GetTemplate", {VT_VARIANT}, VT_DISPATCH,
                      [](SceneP& p, DispatchCall& c) { return DispatchValue(p.GetTemplate(c.Arg(0))); });
    AddMethod<SceneP>(map, "Template", {VT_VARIANT}, VT_DISPATCH,
                      [](SceneP& p, DispatchCall& c) { return DispatchValue(p.Template(c.Arg(0))); });
    AddMethod<SceneP>(map, "NewEvent", {VT_VARIANT}, VT_DISPATCH,
                      [](SceneP& p, DispatchCall& c) { return DispatchValue(p.NewEvent(c.Arg(0))); });
    DispatchMember fullScreen;
    fullScreen.name = QStringLiteral("FullScreen2DText");
    fullScreen.kind = DispatchMemberKind::PropertyPut;
    fullScreen.result = VT_BOOL;
    fullScreen.put = [](CDispatchObject& self, DispatchCall&, const Variant& value) {
        static_cast<SceneP&>(self).FullScreen2DText(value.Int64() != 0);
    };
    map.Add(std::move(fullScreen));
    return map;
}

} // namespace

CSceneProxy::CSceneProxy(CSceneGraph& scene) : m_scene(&scene), m_alive(scene.GetLivenessToken()) {}

const CDispatchMap& CSceneProxy::Map()
{
    static const CDispatchMap map = MakeSceneMap();
    return map;
}

bool CSceneProxy::WithScene(const std::function<void(CSceneGraph&)>& body) const
{
    return m_alive && m_alive->Access([&] { body(*m_scene); });
}

void CSceneProxy::ReachScene(const std::function<void(CSceneGraph&)>& body) const
{
    if (!m_alive || !m_alive->Access([&] { body(*m_scene); }))
        CElementTarget::ThrowGone();
}

CDispatchObject* CSceneProxy::SelectedTemplate(int32_t fieldNumber)
{
    return RunMember(this, "CSceneProxy::GetSelectedTemplate",
                     EntryLine("CSceneProxy::GetSelectedTemplate", this, QString::asprintf(",fieldNumber=%d", fieldNumber)),
                     [&]() -> CDispatchObject* {
                         CDispatchObject* field = nullptr;
                         ReachScene([&](CSceneGraph& scene) {
                             if (fieldNumber == -1)
                                 field = EditedFieldOf(scene);
                             void* element = nullptr;
                             CPrimitive* window = nullptr;
                             if (!field && scene.FindSelectedTemplate(fieldNumber, &element, &window))
                                 field = FieldProxyOf(element, window);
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
                         ReachScene([&](CSceneGraph& scene) {
                             void* element = nullptr;
                             CPrimitive* window = nullptr;
                             if (!text.isEmpty() && scene.FindTemplateByName(text, &element, &window))
                                 field = FieldProxyOf(element, window);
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

CDispatchObject* CSceneProxy::NewEvent(const Variant& transition)
{
    const Variant& value = transition.IsByRef() && transition.ByRef() ? *transition.ByRef() : transition;
    const QString name = value.BaseType() == VT_BSTR ? value.String() : QString();
    // The entry line ends without the argument and without its parenthesis.
    return RunMember(this, "CSceneProxy::NewEvent", QString::asprintf("CSceneProxy::NewEvent(this:%p", static_cast<void*>(this)),
                     [&]() -> CDispatchObject* {
                         CDispatchObject* proxy = nullptr;
                         ReachScene([&](CSceneGraph& scene) {
                             const QString previous = scene.GetActiveTransformName();
                             if (!name.isEmpty())
                                 scene.ActivateTransform(name, CSceneGraph::kRefreshViews);
                             CNode* node = scene.AddEventNode(name);
                             auto* events = node ? dynamic_cast<CEventPrimitive*>(node->GetPrimitive()) : nullptr;
                             if (events)
                                 proxy = new CEventProxy(events, nullptr, CEventProxy::kUnboundFrame);
                             if (!name.isEmpty())
                                 scene.ActivateTransform(previous, CSceneGraph::kRefreshViews);
                         });
                         return proxy;
                     });
}

void CSceneProxy::FullScreen2DText(bool fullScreen)
{
    RunMember(this, "CSceneProxy::FullScreen2DText",
              EntryLine("CSceneProxy::FullScreen2DText", this, QString::asprintf(",fullScreen=%u", fullScreen ? 1u : 0u)),
              [&] { ReachScene([&](CSceneGraph& scene) { scene.SetFullScreen2DText(fullScreen); }); });
}

IAutomationProxy* CSceneProxyFactory::CreateSceneProxy(CSceneGraph& scene)
{
    return new CSceneProxy(scene);
}

} // namespace orvia::automation
