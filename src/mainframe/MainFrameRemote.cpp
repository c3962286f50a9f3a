// CMainFrame as the remote-control commands reach it (IRemoteMainFrame): each
// call comes from a connection's thread and is carried to the user-interface
// thread as one functor that calls the main frame's handler with the call's
// own arguments (UWM_REMOTE_CALL). A sent call waits for it at most
// kRemoteSendTimeoutMs, so that a stuck read or take never holds the command
// processor for ever. Also the small remote messages the main frame serves
// itself (the stop of a frame buffer, the escape key) and the commands other
// threads send.

#include "mainframe/MainFrame.h"
#include "mainframe/ports/FrameWindow.h"

#include "document/TimelineDoc.h"
#include "document/commands/PluginCommandOffer.h"
#include "document/ports/MacroEngine.h"
#include "mainframe/ReadRequest.h"
#include "mainframe/ReadUpdateRequest.h"
#include "mainframe/RemoteFrameCall.h"
#include "mainframe/ports/CanvasView.h"
#include "mainframe/ports/OutputControl.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/FrameBufferManager.h"
#include "output/ports/OutputPluginEvents.h"
#include "platform/log/Logger.h"
#include "platform/messaging/Messaging.h"
#include "platform/messaging/MessagePayload.h"
#include "remote/VLErrors.h"
#include "scene/graph/SceneGraph.h"

#include <QString>

