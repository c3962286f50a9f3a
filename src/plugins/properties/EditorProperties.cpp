#include "plugins/properties/EditorProperties.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/elements/ElementProxyFactory.h"
#include "document/TimelineDoc.h"
#include "platform/services/ServiceSlot.h"
#include "plugins/properties/CustPropVal.h"
#include "plugins/properties/CustProps.h"
#include "plugins/properties/CustomProperties.h"
#include "plugins/properties/EditorProperty.h"
#include "scene/ports/SceneDocument.h"
#include "scene/primitive/Primitive.h"

namespace orvia::plugins {

namespace {

using EditorObject = CEditorProperties;

// The canvas views' hint that a node was edited.
constexpr uint32_t kEditorHintNodeEdited = 2;
// The whole element, not one of its parts.
constexpr int32_t kEditorWholeElement = -1;

CDispatchMap MakeEditorPropertiesMap()
{
    CDispatchMap map;
    automation::AddReadOnly<EditorObject>(map, "Count", VT_I4, [](EditorObject& e) { return Variant::FromI4(e.GetCount()); });
    automation::AddMethod<EditorObject>(map, "ByIndex", {VT_I4}, VT_DISPATCH,
                                  [](EditorObject& e, DispatchCall& c) { return DispatchValue(e.GetByIndex(c.Long(0))); });
    automation::AddMethod<EditorObject>(map, "ByName", {VT_BSTR, VT_VARIANT}, VT_DISPATCH, [](EditorObject& e, DispatchCall& c) {
        return DispatchValue(e.GetByName(c.Text(0), c.Arg(1)));
    });
    automation::AddReadOnly<EditorObject>(map, "OwnerElement", VT_DISPATCH,
                                    [](EditorObject& e) { return DispatchValue(e.OwnerElement()); });
    automation::AddReadOnly<EditorObject>(map, "Namespace", VT_BSTR, [](EditorObject& e) { return Variant::FromString(e.GetNamespace()); });
    automation::AddMethod<EditorObject>(map, "DisplayEditor", {}, VT_BOOL,
                                  [](EditorObject& e, DispatchCall&) { return Variant::FromBool(e.DisplayEditor()); });
    automation::AddMethod<EditorObject>(map, "PostProcess", {}, VT_BOOL,
                                  [](EditorObject& e, DispatchCall&) { return Variant::FromBool(e.PostProcess()); });
    return map;
}

bool EditorIgnoresCase(const Variant& ignoreCase)
{
    return ignoreCase.Type() == VT_BOOL && ignoreCase.Bool() != 0;
}

} // namespace

CEditorProperties::CEditorProperties(CPrimitive* primitive, int32_t classId, CCustomProperties& registry,
                                     QString nameSpace)
    : m_target(primitive, nullptr), m_classId(classId), m_registry(registry), m_namespace(std::move(nameSpace))
{
}

const CDispatchMap& CEditorProperties::Map()
{
    static const CDispatchMap map = MakeEditorPropertiesMap();
    return map;
}

CCustProps* CEditorProperties::ObjectNamespace() const
{
    CPrimitive* primitive = m_target.Primitive();
    return primitive ? m_registry.GetObjectNamespace(*primitive, m_classId, m_namespace) : nullptr;
}

int32_t CEditorProperties::GetCount()
{
    return automation::RunMember(this, "CEditorProperties::GetCount", automation::EntryLine("CEditorProperties::GetCount", this),
                                 [&] {
                                     int32_t count = 0;
                                     Reach([&] {
                                         if (const CCustProps* props = ObjectNamespace())
                                             count = props->GetCount();
                                     });
                                     return count;
                                 });
}

CDispatchObject* CEditorProperties::GetByIndex(int32_t index)
{
    return automation::RunMember(
        this, "CEditorProperties::GetByIndex",
        automation::EntryLine("CEditorProperties::GetByIndex", this, QString::asprintf(",index=%d", index)),
        [&]() -> CDispatchObject* {
            QString name;
            Reach([&] {
                if (const CCustProps* props = ObjectNamespace())
                    props->GetPropertyAt(index, &name);
            });
            return name.isEmpty() ? nullptr : new CEditorProperty(this, name);
        });
}

CDispatchObject* CEditorProperties::GetByName(const QString& name, const Variant& ignoreCase)
{
    const bool anyCase = EditorIgnoresCase(ignoreCase);
    return automation::RunMember(
        this, "CEditorProperties::GetByName",
        automation::EntryLine("CEditorProperties::GetByName", this,
                              QStringLiteral(",name=\"%1\",ignoreCase=\"%2\"")
                                  .arg(name, anyCase ? QStringLiteral("True") : QStringLiteral("False"))),
        [&]() -> CDispatchObject* {
            QString found;
            Reach([&] {
                const CCustProps* props = ObjectNamespace();
                if (!props)
                    return;
                if (!anyCase) {
                    if (props->Find(name))
                        found = name;
                    return;
                }
                QString each;
                for (int32_t i = 0; i < props->GetCount() && found.isEmpty(); ++i) {
                    if (props->GetPropertyAt(i, &each) && each.compare(name, Qt::CaseInsensitive) == 0)
                        found = each;
                }
            });
            return found.isEmpty() ? nullptr : new CEditorProperty(this, found);
        });
}

CDispatchObject* CEditorProperties::OwnerElement()
{
    return automation::RunMember(this, "CEditorProperties::OwnerElement",
                                 automation::EntryLine("CEditorProperties::OwnerElement", this), [&]() -> CDispatchObject* {
                                     CDispatchObject* element = nullptr;
                                     Reach([&] {
                                         element = automation::CreateElementObject(kEditorWholeElement, m_target.Primitive(),
                                                                                   m_target.Node());
                                     });
                                     return element;
                                 });
}

QString CEditorProperties::GetNamespace()
{
    return automation::RunMember(this, "CEditorProperties::Namespace",
                                 automation::EntryLine("CEditorProperties::Namespace", this), [&] { return m_namespace; });
}

bool CEditorProperties::DisplayEditor()
{
    return automation::RunMember(this, "CEditorProperties::DisplayEditor",
                                 automation::EntryLine("CEditorProperties::DisplayEditor", this), [&] {
                                     CPrimitive* primitive = nullptr;
                                     CCustProps* props = nullptr;
                                     Reach([&] {
                                         primitive = m_target.Primitive();
                                         props = ObjectNamespace();
                                     });
                                     const CCustomProperties::EditorRegistration* editor =
                                         m_registry.FindEditor(m_classId, m_namespace);
                                     return editor && primitive
                                            && m_registry.RunCustomEditor(editor->progId, m_namespace, props, primitive,
                                                                          m_classId);
                                 });
}

bool CEditorProperties::PostProcess()
{
    return automation::RunMember(this, "CEditorProperties::PostProcess",
                                 automation::EntryLine("CEditorProperties::PostProcess", this), [&] {
                                     bool refreshed = false;
                                     Reach([&] {
                                         CPrimitive* primitive = m_target.Primitive();
                                         if (!primitive)
                                             return;
                                         if (CTimelineDoc* canvas = Service<CTimelineDoc>())
                                             canvas->MakeCanvasContextCurrent();
                                         primitive->Refresh();
                                         if (ISceneDocument* document = Service<ISceneDocument>())
                                             document->UpdateAllViews(kEditorHintNodeEdited, primitive->GetOwnerNode());
                                         refreshed = true;
                                     });
                                     return refreshed;
                                 });
}

} // namespace orvia::plugins
