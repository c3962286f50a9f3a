// The frame buffer's part in a play: its events, status line, start gate,
// the base rendering of an item and the read-back of rows, the operations
// sent to a paired buffer, and the release of a pause.

#include "output/framebuffer/FrameBuffer.h"
#include "output/ports/PlaylistWaits.h"
#include "output/framebuffer/FrameBufferPrivate.h"
#include "output/FrameBufferManager.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "gl/MultisampleModes.h"
#include "core/preferences/Preferences.h"
#include "output/playout/MessageLabel.h"
#include "output/playout/PairedOperations.h"
#include "output/playout/PauseCheck.h"
#include "output/ports/AutomationRunMode.h"
#include "output/ports/OutputPluginEvents.h"
#include "output/ports/OutputPreferences.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "platform/dispatch/Variant.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/Transformation.h"
#include "scene/animation/TransformationPlayState.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/PluginEvents.h"

#include <algorithm>

namespace orvia {

namespace {

constexpr uint32_t kGlUnsignedByte = 0x1401;
constexpr uint32_t kLongestOperationWaitMs = 1000;

// 1 in the record pass of a frame drawn twice, 2 in its replay pass, else 0.
int32_t FramePassFor(int32_t field, bool firstPass)
{
    return field == 0 ? 0 : (firstPass ? 1 : 2);
}

} // namespace

// ---- events ----

// Frame-buffer events (7 start gate, 28 output start confirmed, 8 output
// started, 9 cancelled, 13 ended, 29 play ended, 34 preload, 35 play loop,
// 37 frame loop ended, 41 stopped) go to the plug-ins and automation
// clients with the buffer number, then to the paired buffer.
void CFrameBuffer::FireFrameBufferEvent(int32_t code)
{
    IPluginEvents* events = Service<IPluginEvents>();
    if (events) {
        events->FireEventEx(code, Variant::FromI4(GetNumber()));
        CFrameBuffer* alternate = GetAlternateBuffer();
        if (alternate && alternate != this) {
            events->FireEventEx(code, Variant::FromI4(alternate->GetNumber()));
        }
    }
    // The back-end hears the events of a root buffer even when no plug-in
    // listens.
    if (!GetCloneParent()) {
        SignalEvent(code);
    }
}

int32_t CFrameBuffer::FireFrameEventAll(int32_t frame, int32_t kind)
{
    IOutputPluginEvents* events = Service<IOutputPluginEvents>();
    if (!events) {
        return 0;
    }
    int32_t result = events->FireFrameEvent(GetNumber(), frame, kind, 0);
    CFrameBuffer* alternate = GetAlternateBuffer();
    if (alternate && alternate != this) {
        result = events->FireFrameEvent(alternate->GetNumber(), frame, kind, 0);
    }
    return result;
}

// ---- status line ----

QString CFrameBuffer::GetStatusText() const
{
    std::lock_guard lock(m_state->statusLock);
    return m_state->statusText;
}

QString CFrameBuffer::GetDefaultStatusText()
{
    // The status text of the first running item on air whose scene asks for one.
    QString text;
    if (CSceneManager* output = GetOutputSceneManager()) {
        std::vector<CPlayItem*> items;
        output->GetPlayMapItems(items);
        for (CPlayItem* item : items) {
            // Read only while the item is still on output: another thread
            // may take it off and delete it meanwhile.
            output->WithItemLocked(item, [&text](CPlayItem& onAir) {
                const CSceneGraph* scene = onAir.GetScene();
                if (scene && (onAir.GetPlayState() & PlayState::kOnAir) != 0) {
                    text = scene->GetStatusText();
                }
            });
            if (!text.isEmpty()) {
                break;
            }
        }
    }
    return text;
}

bool CFrameBuffer::StoreStatusText(const QString& text)
{
    {
        std::lock_guard lock(m_state->statusLock);
        if (m_state->statusText == text) {
            return false;
        }
        m_state->statusText = text;
    }
    OnStatusTextChanged(text);
    return true;
}

// The status text: the empty text shows what the scenes ask for (the
// default status). Every change is announced once ("FB%d %s", or
// "FB%d Resumed" for the empty text).
void CFrameBuffer::ShowStatus(const QString& text)
{
    StoreStatusText(text.isEmpty() ? GetDefaultStatusText() : text);
    PostStatusRefresh(true);
}

void CFrameBuffer::OnStatusTextChanged(const QString& text)
{
    const QString line = QStringLiteral("FB%1 %2").arg(GetNumber()).arg(text.isEmpty() ? QStringLiteral("Resumed") : text);
    if (IOutputPluginEvents* events = Service<IOutputPluginEvents>()) {
        events->FireStatus(6, line);
    }
    // Logged as text: a status never becomes a format.
    CLogger::Instance().Log(3, "StatusText", "%s", line.toUtf8().constData());
}

QString CFrameBuffer::GetMessageLabel()
{
    CSceneManager* manager = GetOutputSceneManager();
    if (!manager || !manager->IsPlayThread()) {
        manager = GetCanvasSceneManager();
    }
    CPlayItem* item = manager ? manager->GetCurrentItem() : nullptr;
    if (!item) {
        return QString();
    }
    return MessageLabelOf(item->GetFilePath(), OutputPreferenceDefaults::KeepMessageNumbers());
}

// The title line of the buffer's view: "Msg: %s  Base: %s%s   Dir: %s   "
// (message label, base label, "*" for a modified message else " ", the
// messages folder) on the current buffer, "Msg: %s%s  " on another (or
// without a base label "Msg: %s%s  Dir: %s   "), then the buffer's name
// and board name, " : Full Scene Antialias Active" with antialiasing on
// and the mode's "- [Nx]".
QString CFrameBuffer::GetViewTitle()
{
    CSceneManager* manager = GetOutputSceneManager();
    if (!manager || !manager->IsPlayThread()) {
        manager = GetCanvasSceneManager();
    }
    CPlayItem* item = manager ? manager->GetCurrentItem() : nullptr;
    const QString label = GetMessageLabel();
    const QString mark = item && item->IsModified() ? QStringLiteral("*") : QStringLiteral(" ");
    QString title;
    if (IsCurrent()) {
        const CPreferences* preferences = Service<CPreferences>();
        const QString folder = preferences ? preferences->GetAssetPath(AssetKind::Messages) : QString();
        const QString base =
            item ? MessageLabelOf(item->GetBasePath(), OutputPreferenceDefaults::KeepMessageNumbers()) : QString();
        title = base.isEmpty() ? QStringLiteral("Msg: %1%2  Dir: %3   ").arg(label, mark, folder)
                               : QStringLiteral("Msg: %1  Base: %2%3   Dir: %4   ").arg(label, base, mark, folder);
    } else {
        title = QStringLiteral("Msg: %1%2  ").arg(label, mark);
    }
    title += GetName() + GetBufferName();
    if (GetAntialiasOn()) {
        title += QStringLiteral(" : Full Scene Antialias Active");
    }
    switch (GetAntialiasSetting()) {
    case 1:
    case 2: title += QStringLiteral("- [2x]"); break;
    case 3:
    case 4: title += QStringLiteral("- [4x]"); break;
    case 5:
    case 6: title += QStringLiteral("- [8x]"); break;
    case 7:
    case 8: title += QStringLiteral("- [16x]"); break;
    default: break;
    }
    return title;
}

// ---- full-scene antialiasing ----

void CFrameBuffer::SetAntialiasSetting(int32_t mode)
{
    if (mode >= 0 && mode <= 8) {
        m_state->antialiasSetting.store(mode);
    }
}

int32_t CFrameBuffer::GetAntialiasSamples() const
{
    const int32_t mode = GetAntialiasSetting();
    return mode == 0 ? 0 : SamplesForMode(mode, nullptr);
}

void CFrameBuffer::SetAntialiasSamples(int32_t samples)
{
    const int32_t mode = ModeForSamples(samples, GetAntialiasQuality());
    if (m_state->antialiasSetting.exchange(mode) != mode)
        m_state->ApplyAntialias();
}

bool CFrameBuffer::GetAntialiasQuality() const
{
    const int32_t mode = GetAntialiasSetting();
    return mode > 0 && mode % 2 == 0;
}

void CFrameBuffer::SetAntialiasQuality(bool nicest)
{
    const int32_t mode = GetAntialiasSetting();
    if (mode > 0) {
        // Odd modes are the fast filter of a sample count, the next even one its nicest.
        const int32_t chosen = mode - (mode % 2 == 0 ? 1 : 0) + (nicest ? 1 : 0);
        m_state->antialiasSetting.store(chosen);
        if (chosen != mode)
            m_state->ApplyAntialias();
    }
}

bool CFrameBuffer::Data::ApplyAntialias()
{
    // A buffer without its message yet (being attached) has no contexts to
    // make again: its first sizing takes the setting.
    if (owner.IsRunning() || owner.IsPlaying() || !owner.GetScene())
        return false;
    const bool sized = owner.SizePBufferContext(owner.GetStandardNumber()) && owner.RedrawOutput(false);
    if (manager)
        manager->ActivateScene(false, true);
    return sized;
}

// ---- preload and start ----

bool CFrameBuffer::ClearPreload()
{
    if (IsPreloading()) {
        return false;
    }
    SetPreloaded(false);
    SetPreloadedFrames(0);
    return true;
}

bool CFrameBuffer::PassStartGate(bool ask)
{
    // A playlist line's wait (key, delay, time code) holds its take here.
    if (IPlaylistWaits* waits = PlaylistWaits(); waits && !waits->WaitForPlaylist()) {
        return false;
    }
    // An automation client starts its outputs itself.
    const IAutomationRunMode* runMode = Service<IAutomationRunMode>();
    if (runMode && runMode->IsUnderAutomationClient() && !runMode->IsSecondAutomationFlagSet()) {
        return true;
    }
    if (GetFeature(OutputFeature::kStartsUnconfirmed) != 0) {
        return true;
    }
    if (IsCancelRequested()) {
        return false;
    }
    if (ask && !ConfirmPlayStart()) {
        return false;
    }
    return !IsCancelRequested();
}

// ---- rendering ----

// The incoming cut effect of the next take: the current one. The stage
// asks this and GetEffectOutFor before a frame is drawn
// (output/scenes/FrameBufferStageOutput.h). Both stay here: a take sets the
// effects from the user-interface thread, and a back-end may choose them.
IOutputCutEffect* CFrameBuffer::GetCutEffectIn()
{
    if (IOutputCutEffect* pending = m_state->GetPendingCutEffectIn()) {
        return pending;
    }
    if (IOutputCutEffect* current = GetCurrentEffect(false)) {
        return current;
    }
    return GetDefaultCutEffect(false);
}

// The outgoing cut effect of an item: the item's own, else the current
// one, else the default effect out (null item: the current one, else the
// default).
IOutputCutEffect* CFrameBuffer::GetEffectOutFor(CPlayItem* item)
{
    if (IOutputCutEffect* own = item ? item->GetEffectOut() : nullptr) {
        return own;
    }
    if (IOutputCutEffect* current = GetCurrentEffect(true)) {
        return current;
    }
    return GetDefaultCutEffect(true);
}

// Renders one pass (field) of an item; true when the item has nothing
// left to play. The base draws the scene and answers by its length. The
// compositor's per-item draw: a back-end overrides it to draw an item
// its own way.
bool CFrameBuffer::RenderItem(CPlayItem& item, int32_t frame, int32_t field, bool firstPass)
{
    // The pass holds while this item is drawn, whatever leaves the drawing.
    struct PassWord
    {
        std::atomic<int32_t>& word;
        ~PassWord() { word.store(0); }
    } passWord{m_state->framePass};
    m_state->framePass.store(FramePassFor(field, firstPass));
    if (firstPass) {
        RenderPlayItem(item, frame);
    }
    CSceneGraph* scene = item.GetScene();
    if (!scene) {
        return true;
    }
    const int32_t itemFrame = item.GetOutputFrame();
    scene->BindFrameBuffer(this);
    scene->Render(-1, itemFrame, field, 0, false);
    scene->BindFrameBuffer(nullptr);
    // Finished once the last frame of its animation is on output: a
    // message its events hold at a pause has not, and the frames it was
    // held there do not count.
    if (scene->IsWaitingAtEvent()) {
        return false;
    }
    const CTransformation* events = scene->GetEventsTransformation();
    const int32_t held = events ? events->GetPlayState().GetTimeBase() : 0;
    return itemFrame - held >= item.GetPlayLength() - 1;
}

void CFrameBuffer::ReadOutputRows(int32_t y, int32_t rows, int32_t width, uint32_t format, uint8_t* address)
{
    GL(ContextTypeCurrent)->ReadPixels(0, y, width, rows, format, kGlUnsignedByte, address);
}

// ---- paired buffers ----

bool CFrameBuffer::Data::CanTriggerOperation() const
{
    const CFrameBuffer* alternate = owner.GetAlternateBuffer();
    if (!alternate || !owner.IsRunning()) {
        return false;
    }
    const CSceneManager* peerOutput = alternate->GetOutputSceneManager();
    return peerOutput && peerOutput->IsPlaying();
}

bool CFrameBuffer::TriggerOperation(int32_t operation, uintptr_t argument, uint32_t timeoutMs)
{
    const CSceneManager* output = GetOutputSceneManager();
    if (!output || !output->IsPlayThread()) {
        return false;
    }
    CFrameBuffer* alternate = GetAlternateBuffer();
    if (operation == CPairedOperations::kBeginPlay ? alternate == nullptr : !m_state->CanTriggerOperation()) {
        return false;
    }
    // The stereo-geometry operations (2 to 6) are for a pair that draws
    // each eye's geometry; no buffer here does.
    if (CPairedOperations::IsStereoGeometry(operation)) {
        return false;
    }
    const char* name = CPairedOperations::GetName(operation);
    CLogger& log = CLogger::Instance();
    if (log.IsEnabled()) {
        log.Log(1, "Stereo", "OP Trigger: %s", name);
    }
    CPairedOperations& queue = alternate->GetOperationQueue();
    const uint64_t serial = queue.Post(operation, argument);
    // A peer that does not answer must not hold the output up for good: a
    // wait "without limit" ends after a second, logged like any time-out.
    const uint32_t wait = std::min(timeoutMs, kLongestOperationWaitMs);
    const CPairedOperations::WaitResult result =
        queue.WaitDone(serial, wait, [this] { return IsCancelRequested(); });
    if (result == CPairedOperations::WaitResult::TimedOut) {
        log.Log(7, "Stereo", "OP %s on FB%d timed out after %u ms", name, alternate->GetNumber(), wait);
    } else if (result == CPairedOperations::WaitResult::Cancelled) {
        log.Log(3, "Stereo", "OP %s on FB%d not waited for: play cancelled", name, alternate->GetNumber());
    }
    return true;
}

// The pacing event of a linked pair, made once on the first call: the
// buffer whose output leads the pair gets "TagMaster", its alternate
// buffer "TagSlave" (automatic reset, not signalled; an object of this
// process). The name of the first call stays. The back-ends wait on it
// and signal it to keep the two outputs in step.
ThreadEvent& CFrameBuffer::EnsureTagEvent(const QString& name)
{
    std::lock_guard lock(m_state->tagEventLock);
    if (!m_state->tagEvent) {
        m_state->tagEvent = std::make_unique<ThreadEvent>(ThreadEvent::ResetMode::Automatic, false);
        m_state->tagEventName = name;
    }
    return *m_state->tagEvent;
}

ThreadEvent* CFrameBuffer::GetTagEvent() const
{
    std::lock_guard lock(m_state->tagEventLock);
    return m_state->tagEvent.get();
}

QString CFrameBuffer::GetTagEventName() const
{
    std::lock_guard lock(m_state->tagEventLock);
    return m_state->tagEventName;
}

bool CFrameBuffer::ReceiveOperation(int32_t operation, uintptr_t argument)
{
    (void)operation;
    (void)argument;
    return false;
}

int32_t CFrameBuffer::ServeOperations()
{
    return m_state->operations->Serve(
        [this](const CPairedOperations::Operation& op) { ReceiveOperation(op.number, op.argument); });
}

// ---- pauses ----

bool CFrameBuffer::ReleasePause(int32_t kind)
{
    if (kind != 1 && kind != 2) {
        return false;
    }
    // The pause the play loop holds (the software loop's or a board's own)
    // ends, and a board's own play lets its running loop go on.
    bool released = m_state->pauseCheck->IsActive();
    m_state->pauseCheck->Release();
    SetLoopRelease(true);
    // A scene on air (or on the canvas) that waits at its events' pause
    // goes on: kind 1 in the scene manager the operator works in, kind 2 in
    // both.
    CSceneManager* output = GetOutputSceneManager();
    CSceneManager* canvas = GetCanvasSceneManager();
    const bool both = kind == 2;
    if (output && (both || GetOutputSelected()))
        released = output->ReleaseScenePauses() || released;
    if (canvas && (both || !GetOutputSelected()))
        released = canvas->ReleaseScenePauses() || released;
    return released;
}

} // namespace orvia
