// CMainFrame as the remote-control commands reach it (IRemoteMainFrame): each
// call comes from a connection's thread, becomes one of the main frame's
// messages and waits for the user-interface thread at most
// kRemoteSendTimeoutMs, so that a stuck read or take never holds the command
// processor for ever. Also the small remote messages the main frame serves
// itself: the stop of a frame buffer, the escape key and the menu commands.

#include "mainframe/MainFrame.h"

#include "document/TimelineDoc.h"
#include "document/ports/MacroEngine.h"
#include "mainframe/ReadRequest.h"
#include "mainframe/ReadUpdateRequest.h"
#include "mainframe/ports/CanvasView.h"
#include "mainframe/ports/OutputControl.h"
#include "output/FrameBuffer.h"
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

intptr_t CMainFrame::SendToFrame(uint32_t msg, uintptr_t wParam, intptr_t lParam,
                                 std::unique_ptr<MessagePayload> payload)
{
    intptr_t result = 0;
    if (!SendMessage(Receiver(), msg, wParam, lParam, std::move(payload), kRemoteSendTimeoutMs, &result)) {
        CLogger::Instance().Log(7, "Automation", "Remote request WM_USER+%d got no answer within %u ms",
                                static_cast<int32_t>(msg - WM_USER), kRemoteSendTimeoutMs);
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
        return PostMessage(Receiver(), kMsgRemoteRead, 0, 0, std::move(read));
    return SendToFrame(kMsgRemoteRead, 0, 0, std::move(read)) != 0;
}

void CMainFrame::PostReadRequest(const RemoteReadRequest& request)
{
    PostMessage(Receiver(), kMsgPlayRequest, static_cast<uintptr_t>(-1), 0, MakeReadRequest(request));
}

bool CMainFrame::PlayFrameBuffer(const RemoteReadRequest& request)
{
    return SendToFrame(kMsgPlay, static_cast<uintptr_t>(-1), 0, MakeReadRequest(request)) != 0;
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
        return PostMessage(Receiver(), kMsgRemoteReadUpdate, 0, 0, std::move(request)) ? 1 : 0;
    return SendToFrame(kMsgRemoteReadUpdate, 0, 0, std::move(request));
}

int32_t CMainFrame::SendEffect(const RemoteEffectRecord& record)
{
    intptr_t result = 0;
    if (!SendMessage(Receiver(), kMsgEffect, 0, 0, MakePayload<RemoteEffectRecord>(record), kRemoteSendTimeoutMs,
                     &result))
        return vexlan::kTimedOut;
    return static_cast<int32_t>(result);
}

bool CMainFrame::SendDeviceValues(const RemoteDeviceValues& values)
{
    intptr_t result = 0;
    return SendMessage(Receiver(), kMsgDeviceValues, 0, 0, MakePayload<RemoteDeviceValues>(values),
                       kRemoteSendTimeoutMs, &result) &&
           result != 0;
}

intptr_t CMainFrame::Send(uint32_t message, intptr_t wParam, intptr_t lParam)
{
    return SendToFrame(WM_USER + message, static_cast<uintptr_t>(wParam), lParam, nullptr);
}

int32_t CMainFrame::RunCommand(uint32_t command)
{
    intptr_t result = vexlan::kInvalidOperation;
    if (!SendMessage(Receiver(), kMsgCommand, command, 0, nullptr, kRemoteSendTimeoutMs, &result)) {
        CLogger::Instance().Log(7, "Automation", "Remote command %u got no answer within %u ms", command,
                                kRemoteSendTimeoutMs);
        return vexlan::kTimedOut;
    }
    return static_cast<int32_t>(result);
}

// The mode letter chooses the main frame's message.
int32_t CMainFrame::UpdateObjectText(const RemoteTextUpdate& update)
{
    uint32_t msg = kMsgSetFieldText;
    switch (update.mode) {
    case 'M': msg = kMsgUpdateMovieByName; break;
    case 'B': msg = kMsgUpdateBitmap; break;
    case 'T': msg = kMsgSetTemplateText; break;
    case 'P': msg = kMsgUpdateTexture; break;
    case 'N': msg = kMsgUpdateObject; break;
    default: break;
    }
    intptr_t result = 0;
    if (!SendMessage(Receiver(), msg, 0, 0, MakePayload<RemoteTextUpdate>(update), kRemoteSendTimeoutMs, &result)) {
        CLogger::Instance().Log(7, "Automation", "Remote update WM_USER+%d got no answer within %u ms",
                                static_cast<int32_t>(msg - WM_USER), kRemoteSendTimeoutMs);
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
    const bool answered = SendMessage(Receiver(), kMsgExternalUpdate, 0, 0,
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
    if (!SendMessage(Receiver(), kMsgRunMacro, 0, 0, MakePayload<QString>(QString::fromStdString(code)),
                     kRemoteSendTimeoutMs, &result)) {
        CLogger::Instance().Log(7, "Automation", "Remote macro code got no answer within %u ms", kRemoteSendTimeoutMs);
        return kMacroAbortedResult;
    }
    return static_cast<uint32_t>(result);
}

bool CMainFrame::HasMacro(const std::string& name)
{
    intptr_t result = 0;
    return SendMessage(Receiver(), kMsgRunMacro, kMacroNameQuery, 0, MakePayload<QString>(QString::fromStdString(name)),
                       kRemoteSendTimeoutMs, &result) &&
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
    PostMessage(Receiver(), kMsgStatusString, 0, 0, MakePayload<QString>(QString::fromUtf8(text.c_str())));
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

int32_t CMainFrame::RunMenuCommand(uint32_t id)
{
    switch (id) {
    case kCmdTransferToOutput:
        if (!CurrentFrameBuffer())
            return vexlan::kInvalidOperation;
        CLogger::Instance().Log(1, "Automation", "FB%d Transfer scene to output", CurrentFrameBufferNumber());
        View().ActivateFrame();
        View().TransferSceneToOutput();
        return 0;
    case kCmdStop:
    case kCmdReadNext:
    case kCmdReadPrevious:
        OnCommand(id);
        return 0;
    case kCmdSwapOutput:
        // The document's "Swap output": the current output with the one of
        // its group (the operator chooses when there are several).
        if (CTimelineDoc* document = Document()) {
            CLogger::Instance().Log(1, "Automation", "FB%d Swap output", CurrentFrameBufferNumber());
            document->OnCommand(id);
            return 0;
        }
        return vexlan::kInvalidOperation;
    case kCmdRenderToOutput:
    case kCmdEditOnOutput:
        return ToggleRenderToOutput();
    default:
        // The canvas document's own commands (the recall keypad's erase of
        // the active output 41147 and of all outputs 33271 among them).
        if (CTimelineDoc* document = Document(); document && document->OnCommand(id)) {
            CLogger::Instance().Log(1, "Automation", "FB%d Remote command %u", CurrentFrameBufferNumber(), id);
            return 0;
        }
        CLogger::Instance().Log(1, "Main", "Main frame: remote command %u is not built yet and does nothing", id);
        return vexlan::kInvalidOperation;
    }
}

} // namespace orvia
