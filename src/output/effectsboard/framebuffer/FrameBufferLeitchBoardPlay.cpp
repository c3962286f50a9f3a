// CFrameBufferLeitch: the board's own play loop (play caps bit 0, while a
// board is open). The play thread renders the canvas message frame by frame
// straight into empty slots of the animate ring, in the order of its loops
// (CBoardPlaySchedule with the board's repeat counts: a loop of count n is
// played n + 1 times, 0 and -1 until the operator releases it):
//   1. the start gate ("Animation Ready. Continue?" when the start prompt is
//      set); refused or aborted, nothing is rendered, nothing is sent and the
//      display is not started;
//   2. a play from the cue (-1) first queues its pre-roll (the frames from
//      the cue on, as many as the pre-roll count, each followed by a wait
//      for one field of the board), so the first frame the loop renders is
//      the cue + the pre-roll count;
//   3. the loop starts the board's display at its first frame (a message
//      with clock-driven content at its second, once that frame is queued
//      behind the first), renders each frame (a pause holds its frame on air
//      until the pause ends) and holds the last frame while clips play to
//      their end;
//   4. the end marker follows the last frame and the play waits until the
//      pipeline is idle, or until it is stopped or aborted.

#include "output/effectsboard/framebuffer/FrameBufferLeitch.h"

#include "gl/PBufferContext.h"
#include "output/OutputConsumer.h"
#include "output/audio/SceneAudioClips.h"
#include "output/effectsboard/rings/LtvPixelBuffer.h"
#include "output/framebuffer/OutputKinds.h"
#include "output/masks/FrameBufferMasks.h"
#include "output/playout/BoardPlaySchedule.h"
#include "output/playout/PairedOperations.h"
#include "platform/log/Logger.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/PluginEvents.h"

#include <GL/gl.h>

#include <algorithm>
#include <vector>

