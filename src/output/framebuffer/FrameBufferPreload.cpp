// The preload of an output: the frames a back-end can hold of the canvas
// message are rendered into it before the play starts, so that the play
// begins without a gap.

#include "output/framebuffer/FrameBuffer.h"
#include "output/framebuffer/FrameBufferPrivate.h"

#include "output/playout/MessagePreload.h"
#include "output/ports/OutputPreferences.h"
#include "output/ports/PreloadStatusBar.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"

namespace orvia {

bool CFrameBuffer::PreloadFrame(int32_t frame, bool frameScan)
{
    (void)frame;
    (void)frameScan;
    return false;
}

int32_t CFrameBuffer::Preload(bool prepareTemplates)
{
    if (IsPlaying() || IsRunning() || IsPreloading()) {
        return 0;
    }
    const bool hadCount = GetPreloadedFrames() > 0;
    SetPreloaded(false);
    SetPreloadedFrames(0);
    SetPreloading(true);
    CSceneGraph* scene = GetScene();
    if (!scene || !SizePBufferContext(GetStandardNumber())) {
        SetPreloading(false);
        return 0;
    }
    SetCancelRequested(false);
    if (prepareTemplates) {
        scene->PrepareTemplates(true, false);
    }
    // Transforms activated since the message was set up take effect.
    scene->SetDeferredTransformFlag(false);
    // The play starts at the cue when it starts from the cue and the cue
    // lies before the message's end; the preload renders from there.
    CFrameBuffer* root = GetCloneParent() ? GetCloneParent() : this;
    const int32_t cueFrame = root->GetCueFrame();
    const int32_t currentFrame = root->GetCurrentFrame();
    const int32_t endFrame = scene->GetMaxEndFrame();
    int32_t start = 0;
    if (GetStartFromCue() && currentFrame < endFrame) {
        start = currentFrame;
    }
    // The pauses and loops of this play, from the message.
    BuildLoops(m_state->loopTable);
    BuildPause(m_state->pauseTable);
    if (!scene->HasClocksOrTimers(false)) {
        // Timers added since the count was made are counted.
        scene->HasClocksOrTimers(true);
    }
    const int32_t playEnd = endFrame - start;
    const bool still = scene->IsStatic(true);
    const int32_t available = still ? 1 : playEnd + 1;
    if (available < 1) {
        SetPreloading(false);
        return 0;
    }
    if (still) {
        // The one frame of a still message is the current one: its triggers
        // there fire.
        scene->FireTriggers(currentFrame);
    }
    PreloadRequest request;
    request.availableFrames = available;
    request.messageFrames = MessagePreloadFrames(*scene, GetFrameRate());
    request.defaultFrames = OutputPreferenceDefaults::DefaultPreloadFrames();
    request.maxFrames = GetMaxPreloadFrames();
    request.minFrames = GetMinPreloadFrames();
    request.startFromCue = GetStartFromCue();
    request.cueFrame = cueFrame;
    request.startFrame = start;
    const PreloadPlan plan = PlanPreload(request, m_state->pauseTable, m_state->loopTable);
    PrepareOutputBuffers(plan.frames + plan.extraFrames);
    IPreloadStatusBar* bar = Service<IPreloadStatusBar>();
    const QString preloading = QString::asprintf("Preloading %df on FB%d", plan.frames, GetNumber());
    if (bar) {
        bar->SetBusy(true, plan.frames);
        bar->ShowText(preloading);
    } else {
        ShowStatus(preloading);
    }
    int32_t done = 0;
    int32_t extra = plan.extraFrames;
    int32_t frame = start;
    while (done < plan.frames || extra > 0) {
        CLogger& log = CLogger::Instance();
        if (log.IsEnabled()) {
            log.Log(1, "Soft Type-on", "PreloadHW is Buffering frame %d %d", frame, extra);
        }
        if (!PreloadFrame(frame, IsFrameScan())) {
            break;
        }
        if (done < plan.frames) {
            ++done;
            ++frame;
        } else {
            --extra;
        }
        if (IsCancelRequested()) {
            break;
        }
        if (bar) {
            bar->ShowProgress(done);
        }
    }
    QString text;
    if (plan.frames > 0 && done == plan.frames) {
        SetPreloadedFrames(plan.frames);
        SetPreloaded(true);
        text = QString::asprintf("Animation preloaded on FB%d", GetNumber());
    } else if (hadCount) {
        text = QString::asprintf("Preload did not complete on FB%d", GetNumber());
    }
    if (bar) {
        bar->SetBusy(false, 0);
        bar->ShowText(text);
    } else {
        ShowStatus(text);
    }
    // The preload moved nothing the operator sees.
    root->SetCueFrame(cueFrame);
    root->SetCurrentFrame(currentFrame);
    SetCancelRequested(false);
    SetPreloading(false);
    if (prepareTemplates) {
        scene->PrepareTemplates(false, false);
    }
    return GetPreloadedFrames();
}

} // namespace orvia
