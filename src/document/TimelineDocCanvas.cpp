// Clearing the canvas: the erase of the current output with an erase kind,
// the scene emptied as the kind says, and the undo history reset after it.

#include "document/TimelineDoc.h"
#include "document/TimelineDocPrivate.h"

#include "core/preferences/Preferences.h"
#include "document/CanvasHints.h"
#include "document/message/MessageEntry.h"
#include "document/ports/OutputChannelControl.h"
#include "output/FrameBufferManager.h"
#include "platform/log/Logger.h"
#include "platform/prompt/PromptRequest.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/MacroRecording.h"

namespace {

// The bits of an erase kind that say which nodes go (the scene's clear flags).
constexpr uint32_t kEraseClearBits = CSceneGraph::kClearAll | CSceneGraph::kClearFlagged;
// The bit of an erase kind that takes the message's background too.
constexpr uint32_t kEraseBackgroundBit = 0x10;

} // namespace

// "Erasing canvas scene \"%s\"", the canvas erased with kind 28 and the
// macro line "ActiveCanvas.Scene.Erase(EraseScene)".
void CTimelineDoc::EraseScene()
{
    CLogger::Instance().Log(3, "Main", "Erasing canvas scene \"%s\"", m_state->m_displayName.toUtf8().constData());
    EraseCanvas(kEraseEverything);
    orvia::RecordMacroLine(QStringLiteral("ActiveCanvas.Scene.Erase(EraseScene)\r\n"));
}

// ClearScene with the kind, unless the current scene plays; the
// current output's overlay is switched off.
void CTimelineDoc::EraseCanvas(int32_t kind)
{
    ClearScene(kind);
    UpdateAllViews(nullptr, orvia::hint::kRefresh, GetCurrentScene());
    if (orvia::IOutputChannelControl* control = GetOutputControl())
        control->SetOverlayActive(m_state->m_frameBuffers->GetCurrentNumber(), false);
}

// The canvas emptied for a message read from elsewhere, unless the
// current scene plays: ClearScene with the code (kEraseEverything also
// forgets the message's name) and the views redraw the emptied frame
// buffer. False, nothing cleared, while the scene plays.
bool CTimelineDoc::ClearCanvas(int32_t code)
{
    // A playing scene is on air: it is never pulled out from under the output.
    if (const CSceneGraph* scene = GetCurrentScene(); scene && (scene->IsRunning() || scene->IsRunning(false, false)))
        return false;
    ClearScene(code);
    UpdateAllViews(nullptr, orvia::hint::kRefresh, GetCurrentScene());
    return true;
}

// The current frame buffer cleared with the code, also while its scene
// plays (the output stops and erases first; kEraseEverything also
// forgets the message's name); the views redraw it.
void CTimelineDoc::ClearFrameBuffer(int32_t code)
{
    ClearScene(code);
    UpdateAllViews(nullptr, orvia::hint::kRefresh, GetCurrentScene());
}

// The current output erases with the kind and its scene is emptied as
// the kind says (its clear flags; a full clear leaves the content of a
// new message: camera and lights, and the message's background when
// the kind holds 16); the undo history is reset with the kind as clear
// mask. Kind 28 also empties the display name.
void CTimelineDoc::ClearScene(int32_t kind)
{
    // The output stops and erases first: nothing draws the scene while it
    // is emptied.
    if (orvia::IOutputChannelControl* control = GetOutputControl())
        control->Erase(m_state->m_frameBuffers->GetCurrentNumber(), kind, 0);
    CSceneGraph* scene = GetCurrentScene();
    const uint32_t clearFlags = static_cast<uint32_t>(kind) & kEraseClearBits;
    if (scene && clearFlags != 0) {
        scene->Clear(clearFlags);
        if ((clearFlags & CSceneGraph::kClearAll) != 0) {
            // An emptied canvas is a new message: its camera and lights
            // come back (the scene's settings live in the global light).
            // Its background goes only when the kind says so.
            scene->CreateDefaultContent();
            if ((static_cast<uint32_t>(kind) & kEraseBackgroundBit) != 0)
                GetMessageEntry(scene).background.reset();
        }
    }
    OnAfterSceneClear(kind, scene);
    if (kind == kEraseEverything) {
        m_state->m_displayName.clear();
        m_state->m_nameIsWide = false;
    }
}

// "Clear scene of all objects?" (unless `noPrompt`, while the erase
// confirmation preference is on); true when the scene was cleared.
bool CTimelineDoc::ClearSceneCommand(bool noPrompt)
{
    const orvia::CPreferences* preferences = orvia::Service<orvia::CPreferences>();
    const bool confirm = !preferences || preferences->IsOn(orvia::PrefInt::ConfirmOnErase);
    if (!noPrompt && confirm) {
        const int32_t answer = orvia::ServiceOrDefault<orvia::PromptService>().Prompt(orvia::PromptRequest::FromType(
            QStringLiteral("Clear scene of all objects?"), orvia::MB_YESNO | orvia::MB_ICONQUESTION));
        if (answer != orvia::IDYES)
            return false;
    }
    ClearScene(kEraseEverything);
    UpdateAllViews(nullptr, orvia::hint::kRefresh, GetCurrentScene());
    return true;
}

// After a scene was emptied: the undo history is reset with the kind
// as clear mask and the scene's current node is forgotten.
void CTimelineDoc::OnAfterSceneClear(int32_t kind, CSceneGraph* scene)
{
    ResetUndoList(kind);
    if (scene)
        SetCurrentNode(nullptr, scene);
}
