// Clearing the canvas: the erase of the current output with an erase kind,
// the scene emptied as the kind says, and the undo history reset after it.

#include "document/TimelineDoc.h"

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

void CTimelineDoc::EraseScene()
{
    CLogger::Instance().Log(3, "Main", "Erasing canvas scene \"%s\"", m_displayName.toUtf8().constData());
    EraseCanvas(kEraseEverything);
    orvia::RecordMacroLine(QStringLiteral("ActiveCanvas.Scene.Erase(EraseScene)\r\n"));
}

void CTimelineDoc::EraseCanvas(int32_t kind)
{
    ClearScene(kind);
    UpdateAllViews(nullptr, orvia::hint::kRefresh, GetCurrentScene());
    if (orvia::IOutputChannelControl* control = GetOutputControl())
        control->SetOverlayActive(m_frameBuffers->GetCurrentNumber(), false);
}

bool CTimelineDoc::ClearCanvas(int32_t code)
{
    // A playing scene is on air: it is never pulled out from under the output.
    if (const CSceneGraph* scene = GetCurrentScene(); scene && (scene->IsRunning() || scene->IsRunning(false, false)))
        return false;
    ClearScene(code);
    UpdateAllViews(nullptr, orvia::hint::kRefresh, GetCurrentScene());
    return true;
}

void CTimelineDoc::ClearFrameBuffer(int32_t code)
{
    ClearScene(code);
    UpdateAllViews(nullptr, orvia::hint::kRefresh, GetCurrentScene());
}

void CTimelineDoc::ClearScene(int32_t kind)
{
    // The output stops and erases first: nothing draws the scene while it
    // is emptied.
    if (orvia::IOutputChannelControl* control = GetOutputControl())
        control->Erase(m_frameBuffers->GetCurrentNumber(), kind, 0);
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
        m_displayName.clear();
        m_nameIsWide = false;
    }
}

bool CTimelineDoc::ClearSceneCommand(bool noPrompt)
{
    const orvia::CPreferences* preferences = orvia::Service<orvia::CPreferences>();
    const bool confirm = !preferences || preferences->IsOn(orvia::PrefInt::ConfirmOnErase);
    if (!noPrompt && confirm) {
        const int32_t answer = orvia::PromptService::Instance().Prompt(orvia::PromptRequest::FromType(
            QStringLiteral("Clear scene of all objects?"), orvia::MB_YESNO | orvia::MB_ICONQUESTION));
        if (answer != orvia::IDYES)
            return false;
    }
    ClearScene(kEraseEverything);
    UpdateAllViews(nullptr, orvia::hint::kRefresh, GetCurrentScene());
    return true;
}

void CTimelineDoc::OnAfterSceneClear(int32_t kind, CSceneGraph* scene)
{
    ResetUndoList(kind);
    if (scene)
        SetCurrentNode(nullptr, scene);
}
