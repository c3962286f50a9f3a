// CMainFrame as the remote-control commands reach it (IRemoteMainFrame): each
// call comes from a connection's thread, becomes one of the main frame's
// messages or commands and waits for the user-interface thread at most
// kRemoteSendTimeoutMs, so that a stuck read or take never holds the command
// processor for ever. Also the small remote messages the main frame serves
// itself (the stop of a frame buffer, the escape key) and the commands other
// threads send.

#include "mainframe/MainFrame.h"

#include "document/TimelineDoc.h"
#include "document/ports/MacroEngine.h"
#include "mainframe/ReadRequest.h"
#include "mainframe/ReadUpdateRequest.h"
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

intptr_t CMainFrame::SendToFrame(uint32_t message, uintptr_t wParam, intptr_t lParam,
                                 std::unique_ptr<MessagePayload> payload)
{
    intptr_t result = 0;
    if (!SendMessage(Receiver(), message, wParam, lParam, std::move(payload), kRemoteSendTimeoutMs, &result)) {
        CLogger::Instance().Log(7, "Automation", "Remote request WM_USER+%d got no answer within %u ms",
                                static_cast<int32_t>(message - WM_USER), kRemoteSendTimeoutMs);
        return 0;
    }
    return result;
}

bool CMainFrame::ReadMessage(const RemoteReadRequest& request, bool post)
{
    std::unique_ptr<CReadRequest> read = MakeReadRequest(request);
    if (read->frameBuffer == CReadRequest::kNoFrameBuffer)
        read->frameBuffer = CReadRequest::kCurrentFrameBuffer;
    if (post)
        return PostMessage(Receiver(), msg::UWM_REMOTE_READ, 0, 0, std::move(read));
    return SendToFrame(msg::UWM_REMOTE_READ, 0, 0, std::move(read)) != 0;
}

void CMainFrame::PostReadRequest(const RemoteReadRequest& request)
{
    PostMessage(Receiver(), msg::UWM_PLAY_REQUEST, static_cast<uintptr_t>(-1), 0, MakeReadRequest(request));
}

void CMainFrame::AnnounceSocketClosed()
{
    PostMessage(Receiver(), msg::UWM_SOCKET_CLOSED);
}

int32_t CMainFrame::OnSocketClosed()
{
    CLogger::Instance().Log(3, "VLStatus", "The remote interface's telnet socket closed");
    return 0;
}

bool CMainFrame::PlayFrameBuffer(const RemoteReadRequest& request)
{
    return SendToFrame(msg::UWM_PLAY, static_cast<uintptr_t>(-1), 0, MakeReadRequest(request)) != 0;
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
    if (post)
        return PostMessage(Receiver(), msg::UWM_REMOTE_READ_UPDATE, 0, 0, std::move(request)) ? 1 : 0;
    return SendToFrame(msg::UWM_REMOTE_READ_UPDATE, 0, 0, std::move(request));
}

int32_t CMainFrame::SendEffect(const RemoteEffectRecord& record)
{
    intptr_t result = 0;
    if (!SendMessage(Receiver(), msg::UWM_EFFECT, 0, 0, MakePayload<RemoteEffectRecord>(record), kRemoteSendTimeoutMs,
                     &result))
        return vexlan::kTimedOut;
    return static_cast<int32_t>(result);
}

bool CMainFrame::SendDeviceValues(const RemoteDeviceValues& values)
{
    intptr_t result = 0;
    return SendMessage(Receiver(), msg::UWM_DEVICE_VALUES, 0, 0, MakePayload<RemoteDeviceValues>(values),
                       kRemoteSendTimeoutMs, &result) &&
           result != 0;
}

bool CMainFrame::RemoteReadNext(int32_t start)
{
    return SendToFrame(msg::UWM_REMOTE_READ_NEXT, static_cast<uint32_t>(start), 0, nullptr) != 0;
}

bool CMainFrame::RemoteReadPrevious(int32_t start)
{
    return SendToFrame(msg::UWM_REMOTE_READ_PREVIOUS, static_cast<uint32_t>(start), 0, nullptr) != 0;
}

int32_t CMainFrame::TransferSceneToOutput()
{
    return RunCommand(cmd::ID_TRANSFER_SCENE_TO_OUTPUT);
}

int32_t CMainFrame::SwapOutput()
{
    return RunCommand(cmd::ID_SWAP_OUTPUT);
}

int32_t CMainFrame::PreviewOnPairedOutput()
{
    return RunCommand(cmd::ID_PREVIEW_ON_PAIRED_OUTPUT);
}

int32_t CMainFrame::EraseAllOutputs()
{
    return RunCommand(cmd::ID_ERASE_ALL_OUTPUTS);
}

int32_t CMainFrame::EraseActiveOutput()
{
    return RunCommand(cmd::ID_ERASE_ACTIVE_OUTPUT);
}

int32_t CMainFrame::EditSceneOnOutput()
{
    return RunCommand(cmd::ID_EDIT_SCENE_ON_OUTPUT);
}

intptr_t CMainFrame::ToggleLiveRendering()
{
    return SendToFrame(msg::UWM_REMOTE_RENDER_TO_OUTPUT, 0, 0, nullptr);
}

bool CMainFrame::IsOnAir()
{
    return SendToFrame(msg::UWM_QUERY_LIVE, 0, 0, nullptr) != 0;
}

void CMainFrame::SelectFrameBuffer(int32_t number)
{
    SendToFrame(msg::UWM_SELECT_FRAMEBUFFER, static_cast<uint32_t>(number), 0, nullptr);
}

