// CSceneGraph's transition edits (rename, delete, activation by role) and
// the label map that pairs the nodes of two scenes across an update
// transition.

#include "scene/graph/SceneGraph.h"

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

bool CSceneGraph::RenameTransition(const QString& oldName, const QString& newName)
{
    if (oldName == newName) {
        return true;
    }
    const bool wasActive = GetActiveTransformName() == oldName;
    if (!m_transformEvents || !m_transformEvents->IsManager() || !m_transformEvents->RenameEvent(oldName, newName)) {
        return false;
    }
    if (wasActive) {
        ActivateTransform(newName, 0);
    }
    if (m_document) {
        m_document->UpdateAllViews(kHintTransitionEdits, nullptr);
    }
    return true;
}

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
        orvia::PromptService::Instance().Prompt(request);
        return false;
    }
    return true;
}

bool CSceneGraph::DeleteTransition(const QString& name, bool ask)
{
    if (name.isEmpty() || name == GetTransformSetName()) {
        return false;
    }
    if (!m_transformEvents || !m_transformEvents->IsManager() || !m_transformEvents->HasEvent(name)) {
        ActivateTransform(GetTransformSetName(), kRefreshViews);
        if (m_document) {
            m_document->UpdateAllViews(kHintTransitionEdits, nullptr);
        }
        return false;
    }
    std::vector<CNode*> nodes;
    for (CNode* node = m_transformEvents->GetNextNode(name, nullptr, false); node;
         node = m_transformEvents->GetNextNode(name, node, false)) {
        nodes.push_back(node);
    }
    if (!nodes.empty() && ask) {
        const orvia::PromptRequest request = orvia::PromptRequest::FromType(
            QStringLiteral("Transition \"%1\" is not empty. Delete?").arg(name),
            orvia::MB_OKCANCEL | orvia::MB_ICONINFORMATION, orvia::IDCANCEL);
        if (orvia::PromptService::Instance().Prompt(request) == orvia::IDCANCEL) {
            return false;
        }
    }
    const bool wasCurrent = GetActiveTransformName() == name;
    for (CNode* node : nodes) {
        node->DeleteTransformation(name);
    }
    m_transformEvents->RemoveEvent(name);
    if (wasCurrent) {
        ActivateTransform(GetTransformSetName(), kRefreshViews);
    }
    if (m_document) {
        m_document->UpdateAllViews(kHintTransitionEdits, nullptr);
    }
    return true;
}

bool CSceneGraph::ActivateRoleTransform(int32_t role, const QString& defaultName, bool now)
{
    return ActivateTransform(GetRoleTransformName(role, defaultName), now ? kRefreshViews | kActivateNow : kActivateNow);
}

bool CSceneGraph::RebuildLabelMap()
{
    if (!HasRoleTransform(kUpdateInRole, GetRoleDefaultName(kUpdateInRole))
        && !HasRoleTransform(kUpdateOutRole, GetRoleDefaultName(kUpdateOutRole))) {
        return false;
    }
    for (CNode* node = NextIn(m_nodes, nullptr); node; node = NextIn(m_nodes, node)) {
        m_labels.Add(node->GetDescription(true), node);
    }
    return true;
}

bool CSceneGraph::TransferBindings(CSceneGraph& other)
{
    if (m_labels.Size() == 0 || other.m_labels.Size() == 0) {
        return true;
    }
    for (const auto& [label, node] : m_labels.Entries()) {
        if (!other.m_labels.Has(label)) {
            continue;
        }
        CNode* outgoing = other.m_labels.Find(label);
        if (outgoing && other.ContainsNode(outgoing)) {
            if (node) {
                node->CopyAnimationFrom(outgoing);
            }
        } else {
            other.m_labels.RemoveLabel(label);
        }
    }
    return false;
}

bool CSceneGraph::RemoveNodeLabel(const CNode* node)
{
    if (!node || m_labels.Size() == 0) {
        return false;
    }
    return m_labels.RemoveLabel(node->GetDescription(true));
}
