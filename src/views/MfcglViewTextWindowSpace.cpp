// The edited text window's editing space and its view switches, from the
// text window's menu: Normal Space (the text is edited as characters) and
// Modified Space (the window is moved, scaled and rotated as an object),
// and Use Scene Camera. Each acts only on a selected text window while text
// editing is not locked; their items are greyed otherwise. Normal and
// Modified Space are recorded as executed commands every time (also when
// nothing changed); Use Scene Camera as a toggle with its new state, only
// when it changed.

#include "views/MfcglView.h"
#include "views/MfcglViewCommands.h"
#include "views/MfcglViewPrivate.h"

#include "document/commands/CommandIds.h"
#include "document/commands/CommandRecording.h"
#include "scene/ports/MacroRecording.h"
#include "text/window/Window2D.h"
#include "views/ports/SelectionObjects.h"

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
    if (orvia::IsMacroRecording()) {
        if (orvia::views::ISelectionObject* selection = view.SelectionObject())
            selection->RecordCommand(orvia::cmd::ID_USE_SCENE_CAMERA, true, on);
        else
            orvia::cmd::RecordToggle(orvia::cmd::ID_USE_SCENE_CAMERA, on);
    }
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
    default:
        break;
    }
}
