// CFrameBufferKor: the board's own play loop (play caps bit 0, chosen by
// the profile value "Preference" / "BLIX_BOARD_PLAY_LOOP"). The play thread
// renders the canvas message frame by frame into the preload source, in
// the order of its loops (CBoardPlaySchedule), and hands its held pauses to
// the board's field writer, which holds the frame on air until the pause
// ends; the board is started once before the first frame and the play ends
// when the writer has shown every frame. A message with movies or effects
// that run by the clock holds its pauses here instead (the board cannot
// stop them), and one whose clips play to their end holds its last frame
// until they are done.

#include "output/sdboard/FrameBufferKor.h"

#include "output/OutputConsumer.h"
#include "output/framebuffer/CaptureFrameItem.h"
#include "output/framebuffer/MemorySrc.h"
#include "output/framebuffer/OutputKinds.h"
#include "output/masks/FrameBufferMasks.h"
#include "output/sdboard/BlixInterface.h"
#include "output/playout/BoardPlaySchedule.h"
#include "platform/log/Logger.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/PluginEvents.h"

#include <GL/gl.h>

#include <algorithm>

namespace orvia {

namespace {

constexpr int32_t kBoardPlayEventStarted = 8;
constexpr uint32_t kBoardPlayFreeFrameWaitMs = 100;

} // namespace

bool CFrameBufferKor::ReadsBoardPlayLoopSetting()
{
    return orvia::ServiceOrDefault<CRegistryStore>().GetProfileInt(QStringLiteral("Preference"),
                                                                    QStringLiteral("BLIX_BOARD_PLAY_LOOP"), 0)
           != 0;
}

uint32_t CFrameBufferKor::GetPlayCaps() const
{
    return m_boardPlaysByItself ? PlayCap::kPlaysByItself : 0u;
}

int32_t CFrameBufferKor::GetMaxPreloadFrames() const
{
    if (!m_boardPlaysByItself)
        return kMaxPreload;
    const int32_t pool = m_preloadSource ? m_preloadSource->GetTotalFrames() : m_preloadFrames;
    return std::clamp(pool, kMinPreload, kMaxPreload);
}

bool CFrameBufferKor::PrepareOutputBuffers(int32_t depth)
{
    if (m_preloadSource)
        m_preloadSource->SetFrameCount(m_preloadSource->GetTotalFrames());
    m_lastPreloadedFrame = -1;
    return CSimulatedFrameBuffer::PrepareOutputBuffers(depth);
}

bool CFrameBufferKor::PreloadFrame(int32_t frame, bool frameScan)
{
    (void)frameScan;
    // Frames after the preload's limit repeat its last one: the board's
    // play holds a pause itself.
    if (!m_boardPlaysByItself || !m_preloadSource || frame == m_lastPreloadedFrame)
        return false;
    // The preload runs on the starting thread: the play context it made
    // current there is let go again, for the play thread to take.
    const bool own = m_playContext.Begin(GetNumber(), GetWidth(), GetHeight());
    const bool rendered = RenderBoardFrame(frame, false);
    if (own)
        m_playContext.End();
    if (!rendered)
        return false;
    m_lastPreloadedFrame = frame;
    return true;
}

bool CFrameBufferKor::RenderBoardFrame(int32_t frame, bool waitForFree)
{
    SetRenderBusy(true);
    CCaptureFrameItem* item = m_preloadSource->GetFreeFrame();
    // The field writer frees a frame each frame it shows.
    while (!item && waitForFree && !IsCancelRequested()) {
        m_preloadSource->WaitForReturnedFrame(kBoardPlayFreeFrameWaitMs);
        item = m_preloadSource->GetFreeFrame();
    }
    if (!item) {
        SetRenderBusy(false);
        return false;
    }
    SetCurrentFrame(frame);
    // The frame is drawn in the board's play context (unless the play
    // brought one; again when something run between frames let it go),
    // filling the picture, not a view angle's viewport.
    m_playContext.Begin(GetNumber(), GetWidth(), GetHeight());
    CFrameBufferMasks& masks = GetMasks();
    const bool sizing = masks.IsViewportSizing();
    masks.SetViewportSizing(true);
    const bool drawn = DrawBoardFrame("BLIXCmd");
    masks.SetViewportSizing(sizing);
    if (drawn) {
        const uint32_t format = GetPixelFormat() == kFrameFormatBgra ? kFrameFormatBgra : kFrameFormatRgba;
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, GetWidth(), GetHeight(), format, GL_UNSIGNED_BYTE, item->GetPixels());
    }
    item->SetFrameNumber(frame);
    m_preloadSource->QueueFrame(item);
    SetRenderBusy(false);
    return true;
}

