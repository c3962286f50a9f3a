// The canvas view's transport commands: Play on the canvas (or, with Ctrl
// or in LIVE mode, on the output), Stop, go to the end, the next and
// previous key or event, marks, the frame other windows send the view, and
// the end of a play.

#include "views/MfcglView.h"
#include "views/MfcglViewCommands.h"
#include "views/MfcglViewPrivate.h"

#include "document/CurrentTime.h"
#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "document/commands/CommandRecording.h"
#include "document/ports/InputState.h"
#include "output/FrameBufferManager.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/FrameBufferMgr.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/MacroRecording.h"
#include "views/ports/CanvasFrame.h"
#include "views/ports/PreloadTimeEntry.h"
#include "views/ports/SdBoardFamily.h"

#include <QGuiApplication>

namespace {

// The play modes a recorded Play names.
const char* const kPlayPreview = "PlayPreview";
const char* const kPlayOutput = "PlayOutput";
const char* const kPlayOutputAll = "PlayOutputAll";
const char* const kPlayWait = "PlayWait";

// The marks GoToMark takes below 0: the last event, the next and previous
// event from the output's frame, and the first frame.
constexpr int32_t kPlayMarkFirstFrame = -1;

struct PlayModifiers
{
    bool shift = false;
    bool control = false;
    bool alt = false;
};

PlayModifiers PlayModifiersNow()
{
    PlayModifiers keys;
    if (const orvia::IInputState* input = orvia::Service<orvia::IInputState>()) {
        keys.shift = input->ShiftDown();
        keys.control = input->ControlDown();
    }
    keys.alt = (QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier) != 0;
    return keys;
}

void RecordPlayedCommand(uint32_t command)
{
    if (orvia::IsMacroRecording())
        orvia::cmd::RecordCommand(command);
}

} // namespace

// "Play": the canvas message plays in this view; Alt+Shift plays the
// output too; with Ctrl held (or asked through SetForcedOutputPlay) or
// in LIVE mode the output plays alone (all outputs with Shift). A macro
// being recorded gets "ActiveCanvas.Scene.Play <mode>, PlayWait".
void CMfcglView::OnPlay()
{
    PlayModifiers keys = PlayModifiersNow();
    if (m_state->forcedOutputPlay != 0)
        keys.control = true;
    orvia::CFrameBuffer* buffer = GetFrameBuffer();
    m_state->UpdateEndFrame();
    // Play starts where its message starts (Play From Current Frame asks
    // for the current frame for its one play).
    if (buffer)
        buffer->SetStartFromCue(false);
    // A buffer that is not started plays its output from the first frame.
    const auto resetCue = [buffer] {
        if (buffer && !buffer->IsRunning())
            buffer->SetCueFrame(0);
    };
    const char* mode = kPlayPreview;
    if (!m_state->liveRendering && !keys.control) {
        if (keys.alt && keys.shift) {
            resetCue();
            PlayOutput(1, -1, false);
            mode = kPlayOutputAll;
        }
        StartCanvasPlayback();
    } else {
        resetCue();
        PlayOutput(1, -1, keys.shift);
        mode = kPlayOutput;
    }
    m_state->forcedOutputPlay = 0;
    if (orvia::IsMacroRecording())
        orvia::RecordMacroLine(QStringLiteral("ActiveCanvas.Scene.Play %1, %2\r\n")
                                   .arg(QString::fromLatin1(mode), QString::fromLatin1(kPlayWait)));
}

// "Play From Current Frame": the current buffer's output plays from the
// canvas's current frame instead of its start; recorded by its name.
void CMfcglView::OnPlayFromCurrentFrame()
{
    orvia::CFrameBuffer* buffer = GetFrameBuffer();
    if (!buffer)
        return;
    // The play's start frame is the current one while the flag stands; the
    // play clears it when it finishes.
    buffer->SetStartFromCue(true);
    PlayOutput(1, -1, false);
    RecordPlayedCommand(orvia::cmd::ID_PLAY_FROM_CURRENT_FRAME);
}

// "Set the Preload frame for Streaming Animation on the KOR": with a
// scene and a frame buffer, the preload time dialog shows the scene's
// preload at the buffer's rate beside the buffer's least preload; on OK
// the scene keeps the new value (values below 1 are ignored).
void CMfcglViewCommands::OnSetPreloadFrame(CMfcglView& view)
{
    CSceneGraph* scene = view.m_state->document ? view.GetCurrentScene() : nullptr;
    const orvia::CFrameBuffer* buffer = view.GetFrameBuffer();
    orvia::views::IPreloadTimeDialog* dialog = orvia::Service<orvia::views::IPreloadTimeDialog>();
    if (!scene || !buffer || !dialog)
        return;
    int32_t preload = scene->GetPreloadFrames();
    if (dialog->EditPreload(static_cast<float>(buffer->GetFrameRate()), buffer->GetMinPreloadFrames(), &preload))
        scene->SetPreload(preload);
}

// "Enter Zarn KOR Video Squeeze Back Designer.": the board family's
// designer, modally, where its device is.
void CMfcglViewCommands::OnSqueezeBackDesigner(CMfcglView& view)
{
    if (orvia::views::ISdBoardFamily* boards = orvia::Service<orvia::views::ISdBoardFamily>())
        boards->RunSqueezebackDesigner(view);
}

