// CSceneGraph's transition edits (rename, delete, activation by role) and
// the label map that pairs the nodes of two scenes across an update
// transition.

#include "scene/graph/SceneGraph.h"
#include "scene/graph/SceneGraphPrivate.h"

#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneDocument.h"
#include "scene/ports/StringEntryDialog.h"
#include "scene/ports/TransformEvents.h"

#include <vector>

namespace {

// Hint of UpdateAllViews after the scene's transitions changed.
constexpr uint32_t kHintTransitionEdits = 23;
constexpr int kMaxTransitionNameLength = 256;
constexpr int32_t kUpdateInRole = 1;
constexpr int32_t kUpdateOutRole = 2;

} // namespace

// Renames a transition; the active one stays active under its new name.
// The same name succeeds at once and touches nothing. False when the
// manager refuses (the new name is taken, no such transition) or the
// scene has none. The views hear of a rename.
bool CSceneGraph::RenameTransition(const QString& oldName, const QString& newName)
{
    if (oldName == newName) {
        return true;
    }
    const bool wasActive = GetActiveTransformName() == oldName;
    if (!d->m_transformEvents || !d->m_transformEvents->IsManager() || !d->m_transformEvents->RenameEvent(oldName, newName)) {
        return false;
    }
    if (wasActive) {
        ActivateTransform(newName, 0);
    }
    if (d->m_document) {
        d->m_document->UpdateAllViews(kHintTransitionEdits, nullptr);
    }
    return true;
}

// Asks for the new name ("New name for selected transition:", at most
// 256 characters) and renames; a refused rename says "Could not Rename
// Transition". False on Cancel, without a dialog or when refused.
bool CSceneGraph::RenameTransitionDialog(const QString& oldName)
{
    orvia::IStringEntryDialog* dialog = orvia::Service<orvia::IStringEntryDialog>();
    QString text = oldName;
    if (!dialog || !dialog->Ask(QStringLiteral("New name for selected transition:"), kMaxTransitionNameLength, &text)) {
        return false;
    }
    if (!RenameTransition(oldName, text.left(kMaxTransitionNameLength))) {
        orvia::PromptRequest request;
        request.text = QStringLiteral("Could not Rename Transition");
        orvia::ServiceOrDefault<orvia::PromptService>().Prompt(request);
        return false;
    }
    return true;
}

// Deletes a transition: its transformation leaves every node of its
// event, then the event goes. The transform set's own transition is
// never deleted. With `ask`, a transition with nodes asks first
// ("Transition \"%s\" is not empty. Delete?", OK/Cancel); Cancel keeps
// it. Deleting the active one, or a name without an event, activates the
// transform set. False when nothing was deleted.
bool CSceneGraph::DeleteTransition(const QString& name, bool ask)
{
    if (name.isEmpty() || name == GetTransformSetName()) {
        return false;
    }
    if (!d->m_transformEvents || !d->m_transformEvents->IsManager() || !d->m_transformEvents->HasEvent(name)) {
        ActivateTransform(GetTransformSetName(), kRefreshViews);
        if (d->m_document) {
            d->m_document->UpdateAllViews(kHintTransitionEdits, nullptr);
        }
        return false;
    }
    std::vector<CNode*> nodes;
    for (CNode* node = d->m_transformEvents->GetNextNode(name, nullptr, false); node;
         node = d->m_transformEvents->GetNextNode(name, node, false)) {
        nodes.push_back(node);
    }
    if (!nodes.empty() && ask) {
        const orvia::PromptRequest request = orvia::PromptRequest::FromType(
            QStringLiteral("Transition \"%1\" is not empty. Delete?").arg(name),
            orvia::MB_OKCANCEL | orvia::MB_ICONINFORMATION, orvia::IDCANCEL);
        if (orvia::ServiceOrDefault<orvia::PromptService>().Prompt(request) == orvia::IDCANCEL) {
            return false;
        }
    }
    const bool wasCurrent = GetActiveTransformName() == name;
    for (CNode* node : nodes) {
        node->DeleteTransformation(name);
    }
    d->m_transformEvents->RemoveEvent(name);
    if (wasCurrent) {
        ActivateTransform(GetTransformSetName(), kRefreshViews);
    }
    if (d->m_document) {
        d->m_document->UpdateAllViews(kHintTransitionEdits, nullptr);
    }
    return true;
}

// Activates the transform bound to the role (1 "Update In" ... 4
// "Effect Out"; `defaultName` without a binding), at once when `now`.
bool CSceneGraph::ActivateRoleTransform(int32_t role, const QString& defaultName, bool now)
{
    return ActivateTransform(GetRoleTransformName(role, defaultName), now ? kRefreshViews | kActivateNow : kActivateNow);
}

// With an "Update In" or "Update Out" transition, enters every node of
// the node map under its description (its primitive's name first);
// false, and nothing rebuilt, without one.
bool CSceneGraph::RebuildLabelMap()
{
    if (!HasRoleTransform(kUpdateInRole, Data::GetRoleDefaultName(kUpdateInRole))
        && !HasRoleTransform(kUpdateOutRole, Data::GetRoleDefaultName(kUpdateOutRole))) {
        return false;
    }
    for (CNode* node = d->NextIn(d->m_nodes, nullptr); node; node = d->NextIn(d->m_nodes, node)) {
        d->m_labels.Add(node->GetDescription(true), node);
    }
    return true;
}

// Each node of this scene's label map takes over the animation of the
// node of the same label in `other` (the outgoing scene); entries of
// `other` whose node has left it are dropped. True at once when either
// map is empty; false after the walk.
bool CSceneGraph::TransferBindings(CSceneGraph& other)
{
    if (d->m_labels.Size() == 0 || other.d->m_labels.Size() == 0) {
        return true;
    }
    for (const auto& [label, node] : d->m_labels.Entries()) {
        if (!other.d->m_labels.Has(label)) {
            continue;
        }
        CNode* outgoing = other.d->m_labels.Find(label);
        if (outgoing && other.ContainsNode(outgoing)) {
            if (node) {
                node->CopyAnimationFrom(outgoing);
            }
        } else {
            other.d->m_labels.RemoveLabel(label);
        }
    }
    return false;
}

// Drops the entry of the node's description; true when there was one.
bool CSceneGraph::RemoveNodeLabel(const CNode* node)
{
    if (!node || d->m_labels.Size() == 0) {
        return false;
    }
    return d->m_labels.RemoveLabel(node->GetDescription(true));
}
