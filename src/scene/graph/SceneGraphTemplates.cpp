// CSceneGraph's template look-ups: the walks over text windows' regions and
// templates and over 3D templates that the template bars, automation and the
// play path use. Text windows are reached through their template role; a
// window without it has one region and no named elements.

#include "scene/graph/SceneGraph.h"
#include "scene/graph/SceneGraphPrivate.h"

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

// The next 3D template, or text window that is not a clock, timer or
// spline window, after the given primitive (null: from the first), over
// the node map or the active transform's nodes.
CPrimitive* CSceneGraph::GetNextTemplate(const CPrimitive* after, bool inActiveTransform) const
{
    return d->GetNextPrimitiveWhere(after, inActiveTransform, [](const CNode& node) {
        return Is3DTemplate(node) || (IsTextWindow(node) && ShowsTemplates(node) && IsEditable(node));
    });
}

// The first text window holding a display element of the name; the
// outputs (each may be null) are left alone when none does.
bool CSceneGraph::FindTemplateByName(const QString& name, void** element, CPrimitive** window) const
{
    void* found = nullptr;
    CNode* node = d->FindFirst([&](CNode& candidate) {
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

// Id -1: the first text window with an active template element;
// otherwise the first text window with a template element of that id.
bool CSceneGraph::FindSelectedTemplate(int32_t templateId, void** element, CPrimitive** window) const
{
    void* found = nullptr;
    CNode* node = d->FindFirst([&](CNode& candidate) {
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

// Appends, for every node that passes its field-mode check (id order),
// the region templates of text windows and the 3D templates as the
// flags allow; `count` (may be null) grows by the entries appended.
void CSceneGraph::CollectTemplates(TemplateList& list, int32_t* count, uint32_t flags) const
{
    const std::size_t before = list.size();
    for (CNode* node = d->NextIn(d->m_nodes, nullptr); node; node = d->NextIn(d->m_nodes, node)) {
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

// Node map: every text window forgets its regions' per-thread row data.
void CSceneGraph::ResetTextWindowThreadRows()
{
    for (CNode* node = d->NextIn(d->m_nodes, nullptr); node; node = d->NextIn(d->m_nodes, node)) {
        if (orvia::ITextWindowTemplateRole* role = TemplatesOf(*node)) {
            role->ResetThreadRows();
        }
    }
}

// Render set: every text window shows or hides its scroll bars.
void CSceneGraph::ShowTextWindowScrollBars(bool show)
{
    for (CNode* node = d->NextIn(d->m_renderSet, nullptr); node; node = d->NextIn(d->m_renderSet, node)) {
        if (orvia::ITextWindowTemplateRole* role = TemplatesOf(*node)) {
            role->ShowScrollBars(show);
        }
    }
}

// Node map: every text window with embedded objects lays itself out again.
void CSceneGraph::RefreshEmbeddedTextWindows()
{
    for (CNode* node = d->NextIn(d->m_nodes, nullptr); node; node = d->NextIn(d->m_nodes, node)) {
        orvia::ITextWindowTemplateRole* role = TemplatesOf(*node);
        if (role && role->HasEmbeddedObjects()) {
            role->RebuildLayout();
        }
    }
}

// Some text window has more than one region, or some primitive has its
// multi-region word set.
bool CSceneGraph::NeedsMultiRegionText() const
{
    return d->FindFirst([](CNode& node) {
        const orvia::ITextWindowTemplateRole* role = TemplatesOf(node);
        return (role && role->GetRegionCount() > 1) || HasMultiRegionWord(node.GetPrimitive());
    }) != nullptr;
}

// The result of CollectUpdateEntries for a scene without nodes.
// Hands `add` a target for every node of the "Default" transform that
// passes its field-mode check and whose primitive's type id is listed
// (a mesh object only when it names itself), then one for each element
// the primitive lists (kind 4). 0, or orvia::E_POINTER without nodes.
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