namespace orvia {

namespace {

// The start-up step's kinds: bit 0 starts the display, bit 1 asks the
// operator first, bit 2 is the gate at the play's first frame.
constexpr int32_t kLeitchStartDisplay = 1;
constexpr int32_t kLeitchStartAsks = 2;
constexpr int32_t kLeitchStartGate = 4;
// The system event after the display started.
constexpr int32_t kLeitchEventDisplayStarted = 8;

} // namespace

uint32_t CFrameBufferLeitch::GetPlayCaps() const
{
    // Without its board the output plays through the software loop, as a simulated one.
    return Renderer() ? PlayCap::kPlaysByItself : 0u;
}

bool CFrameBufferLeitch::RunStartUpStep(int32_t kind)
{
    FireFrameBufferEvent(IPluginEvents::kPlayStartGate);
    bool passed = PassStartGate((kind & kLeitchStartAsks) != 0);
    if (passed && (kind & kLeitchStartDisplay) != 0) {
        CLeitchRenderer* renderer = Renderer();
        if (renderer && !m_displayStarted) {
            SendToRightEye(m_playRightEye, CPairedOperations::kStartHardware, 0);
            renderer->StartDisplay();
            m_displayStarted = true;
        }
        passed = renderer != nullptr;
        if (passed)
            FireFrameBufferEvent(kLeitchEventDisplayStarted);
    }
    if (!passed && IsPreloaded())
        SetCancelRequested(true);
    return passed;
}

bool CFrameBufferLeitch::RenderBoardFrame(int32_t frame, bool moving)
{
    CLeitchRenderer* renderer = Renderer();
    CLtvPixelBuffer* buffer = renderer ? WaitForAnimateBuffer(*renderer) : nullptr;
    if (!buffer) {
        m_droppedFrames.fetch_add(1);
        return false;
    }
    SendToRightEye(m_playRightEye, CPairedOperations::kCaptureScenes, static_cast<uintptr_t>(frame));
    SetRenderBusy(true);
    if (!moving)
        SetTransportMode(0);
    SetCurrentFrame(frame);
    PlayFrameSound(frame);
    // The board's own context, unless the play brought one (again when
    // something run between frames let it go).
    m_playContext.Begin(GetNumber(), GetWidth(), GetHeight());
    // The frame fills the picture (the viewport DrawBoardFrame sets), not
    // a view angle's (one a canvas view sized for its window, or never sized).
    CFrameBufferMasks& masks = GetMasks();
    const bool sizing = masks.IsViewportSizing();
    masks.SetViewportSizing(true);
    const bool drawn = DrawBoardFrame("Pipeline");
    masks.SetViewportSizing(sizing);
    SetRenderBusy(false);
    // Read back from the play's context, as the board takes it.
    const bool put = PutAnimateFrame(*renderer, buffer, nullptr, frame, drawn);
    if (put)
        ++m_queuedThisPlay;
    SendToRightEye(m_playRightEye, CPairedOperations::kEndFrame, static_cast<uintptr_t>(frame));
    return put;
}

void CFrameBufferLeitch::PlayFrameSound(int32_t frame)
{
    // A frame held on air (a pause, the last frame) sounds once.
    CSceneGraph* scene = GetScene();
    if (frame == m_soundedFrame || !scene)
        return;
    m_soundedFrame = frame;
    // The message's audio clips (a movie's extracted sound among them) go
    // to the family's plug-in, when it is there to take them.
    if (IOutputAudio* audio = GetAudioOutput())
        PlaySceneAudioClips(*scene, frame, *audio, static_cast<float>(GetFrameRate()));
}

bool CFrameBufferLeitch::PlayHardware(int32_t startFrame)
{
    CLeitchRenderer* renderer = Renderer();
    if (!BeginBoardPlay(renderer != nullptr))
        return false;
    CSceneGraph* scene = GetScene();
    const bool still = scene->IsStatic(true);
    // Clock-driven content runs on while its frame is queued: the display
    // starts behind a second frame.
    const bool active = scene->HasTimeDrivenContent(false);
    const CFrameBuffer* root = GetCloneParent() ? GetCloneParent() : this;
    const int32_t cue = root->GetCueFrame();
    const int32_t last = still ? cue : std::max(scene->GetMaxEndFrame(), cue);
    const bool preloaded = IsPreloaded() && GetPreloadedFrames() > 0;
    if (!preloaded)
        PrepareOutputBuffers(GetPrerollCount());
    // The right eye of a stereo pair plays each step with this one.
    m_playRightEye = RightEye();
    m_soundedFrame = -1;
    SendToRightEye(m_playRightEye, CPairedOperations::kBeginPlay, static_cast<uintptr_t>(m_preroll));
    const int32_t first = startFrame >= 0 ? startFrame : cue + (preloaded ? GetPreloadedFrames() : 0);
    BeginPlayAt(cue);
    ApplyFrameToScene(scene);
    scene->UpdateClockTimers(std::max(first - 1, 0));

    CBoardPlaySchedule schedule(GetPauseTable(), GetLoopTable(), first, last, CBoardPlaySchedule::kRepeatRules);
    const bool startedUp = RunStartUpStep(kLeitchStartGate | (GetConfirmStartOption() ? kLeitchStartAsks : 0));
    int32_t rendered = 0;
    int32_t loopFrames = 0;
    bool bufferMissing = false;
    // The frames a play from the cue queues before its display starts.
    int32_t preroll = startFrame < 0 && !preloaded ? m_preroll : 0;
    int32_t firstLoopFrame = -1;
    CBoardPlaySchedule::Step step;
    while (startedUp && !IsCancelRequested()) {
        bool releaseUsed = false;
        bool held = false;
        if (!schedule.Next(IsLoopReleased(), &step, &releaseUsed)) {
            // Clips that play to their end hold the last frame until they are done.
            if (!scene->HasObjectPlayingToItsEnd(schedule.GetFrame()))
                break;
            step = schedule.Hold();
            held = true;
        }
        if (releaseUsed)
            SetLoopRelease(false);
        const bool inPreroll = preroll > 0;
        if (!inPreroll) {
            if (loopFrames == 0)
                firstLoopFrame = step.frame;
            const bool startNow = active ? loopFrames == 1 : loopFrames == 0;
            if (startNow && !m_displayStarted && !RunStartUpStep(kLeitchStartDisplay))
                break;
            ++loopFrames;
        }
        SetCueFrame(step.frame);
        const bool moving = !held && !step.pause && !step.loopedBack && step.frame != last;
        if (!RenderBoardFrame(step.frame, moving)) {
            bufferMissing = true;
            break;
        }
        ++rendered;
        if (inPreroll) {
            WaitPrerollField(*renderer);
            --preroll;
        }
        // A pause holds its frame on air: rendered again until the pause ends.
        if (step.pause) {
            // The first poll arms the pause, the later ones ask whether it still holds.
            for (const PauseEntry* entry = step.pause; StepPause(entry) && !IsCancelRequested(); entry = nullptr) {
                if (!RenderBoardFrame(step.frame, false)) {
                    bufferMissing = true;
                    break;
                }
                ++rendered;
            }
        }
        if (bufferMissing)
            break;
    }
    CLogger::Instance().Log(1, "Pipeline", "FB%d board play: %d frames from %d (%d to loop)%s", GetNumber(), rendered,
                            first, firstLoopFrame, startedUp ? "" : ", not started");
    if (startedUp && !bufferMissing) {
        // A play shorter than its pre-roll still reaches air.
        if (!m_displayStarted)
            RunStartUpStep(kLeitchStartDisplay);
        renderer->SendFinalFrame();
        SendToRightEye(m_playRightEye, CPairedOperations::kFinishHardware, 0);
    }
    SendToRightEye(m_playRightEye, CPairedOperations::kEndPlay, 0);
    m_playRightEye = nullptr;
    ClearOffsets();
    scene->UpdateClockTimers(-1);
    if (IsCancelRequested() || !startedUp || bufferMissing)
        renderer->StopPipeline();
    // Until the last frame has been shown, or the play is stopped or aborted.
    else if (Failed(renderer->WaitPipelineIdleOrStop()))
        CLogger::Instance().Log(3, "FB", "FB%d: the play ended before the pipeline was idle", GetNumber());
    m_inAnimation = false;
    m_displayStarted = false;
    ShowStatus(QString());
    // The output stands at the last frame, an aborted play where the board stopped.
    FinishBoardPlay(!startedUp ? cue : IsCancelRequested() ? std::clamp(m_lastOnAir.load(), cue, last) : last);
    m_playContext.End();
    return true;
}

bool CFrameBufferLeitch::RenderEffectFrame(int32_t a, int32_t b, int32_t c, int32_t d)
{
    // A running play draws the transition in its own frames.
    if (IsRunning() || IsHardwareBusy() || !Renderer())
        return CSimulatedFrameBuffer::RenderEffectFrame(a, b, c, d);
    return PlayCutEffect();
}

bool CFrameBufferLeitch::PlayCutEffect()
{
    CLeitchRenderer* renderer = Renderer();
    m_captured = false;
    SetHardwareBusy(true);
    CPBufferContext* context = GetRenderContext(false);
    const bool madeCurrent = context && !context->IsCurrent() && context->MakeCurrent(true);
    // Without a context of the buffer's or the caller's, the board's own.
    const bool ownCurrent = !madeCurrent && m_playContext.Begin(GetNumber(), GetWidth(), GetHeight());
    // The effect's frames and the picture it ends on.
    const int32_t frames = PrepareCutEffect() + 1;
    if (frames <= 1) {
        if (madeCurrent)
            context->MakeCurrent(false);
        if (ownCurrent)
            m_playContext.End();
        SetHardwareBusy(false);
        // Without an effect the take cuts.
        return CSimulatedFrameBuffer::RenderEffectFrame(1, 0, -1, 0);
    }
    const int32_t slots = std::min(frames, kCutEffectPreroll);
    SetCancelRequested(false);
    renderer->SetAbortEvent(false);
    bool played = Succeeded(renderer->StartPipeline(CLeitchRenderer::kAnimation, slots, 0));
    CLogger::Instance().Log(1, "Pipeline", "FB%d cut effect: %d frames, %d animate slots", GetNumber(), frames,
                            renderer->AnimateSlots());
    const size_t bytes = static_cast<size_t>(GetWidth()) * static_cast<size_t>(GetHeight()) * 4u;
    std::vector<uint8_t> picture(played ? bytes : 0u);
    m_displayStarted = false;
    int32_t put = 0;
    for (int32_t n = 0; played && n < frames && !IsCancelRequested(); ++n) {
        CLtvPixelBuffer* buffer = WaitForAnimateBuffer(*renderer);
        if (!buffer) {
            played = false;
            break;
        }
        if (!RenderCutEffectFrame(n, picture.data(), kFrameFormatBgra))
            std::fill(picture.begin(), picture.end(), uint8_t{0});
        if (!PutAnimateFrame(*renderer, buffer, picture.data(), n, false)) {
            played = false;
            break;
        }
        // The display starts once the effect's pre-roll is queued.
        if (++put == slots)
            RunStartUpStep(kLeitchStartDisplay);
    }
    if (madeCurrent)
        context->MakeCurrent(false);
    if (ownCurrent)
        m_playContext.End();
    if (played && !IsCancelRequested()) {
        if (!m_displayStarted)
            RunStartUpStep(kLeitchStartDisplay);
        renderer->SendFinalFrame();
        if (Failed(renderer->WaitPipelineIdleOrStop()))
            CLogger::Instance().Log(3, "FB", "FB%d: the cut effect ended before the pipeline was idle", GetNumber());
    } else {
        renderer->StopPipeline();
    }
    m_displayStarted = false;
    SetHardwareBusy(false);
    return played;
}

} // namespace orvia
