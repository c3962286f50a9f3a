// CSceneGraph's template look-ups: the walks over text windows' regions and
// templates and over 3D templates that the template bars, automation and the
// play path use. Text windows are reached through their template role; a
// window without it has one region and no named elements.

#include "scene/graph/SceneGraph.h"

#include "platform/dispatch/HResult.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneGraphRoles.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <algorithm>

namespace {

namespace ptype = orvia::ptype;

bool IsTextWindow(const CNode& node)
{
    return node.GetPrimitive() && node.GetPrimitive()->GetRenderPassMask() == ptype::kMaskTextWindow;
}

bool Is3DTemplate(const CNode& node)
{
    return node.GetPrimitive() && node.GetPrimitive()->GetTypeId() == ptype::Template3D;
}

orvia::ITextWindowTemplateRole* TemplatesOf(const CNode& node)
{
    return IsTextWindow(node) ? dynamic_cast<orvia::ITextWindowTemplateRole*>(node.GetPrimitive()) : nullptr;
}

// Clock, timer and spline windows show no templates.
bool ShowsTemplates(const CNode& node)
{
    const auto* window = dynamic_cast<const orvia::ITextWindowSceneRole*>(node.GetPrimitive());
    const int32_t kind = window ? window->GetWindowKind() : orvia::ITextWindowSceneRole::kText;
    switch (kind) {
    case orvia::ITextWindowSceneRole::kClock:
    case orvia::ITextWindowSceneRole::kTimerUp:
    case orvia::ITextWindowSceneRole::kTimerDown:
    case orvia::ITextWindowSceneRole::kSpline:
        return false;
    default:
        return true;
    }
}

// Under restricted editing only the windows of nodes below edit level 3
// are offered as templates.
bool IsEditable(const CNode& node)
{
    return !CNode::IsRestrictedEditing() || node.GetEditLevel() < 3;
}

bool HasMultiRegionWord(CPrimitive* primitive)
{
    const auto* role = dynamic_cast<const orvia::IMultiRegionTextRole*>(primitive);
    return role && role->HasMultiRegionText();
}

bool Takes3DTemplate(CPrimitive& primitive, uint32_t flags)
{
    if ((flags & CSceneGraph::kSkip3DTemplates) != 0) {
        return false;
    }
    if ((flags & CSceneGraph::kMultiRegionOnly) != 0 && !HasMultiRegionWord(&primitive)) {
        return false;
    }
    return (flags & CSceneGraph::kAltTOnly) == 0 || primitive.GetShowInAltT();
}

void AddWindowTemplates(CPrimitive* window, const orvia::ITextWindowTemplateRole& role, uint32_t flags,
                        CSceneGraph::TemplateList& list)
{
    const int32_t regions = role.GetRegionCount();
    for (int32_t region = 1; region < regions; ++region) {
        void* textTemplate = role.GetRegionTemplate(region);
        if (!textTemplate) {
            continue;
        }
        if ((flags & CSceneGraph::kSkipTemplatesWithoutId) != 0 && role.GetTemplateId(textTemplate) < 0) {
            continue;
        }
        list.push_back({window, textTemplate, region});
    }
}

// The element kind whose elements take template updates (show in Alt-T).
constexpr int32_t kUpdateElementKind = 4;

} // namespace

CPrimitive* CSceneGraph::GetNextTemplate(const CPrimitive* after, bool inActiveTransform) const
{
    return GetNextPrimitiveWhere(after, inActiveTransform, [](const CNode& node) {
        return Is3DTemplate(node) || (IsTextWindow(node) && ShowsTemplates(node) && IsEditable(node));
    });
}

bool CSceneGraph::FindTemplateByName(const QString& name, void** element, CPrimitive** window) const
{
    void* found = nullptr;
    CNode* node = FindFirst([&](CNode& candidate) {
        const orvia::ITextWindowTemplateRole* role = TemplatesOf(candidate);
        found = role ? role->FindDisplayElement(name) : nullptr;
        return found != nullptr;
    });
    if (!node) {
        return false;
    }
    if (element) {
        *element = found;
    }
    if (window) {
        *window = node->GetPrimitive();
    }
    return true;
}

