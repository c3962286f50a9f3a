// CMainFrame's transfer, play and stop: the canvas message taken to the
// frame buffer's output, a play started on a frame buffer, the end of a
// play shown, frame buffers selected and swapped, stops, and the remote
// read, update, redraw and transfer with its timing lines and reply.

#include "mainframe/MainFrame.h"

#include "document/DocumentCommands.h"
#include "document/TimelineDoc.h"
#include "document/ports/InputState.h"
#include "mainframe/MessageFileKind.h"
#include "mainframe/ReadRequest.h"
#include "mainframe/ReadUpdateRequest.h"
#include "mainframe/ports/AudioHardware.h"
#include "mainframe/ports/CanvasView.h"
#include "mainframe/ports/ControlPanel.h"
#include "mainframe/ports/OutputControl.h"
#include "mainframe/ports/PlaylistWindow.h"
#include "mainframe/ports/RemoteControl.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/FrameBufferManager.h"
#include "output/ports/OutputCutEffect.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "platform/log/Logger.h"
#include "platform/messaging/Messaging.h"
#include "platform/paths/PathService.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "scene/safety/LivenessToken.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/TransitionRules.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <optional>

namespace orvia {

namespace {

// The trigger of the transition rules run after a remote read's field update.
constexpr int32_t kRulesAfterRemoteUpdate = 1;

// Holds the canvas document's own evaluation of the rules of a message
// read, for the length of a remote read-update's read.
class RemoteReadRulesHold
{
public:
    explicit RemoteReadRulesHold(CTimelineDoc* document) : m_document(document)
    {
        if (m_document)
            m_document->HoldReadRules(true);
    }
    ~RemoteReadRulesHold()
    {
        if (m_document)
            m_document->HoldReadRules(false);
    }
    RemoteReadRulesHold(const RemoteReadRulesHold&) = delete;
    RemoteReadRulesHold& operator=(const RemoteReadRulesHold&) = delete;

private:
    CTimelineDoc* m_document;
};
// The output kinds whose commands the document and the canvas view update
// (every output beside a plain window).
constexpr int32_t kLeastOutputKind = 2;
constexpr int32_t kGreatestOutputKind = 256;
// How long a take waits for the output's first frame of it (milliseconds)
// unless "Transfer Wait Limit" in "Settings" says otherwise. An output
// whose play thread makes no frame (a message held by a pause on a GPI
// that never comes, a back-end that no longer finishes its frames) must
// not keep the operator's window, and the remote client, waiting for good.
constexpr int kDefaultTransferWaitMs = 10000;

uint32_t TransferWaitLimitMs(const CRegistryStore& store)
{
    const int limit = store.GetProfileInt(QStringLiteral("Settings"), QStringLiteral("Transfer Wait Limit"),
                                          kDefaultTransferWaitMs);
    return static_cast<uint32_t>(limit > 0 ? limit : kDefaultTransferWaitMs);
}

// The milliseconds since the last split, for the timing lines of a remote read.
class StepTimer
{
public:
    double SplitMs()
    {
        const auto now = std::chrono::steady_clock::now();
        const double ms = std::chrono::duration<double>(now - m_last).count() * 1000.0;
        m_last = now;
        return ms;
    }

private:
    std::chrono::steady_clock::time_point m_last = std::chrono::steady_clock::now();
};

// A cut effect of a frame buffer as the transfer's log line names it: the
// effect the buffer draws names its type; without one (the effects
// subsystem makes them) the buffer's default effect is known by the type
// its settings give; "None" when it has neither.
QString CutEffectName(const IOutputCutEffect* effect, const QString& defaultType)
{
    if (const QString name = effect ? effect->GetName() : QString(); !name.isEmpty())
        return name;
    return defaultType.isEmpty() ? QStringLiteral("None") : defaultType;
}

} // namespace

// A scene taken to an output keeps its running state for as long as it is on
// air; the wait therefore ends when the scene has gone, has stopped running,
// the output's play has ended, or the play has shown a frame since the take.
bool CMainFrame::WaitForSceneEnd(CSceneGraph* scene, CFrameBuffer& buffer, int64_t framesBefore)
{
    const std::shared_ptr<LivenessToken> alive = scene->GetLivenessToken();
    CSceneManager* output = buffer.GetOutputSceneManager();
    const uint32_t limitMs = TransferWaitLimitMs(m_store);
    try {
        const bool ended = WaitPumping(
            [&] {
                bool running = false;
                alive->Access([&] { running = scene->IsRunning(false, true); });
                if (!running || !buffer.IsRunning())
                    return true;
                return output && output->GetPlayedFrames() != framesBefore;
            },
            limitMs, 10);
        if (!ended) {
            CLogger::Instance().Log(15, "Automation", "FB%d Transfer: the output showed no frame within %u ms",
                                    buffer.GetNumber(), limitMs);
            return false;
        }
    } catch (const std::exception&) {
        CLogger::Instance().Log(7, "Automation", "FB%d Transfer Caused Exception", buffer.GetNumber());
    }
    return true;
}

int32_t CMainFrame::OnTransfer(intptr_t lParam)
{
    CTimelineDoc* document = Document();
    CFrameBuffer* buffer = CurrentFrameBuffer();
    CSceneGraph* scene = buffer ? buffer->GetScene() : nullptr;
    if (!document || !buffer || !scene)
        return 0;
    if (lParam == 0)
        return 1;
    m_remoteBusy.store(true);
    // Transformations activated meanwhile take effect before the take.
    scene->UpdateTransformEvents(false);
    ICanvasView& view = View();
    view.SetCurrentFrame(0);
    view.ActivateFrame();
    CPlayItem* item = buffer->GetCanvasSceneManager() ? buffer->GetCanvasSceneManager()->GetCurrentItem() : nullptr;
    const QString file = item ? item->GetFileName() : QString();
    const QString effectIn = CutEffectName(buffer->GetCutEffectIn(), buffer->GetDefaultEffectIn());
    const QString effectOut = CutEffectName(buffer->GetEffectOutFor(item), buffer->GetDefaultEffectOut());
    CLogger::Instance().Log(1, "Automation", "FB%d Transfer: %s (%s\\%s)", buffer->GetNumber(), file.toUtf8().constData(),
                            effectIn.toUtf8().constData(), effectOut.toUtf8().constData());
    CSceneManager* output = buffer->GetOutputSceneManager();
    const int64_t framesBefore = output ? output->GetPlayedFrames() : 0;
    view.TransferSceneToOutput();
    if (WaitForSceneEnd(scene, *buffer, framesBefore))
        CLogger::Instance().Log(1, "Automation", "FB%d Transfer Completed", buffer->GetNumber());
    m_remoteBusy.store(false);
    return 1;
}

int32_t CMainFrame::OnPlay(CReadRequest* request)
{
    int32_t number = request ? request->frameBuffer : 0;
    const QString path = request && request->widePath ? *request->widePath
                         : request && request->path ? QString::fromUtf8(request->path->c_str())
                                                    : QString();
    if (path.isEmpty())
        CLogger::Instance().Log(1, "Automation", "FB%d Play", number);
    else
        CLogger::Instance().Log(1, "Automation", "FB%d Play (%s)", number, path.toUtf8().constData());
    const auto release = [request] {
        if (request)
            request->SignalCompletion();
    };
    // A play request (refused or not) ends the playlist's wait for its read.
    const auto played = [&release] {
        if (IPlaylistWindow* playlist = Service<IPlaylistWindow>())
            playlist->SetLastReadResult(0);
        release();
    };
    if (IsModalPromptOpen()) {
        release();
        return 0;
    }
    IControlPanel* panel = Service<IControlPanel>();
    if (number >= IControlPanel::kFirstSqueezeback && number <= IControlPanel::kLastSqueezeback) {
        // Squeezeback effects run on the control panel's player; no frame buffer is touched.
        const bool ran = panel && panel->RunSqueezebackEffect(number);
        CLogger::Instance().Log(1, "Main", "Squeezeback Effect %d %s", number, ran ? "executed" : "NOT EXECUTED!");
        played();
        return ran ? 1 : 0;
    }
    if (number == 0) {
        const int32_t result = View().StartPlay() ? 1 : 0;
        if (panel)
            panel->CanvasPlayStarted();
        played();
        return result;
    }
    CTimelineDoc* document = Document();
    if (number == CReadRequest::kCurrentFrameBuffer && document)
        number = document->GetFrameBufferNumber();
    CFrameBuffer* buffer = FrameBufferByNumber(number);
    if (!buffer || Output().GetRole(number) == IOutputControl::kRolePreview) {
        CLogger::Instance().Log(7, "Automation", "PLAY ABORTED; FB not present or set for preview");
        release();
        if (buffer)
            buffer->SetPlayEvents(true);
        // The canvas message (the entry that holds the canvas background)
        // keeps no play state of the refused play.
        if (CFrameBuffer* current = CurrentFrameBuffer()) {
            CSceneManager* canvas = current->GetCanvasSceneManager();
            if (CPlayItem* item = canvas ? canvas->GetCurrentItem() : nullptr)
                item->SetPlayState(0, true);
        }
        return 0;
    }
    if (request && !request->HasCompletion() && document && number != document->GetFrameBufferNumber()) {
        CLogger::Instance().Log(1, "Automation", "Channel %d not active...", number);
        IFrameBufferManager* manager = document->GetFrameBufferMgr();
        if (manager && manager->GetCount() - 1 > 1)
            Output().ActivateFrameBuffer(number);
    }
    int32_t result = 0;
    if (IOutputControl::IsPlayingKind(Output().GetOutputKind(*buffer)) &&
        Output().PlayWithEffects(*buffer, request ? request->playlistLine : nullptr)) {
        result = 1;
    }
    played();
    return result;
}

int32_t CMainFrame::OnPlayDone(int32_t frameBuffer, int32_t frame)
{
    CFrameBuffer* buffer = frameBuffer == 0 ? CurrentFrameBuffer() : FrameBufferByNumber(frameBuffer);
    if (!buffer)
        return 1;
    if (frame < 0) {
        Output().ShowFrame(*buffer);
        return 0;
    }
    // The output shows the play's last frame; the buffer's own frame stays.
    const int32_t saved = buffer->GetCurrentFrame();
    buffer->SetCurrentFrame(frame);
    Output().ShowFrame(*buffer);
    buffer->SetCurrentFrame(saved);
    return 0;
}

int32_t CMainFrame::OnSelectFrameBuffer(int32_t number)
{
    CTimelineDoc* document = Document();
    if (!document || !FrameBufferByNumber(number) || number == document->GetFrameBufferNumber())
        return 0;
    return Output().SwitchToFrameBuffer(number) ? 1 : 0;
}

int32_t CMainFrame::OnQueryLive()
{
    return View().IsLive() ? 1 : 0;
}

int32_t CMainFrame::OnSwapFrameBuffers(int32_t first, int32_t second)
{
    if (Document())
        Output().SwapFrameBuffers(first, second);
    return 0;
}

void CMainFrame::LogEvent24Ignored(int32_t number)
{
    const QString text = QStringLiteral("Ignoring StopFrameBuffer(%1). Orvia Event 24 will not be sent").arg(number);
    CLogger::Instance().Log(3, "Main", "%s", text.toUtf8().constData());
    const std::string file = orvia::ServiceOrDefault<PathService>().LogFolder() + "/EVENT24.txt";
    if (std::FILE* out = std::fopen(file.c_str(), "a")) {
        std::fprintf(out, "%s\n", text.toUtf8().constData());
        std::fclose(out);
    }
}

bool CMainFrame::StopFrameBuffer(CFrameBuffer* buffer)
{
    if (m_preferences->IgnoreEvent24()) {
        LogEvent24Ignored(buffer ? buffer->GetNumber() : -1);
        return false;
    }
    if (buffer) {
        if (Output().HasOverlay(*buffer))
            return Output().StopScenes(*buffer);
        if (Output().IsBoardPlaying(*buffer))
            return Output().StopCurrentItem(*buffer);
        return false;
    }
    // A running playlist is stopped as a whole.
    if (IPlaylistWindow* playlist = Service<IPlaylistWindow>(); playlist && playlist->IsExecutorRunning()) {
        playlist->PostCommand(cmd::ID_STOP);
        return false;
    }
    if (IAudioHardware* audio = Service<IAudioHardware>())
        audio->Stop();
    ICanvasView& view = View();
    if (view.IsFrameBufferPlaying())
        view.PostStopCommand();
    else if (view.HasFocus())
        view.SendEscape();
    return false;
}

void CMainFrame::OnStop()
{
    StopFrameBuffer(CurrentFrameBuffer());
}

void CMainFrame::OnErase()
{
    CTimelineDoc* document = Document();
    CFrameBuffer* buffer = CurrentFrameBuffer();
    const IInputState* input = Service<IInputState>();
    const bool shift = input && input->ShiftDown();
    if (buffer) {
        // The output is cleared: its messages leave air and its picture is
        // erased (unless stops are ignored); the next take comes from its
        // canvas again.
        if (m_preferences->IgnoreEvent24())
            LogEvent24Ignored(buffer->GetNumber());
        else
            buffer->Stop(true);
        PostFBViewUpdate(buffer, kFBViewCleared);
        buffer->SetOutputSelected(false);
        if (IPlaylistWindow* playlist = Service<IPlaylistWindow>())
            playlist->ClearTakeStatus(buffer->GetNumber());
    }
    if (!document)
        return;
    if (shift) {
        document->EraseScene();
        return;
    }
    RecordMacroLine(QStringLiteral("ActiveCanvas.Scene.Erase(EraseScenes)\r\n"));
    document->EraseCanvas(CTimelineDoc::kEraseEverything);
    // The preview outputs among the first four clear as well.
    for (int32_t number = 0; number <= kLastErasedPreviewBuffer; ++number) {
        CFrameBuffer* preview = FrameBufferByNumber(number);
        if (!preview || Output().GetRole(number) != IOutputControl::kRolePreview)
            continue;
        preview->Stop(true);
        PostFBViewUpdate(preview, kFBViewCleared);
    }
}

bool CMainFrame::OnUpdateOutputCommand(uint32_t command)
{
    CTimelineDoc* document = Document();
    CFrameBuffer* buffer = CurrentFrameBuffer();
    const int32_t kind = buffer ? Output().GetOutputKind(*buffer) : 0;
    if (!document || kind < kLeastOutputKind || kind > kGreatestOutputKind)
        return Service<IControlPanel>() != nullptr;
    cmd::CommandState state;
    if (document->OnUpdateCommand(command, state))
        return state.enabled;
    return View().UpdateCommand(command).value_or(false);
}

int32_t CMainFrame::OnRemoteReadUpdate(std::unique_ptr<CVLReadUpdateRequest> request)
{
    if (!request || !request->name)
        return 0;
    const auto reply = [&request](int32_t code) {
        if (!request->replyWanted)
            return;
        if (IRemoteControl* remote = Service<IRemoteControl>())
            remote->SendReply(request->replyCommand, code, request->replyPort);
        else
            CLogger::Instance().Log(1, "Automation", "Reply 0x%X to command %d on port %d", static_cast<uint32_t>(code),
                                    request->replyCommand, request->replyPort);
    };
    if (IsModalPromptOpen()) {
        reply(kReplyModalPrompt);
        return 0;
    }
    // The status replies of this command go to the port it came from.
    m_remoteReplyTarget = request->replyPort;
    ICanvasView& view = View();
    const bool wasLive = view.IsLive();
    view.SetLive(false);
    StepTimer timer;
    const QString name = *request->name;
    request->name.reset();
    int32_t result = 0;
    // The rules are evaluated below, once the field data is in.
    std::optional<RemoteReadRulesHold> rulesHold;
    rulesHold.emplace(Document());
    if (request->frameBuffer == 0) {
        m_reading = true;
        if (request->readByName)
            result = OnReadMessagePath(MessageNumberFromPath(name), name);
        else
            result = ReadNextMessage(static_cast<uint32_t>(std::max(MessageNumberFromPath(name), 0)), std::nullopt);
        m_reading = false;
    } else {
        CReadRequest read(std::string(), request->frameBuffer);
        read.path.reset();
        read.widePath = name;
        m_remoteBusy.store(true);
        result = OnFrameBufferRead(&read);
        m_remoteBusy.store(false);
    }
    rulesHold.reset();
    CLogger::Instance().Log(1, "Automation", "V\\5 Read completed in %f ms", timer.SplitMs());
    if (result != 0) {
        // The read's field parse has collected the canvas scene's fields.
        if (!CVLReadUpdateRequest::IsNoFieldData(request->fieldData)) {
            UpdateTemplateFields(QByteArray(request->fieldData->c_str()), m_remoteFieldMode);
            view.EnableCurrentTemplate();
        } else if (!CVLReadUpdateRequest::IsNoFieldData(request->wideFieldData)) {
            UpdateTemplateFieldsW(*request->wideFieldData, m_remoteFieldMode);
            view.EnableCurrentTemplate();
        }
    }
    // The canvas scene's transition rules decide again on the new field values.
    if (CTimelineDoc* document = Document()) {
        if (CSceneGraph* scene = document->GetCurrentScene())
            scene->GetTransitionRules().Evaluate(kRulesAfterRemoteUpdate);
    }
    CLogger::Instance().Log(1, "Automation", "V\\5 Update completed in %f ms", timer.SplitMs());
    view.DrawNow();
    CLogger::Instance().Log(1, "Automation", "V\\5 Redraw completed in %f ms", timer.SplitMs());
    const bool transfer =
        request->readByName && !m_preferences->IsOn(PrefInt::AutoPlayOnRead) && request->frameBuffer > 0;
    OnTransfer(transfer ? 1 : 0);
    CLogger::Instance().Log(1, "Automation", "V\\5 Transfer completed in %f ms", timer.SplitMs());
    view.SetLive(wasLive);
    if (result != 0 && wasLive && request->readByName && request->frameBuffer > 0)
        view.DrawNow();
    reply(result != 0 ? 0 : kReplyReadFailed);
    m_remoteReplyTarget = kNoReplyTarget;
    return result;
}

} // namespace orvia
