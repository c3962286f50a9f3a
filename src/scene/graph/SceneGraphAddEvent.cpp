// CSceneGraph's add-transition command: the dialog that names the new
// transition (or the new name of one), a unique name, and the transition
// itself, empty or from the current state of the timeline nodes.

#include "scene/graph/SceneGraph.h"
#include "scene/graph/SceneGraphPrivate.h"

#include "scene/node/Node.h"
#include "scene/ports/AddEventDialog.h"
#include "scene/ports/SceneDocument.h"
#include "scene/ports/SceneOutput.h"
#include "scene/ports/TransformEvents.h"

namespace {

// Hint of UpdateAllViews after the scene's transitions changed.
constexpr uint32_t kHintTransitionsChanged = 23;

} // namespace

// Adds the transition of the name: from the current state of the
// timeline nodes at the default output's frame (each gets a
// transformation of that name starting there), or as an event without
// keys. The views hear of it. False when the manager makes no event.
bool CSceneGraph::AddTransition(const QString& name, bool fromCurrentState)
{
    if (name.isEmpty()) {
        return false;
    }
    if (fromCurrentState) {
        const orvia::ISceneOutput* output = GetDefaultFrameBuffer();
        const int32_t frame = output ? output->GetDisplayFrame() : 0;
        for (CNode* node = GetNextTimelineNode(nullptr); node; node = GetNextTimelineNode(node)) {
            const CAnimationState* state = node->GetAnimationState(frame, 0, false);
            if (node->AddTransformation(name, true, state, node->GetStartFrame()) && d->m_transformEvents) {
                d->m_transformEvents->AddNode(name, node);
            }
        }
    }
    const bool added = d->m_transformEvents && d->m_transformEvents->IsManager()
        && (d->m_transformEvents->HasEvent(name) || d->m_transformEvents->CreateEvent(name));
    if (d->m_document) {
        d->m_document->UpdateAllViews(kHintTransitionsChanged, nullptr);
    }
    return added;
}

// The add-transition command: the dialog (a rename of `name` when it is
// given) chooses a name, which is made unique ("%s %d" from 2 on) when a
// transition has it already. The name of the transition added; empty on
// Cancel, without a dialog or when nothing was added.
QString CSceneGraph::AddEventWithDialog(const QString& name)
{
    orvia::IAddEventDialog* dialog = orvia::Service<orvia::IAddEventDialog>();
    if (!dialog) {
        return {};
    }
    orvia::AddEventRecord record;
    record.mode = name.isEmpty() ? 0 : 1;
    record.name = name;
    record.currentName = GetTransformSetName();
    record.effectInFree = !HasTransform(QStringLiteral("Effect In"));
    record.effectOutFree = !HasTransform(QStringLiteral("Effect Out"));
    record.updateInFree = !HasTransform(QStringLiteral("Update In"));
    record.updateOutFree = !HasTransform(QStringLiteral("Update Out"));
    if (!dialog->Run(record)) {
        return {};
    }
    QString chosen = record.name.isEmpty() ? QStringLiteral("Transition") : record.name;
    if (HasTransform(chosen)) {
        const QString base = chosen;
        for (int32_t number = 2; HasTransform(chosen); ++number) {
            chosen = QStringLiteral("%1 %2").arg(base).arg(number);
        }
    }
    if (!name.isEmpty() && d->m_transformEvents && !d->m_transformEvents->RenameEvent(name, chosen)) {
        return {};
    }
    return AddTransition(chosen, record.selected) ? chosen : QString();
}