bool CSceneGraph::FindSelectedTemplate(int32_t templateId, void** element, CPrimitive** window) const
{
    void* found = nullptr;
    CNode* node = FindFirst([&](CNode& candidate) {
        const orvia::ITextWindowTemplateRole* role = TemplatesOf(candidate);
        if (!role) {
            return false;
        }
        found = templateId == -1 ? role->GetActiveTemplateElement() : role->FindTemplateElement(templateId);
        return found != nullptr;
    });
    if (!node) {
        return false;
    }
    if (element) {
        *element = found;
    }
    if (window) {
        *window = node->GetPrimitive();
    }
    return true;
}

void CSceneGraph::CollectTemplates(TemplateList& list, int32_t* count, uint32_t flags) const
{
    const std::size_t before = list.size();
    for (CNode* node = NextIn(m_nodes, nullptr); node; node = NextIn(m_nodes, node)) {
        CPrimitive* primitive = node->GetPrimitive();
        if (!primitive || !node->CheckFieldMode()) {
            continue;
        }
        if (const orvia::ITextWindowTemplateRole* role = TemplatesOf(*node)) {
            AddWindowTemplates(primitive, *role, flags, list);
        } else if (Is3DTemplate(*node) && Takes3DTemplate(*primitive, flags)) {
            list.push_back({primitive, nullptr, 0});
        }
    }
    if (count) {
        *count += static_cast<int32_t>(list.size() - before);
    }
}

void CSceneGraph::ResetTextWindowThreadRows()
{
    for (CNode* node = NextIn(m_nodes, nullptr); node; node = NextIn(m_nodes, node)) {
        if (orvia::ITextWindowTemplateRole* role = TemplatesOf(*node)) {
            role->ResetThreadRows();
        }
    }
}

void CSceneGraph::ShowTextWindowScrollBars(bool show)
{
    for (CNode* node = NextIn(m_renderSet, nullptr); node; node = NextIn(m_renderSet, node)) {
        if (orvia::ITextWindowTemplateRole* role = TemplatesOf(*node)) {
            role->ShowScrollBars(show);
        }
    }
}

void CSceneGraph::RefreshEmbeddedTextWindows()
{
    for (CNode* node = NextIn(m_nodes, nullptr); node; node = NextIn(m_nodes, node)) {
        orvia::ITextWindowTemplateRole* role = TemplatesOf(*node);
        if (role && role->HasEmbeddedObjects()) {
            role->RebuildLayout();
        }
    }
}

bool CSceneGraph::NeedsMultiRegionText() const
{
    return FindFirst([](CNode& node) {
        const orvia::ITextWindowTemplateRole* role = TemplatesOf(node);
        return (role && role->GetRegionCount() > 1) || HasMultiRegionWord(node.GetPrimitive());
    }) != nullptr;
}

int32_t CSceneGraph::CollectUpdateEntries(const std::vector<int32_t>& types,
                                          const std::function<void(const UpdateTarget&)>& add) const
{
    const QString name = QStringLiteral("Default");
    CNode* node = GetNextNodeInTransform(nullptr, &name);
    if (!node) {
        return orvia::E_POINTER;
    }
    for (; node; node = GetNextNodeInTransform(node, &name)) {
        CPrimitive* primitive = node->GetPrimitive();
        if (!primitive || !node->CheckFieldMode()
            || std::find(types.begin(), types.end(), primitive->GetTypeId()) == types.end()) {
            continue;
        }
        QString meshName;
        if (!primitive->IsMeshObject() || primitive->GetElementName(primitive, kUpdateElementKind, &meshName)) {
            add({node, nullptr, -1, node->GetNodeName(), primitive->GetElementTextW(nullptr)});
        }
        int32_t index = 0;
        for (void* element = primitive->GetNextElement(nullptr, kUpdateElementKind); element;
             element = primitive->GetNextElement(element, kUpdateElementKind), ++index) {
            UpdateTarget target{node, element, index, QString(), primitive->GetElementTextW(element)};
            primitive->GetElementName(element, kUpdateElementKind, &target.name);
            add(target);
        }
    }
    return 0;
}
