// CFrameBuffer's small state: the flags, counters, words and links every
// output keeps, which the back-ends, the play loop and the compositor read
// and set from any thread.

#include "output/framebuffer/FrameBuffer.h"
#include "output/framebuffer/FrameBufferPrivate.h"

#include "output/OutputChannel.h"
#include "output/compositor/FieldMask.h"
#include "output/playout/PairedOperations.h"
#include "output/playout/PauseCheck.h"
#include "output/ports/OutputCanvasView.h"

namespace orvia {

namespace {

// The standard word: the standard number in its low bits, the scan code above.
constexpr uint32_t kStandardNumberBits = 0xF;
constexpr uint32_t kScanCodeBits = 0xF;
constexpr int32_t kScanCodeShift = 4;

} // namespace

int32_t CFrameBuffer::GetNumber() const
{
    return m_state->number.load();
}

void CFrameBuffer::SetNumber(int32_t number)
{
    m_state->number.store(number);
}

int32_t CFrameBuffer::GetBoardNum() const
{
    return m_state->boardNumber;
}

void CFrameBuffer::SetBoardNum(int32_t board)
{
    m_state->boardNumber = board;
}

int32_t CFrameBuffer::GetOutputIndex() const
{
    return m_state->outputIndex.load();
}

void CFrameBuffer::SetOutputIndex(int32_t index)
{
    m_state->outputIndex.store(index);
}

int32_t CFrameBuffer::GetBoardSlot() const
{
    return m_state->boardSlot;
}

void CFrameBuffer::SetBoardSlot(int32_t slot)
{
    m_state->boardSlot = slot;
}

int32_t CFrameBuffer::StandardNumberOf(uint32_t word)
{
    return static_cast<int32_t>(word & kStandardNumberBits);
}

int32_t CFrameBuffer::GetStandardNumber() const
{
    return StandardNumberOf(m_state->standard.load());
}

int32_t CFrameBuffer::GetScanCode() const
{
    return static_cast<int32_t>((m_state->standard.load() >> kScanCodeShift) & kScanCodeBits);
}

// The offset pair: a board's settings set B, an edit of the canvas clears both.
int32_t CFrameBuffer::GetOffsetA() const
{
    return m_state->offsetA;
}

bool CFrameBuffer::SetOffsetA(int32_t value)
{
    m_state->offsetA = value;
    return true;
}

int32_t CFrameBuffer::GetOffsetB() const
{
    return m_state->offsetB;
}

bool CFrameBuffer::SetOffsetB(int8_t value)
{
    m_state->offsetB = value;
    return true;
}

void CFrameBuffer::ClearOffsets()
{
    m_state->offsetA = 0;
    m_state->offsetB = 0;
}

uint32_t CFrameBuffer::GetOptionWord() const
{
    return m_state->options.load();
}

uint32_t CFrameBuffer::GetCurrentViewAngle() const
{
    return m_state->currentViewAngle > 3 ? 0 : m_state->currentViewAngle;
}

void CFrameBuffer::SetCurrentViewAngle(uint32_t index)
{
    m_state->currentViewAngle = index;
}

// Playing, a play pending, or a back-end drawing outside a play (RedrawOutput).
bool CFrameBuffer::IsPlaying() const
{
    return m_state->playing.load() || m_state->playPending.load() || m_state->renderingMarks.load();
}

// Set while a back-end draws a frame outside a play (RedrawOutput):
// meanwhile IsPlaying answers true, so no play, swap or second redraw
// takes the buffer, and the scenes draw as on a playing output.
void CFrameBuffer::SetRenderingMarks(bool on)
{
    m_state->renderingMarks.store(on);
}

bool CFrameBuffer::HasRenderingMarks() const
{
    return m_state->renderingMarks.load();
}

// The busy flag: set while a back-end renders one output frame of a play
// (from before its render to after the frame is queued).
void CFrameBuffer::SetBusy(bool on)
{
    m_state->busy.store(on);
}

bool CFrameBuffer::IsBusy() const
{
    return m_state->busy.load();
}

// The render mark of an output frame: set while a frame whose transport
// moves on from the frame before (an interlaced frame of a play) is
// rendered; cleared when it is done.
void CFrameBuffer::SetRenderMark(bool on)
{
    m_state->renderMark.store(on);
}

bool CFrameBuffer::HasRenderMark() const
{
    return m_state->renderMark.load();
}

void CFrameBuffer::SetPlayPending(bool on)
{
    m_state->playPending.store(on);
}

bool CFrameBuffer::IsRunning() const
{
    return m_state->running.load();
}

void CFrameBuffer::SetRunning(bool on)
{
    m_state->running.store(on);
}

bool CFrameBuffer::IsCancelRequested() const
{
    return m_state->cancelRequested.load();
}

void CFrameBuffer::SetCancelRequested(bool on)
{
    m_state->cancelRequested.store(on);
}

bool CFrameBuffer::IsOutputThreadBusy() const
{
    return m_state->outputThreadBusy.load();
}

int32_t CFrameBuffer::GetCurrentFrame() const
{
    return m_state->currentFrame.load();
}

int32_t CFrameBuffer::GetCueFrame() const
{
    return m_state->cueFrame.load();
}

int32_t CFrameBuffer::GetDisplayFrame() const
{
    const CFrameBuffer* root = m_state->cloneParent ? m_state->cloneParent : this;
    return IsRunning() ? root->GetCueFrame() : root->GetCurrentFrame();
}

void CFrameBuffer::SetCueFrame(int32_t frame)
{
    m_state->cueFrame.store(frame);
}

ThreadEvent& CFrameBuffer::GetPlayingEvent()
{
    return m_state->playingEvent;
}

ThreadEvent& CFrameBuffer::GetAsyncStopEvent()
{
    return m_state->asyncStopEvent;
}

bool CFrameBuffer::IsAsyncStopSignalled()
{
    return m_state->asyncStopEvent.Wait(0);
}

ThreadEvent& CFrameBuffer::GetAccelPlayEvent()
{
    return m_state->accelPlayEvent;
}

// The preview state: the canvas shows the buffer's message as a preview
// of one of its frames (the main window's version pane says so while it
// is on). Switching the preview mode off clears it.
void CFrameBuffer::SetPreview(bool on)
{
    m_state->previewShown.store(on);
}

bool CFrameBuffer::IsPreview() const
{
    return m_state->previewShown.load();
}

// The buffer's own import settings of graphics: the pixel-aspect
// correction and the automatic standards conversion; negative (the
// default) when the buffer has none and the preferences apply.
void CFrameBuffer::SetImportPixelAspect(int32_t value)
{
    m_state->importPixelAspect.store(value);
}

int32_t CFrameBuffer::GetImportPixelAspect() const
{
    return m_state->importPixelAspect.load();
}

void CFrameBuffer::SetImportStandardsConversion(int32_t value)
{
    m_state->importStandardsConversion.store(value);
}

int32_t CFrameBuffer::GetImportStandardsConversion() const
{
    return m_state->importStandardsConversion.load();
}

CSceneManager* CFrameBuffer::GetCanvasSceneManager() const
{
    return m_state->canvasManager.get();
}

CSceneManager* CFrameBuffer::GetOutputSceneManager() const
{
    return m_state->outputManager.get();
}

// The overlay (output) scene manager when `overlay`, else the main
// (canvas) one; never the other one in place of a missing one.
CSceneManager* CFrameBuffer::GetSceneManager(bool overlay) const
{
    return overlay ? m_state->outputManager.get() : m_state->canvasManager.get();
}

// The overlay-active flag: set, the output (overlay) scene manager is the
// active one the scene-entry commands step through, else the canvas one
// (FrameBufferActiveManager.cpp). Any thread.
bool CFrameBuffer::IsOverlayActive() const
{
    return m_state->overlayActive.load();
}

void CFrameBuffer::SetOverlayActive(bool on)
{
    m_state->overlayActive.store(on);
}

bool CFrameBuffer::GetOutputSelected() const
{
    return m_state->outputSelected.load();
}

void CFrameBuffer::SetOutputSelected(bool on)
{
    m_state->outputSelected.store(on);
}

CSceneGraph* CFrameBuffer::GetLastAddedScene() const
{
    return m_state->lastAddedScene.load();
}

// The picture an output redraws itself from while nothing plays
// (RedrawOutput with skipRender): width x height x 4 bytes, made by a
// back-end that shows pictures (the virtual output sizes it with its
// standard). An output without one has none (empty).
bool CFrameBuffer::HasPixelBuffer() const
{
    return !m_state->pixelBuffer.empty();
}

const std::vector<uint8_t>& CFrameBuffer::GetPixelBuffer() const
{
    return m_state->pixelBuffer;
}

// The output's frame step: its stage, compositor and consumers
// (OutputChannel.h), made with the buffer and kept for its whole life.
COutputChannel& CFrameBuffer::OutputChannel()
{
    return *m_state->channel;
}

void CFrameBuffer::SetStopRequested(bool on)
{
    m_state->stopRequested.store(on);
}

bool CFrameBuffer::IsStopRequested() const
{
    return m_state->stopRequested.load();
}

uint32_t CFrameBuffer::GetRenderRequest() const
{
    return m_state->renderRequest.load();
}

void CFrameBuffer::SetRenderRequest(uint32_t word)
{
    m_state->renderRequest.store(word);
}

CFrameBufferSharedMemory* CFrameBuffer::GetSharedMemory() const
{
    return m_state->sharedMemory.get();
}

uint32_t CFrameBuffer::GetPixelFormat() const
{
    return m_state->pixelFormat.load();
}

void CFrameBuffer::SetPixelFormat(uint32_t format)
{
    m_state->pixelFormat.store(format);
}

bool CFrameBuffer::IsClone() const
{
    return m_state->cloneParent != nullptr;
}

bool CFrameBuffer::IsPlayRequested() const
{
    return m_state->playPending.load();
}

bool CFrameBuffer::IsOutputRunning() const
{
    return m_state->running.load();
}

CTextureSourceList& CFrameBuffer::GetTextureSources()
{
    return m_state->textureSources;
}

bool CFrameBuffer::GetRestart() const
{
    return m_state->restart.load();
}

void CFrameBuffer::SetRangePlay(bool on)
{
    m_state->rangePlay.store(on);
}

bool CFrameBuffer::IsRangePlay() const
{
    return m_state->rangePlay.load();
}

bool CFrameBuffer::IsPreparing() const
{
    return m_state->preparing.load();
}

bool CFrameBuffer::IsPreloading() const
{
    return m_state->preloading.load();
}

void CFrameBuffer::SetPreloading(bool on)
{
    m_state->preloading.store(on);
}

bool CFrameBuffer::IsPreloaded() const
{
    return m_state->preloaded.load();
}

uint32_t CFrameBuffer::GetLastReadKind() const
{
    return m_state->lastReadKind.load();
}

void CFrameBuffer::SetLastReadKind(uint32_t kind)
{
    m_state->lastReadKind.store(kind);
}

void CFrameBuffer::SetPreloaded(bool on)
{
    m_state->preloaded.store(on);
}

int32_t CFrameBuffer::GetPreloadedFrames() const
{
    return m_state->preloadedFrames.load();
}

void CFrameBuffer::SetPreloadedFrames(int32_t frames)
{
    m_state->preloadedFrames.store(frames);
}

bool CFrameBuffer::GetConfirmStartOption() const
{
    return m_state->confirmStart.load();
}

void CFrameBuffer::SetConfirmStartOption(bool on)
{
    m_state->confirmStart.store(on);
}

// The field being rendered (2 then 1 for an interlaced frame, 0 progressive).
int32_t CFrameBuffer::GetFieldWord() const
{
    return m_state->fieldWord.load();
}

void CFrameBuffer::SetTransportMode(int32_t field)
{
    m_state->fieldWord.store(field);
}

// Held while a frame stages and draws its cut effects: the default
// effects are replaced or released only between frames.
std::unique_lock<std::recursive_mutex> CFrameBuffer::LockCutEffects() const
{
    return std::unique_lock<std::recursive_mutex>(m_state->cutEffectLock);
}

std::unique_lock<std::recursive_mutex> CFrameBuffer::LockCutEffects(std::try_to_lock_t) const
{
    return std::unique_lock<std::recursive_mutex>(m_state->cutEffectLock, std::try_to_lock);
}

// The clone parent (a preview clone renders but never advances effects);
// the stage asks it, with IsInterlaced, before each frame.
CFrameBuffer* CFrameBuffer::GetCloneParent() const
{
    return m_state->cloneParent;
}

void CFrameBuffer::SetCloneParent(CFrameBuffer* parent)
{
    m_state->cloneParent = parent;
}

// Paired buffers: operations sent to the alternate buffer, first in,
// first out; the peer runs them with ServeOperations on its own thread.
CFrameBuffer* CFrameBuffer::GetAlternateBuffer() const
{
    return m_state->alternate.load();
}

void CFrameBuffer::SetAlternateBuffer(CFrameBuffer* buffer)
{
    m_state->alternate.store(buffer);
}

// The 3D templates draw a stereo pair's fields as one frame's two eyes: the
// buffer plays a stereo pair while it hands its play to an alternate buffer
// (the left eye of a pair, which drives the right eye). The pointer is
// atomic: the playout thread asks every frame.
bool CFrameBuffer::IsStereo() const
{
    return m_state->alternate.load() != nullptr;
}

int32_t CFrameBuffer::GetPairingWord(int32_t index) const
{
    return m_state->pairingWords[index & 1].load();
}

void CFrameBuffer::SetPairingWord(int32_t index, int32_t value)
{
    m_state->pairingWords[index & 1].store(value);
}

void CFrameBuffer::ResetPairingWords()
{
    m_state->pairingWords[0].store(0);
    m_state->pairingWords[1].store(-1);
}

CPairedOperations& CFrameBuffer::GetOperationQueue()
{
    return *m_state->operations;
}

CPauseCheck& CFrameBuffer::GetPauseCheck()
{
    return *m_state->pauseCheck;
}

bool CFrameBuffer::GetStartFromCue() const
{
    return m_state->startFromCue.load();
}

void CFrameBuffer::SetStartFromCue(bool on)
{
    m_state->startFromCue.store(on);
}

bool CFrameBuffer::WasStopped() const
{
    return m_state->stopped.load();
}

// The end of a cancelled play goes to the main window (UWM_PLAY_ENDED) only
// while this is clear; the manager sets it when the buffer stops being
// the current one and clears it when it becomes current again.
bool CFrameBuffer::IsMainReportOff() const
{
    return m_state->mainReportOff.load();
}

void CFrameBuffer::SetMainReportOff(bool off)
{
    m_state->mainReportOff.store(off);
}

// The buffer's copy of the main frame's output flag: the main frame sets
// it on the current buffer with its own, and a buffer that stops being
// the current one keeps the value the flag had then.
bool CFrameBuffer::GetMainOutputFlag() const
{
    return m_state->mainOutputFlag.load();
}

void CFrameBuffer::SetMainOutputFlag(bool on)
{
    m_state->mainOutputFlag.store(on);
}

void CFrameBuffer::SetCanvasView(IOutputCanvasView* view)
{
    m_state->canvasView.store(view);
}

IOutputCanvasView* CFrameBuffer::GetCanvasView() const
{
    return m_state->canvasView.load();
}

// The canvas view when it draws the text windows' editing overlays.
ITextWindowOverlayView* CFrameBuffer::GetTextWindowOverlayView()
{
    return dynamic_cast<ITextWindowOverlayView*>(m_state->canvasView.load());
}

bool CFrameBuffer::IsCanvasPlayActive() const
{
    return m_state->canvasPlayActive.load();
}

bool CFrameBuffer::IsCanvasThreadBusy() const
{
    return m_state->canvasThreadBusy.load();
}

int32_t CFrameBuffer::GetEndFrame() const
{
    return m_state->endFrame.load();
}

void CFrameBuffer::SetEndFrame(int32_t frame)
{
    m_state->endFrame.store(frame);
}

void CFrameBuffer::SetRestart(bool on)
{
    m_state->restart.store(on);
}

// The per-frame timing of canvas playbacks, measured while switched on.
// It stays the buffer's: the canvas play and the compositor both measure
// into it, and the main frame's status shows it.
void CFrameBuffer::SetTimingStatistics(bool on)
{
    m_state->timingStatsOn.store(on);
}

bool CFrameBuffer::GetTimingStatistics() const
{
    return m_state->timingStatsOn.load();
}

const CPlayTimingStats& CFrameBuffer::GetTimingStats() const
{
    return m_state->timingStats;
}

CPlayTimingStats& CFrameBuffer::GetTimingStats()
{
    return m_state->timingStats;
}

// Four-view mode: an idle canvas with a canvas view draws its four view
// angles. The mode changes only while the buffer is idle (not playing,
// no play pending, not running): a running play keeps the one view it
// started with.
void CFrameBuffer::SetFourViewMode(bool on)
{
    if (!m_state->playing.load() && !m_state->playPending.load() && !m_state->running.load()) {
        m_state->fourViewMode.store(on);
    }
}

bool CFrameBuffer::GetFourViewMode() const
{
    return m_state->fourViewMode.load();
}

// Full-scene antialiasing, as the buffer's output entry stores it ("FSA"
// and "FSASETTING"): the switch and the multisample mode 0 to 8
// (MultisampleModes.h: 1 and 2 give 2 samples, 3 and 4 four, 5 and 6
// eight, 7 and 8 sixteen; the even modes ask for the nicest filter). A
// mode outside 0 to 8 keeps the present one. A change of the switch, the
// samples or the quality makes the contexts again at once while nothing
// plays (ApplyAntialias); the mode alone (as the stored entry gives it) is
// taken at the next sizing.
void CFrameBuffer::SetAntialiasOn(bool on)
{
    if (m_state->antialiasOn.exchange(on) != on)
        m_state->ApplyAntialias();
}

bool CFrameBuffer::GetAntialiasOn() const
{
    return m_state->antialiasOn.load();
}

int32_t CFrameBuffer::GetAntialiasSetting() const
{
    return m_state->antialiasSetting.load();
}

void CFrameBuffer::SetCurrentFrame(int32_t frame)
{
    m_state->currentFrame.store(frame);
}

bool CFrameBuffer::IsOutputPlayThreadBusy() const
{
    return m_state->outputThreadBusy.load();
}

uint32_t CFrameBuffer::GetSelectFlags() const
{
    return m_state->selectFlags.load();
}

// Accelerated-play requests: each adds one second of frames to the end
// of the running play (or of the canvas message); AdvanceAcceleratedFrame
// applies them between frames. It answers whether the new end was taken.
void CFrameBuffer::AddAcceleratedPlay(int32_t delta)
{
    m_state->accelPlayCount.fetch_add(delta);
}

void CFrameBuffer::SetAcceleratedPlay(int32_t value)
{
    m_state->accelPlayCount.store(value);
}

int32_t CFrameBuffer::GetAcceleratedPlay() const
{
    return m_state->accelPlayCount.load();
}

bool CFrameBuffer::TakeAcceleratedPlay()
{
    return m_state->accelPlayEvent.Wait(0);
}

int32_t CFrameBuffer::Data::GetPlayEndFrame() const
{
    return playEndFrame.load();
}

void CFrameBuffer::Data::SetPlayEndFrame(int32_t frame)
{
    playEndFrame.store(frame);
}

double CFrameBuffer::GetPlaySpeed() const
{
    return m_state->playSpeed.load();
}

void CFrameBuffer::SetPlaySpeed(double speed)
{
    m_state->playSpeed.store(speed);
}

std::list<PauseEntry>& CFrameBuffer::GetPauseTable()
{
    return m_state->pauseTable;
}

std::vector<LoopEntry>& CFrameBuffer::GetLoopTable()
{
    return m_state->loopTable;
}

int32_t CFrameBuffer::GetGoToFrame() const
{
    return m_state->goToFrame.load();
}

void CFrameBuffer::SetGoToFrame(int32_t frame)
{
    m_state->goToFrame.store(frame);
}

CFrameBufferMasks& CFrameBuffer::GetMasks()
{
    return m_state->masks;
}

// The canvas target "Canvas FB%d" (format 0: from the current context),
// kept while its size and format stay; true when it exists afterwards.
bool CFrameBuffer::CreateCanvasFBO(int32_t width, int32_t height, bool rebuild, uint32_t format)
{
    return m_state->targets.CreateCanvasFBO(width, height, rebuild, format);
}

CFrameBufferObject* CFrameBuffer::GetCanvasFBO() const
{
    return m_state->targets.GetCanvasFBO();
}

// The supersample target for the output or the canvas, of the size the
// drawing needs; null when it cannot be made.
CFrameBufferObject* CFrameBuffer::GetSupersampleFBO(bool forOutput)
{
    return m_state->targets.GetSupersampleFBO(forOutput);
}

CFrameBufferTargets& CFrameBuffer::GetTargets()
{
    return m_state->targets;
}

// Nested users of the calling thread's context (CSavedContextStack):
// SaveContext remembers the context current now, RestoreContext makes
// the last one this thread saved current again (false without one).
void CFrameBuffer::SaveContext()
{
    m_state->savedContexts.Save();
}

bool CFrameBuffer::RestoreContext()
{
    return m_state->savedContexts.Restore();
}

// Makes the feature target again at the buffer's width and height (on
// the current context); false when it cannot be made.
bool CFrameBuffer::CreateFeatureFBO()
{
    return m_state->targets.CreateFeatureFBO();
}

CFrameBufferObject* CFrameBuffer::GetFeatureFBO() const
{
    return m_state->targets.GetFeatureFBO();
}

CFrameBufferPreview& CFrameBuffer::GetPreview()
{
    return m_state->preview;
}

IFrameBufferManager* CFrameBuffer::GetManager() const
{
    return m_state->manager;
}

// A back-end whose PlayHardware started a play that reports its own
// end sets this in PlayHardware.
void CFrameBuffer::SetHardwarePlayStarted(bool on)
{
    m_state->hardwarePlayStarted.store(on);
}

// The back-end's pixel buffer (HasPixelBuffer); SizePixelBuffer zero-fills a new size.
std::vector<uint8_t>& CFrameBuffer::PixelBuffer()
{
    return m_state->pixelBuffer;
}

// A play run: an output play (the software play loop or the back-end's
// own play) or a scene manager's play loop is under way. Runs may
// overlap; the buffer is in a play run until the last one ends.
bool CFrameBuffer::IsInPlayRun() const
{
    return m_state->playRuns.load() > 0;
}

void CFrameBuffer::BeginPlayRun()
{
    m_state->playRuns.fetch_add(1);
}

void CFrameBuffer::EndPlayRun()
{
    int32_t runs = m_state->playRuns.load();
    while (runs > 0 && !m_state->playRuns.compare_exchange_weak(runs, runs - 1)) {
    }
}

// 1 in the record pass of a frame drawn twice, 2 in its replay pass, else 0.
int32_t CFrameBuffer::GetFramePass() const
{
    return m_state->framePass.load();
}

// Asks the text windows of the buffer's scenes to lay their text blocks
// out again: raised when the picture geometry changes, lowered once the
// next frame has been drawn (ConsumeRelayoutRequest).
bool CFrameBuffer::IsRelayoutRequested() const
{
    return m_state->relayoutRequested.load();
}

void CFrameBuffer::RequestRelayout()
{
    m_state->relayoutRequested.store(true);
}

void CFrameBuffer::ConsumeRelayoutRequest()
{
    m_state->relayoutRequested.store(false);
}

bool CFrameBuffer::HasTransport() const
{
    return m_state->transport != nullptr;
}

// Bits ORed into the render-request word that the output's frame takes
// and clears.
void CFrameBuffer::AddRequestBits(uint32_t bits)
{
    m_state->renderRequest.fetch_or(bits);
}

void CFrameBuffer::SetStopped(bool on)
{
    m_state->stopped.store(on);
}

void CFrameBuffer::SetHoldFlag(bool on)
{
    m_state->holdFlag.store(on);
}

bool CFrameBuffer::GetHoldFlag() const
{
    return m_state->holdFlag.load();
}

int32_t CFrameBuffer::GetAuxiliary2() const
{
    return m_state->auxiliary2.load();
}

void CFrameBuffer::SetAuxiliary2(int32_t value)
{
    m_state->auxiliary2.store(value);
}

void CFrameBuffer::SetCaptureLock(bool on)
{
    m_state->captureLock.store(on);
}

bool CFrameBuffer::GetCaptureLock() const
{
    return m_state->captureLock.load();
}

CPlayItem* CFrameBuffer::GetCachedItem() const
{
    return m_state->cachedItem.load();
}

int32_t CFrameBuffer::GetMessageNumber() const
{
    return m_state->messageNumber.load();
}

void CFrameBuffer::SetMessageNumber(int32_t number)
{
    m_state->messageNumber.store(number);
}

// Scene-length mode: the canvas message plays to its own length (a
// canvas playback ends at it) instead of the application's animation
// length. Setting it on takes the current message's length; with
// `notify` the canvas view is drawn again.
bool CFrameBuffer::IsSceneLengthMode() const
{
    return m_state->sceneLengthMode.load();
}

void CFrameBuffer::SetPreviewHeld(bool on)
{
    m_state->previewHeld.store(on);
}

bool CFrameBuffer::IsPreviewHeld() const
{
    return m_state->previewHeld.load();
}

// The pair for the next transition (a playlist line's or automation's;
// not owned).
void CFrameBuffer::SetCurrentEffectIn(IOutputCutEffect* effect)
{
    m_state->currentEffectIn.store(effect);
}

void CFrameBuffer::SetCurrentEffectOut(IOutputCutEffect* effect)
{
    m_state->currentEffectOut.store(effect);
}

IOutputCutEffect* CFrameBuffer::GetCurrentEffect(bool out) const
{
    return out ? m_state->currentEffectOut.load() : m_state->currentEffectIn.load();
}

bool CFrameBuffer::IsEffectRendering() const
{
    return m_state->effectRendering.load();
}

bool CFrameBuffer::GetVideoSize(int32_t* width, int32_t* height) const
{
    return GetVideoStandardSize(GetStandardNumber(), width, height, this);
}

void CFrameBuffer::DrawFieldMask(int32_t field, int32_t width, int32_t height, uint32_t flags)
{
    CFieldMask::Draw(field, width, height, flags);
}

bool CFrameBuffer::RenderTemplateToTarget(CNode& node, CFrameBufferObject& target)
{
    return RenderTemplateToFbo(&node, &target);
}

// A true argument releases a held pause (kind 1); the question answers
// false (the release takes effect at once).
void CFrameBuffer::SetPauseReleased(bool on)
{
    if (on) {
        ReleasePause(1);
    }
}

uint32_t CFrameBuffer::GetCapabilities() const
{
    uint32_t word = HasVideoInput() ? 895u : 894u;
    word |= HasCapabilityA() ? 0x6u : 0u;
    word |= HasCapabilityB() ? 0x18u : 0u;
    word |= HasCapabilityC() ? 0x800u : 0u;
    return word;
}

} // namespace orvia
