// The scene entries of an output: one of its play items selected (and, on
// the current output, taken over by the document), the next and previous
// item of the output's active scene manager, and the switch between its
// canvas and overlay scene managers. The outputs are reached only through
// the installed channel control.

#include "document/TimelineDoc.h"
#include "document/TimelineDocCommands.h"
#include "document/TimelineDocPrivate.h"

#include "document/CanvasHints.h"
#include "document/CurrentTime.h"
#include "document/commands/CommandIds.h"
#include "document/commands/CommandRecording.h"
#include "document/ports/OutputChannelControl.h"
#include "output/FrameBufferManager.h"
#include "output/scenes/PlayItem.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"

namespace {

using EntryStep = orvia::IOutputChannelControl::EntryStep;

// The high word of the hints a selected entry sends: the change comes from
// an output, not from the canvas.
constexpr uint32_t kFromOutput = 1;

} // namespace

// Scene entries. Null: the current scene's selected node is selected again.
// Otherwise on the entry's output: with `select` its overlay-active flag
// follows the entry's scene (set when it renders by fields) and the active
// scene manager takes the entry as its current item; an entry whose manager
// plays nothing holds the output's canvas playback. On the current output the
// views hear of it, and a held entry that is its manager's active one names
// the document and brings its modified mark, length and selection.
void CTimelineDoc::SelectSceneEntry(orvia::CPlayItem* entry, bool select)
{
    if (!entry) {
        SetSelectedNode(GetSelectedNode());
        return;
    }
    orvia::IOutputChannelControl* control = GetOutputControl();
    const int32_t number = control ? control->GetEntryOutput(*entry) : -1;
    if (number < 0)
        return;
    CSceneGraph* scene = entry->GetScene();
    if (select)
        control->SetOverlayActive(number, scene && scene->UsesFieldRendering());
    const bool held = control->HoldSceneEntry(*entry);
    if (select)
        control->MakeSceneEntryCurrent(number, *entry);
    if (number != m_state->m_frameBuffers->GetCurrentNumber())
        return;
    bool takenOver = false;
    if (held && control->IsActiveSceneEntry(*entry)) {
        takenOver = true;
        // A name that cannot be set leaves the modified mark as it was.
        if (SetPathNameW(entry->GetFilePath(), true, scene))
            SetModified(entry->IsModified(), scene);
    }
    UpdateAllViews(nullptr, orvia::hint::Pack(orvia::hint::kUpdatesSuspended, kFromOutput), nullptr);
    UpdateAllViews(nullptr, orvia::hint::Pack(orvia::hint::kUpdatesResumed, kFromOutput),
                   takenOver ? scene : nullptr);
    UpdateAllViews(nullptr, orvia::hint::kSceneChanged, scene);
    if (!takenOver)
        return;
    if (CCurrentTime* time = orvia::Service<CCurrentTime>())
        time->SetAnimationLength(nullptr, entry->GetPlayLength(), true, nullptr);
    if (scene)
        SetSelectedNode(GetSelectedNode(scene), scene);
}

void CTimelineDocCommands::StepSceneEntry(CTimelineDoc& doc, orvia::IOutputChannelControl& control, int32_t number,
                                          uint32_t id)
{
    if (!control.HasActiveSceneManager(number))
        return;
    const EntryStep step = id == orvia::cmd::ID_NEXT_SCENE_ENTRY ? EntryStep::Next : EntryStep::Previous;
    doc.SelectSceneEntry(control.FindSceneEntry(number, step), true);
    orvia::cmd::RecordCommand(id);
}

// The next / previous item of the current output's active scene
// manager, and the switch between its canvas and overlay managers.
void CTimelineDocCommands::OnNextSceneEntry(CTimelineDoc& doc)
{
    orvia::IOutputChannelControl* control = doc.GetOutputControl();
    const int32_t number = doc.m_state->m_frameBuffers->GetCurrentNumber();
    if (control && control->Exists(number))
        StepSceneEntry(doc, *control, number, orvia::cmd::ID_NEXT_SCENE_ENTRY);
}

void CTimelineDocCommands::OnPreviousSceneEntry(CTimelineDoc& doc)
{
    orvia::IOutputChannelControl* control = doc.GetOutputControl();
    const int32_t number = doc.m_state->m_frameBuffers->GetCurrentNumber();
    if (control && control->Exists(number))
        StepSceneEntry(doc, *control, number, orvia::cmd::ID_PREVIOUS_SCENE_ENTRY);
}

void CTimelineDocCommands::OnToggleOverlayScenes(CTimelineDoc& doc)
{
    orvia::IOutputChannelControl* control = doc.GetOutputControl();
    const int32_t number = doc.m_state->m_frameBuffers->GetCurrentNumber();
    if (!control || !control->Exists(number))
        return;
    const bool overlay = !control->IsOverlayActive(number);
    control->SetOverlayActive(number, overlay);
    if (!control->HasActiveSceneManager(number))
        return;
    if (orvia::CPlayItem* current = control->FindSceneEntry(number, EntryStep::Current)) {
        doc.SelectSceneEntry(current, true);
        orvia::cmd::RecordCommand(orvia::cmd::ID_TOGGLE_OVERLAY_SCENES);
        return;
    }
    // The manager switched to holds nothing: back to the other one.
    control->SetOverlayActive(number, !overlay);
    if (orvia::CPlayItem* other = control->FindSceneEntry(number, EntryStep::Current))
        doc.SelectSceneEntry(other, true);
}
