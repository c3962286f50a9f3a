// The edited text window's editing space and its view switches, from the
// text window's menu: Normal Space (the text is edited as characters) and
// Modified Space (the window is moved, scaled and rotated as an object),
// Use Scene Camera and Show Effect Progress. Each acts only on a selected text window while text
// editing is not locked; their items are greyed otherwise. Normal and
// Modified Space are recorded as executed commands every time (also when
// nothing changed); Use Scene Camera and Show Effect Progress as toggles
// with their new state, only when they changed.

#include "views/MfcglView.h"
#include "views/MfcglViewCommands.h"
#include "views/MfcglViewPrivate.h"

#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "document/commands/CommandRecording.h"
#include "scene/ports/MacroRecording.h"
#include "text/window/Window2D.h"
#include "views/ports/SelectionObjects.h"

namespace {

// The window kinds that show a progress: roll, crawl and type-on.
bool ShowsEffectProgress(int32_t kind)
{
    return kind == 1 || kind == 2 || kind == 6;
}

// The keyframe channel of an effect's progress, which the document's views
// bring forward when a progress is switched on.
constexpr uint32_t kEffectProgressChannel = 17;

void RecordSpaceToggle(CMfcglView& view, uint32_t command, bool on)
{
    if (!orvia::IsMacroRecording())
        return;
    if (orvia::views::ISelectionObject* selection = view.SelectionObject())
        selection->RecordCommand(command, true, on);
    else
        orvia::cmd::RecordToggle(command, on);
}

} // namespace

// The selected text window while it may be edited, else null.
CWindow2D* CMfcglViewCommands::EditableSpaceWindow(const CMfcglView& view)
{
    return view.m_state->textEditLocked ? nullptr : view.m_state->SelectedTextWindowOf();
}

void CMfcglViewCommands::OnTextWindowSpace(CMfcglView& view, uint32_t command)
{
    if (CWindow2D* window = EditableSpaceWindow(view))
        window->SetApplyNodeScale(command == orvia::cmd::ID_NORMAL_SPACE);
    view.RecordCommand(command);
    view.m_state->InvalidateWhole();
}

void CMfcglViewCommands::OnUseSceneCamera(CMfcglView& view)
{
    CWindow2D* window = EditableSpaceWindow(view);
    if (!window)
        return;
    const bool on = !window->GetUseSceneCamera();
    // The window rebuilds its render target and rows on the view's context.
    const bool wasCurrent = view.IsContextCurrent();
    if (!wasCurrent)
        view.MakeCurrent();
    window->SetUseSceneCamera(on);
    if (!wasCurrent)
        view.ReleaseContext(true);
    if (on)
        window->HideCaret();
    RecordSpaceToggle(view, orvia::cmd::ID_USE_SCENE_CAMERA, on);
    view.m_state->InvalidateWhole();
}

// "Show Effect Progress": the window's progress switch flips; switched on
// for a roll, crawl or type-on window, the document's views bring its
// progress channel forward for the selected node.
void CMfcglViewCommands::OnShowEffectProgress(CMfcglView& view)
{
    CWindow2D* window = EditableSpaceWindow(view);
    if (!window)
        return;
    const bool on = !window->GetShowEffectProgress();
    window->SetShowEffectProgress(on);
    CTimelineDoc* document = view.m_state->document;
    if (on && document && ShowsEffectProgress(window->GetKind()))
        document->UpdateAllViews(nullptr, orvia::hint::Pack(orvia::hint::kChannelPicked, kEffectProgressChannel),
                                 window->GetOwnerNode());
    RecordSpaceToggle(view, orvia::cmd::ID_SHOW_EFFECT_PROGRESS, on);
    view.m_state->InvalidateWhole();
}

void CMfcglViewCommands::OnUpdateTextWindowSpace(CMfcglView& view, uint32_t command, orvia::cmd::CommandState& state)
{
    const CWindow2D* window = EditableSpaceWindow(view);
    state.enabled = window != nullptr;
    if (!window)
        return;
    switch (command) {
    case orvia::cmd::ID_NORMAL_SPACE:
        state.checked = window->GetApplyNodeScale();
        break;
    case orvia::cmd::ID_MODIFIED_SPACE:
        state.checked = !window->GetApplyNodeScale();
        break;
    case orvia::cmd::ID_USE_SCENE_CAMERA:
        state.checked = window->GetUseSceneCamera();
        break;
    case orvia::cmd::ID_SHOW_EFFECT_PROGRESS:
        state.checked = window->GetShowEffectProgress();
        break;
    default:
        break;
    }
}