// The current buffer's output play (`all`: every output's); the
// transport state follows. Whether a play started.
bool CMfcglView::PlayOutput(int32_t useConfirm, int32_t argument, bool all)
{
    orvia::CFrameBuffer* buffer = GetFrameBuffer();
    if (!buffer)
        return false;
    bool played = false;
    if (all) {
        auto* manager = m_state->document ? dynamic_cast<orvia::CFrameBufferMgr*>(m_state->document->GetFrameBufferMgr()) : nullptr;
        played = manager && manager->PlayAllOutputs();
    } else {
        played = buffer->Play(useConfirm != 0, argument);
    }
    ++m_state->outputPlays;
    UpdateTransportState();
    setFocus();
    return played;
}

// "Stop Animation": an output board's play ends with its play thread;
// otherwise the buffer is asked to cancel and the canvas playback ends.
void CMfcglView::OnStop()
{
    orvia::CFrameBuffer* buffer = GetFrameBuffer();
    if (buffer && buffer->IsRenderedOutputNotLight() && !IsCanvasPlaybackRunning() && buffer->IsPlaying()) {
        // An output board's play ends with its play thread.
        buffer->SuspendPlayThread();
        return;
    }
    if (buffer) {
        buffer->SetCancelRequested(true);
        if (!IsCanvasPlaybackRunning() && buffer->IsPlaying())
            buffer->Stop(false);
    }
    m_state->AbortPlay(true);
}

// The buffer, the canvas's time and the view move to the frame.
void CMfcglView::GoToFrame(int32_t frame)
{
    orvia::CFrameBuffer* buffer = GetFrameBuffer();
    if (!buffer)
        return;
    buffer->SetCurrentFrame(frame);
    if (CCurrentTime* time = orvia::Service<CCurrentTime>())
        time->SetAnimationLength(this, frame, false, nullptr);
    m_state->InvalidateWhole();
}

void CMfcglViewCommands::OnGoToEnd(CMfcglView& view)
{
    const orvia::CFrameBuffer* buffer = view.GetFrameBuffer();
    view.GoToFrame(buffer ? buffer->GetEndFrame() : 0);
    // The frame's transport bar shows the end and moves the time there too.
    if (view.m_state->canvasFrame)
        view.m_state->canvasFrame->OnFrameCommand(orvia::cmd::ID_GO_TO_END);
    RecordPlayedCommand(orvia::cmd::ID_GO_TO_END);
}

// The next (previous) key over all nodes, of the timeline nodes with
// Alt, or the next (previous) event with Ctrl; nothing at the end frame
// (at frame 0).
void CMfcglView::OnNextKey()
{
    CSceneGraph* scene = GetCurrentScene();
    const orvia::CFrameBuffer* buffer = GetFrameBuffer();
    const int32_t frame = GetCurrentFrame();
    if (!scene || !buffer || frame == buffer->GetEndFrame())
        return;
    const PlayModifiers keys = PlayModifiersNow();
    const int32_t next = keys.control ? scene->GetNextEventFrame(frame)
                                      : (keys.alt ? scene->GetNextTimelineKeyFrame(frame)
                                                  : scene->GetNextKeyFrame(frame));
    GoToFrame(next);
    RecordPlayedCommand(orvia::cmd::ID_NEXT_KEY_FRAME);
}

void CMfcglViewCommands::OnPreviousKey(CMfcglView& view)
{
    CSceneGraph* scene = view.GetCurrentScene();
    const int32_t frame = view.GetCurrentFrame();
    if (!scene || frame == 0)
        return;
    const PlayModifiers keys = PlayModifiersNow();
    const int32_t previous = keys.control ? scene->GetPreviousEventFrame(frame)
                                          : (keys.alt ? scene->GetPreviousTimelineKeyFrame(frame)
                                                      : scene->GetPreviousKeyFrame(frame));
    view.GoToFrame(previous);
    RecordPlayedCommand(orvia::cmd::ID_PREV_KEY_FRAME);
}

// To a mark of the scene: an index from 0, or -1 (the first frame), -3,
// -4 (the previous, next event from the output's frame), -6 (the last
// event); false for any other index or without a scene.
bool CMfcglView::GoToMark(int32_t index)
{
    CSceneGraph* scene = GetCurrentScene();
    const bool known = index >= 0 || index == kPlayMarkFirstFrame || index == CSceneGraph::kPreviousEventFromDisplay ||
                       index == CSceneGraph::kNextEventFromDisplay || index == CSceneGraph::kLastEvent;
    if (!scene || !known)
        return false;
    GoToFrame(scene->GetEventFrame(index));
    return true;
}

intptr_t CMfcglView::Data::OnSetFrame(int32_t frame)
{
    orvia::CFrameBuffer* buffer = owner.GetFrameBuffer();
    if (!buffer)
        return 1;
    // The output plays (not the canvas): its transport follows the frame.
    const bool outputPlaying = buffer->IsPlaying() && !owner.IsCanvasPlaybackRunning();
    // Not re-attaching the transport: a transport that follows the
    // buffer's frames takes the change as a jump.
    buffer->SetCurrentFrame(frame, false);
    if (outputPlaying)
        buffer->SetTransportFrame(frame, true);
    InvalidateWhole();
    return 1;
}

void CMfcglView::Data::UpdateEndFrame()
{
    orvia::CFrameBuffer* buffer = owner.GetFrameBuffer();
    if (!buffer)
        return;
    const CSceneGraph* scene = owner.GetCurrentScene();
    if (!scene) {
        if (!buffer->IsPlaying())
            buffer->SetEndFrame(0);
        return;
    }
    if (scene->IsRunning(false, false))
        return;
    buffer->SetEndFrame(scene->GetMaxEndFrame());
    owner.UpdateTransportState();
}

intptr_t CMfcglView::Data::OnPlayDone()
{
    owner.UpdateTransportState();
    return 0;
}