bool CFrameBufferKor::PlayHardware(int32_t startFrame)
{
    if (!BeginBoardPlay(m_interface && m_preloadSource))
        return false;
    CSceneGraph* scene = GetScene();
    const bool clockDriven = scene->HasTimeDrivenContent(false);
    const bool still = scene->IsStatic(true);
    // A message that does not move is the board's transfer for the play.
    const bool markTransfer = still && !m_interface->IsTransferPlaying();
    if (markTransfer)
        m_interface->SetTransferPlaying(true);
    const CFrameBuffer* root = GetCloneParent() ? GetCloneParent() : this;
    const int32_t cue = startFrame >= 0 ? startFrame : root->GetCueFrame();
    // A play from the cue starts with the frames its preload rendered
    // ahead (they wait in the preload source); any other start renders all.
    int32_t preloaded = startFrame < 0 && IsPreloaded() ? GetPreloadedFrames() : 0;
    if (preloaded <= 0 || m_lastPreloadedFrame != cue + preloaded - 1) {
        preloaded = 0;
        m_preloadSource->SetFrameCount(m_preloadSource->GetTotalFrames());
    }
    m_lastPreloadedFrame = -1;
    const int32_t last = still ? cue : std::max(scene->GetMaxEndFrame(), cue);
    BeginPlayAt(cue);
    scene->UpdateClockTimers(std::max(cue - 1, 0));

    CBoardPlaySchedule schedule(GetPauseTable(), GetLoopTable(), cue, last);
    FireFrameBufferEvent(IPluginEvents::kPlayStartGate);
    const bool started = StartOutput(kNoFrameLimit);
    int32_t counted = 0;
    if (started) {
        FireFrameBufferEvent(kBoardPlayEventStarted);
        CBoardPlaySchedule::Step step;
        while (!IsCancelRequested()) {
            bool releaseUsed = false;
            if (!schedule.Next(IsLoopReleased(), &step, &releaseUsed)) {
                // Clips that play to their end hold the last frame until they are done.
                if (!scene->HasObjectPlayingToItsEnd(schedule.GetFrame()))
                    break;
                step = schedule.Hold();
            }
            if (releaseUsed)
                SetLoopRelease(false);
            // Copies of a held frame count on air when the play holds the pause itself.
            const bool boardHoldsPause = !clockDriven;
            if (step.pause && boardHoldsPause) {
                m_interface->AddPause(CBlixInterface::FieldPause{step.frame, true, step.pause->kind,
                                                                 step.pause->argument});
            }
            SetCueFrame(step.frame);
            if (preloaded > 0)
                --preloaded;
            else if (!RenderBoardFrame(step.frame))
                break;
            if (!step.repeat || !boardHoldsPause)
                ++counted;
            if (step.pause && !boardHoldsPause) {
                for (const PauseEntry* entry = step.pause; StepPause(entry) && !IsCancelRequested(); entry = nullptr) {
                    if (!RenderBoardFrame(step.frame))
                        break;
                    ++counted;
                }
            }
        }
    }
    CLogger::Instance().Log(1, "BLIXCmd", "FB%d board play: %d frames, %d held pauses (%d repeated frames)",
                            GetNumber(), counted, schedule.GetPauseCount(), schedule.GetRepeatCount());
    // The writer is told how many frames the play drew and shows them all.
    FinishOutput(counted, IsCancelRequested() ? kFinishCancelled : 0u);
    scene->UpdateClockTimers(-1);
    if (markTransfer)
        m_interface->SetTransferPlaying(false);
    ClearOffsets();
    // The output stands where the writer stopped, a play that never started at its cue.
    FinishBoardPlay(started ? std::max(m_preloadSource->GetCurrentFrame(), 0) : cue);
    return started;
}

} // namespace orvia
