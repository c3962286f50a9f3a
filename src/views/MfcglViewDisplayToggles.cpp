// The canvas view's display toggles and background settings: the frames of
// the text windows (one switch for every canvas of the program), the
// position lock of the scene's objects, the states of the canvas colour and
// frames buttons, and the re-reading of the view's background and canvas
// settings.

#include "views/MfcglView.h"
#include "views/MfcglViewCommands.h"
#include "views/MfcglViewPrivate.h"

#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "core/preferences/Preferences.h"
#include "mainframe/MainFrame.h"
#include "mainframe/ports/OutputControl.h"
#include "platform/services/ServiceSlot.h"
#include "views/ports/CanvasFrame.h"
#include "scene/node/Node.h"
#include "scene/ports/MacroRecording.h"
#include "scene/primitive/Primitive.h"

#include <atomic>

namespace {

// Whether the frames of 2D text windows show, in every canvas.
std::atomic<bool>& DisplayTogglesTextFrames()
{
    static std::atomic<bool> shown{true};
    return shown;
}

// The background's settings go round the view as change code 8 with the
// seven setting numbers, then code 7.
constexpr uint32_t kDisplayTogglesSettingsCode = 8;
constexpr uint32_t kDisplayTogglesSettingsCount = 7;
constexpr uint32_t kDisplayTogglesSettingsDone = 7;

} // namespace

// The frames of 2D text windows show, in every canvas of the program.
bool CMfcglView::AreTextFramesShown()
{
    return DisplayTogglesTextFrames().load();
}

bool CMfcglView::GetShowTextFrames() const
{
    return AreTextFramesShown();
}

// The frames of every text window show or hide; recorded as
// "ActiveCanvas.Scene.TwoDFrames True" or "False". The main frame's button
// follows the switch (OnUpdateDisplayToggle).
void CMfcglViewCommands::OnToggleWindowFrames(CMfcglView& view)
{
    const bool shown = !DisplayTogglesTextFrames().load();
    DisplayTogglesTextFrames().store(shown);
    orvia::RecordMacroLine(
        QStringLiteral("ActiveCanvas.Scene.TwoDFrames %1").arg(shown ? QStringLiteral("True") : QStringLiteral("False")));
    view.m_state->InvalidateWhole();
}

// Every top-level object of the scene takes the opposite of the selected
// object's position lock.
void CMfcglViewCommands::OnTogglePositionLock(CMfcglView& view)
{
    CTimelineDoc* document = view.m_state->document;
    CNode* selected = document ? document->GetSelectedNode() : nullptr;
    CPrimitive* primitive = selected ? selected->GetPrimitive() : nullptr;
    if (!primitive || !view.GetCurrentScene())
        return;
    const bool locked = !primitive->IsPositionLocked();
    for (CNode* node = document->GetNextTimelineNode(nullptr); node; node = document->GetNextTimelineNode(node)) {
        if (CPrimitive* object = node->GetPrimitive())
            object->SetPositionLocked(locked);
    }
    document->UpdateAllViews(&view, orvia::hint::kAttributeChanged, selected);
}

void CMfcglViewCommands::OnUpdateDisplayToggle(CMfcglView& view, uint32_t command, orvia::cmd::CommandState& state)
{
    using namespace orvia::cmd;
    switch (command) {
    case ID_TOGGLE_CANVAS_BACKGROUND:
        state.checked = view.ViewBackground().IsShown();
        break;
    case ID_TOGGLE_WINDOW_FRAMES:
        state.checked = view.AreTextFramesShown();
        break;
    case ID_POSITION_LOCK:
    case ID_POSITION_LOCK_ALT: {
        CNode* node = view.m_state->document ? view.m_state->document->GetSelectedNode() : nullptr;
        CPrimitive* primitive = node ? node->GetPrimitive() : nullptr;
        state.enabled = primitive != nullptr;
        state.checked = primitive && primitive->IsPositionLocked();
        break;
    }
    default:
        break;
    }
}

// The view's canvas settings, its background settings and the end frame
// are read again.
int CMfcglView::ApplyBackgroundSettings()
{
    const int applied = CFBView::ApplyBackgroundSettings();
    for (uint32_t setting = 0; setting < kDisplayTogglesSettingsCount; ++setting)
        OnUpdate(this, orvia::hint::Pack(kDisplayTogglesSettingsCode, setting), nullptr);
    OnUpdate(this, kDisplayTogglesSettingsDone, nullptr);
    m_state->UpdateEndFrame();
    m_state->viewBackground.Load();
    // Every output's preview clone follows "CLONE PREVIEW": made (or shown
    // again) while it is on, closed while it is off.
    if (const orvia::CMainFrame* frame = orvia::Service<orvia::CMainFrame>()) {
        if (orvia::IOutputControl* output = orvia::Service<orvia::IOutputControl>())
            output->SetClonePreview(frame->Preferences().IsOn(orvia::PrefInt::ClonePreview));
    }
    return applied;
}

void CMfcglViewCommands::ReloadProfileSettings(CMfcglView& view)
{
    if (orvia::CMainFrame* frame = orvia::Service<orvia::CMainFrame>())
        frame->LoadVideoFormats(false, -1, view.GetFrameBufferMgr());
    if (orvia::views::ICanvasFrame* canvasFrame = view.m_state->canvasFrame)
        canvasFrame->LoadBarState();
}