intptr_t CMainFrame::StopByEscape(int32_t number)
{
    return SendToFrame(msg::UWM_REMOTE_KEY, kStopEscapeKey, number, nullptr);
}

intptr_t CMainFrame::StopFrameBuffer(int32_t number, int32_t mode)
{
    return SendToFrame(msg::UWM_STOP_FRAMEBUFFER, static_cast<uint32_t>(number), mode, nullptr);
}

void CMainFrame::SwapFrameBuffers(int32_t first, int32_t second)
{
    SendToFrame(msg::UWM_SWAP_FRAMEBUFFERS, static_cast<uint32_t>(first), second, nullptr);
}

void CMainFrame::SetRemoteBusy(bool busy)
{
    SendToFrame(msg::UWM_REMOTE_BUSY, 0, busy ? 1 : 0, nullptr);
}

intptr_t CMainFrame::GoToFrame(int32_t kind, int32_t code)
{
    return SendToFrame(msg::UWM_REMOTE_GOTO_FRAME, static_cast<uint32_t>(kind), code, nullptr);
}

intptr_t CMainFrame::CheckWarningNumbers(int32_t kind, int32_t number)
{
    return SendToFrame(msg::UWM_REMOTE_NUMBER_REQUEST, static_cast<uint32_t>(kind), number, nullptr);
}

void CMainFrame::SetSaveLoadLetter(char letter)
{
    SendToFrame(msg::UWM_SAVE_LOAD_LETTER, 0, letter, nullptr);
}

bool CMainFrame::IsKeypadMessageLoaded()
{
    return SendToFrame(msg::UWM_KEYPAD_LOADED, 0, 0, nullptr) != 0;
}

bool CMainFrame::KeypadLoadSucceeded()
{
    return SendToFrame(msg::UWM_KEYPAD_LOAD_RESULT, 0, 0, nullptr) != 0;
}

bool CMainFrame::IsKeypadLoadReady()
{
    return SendToFrame(msg::UWM_KEYPAD_READY, 0, 0, nullptr) != 0;
}

void CMainFrame::UnloadKeypadMessage()
{
    SendToFrame(msg::UWM_KEYPAD_UNLOAD, 0, 0, nullptr);
}

void CMainFrame::ClearKeypadMessage()
{
    SendToFrame(msg::UWM_KEYPAD_CLEAR, 0, 0, nullptr);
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

// The mode letter chooses the main frame's message.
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
    intptr_t result = 0;
    if (!SendMessage(Receiver(), message, 0, 0, MakePayload<RemoteTextUpdate>(update), kRemoteSendTimeoutMs, &result)) {
        CLogger::Instance().Log(7, "Automation", "Remote update WM_USER+%d got no answer within %u ms",
                                static_cast<int32_t>(message - WM_USER), kRemoteSendTimeoutMs);
        return vexlan::kTimedOut;
    }
    return static_cast<int32_t>(result);
}

// The R command's text and the number of fields the request for it named.
bool CMainFrame::ExternalUpdate(const std::u16string& text, const std::vector<int32_t>& fields, uint32_t timeoutMs,
                                intptr_t* result)
{
    ExternalUpdateRequest request;
    request.text = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
    request.expectedFields = static_cast<int32_t>(fields.size());
    intptr_t answer = 0;
    const bool answered = SendMessage(Receiver(), msg::UWM_EXTERNAL_UPDATE, 0, 0,
                                      MakePayload<ExternalUpdateRequest>(std::move(request)), timeoutMs, &answer);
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
    if (!SendMessage(Receiver(), msg::UWM_RUN_MACRO, 0, 0, MakePayload<QString>(QString::fromStdString(code)),
                     kRemoteSendTimeoutMs, &result)) {
        CLogger::Instance().Log(7, "Automation", "Remote macro code got no answer within %u ms", kRemoteSendTimeoutMs);
        return kMacroAbortedResult;
    }
    return static_cast<uint32_t>(result);
}

bool CMainFrame::HasMacro(const std::string& name)
{
    intptr_t result = 0;
    return SendMessage(Receiver(), msg::UWM_RUN_MACRO, kMacroNameQuery, 0,
                       MakePayload<QString>(QString::fromStdString(name)), kRemoteSendTimeoutMs, &result) &&
           result != 0;
}

intptr_t CMainFrame::OnRunMacro(uintptr_t what, const QString& text)
{
    IMacroEngine* engine = Service<IMacroEngine>();
    if (what == kMacroNameQuery)
        return engine && engine->HasMacro(text) ? 1 : 0;
    const int32_t result = ExecuteMacroStatement(text);
    if (result >= 0)
        return 0;
    CLogger::Instance().Log(3, "Automation", "Remote macro code failed with 0x%08X: %s", static_cast<uint32_t>(result),
                            GetMacroErrorText().toUtf8().constData());
    return static_cast<intptr_t>(static_cast<uint32_t>(result));
}

void CMainFrame::ShowStatus(const std::string& text)
{
    PostMessage(Receiver(), msg::WM_SETMESSAGESTRING, 0, 0, MakePayload<QString>(QString::fromUtf8(text.c_str())));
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
    // forward first; the view refuses what it cannot go to.
    View().ActivateFrame();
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
    document->OnCommand(cmd::ID_SWAP_OUTPUT);
    return 0;
}

int32_t CMainFrame::RemoteOwnCommand(uint32_t id)
{
    OnCommand(id);
    return 0;
}

} // namespace orvia
