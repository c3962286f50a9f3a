#include "plugins/properties/CustomProperties.h"

#include "automation/ports/ObjectClasses.h"
#include "automation/ports/PluginList.h"
#include "automation/root/OrviaObject.h"
#include "document/TimelineDoc.h"
#include "document/message/CustomPrimitiveArray.h"
#include "platform/prompt/PromptService.h"
#include "plugins/properties/CustomPropertiesProxy.h"
#include "plugins/properties/CustomPropertyContextDialog.h"
#include "plugins/properties/EditorProperties.h"
#include "plugins/properties/MasterCustPropVal.h"
#include "plugins/properties/MasterCustProps.h"
#include "plugins/properties/PropertyContainer.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/node/NodeList.h"
#include "scene/ports/SceneDocument.h"
#include "scene/primitive/Primitive.h"

#include <QAction>
#include <QMenu>

#include <iterator>

namespace orvia::plugins {

namespace {

// The name a namespace shows in menus: the part after its last "::".
QString MenuText(const QString& nameSpace)
{
    const QString separator = QString::fromLatin1(CCustomProperties::kContextSeparator);
    const qsizetype at = nameSpace.lastIndexOf(separator);
    return at < 0 ? nameSpace : nameSpace.mid(at + separator.size());
}

void RemoveCommandItems(QMenu& menu, int32_t commandId)
{
    for (QAction* action : menu.actions()) {
        if (!action->isSeparator() && action->data().toInt() == commandId) {
            menu.removeAction(action);
            delete action;
        }
    }
}

// A ProgID that no loaded plug-in has names no class.
constexpr uint32_t kClassNotRegistered = 0x80040154u;

// The context an editor component's root object gets: the namespace name's
// part before its first "::" (the whole name without one).
QString EditorContext(const QString& nameSpace)
{
    const qsizetype at = nameSpace.indexOf(QString::fromLatin1(CCustomProperties::kContextSeparator));
    return at < 0 ? nameSpace : nameSpace.left(at);
}

void ShowError(const QString& text)
{
    PromptRequest request;
    request.text = text;
    orvia::ServiceOrDefault<PromptService>().Prompt(request);
}

} // namespace

CCustomProperties::CCustomProperties() = default;
CCustomProperties::~CCustomProperties() = default;

void CCustomProperties::NamespaceRelease::operator()(CMasterCustProps* nameSpace) const
{
    nameSpace->Release();
}

CDispatchObject* CCustomProperties::NamespaceAt(int32_t index)
{
    if (index < 0 || index >= NamespaceCount())
        return nullptr;
    CMasterCustProps* found = std::next(m_namespaces.begin(), index)->second.get();
    found->AddRef();
    return found;
}

CDispatchObject* CCustomProperties::CustomPropertiesOf(const QString& objectClass)
{
    const automation::IObjectClasses* classes = Service<automation::IObjectClasses>();
    int32_t classId = 0;
    if (!classes || !classes->LookupObject(objectClass, &classId))
        return nullptr;
    return new CCustomPropertiesProxy(*this, classId);
}

std::vector<CMasterCustProps*> CCustomProperties::NamespacesFor(int32_t classId) const
{
    std::vector<CMasterCustProps*> applying;
    for (const auto& entry : m_namespaces) {
        if (AppliesToClass(entry.second->GetClassIds(), classId))
            applying.push_back(entry.second.get());
    }
    return applying;
}

CCustProps* CCustomProperties::GetObjectNamespace(CPrimitive& primitive, int32_t classId, const QString& nameSpace) const
{
    CPropertyContainer* container = primitive.GetPropertyContainer(primitive.GetOwnPropertyIndex());
    if (!container)
        return nullptr;
    if (CCustProps* own = container->Find(nameSpace))
        return own;
    ApplyDefaults(classId == kTextWindowClass ? kTemplateFieldClass : classId, *container);
    return container->Find(nameSpace);
}

void CCustomProperties::RegisterProperty(const QString& qualifiedNamespace, const QString& property, int32_t type,
                                         const Variant& defaultValue, const std::vector<int32_t>& kinds,
                                         const QString& valueSpecifics)
{
    RegisterProperty(qualifiedNamespace, property, static_cast<uint32_t>(type), defaultValue, kinds, valueSpecifics,
                     nullptr);
}

void CCustomProperties::AddPropertyEditor(const QString& qualifiedNamespace, const QString& progId,
                                          const std::vector<int32_t>& kinds)
{
    RegisterEditor(qualifiedNamespace, progId, kinds);
}

void CCustomProperties::RegisterProperty(const QString& nameSpace, const QString& name, uint32_t type,
                                         const Variant& defaultValue, const ClassIdList& classIds,
                                         const QString& options, CSceneGraph* scene)
{
    CMasterCustProps& props = FindOrAddNamespace(nameSpace);
    if (CMasterCustPropVal* existing = props.FindRegistered(name)) {
        existing->AddClassIds(classIds);
    } else {
        props.AddProperty(std::make_unique<CMasterCustPropVal>(name, type, defaultValue, options, classIds));
    }
    props.AppendClassIds(classIds);
    ApplyToScene(scene, classIds);
}

void CCustomProperties::RegisterEditor(const QString& nameSpace, const QString& progId, const ClassIdList& classIds)
{
    m_editors.push_front(EditorRegistration{nameSpace, progId, classIds});
}

void CCustomProperties::Clear()
{
    m_namespaces.clear();
    m_commands.clear();
    m_editors.clear();
    m_nextCommandId = kFirstCommandId;
}

CMasterCustProps* CCustomProperties::FindNamespace(const QString& nameSpace) const
{
    const auto found = m_namespaces.find(nameSpace);
    return found == m_namespaces.end() ? nullptr : found->second.get();
}

CMasterCustProps& CCustomProperties::FindOrAddNamespace(const QString& nameSpace)
{
    if (CMasterCustProps* found = FindNamespace(nameSpace)) {
        return *found;
    }
    const int32_t commandId = m_nextCommandId++;
    auto& slot = m_namespaces[nameSpace];
    slot.reset(new CMasterCustProps(nameSpace, commandId));
    m_commands[commandId] = nameSpace;
    return *slot;
}

void CCustomProperties::ApplyToScene(CSceneGraph* scene, const ClassIdList& classIds) const
{
    ISceneDocument* document = Service<ISceneDocument>();
    CSceneGraph* current = document ? document->GetCurrentScene() : nullptr;
    if (!scene || scene == current) {
        // The custom objects keep their properties with the current scene.
        ApplyToCustomObjects(classIds);
        scene = current;
    }
    if (!scene) {
        return;
    }
    CNodeList nodes;
    scene->CollectNodes(nodes, CSceneGraph::kAllNodes, false, nullptr);
    for (CNode* node : nodes.Nodes()) {
        CPrimitive* primitive = node ? node->GetPrimitive() : nullptr;
        if (primitive && ListsClass(classIds, primitive->GetTypeId())) {
            ApplyObjectDefaults(*primitive);
        }
    }
}

void CCustomProperties::ApplyToCustomObjects(const ClassIdList& classIds) const
{
    CTimelineDoc* canvas = Service<CTimelineDoc>();
    if (!canvas) {
        return;
    }
    for (const auto& object : canvas->GetCustomPrimitives().GetObjects()) {
        if (object && ListsClass(classIds, object->GetTypeId())) {
            ApplyObjectDefaults(*object);
        }
    }
}

bool CCustomProperties::AppliesToAnyNamespace(int32_t classId) const
{
    for (const auto& entry : m_namespaces) {
        if (AppliesToClass(entry.second->GetClassIds(), classId)) {
            return true;
        }
    }
    return false;
}

void CCustomProperties::ApplyObjectDefaults(CPrimitive& object) const
{
    const int32_t classId = object.GetTypeId();
    if (!AppliesToAnyNamespace(classId)) {
        return;
    }
    if (CPropertyContainer* container = object.GetPropertyContainer(object.GetOwnPropertyIndex())) {
        ApplyDefaults(classId, *container);
    }
}

void CCustomProperties::ApplyDefaults(int32_t classId, CPropertyContainer& container) const
{
    for (const auto& [name, registered] : m_namespaces) {
        if (!AppliesToClass(registered->GetClassIds(), classId)) {
            continue;
        }
        CCustProps* own = container.FindOrAdd(name);
        for (int32_t i = 0; i < registered->GetCount(); ++i) {
            const CMasterCustPropVal* property = registered->RegisteredAt(i);
            if (property && AppliesToClass(property->GetClassIds(), classId) && !own->Find(property->GetName())) {
                own->AddProperty(std::make_unique<CCustPropVal>(*property));
            }
        }
    }
}

void CCustomProperties::AddMissingProperties(const QString& nameSpace, int32_t classId, CCustProps& props) const
{
    const CMasterCustProps* registered = FindNamespace(nameSpace);
    if (!registered) {
        return;
    }
    for (int32_t i = 0; i < registered->GetCount(); ++i) {
        const CMasterCustPropVal* property = registered->RegisteredAt(i);
        if (property && ListsClass(property->GetClassIds(), classId) && !props.Find(property->GetName())) {
            props.AddProperty(std::make_unique<CCustPropVal>(*property));
        }
    }
}

const CCustomProperties::EditorRegistration* CCustomProperties::FindEditor(int32_t classId,
                                                                           const QString& nameSpace) const
{
    for (const EditorRegistration& editor : m_editors) {
        if (editor.nameSpace == nameSpace && (classId == kTextWindowClass || ListsClass(editor.classIds, classId))) {
            return &editor;
        }
    }
    return nullptr;
}

void CCustomProperties::BuildContextMenu(QMenu& menu, int32_t classId, bool add) const
{
    for (const auto& [name, registered] : m_namespaces) {
        if (!AppliesToClass(registered->GetClassIds(), classId)) {
            continue;
        }
        // An editor registered with no ProgID hides its own namespace only:
        // the namespaces after it keep their entries.
        const EditorRegistration* editor = FindEditor(classId, name);
        if (editor && editor->progId.isEmpty()) {
            continue;
        }
        const QString text = MenuText(name);
        if (add && !text.isEmpty()) {
            menu.addAction(text)->setData(registered->GetCommandId());
            const QList<QAction*> items = menu.actions();
            if (items.size() == 2 && items.front()->isSeparator()) {
                menu.removeAction(items.front());
                delete items.front();
            }
        } else {
            RemoveCommandItems(menu, registered->GetCommandId());
        }
    }
}

const QString* CCustomProperties::GetNamespaceNameForCommand(int32_t commandId) const
{
    const auto found = m_commands.find(commandId);
    return found == m_commands.end() ? nullptr : &found->second;
}

bool CCustomProperties::RunEditorCommand(CPrimitive& primitive, int32_t commandId, int32_t classId, QWidget* parent)
{
    const QString* found = GetNamespaceNameForCommand(commandId);
    if (!found) {
        return false;
    }
    const QString nameSpace = *found;
    try {
        if (const EditorRegistration* editor = FindEditor(classId, nameSpace)) {
            if (CCustProps* props = GetObjectNamespace(primitive, classId, nameSpace)) {
                const QString progId = editor->progId;
                return RunCustomEditor(progId, nameSpace, props, &primitive, classId);
            }
        }
        CCustomPropertyContextDialog dialog(&primitive, this, commandId, parent);
        dialog.exec();
        return true;
    } catch (const std::exception&) {
        ShowError(QStringLiteral("Exception in plugin property editor for %1").arg(nameSpace));
    }
    return false;
}

bool CCustomProperties::RunCustomEditor(const QString& progId, const QString& nameSpace, CCustProps* props,
                                        CPrimitive* primitive, int32_t classId)
{
    if (progId.isEmpty() || !props || nameSpace.isEmpty() || !primitive)
        return false;
    const automation::IPluginList* plugins = automation::PluginList();
    automation::IAutomationPlugin* editor = plugins ? plugins->FindByProgID(progId) : nullptr;
    if (!editor) {
        ShowError(QString::asprintf("Run Custom Editor Failed: 0x%x", kClassNotRegistered));
        return false;
    }
    auto* root = new automation::COrviaObject();
    root->SetContext(EditorContext(nameSpace));
    auto* properties = new CEditorProperties(primitive, classId, *this, nameSpace);
    const bool ran = editor->ExecuteWith(QStringLiteral("Execute"),
                                         {Variant::FromDispatch(static_cast<CDispatchObject*>(root)),
                                          Variant::FromDispatch(static_cast<CDispatchObject*>(properties))});
    properties->Release();
    root->Release();
    return ran;
}

} // namespace orvia::plugins