namespace orvia {

namespace {

// The macro engine's "execution was aborted" result.
constexpr uint32_t kMacroAbortedResult = 0xA001F104u;

// The answers of the remote calls that do not run: a query or a step
// answers 0; a command of the menus answers the protocol's time-out, in
// the middle of a message load too (the protocol then answers it busy).
RemoteFrameCall::Rule QueryRule(const char* name)
{
    return {name, false, 0, 0};
}

RemoteFrameCall::Rule CommandRule(const char* name)
{
    return {name, false, vexlan::kTimedOut, vexlan::kTimedOut};
}

// A status text, a flag or a query that changes no message: it runs in the
// middle of a message load too.
RemoteFrameCall::Rule ServedDuringLoadRule(const char* name)
{
    return {name, true, 0, 0};
}

// Carries `work` to the main frame's thread and waits for it at most
// `timeoutMs`: its answer, or the rule's after a time-out (logged).
template <typename Work>
intptr_t CallOnFrameThread(const ReceiverRef& frame, const RemoteFrameCall::Rule& rule, Work&& work,
                           uint32_t timeoutMs = CMainFrame::kRemoteSendTimeoutMs)
{
    intptr_t result = 0;
    if (!SendMessage(frame, msg::UWM_REMOTE_CALL, 0, 0, MakeRemoteFrameCall(rule, std::forward<Work>(work)), timeoutMs,
                     &result)) {
        CLogger::Instance().Log(7, "Automation", "Remote call %s got no answer within %u ms", rule.name, timeoutMs);
        return rule.timedOutAnswer;
    }
    return result;
}

// Queues `work` for the main frame's thread without waiting; false when the
// main frame has gone.
template <typename Work>
bool PostToFrameThread(const ReceiverRef& frame, const RemoteFrameCall::Rule& rule, Work&& work)
{
    return PostMessage(frame, msg::UWM_REMOTE_CALL, 0, 0, MakeRemoteFrameCall(rule, std::forward<Work>(work)));
}

// The request record of a remote read or play. A frame buffer of 0 names the
// current one, as the remote commands mean it.
std::unique_ptr<CReadRequest> MakeReadRequest(const RemoteReadRequest& request)
{
    auto read = std::make_unique<CReadRequest>(request.numberText, request.frameBuffer);
    if (request.numberText.empty())
        read->path.reset();
    read->flag = request.flag ? 1 : 0;
    return read;
}

} // namespace

intptr_t CMainFrame::ServeRemoteCall(RemoteFrameCall* call)
{
    return call ? call->Run() : 0;
}

bool CMainFrame::ReadMessage(const RemoteReadRequest& request, bool post)
{
    std::unique_ptr<CReadRequest> read = MakeReadRequest(request);
    if (read->frameBuffer == CReadRequest::kNoFrameBuffer)
        read->frameBuffer = CReadRequest::kCurrentFrameBuffer;
    auto work = [this, read = std::move(read)]() mutable { return OnRemoteReadRequest(0, std::move(read)); };
    if (post)
        return PostToFrameThread(Receiver(), QueryRule("ReadMessage"), std::move(work));
    return CallOnFrameThread(Receiver(), QueryRule("ReadMessage"), std::move(work)) != 0;
}

void CMainFrame::PostReadRequest(const RemoteReadRequest& request)
{
    PostToFrameThread(Receiver(), QueryRule("PostReadRequest"),
                      [this, read = MakeReadRequest(request)] { return OnPlay(read.get()); });
}

void CMainFrame::AnnounceSocketClosed()
{
    // A message of its own: an automation wait looks for it in the queue.
    PostMessage(Receiver(), msg::UWM_SOCKET_CLOSED);
}

int32_t CMainFrame::OnSocketClosed()
{
    CLogger::Instance().Log(3, "VLStatus", "The remote interface's telnet socket closed");
    return 0;
}

bool CMainFrame::PlayFrameBuffer(const RemoteReadRequest& request)
{
    return CallOnFrameThread(Receiver(), QueryRule("PlayFrameBuffer"),
                             [this, read = MakeReadRequest(request)] { return OnPlay(read.get()); }) != 0;
}

intptr_t CMainFrame::ReadAndPlay(const RemotePlayRecord& record, bool post)
{
    auto request = std::make_unique<CVLReadUpdateRequest>();
    request->name = QString::fromUtf8(record.path.c_str());
    request->fieldData = record.data.empty() ? std::string("\\") : record.data;
    // A posted record is answered by the main frame itself.
    request->replyWanted = post;
    request->frameBuffer = record.frameBuffer;
    request->readByName = true;
    request->replyCommand = record.subCommand;
    request->replyPort = record.port;
    auto work = [this, request = std::move(request)]() mutable { return OnRemoteReadUpdate(std::move(request)); };
    if (post)
        return PostToFrameThread(Receiver(), QueryRule("ReadAndPlay"), std::move(work)) ? 1 : 0;
    return CallOnFrameThread(Receiver(), QueryRule("ReadAndPlay"), std::move(work));
}

int32_t CMainFrame::SendEffect(const RemoteEffectRecord& record)
{
    const RemoteFrameCall::Rule rule{"SendEffect", false, 0, vexlan::kTimedOut};
    return static_cast<int32_t>(CallOnFrameThread(Receiver(), rule, [this, record] { return OnEffect(record); }));
}

bool CMainFrame::SendDeviceValues(const RemoteDeviceValues& values)
{
    return CallOnFrameThread(Receiver(), QueryRule("SendDeviceValues"),
                             [this, values] { return OnDeviceValues(values); }) != 0;
}

bool CMainFrame::RemoteReadNext(int32_t start)
{
    // The control panel's reading mark stands around the read.
    return CallOnFrameThread(Receiver(), QueryRule("RemoteReadNext"), [this, start] {
               return OnRemoteReadNext(static_cast<uint32_t>(start), true);
           }) != 0;
}

bool CMainFrame::RemoteReadPrevious(int32_t start)
{
    return CallOnFrameThread(Receiver(), QueryRule("RemoteReadPrevious"),
                             [this, start] { return OnRemoteReadPrevious(static_cast<uint32_t>(start)); }) != 0;
}

int32_t CMainFrame::TransferSceneToOutput()
{
    return static_cast<int32_t>(CallOnFrameThread(Receiver(), CommandRule("TransferSceneToOutput"),
                                                  [this] { return RemoteTransferSceneToOutput(); }));
}

int32_t CMainFrame::SwapOutput()
{
    return static_cast<int32_t>(
        CallOnFrameThread(Receiver(), CommandRule("SwapOutput"), [this] { return RemoteSwapOutput(); }));
}

int32_t CMainFrame::PreviewOnPairedOutput()
{
    // The document has no part of its own in it: only a plug-in takes it.
    return static_cast<int32_t>(CallOnFrameThread(Receiver(), CommandRule("PreviewOnPairedOutput"), [this] {
        return RemoteDocumentCommand(cmd::ID_PREVIEW_ON_PAIRED_OUTPUT, nullptr);
    }));
}

int32_t CMainFrame::EraseAllOutputs()
{
    return static_cast<int32_t>(CallOnFrameThread(Receiver(), CommandRule("EraseAllOutputs"), [this] {
        return RemoteDocumentCommand(cmd::ID_ERASE_ALL_OUTPUTS, &CTimelineDoc::EraseAllOutputsCommand);
    }));
}

int32_t CMainFrame::EraseActiveOutput()
{
    return static_cast<int32_t>(CallOnFrameThread(Receiver(), CommandRule("EraseActiveOutput"), [this] {
        return RemoteDocumentCommand(cmd::ID_ERASE_ACTIVE_OUTPUT, &CTimelineDoc::EraseActiveOutputCommand);
    }));
}

int32_t CMainFrame::EditSceneOnOutput()
{
    // "Edit scene on output" is carried out as "Render scene to output".
    return static_cast<int32_t>(
        CallOnFrameThread(Receiver(), CommandRule("EditSceneOnOutput"), [this] { return ToggleRenderToOutput(); }));
}

intptr_t CMainFrame::ToggleLiveRendering()
{
    return CallOnFrameThread(Receiver(), QueryRule("ToggleLiveRendering"), [this] { return OnRemoteRenderToOutput(); });
}

bool CMainFrame::IsOnAir()
{
    return CallOnFrameThread(Receiver(), ServedDuringLoadRule("IsOnAir"), [this] { return OnQueryLive(); }) != 0;
}

void CMainFrame::SelectFrameBuffer(int32_t number)
{
    CallOnFrameThread(Receiver(), QueryRule("SelectFrameBuffer"), [this, number] { return OnSelectFrameBuffer(number); });
}

intptr_t CMainFrame::StopByEscape(int32_t number)
{
    return CallOnFrameThread(Receiver(), QueryRule("StopByEscape"),
                             [this, number] { return OnRemoteKey(kStopEscapeKey, number); });
}

intptr_t CMainFrame::StopFrameBuffer(int32_t number, int32_t mode)
{
    return CallOnFrameThread(Receiver(), QueryRule("StopFrameBuffer"),
                             [this, number, mode] { return OnStopFrameBuffer(number, mode); });
}

void CMainFrame::SwapFrameBuffers(int32_t first, int32_t second)
{
    CallOnFrameThread(Receiver(), QueryRule("SwapFrameBuffers"),
                      [this, first, second] { return OnSwapFrameBuffers(first, second); });
}

void CMainFrame::SetRemoteBusy(bool busy)
{
    CallOnFrameThread(Receiver(), ServedDuringLoadRule("SetRemoteBusy"), [this, busy] { OnRemoteBusy(busy); });
}

intptr_t CMainFrame::GoToFrame(int32_t kind, int32_t code)
{
    return CallOnFrameThread(Receiver(), QueryRule("GoToFrame"),
                             [this, kind, code] { return OnRemoteGotoFrame(kind, code); });
}

intptr_t CMainFrame::CheckWarningNumbers(int32_t kind, int32_t number)
{
    return CallOnFrameThread(Receiver(), QueryRule("CheckWarningNumbers"),
                             [kind, number] { return OnRemoteNumberRequest(kind, number); });
}

void CMainFrame::SetSaveLoadLetter(char letter)
{
    CallOnFrameThread(Receiver(), QueryRule("SetSaveLoadLetter"), [letter] { return OnSaveLoadLetter(letter); });
}

bool CMainFrame::IsKeypadMessageLoaded()
{
    return CallOnFrameThread(Receiver(), QueryRule("IsKeypadMessageLoaded"), &CMainFrame::NoKeypadLoad) != 0;
}

bool CMainFrame::KeypadLoadSucceeded()
{
    return CallOnFrameThread(Receiver(), QueryRule("KeypadLoadSucceeded"), &CMainFrame::NoKeypadLoad) != 0;
}

bool CMainFrame::IsKeypadLoadReady()
{
    return CallOnFrameThread(Receiver(), QueryRule("IsKeypadLoadReady"), &CMainFrame::NoKeypadLoad) != 0;
}

void CMainFrame::UnloadKeypadMessage()
{
    CallOnFrameThread(Receiver(), QueryRule("UnloadKeypadMessage"), &CMainFrame::NoKeypadLoad);
}

void CMainFrame::ClearKeypadMessage()
{
    CallOnFrameThread(Receiver(), QueryRule("ClearKeypadMessage"), [this] { return OnKeypadClear(); });
}

int32_t CMainFrame::RunCommand(uint32_t command)
{
    intptr_t result = vexlan::kInvalidOperation;
    if (!SendMessage(Receiver(), msg::WM_COMMAND, command, 0, nullptr, kRemoteSendTimeoutMs, &result)) {
        CLogger::Instance().Log(7, "Automation", "Remote command %u got no answer within %u ms", command,
                                kRemoteSendTimeoutMs);
        return vexlan::kTimedOut;
    }
    return static_cast<int32_t>(result);
}

// The mode letter chooses the update: a field's text, a movie by name, a
// picture, a template's text, a texture or an object's record.
int32_t CMainFrame::UpdateObjectText(const RemoteTextUpdate& update)
{
    uint32_t message = msg::UWM_SET_FIELD_TEXT;
    switch (update.mode) {
    case 'M':
        message = msg::UWM_UPDATE_MOVIE_BY_NAME;
        break;
    case 'B':
        message = msg::UWM_UPDATE_BITMAP;
        break;
    case 'T':
        message = msg::UWM_SET_TEMPLATE_TEXT;
        break;
    case 'P':
        message = msg::UWM_UPDATE_TEXTURE;
        break;
    case 'N':
        message = msg::UWM_UPDATE_OBJECT;
        break;
    default: break;
    }
    const RemoteFrameCall::Rule rule{"UpdateObjectText", false, 0, vexlan::kTimedOut};
    return static_cast<int32_t>(
        CallOnFrameThread(Receiver(), rule, [this, message, update] { return OnObjectUpdate(message, update); }));
}

// The R command's text and the number of fields the request for it named.
bool CMainFrame::ExternalUpdate(const std::u16string& text, const std::vector<int32_t>& fields, uint32_t timeoutMs,
                                intptr_t* result)
{
    const QString updateText = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
    const int32_t expectedFields = static_cast<int32_t>(fields.size());
    intptr_t answer = 0;
    const bool answered =
        SendMessage(Receiver(), msg::UWM_REMOTE_CALL, 0, 0,
                    MakeRemoteFrameCall(QueryRule("ExternalUpdate"),
                                        [this, updateText, expectedFields] {
                                            return OnExternalUpdate(updateText, &expectedFields);
                                        }),
                    timeoutMs, &answer);
    if (result)
        *result = answered ? answer : 0;
    if (!answered)
        CLogger::Instance().Log(7, "VLStatus", "The external update got no answer within %u ms", timeoutMs);
    return answered;
}

// The engine runs on the user-interface thread; a macro that does not end
// within the remote time-out counts as aborted.
uint32_t CMainFrame::RunMacro(const std::string& code)
{
    intptr_t result = 0;
    if (!SendMessage(Receiver(), msg::UWM_REMOTE_CALL, 0, 0,
                     MakeRemoteFrameCall(QueryRule("RunMacro"),
                                         [this, text = QString::fromStdString(code)] { return OnRunMacro(0, text); }),
                     kRemoteSendTimeoutMs, &result)) {
        CLogger::Instance().Log(7, "Automation", "Remote macro code got no answer within %u ms", kRemoteSendTimeoutMs);
        return kMacroAbortedResult;
    }
    return static_cast<uint32_t>(result);
}

bool CMainFrame::HasMacro(const std::string& name)
{
    return CallOnFrameThread(Receiver(), QueryRule("HasMacro"), [this, text = QString::fromStdString(name)] {
               return OnRunMacro(kMacroNameQuery, text);
           }) != 0;
}

intptr_t CMainFrame::OnRunMacro(uintptr_t what, const QString& text)
{
    IMacroEngine* engine = Service<IMacroEngine>();
    if (what == kMacroNameQuery)
        return engine && engine->HasMacro(text) ? 1 : 0;
    // With a main window a failure's text shows in its message pane too.
    const int32_t result = Service<IFrameWindow>() ? static_cast<int32_t>(RunMacroText(text))
                                                   : ExecuteMacroStatement(text);
    if (result >= 0)
        return 0;
    CLogger::Instance().Log(3, "Automation", "Remote macro code failed with 0x%08X: %s", static_cast<uint32_t>(result),
                            GetMacroErrorText().toUtf8().constData());
    return static_cast<intptr_t>(static_cast<uint32_t>(result));
}

void CMainFrame::ShowStatus(const std::string& text)
{
    PostToFrameThread(Receiver(), ServedDuringLoadRule("ShowStatus"),
                      [this, status = QString::fromUtf8(text.c_str())] { ShowStatusMessage(status); });
}

// Plug-ins and automation clients take status lines through the plug-in
// host's events (none is built yet: without it the line goes nowhere).
void CMainFrame::FireStatus(const std::string& text, int32_t level)
{
    if (IOutputPluginEvents* events = Service<IOutputPluginEvents>())
        events->FireStatus(level, QString::fromStdString(text));
}

// ---- the remote messages served on the user-interface thread ----

CFrameBuffer* CMainFrame::StopTarget(int32_t number)
{
    CTimelineDoc* document = Document();
    IFrameBufferManager* manager = document ? document->GetFrameBufferMgr() : nullptr;
    const bool several = manager && manager->GetCount() > 1;
    if (number < 0 || (number == 0 && several))
        return CurrentFrameBuffer();
    CFrameBuffer* buffer = FrameBufferByNumber(number);
    return buffer ? buffer : CurrentFrameBuffer();
}

int32_t CMainFrame::OnStopFrameBuffer(int32_t number, int32_t mode)
{
    CFrameBuffer* buffer = StopTarget(number);
    if (!buffer)
        return 0;
    if (mode == kStopModeQuery)
        return 1;
    if (m_preferences->IgnoreEvent24()) {
        LogEvent24Ignored(buffer->GetNumber());
        return 1;
    }
    // What plays stops at once (as the main frame's stop does it); then the
    // buffer's own stop takes its messages off air.
    StopFrameBuffer(buffer);
    buffer->Stop(mode != kStopModeWithoutErase);
    PostFBViewUpdate(buffer, kFBViewCleared);
    return 1;
}

int32_t CMainFrame::OnQueryLineStandard(const LineStandardQuery& query)
{
    constexpr int32_t kNtscLines = 486;
    constexpr int32_t kPalLines = 576;
    if (!query.lines)
        return 0;
    *query.lines = m_canvasStandard.height > kNtscLines ? kPalLines : kNtscLines;
    return 1;
}

int32_t CMainFrame::OnRemoteKey(int32_t key, int32_t number)
{
    if (key != kStopEscapeKey)
        return 1;
    StopFrameBuffer(StopTarget(number));
    return 1;
}

int32_t CMainFrame::OnRemoteNumberRequest(int32_t a, int32_t b)
{
    if (a == 0)
        return b > 3 ? vexlan::kBadFrameBufferId : 0;
    if (a == 1 && (b == 0 || b == 1))
        return 0;
    return vexlan::kBadFormat;
}

int32_t CMainFrame::OnRemoteGotoFrame(int32_t kind, int32_t code)
{
    // The kind the remote sends as "S"; the others have no frame here.
    constexpr int32_t kFrameCodeKind = 2;
    constexpr int32_t kRefused = -1;
    // The go-to-frame is handed to the canvas view, whose frame comes
    // forward first; the view refuses what it cannot go to. Without a view
    // that serves it the current frame buffer moves by the same rules.
    View().ActivateFrame();
    if (const std::optional<int32_t> answer = View().GoToRemoteFrame(kind, code))
        return *answer;
    CTimelineDoc* document = Document();
    CSceneGraph* scene = document ? document->GetCurrentScene() : nullptr;
    if (kind != kFrameCodeKind || !scene)
        return kRefused;
    // The remote's letters R (-2) and F (-5) have no frame in the scene's
    // lookup.
    constexpr int32_t kCodeR = -2;
    constexpr int32_t kCodeF = -5;
    if (code == kCodeR || code == kCodeF || code < CSceneGraph::kLastEvent)
        return kRefused;
    const int32_t frame = scene->GetEventFrame(code);
    View().SetCurrentFrame(frame);
    CLogger::Instance().Log(1, "Automation", "FB%d Remote go to frame %d (code %d)", CurrentFrameBufferNumber(),
                            frame, code);
    return 0;
}

bool CMainFrame::CanRenderToOutput()
{
    CFrameBuffer* buffer = CurrentFrameBuffer();
    return buffer && Output().CanTransferToOutput(*buffer) && !buffer->IsCanvasPlayActive();
}

int32_t CMainFrame::ToggleRenderToOutput()
{
    // "Render scene to output" switches the canvas view's LIVE mode. It is
    // handed to the view, whose frame comes forward; the view's command is
    // disabled (and does nothing) while the current frame buffer cannot take
    // its canvas to an output or plays in the canvas.
    View().ActivateFrame();
    if (!CanRenderToOutput()) {
        CLogger::Instance().Log(1, "Automation", "FB%d Render scene to output refused (no output or canvas playing)",
                                CurrentFrameBufferNumber());
        return vexlan::kInvalidOperation;
    }
    // The view's toggle logs the switch itself.
    View().SetLive(!View().IsLive());
    return 0;
}

int32_t CMainFrame::RemoteTransferSceneToOutput()
{
    if (!CurrentFrameBuffer())
        return vexlan::kInvalidOperation;
    CLogger::Instance().Log(1, "Automation", "FB%d Transfer scene to output", CurrentFrameBufferNumber());
    View().ActivateFrame();
    View().TransferSceneToOutput();
    return 0;
}

int32_t CMainFrame::RemoteSwapOutput()
{
    // The document's "Swap output": the current output with the one of its
    // group (the operator chooses when there are several).
    CTimelineDoc* document = Document();
    if (!document)
        return vexlan::kInvalidOperation;
    CLogger::Instance().Log(1, "Automation", "FB%d Swap output", CurrentFrameBufferNumber());
    document->TakeSwapOutput();
    return 0;
}

int32_t CMainFrame::RemoteDocumentCommand(uint32_t id, void (CTimelineDoc::*run)())
{
    // The plug-ins see the command first, as every command of the document.
    if (CTimelineDoc* document = Document()) {
        const bool takenByPlugin = cmd::OfferCommandToPlugins(id);
        if (!takenByPlugin && run)
            (document->*run)();
        if (takenByPlugin || run) {
            CLogger::Instance().Log(1, "Automation", "FB%d Remote command %u", CurrentFrameBufferNumber(), id);
            return 0;
        }
    }
    CLogger::Instance().Log(1, "Main", "Main frame: remote command %u is not built yet and does nothing", id);
    return vexlan::kInvalidOperation;
}

int32_t CMainFrame::RemoteOwnCommand(uint32_t id)
{
    OnCommand(id);
    return 0;
}

} // namespace orvia
