// CMainFrame: its tables of the messages and commands it serves, each row
// naming the handler of one message or command, the lookup that runs them,
// and the small handlers that only unpack a message for the handler that
// does the work.

#include "mainframe/MainFrame.h"

#include "document/CurrentTime.h"
#include "document/TimelineDoc.h"
#include "mainframe/PlaylistLineTransitions.h"
#include "mainframe/ReadRequest.h"
#include "mainframe/ReadUpdateRequest.h"
#include "mainframe/RemoteFrameCall.h"
#include "mainframe/ports/CanvasView.h"
#include "mainframe/ports/FrameColourPicker.h"
#include "platform/log/Logger.h"
#include "platform/messaging/LongLoadTurns.h"
#include "platform/services/ServiceSlot.h"
#include "remote/VLErrors.h"

namespace orvia {

namespace {

// The low word of a WM_COMMAND's wParam is the command.
constexpr uintptr_t kCommandIdMask = 0xFFFFu;

} // namespace

std::span<const CMainFrame::MessageMap::Row> CMainFrame::MessageRows()
{
    using Map = MessageMap;
    static constexpr Map::Row kRows[] = {
        // Reads.
        {msg::UWM_REMOTE_READ, Map::Whole<&CMainFrame::ServeRemoteRead>},
        {msg::UWM_LEGACY_FETCH_REQUEST, Map::Whole<&CMainFrame::ServeLegacyFetch>},
        {msg::UWM_FRAMEBUFFER_READ, Map::Payload<&CMainFrame::OnFrameBufferRead>},
        {msg::UWM_READ_MESSAGE_PATH, Map::Whole<&CMainFrame::ServeReadMessagePath>},
        {msg::UWM_READ_MESSAGE, Map::Whole<&CMainFrame::ServeReadMessage>},
        {msg::UWM_READ_MESSAGE_NUMBER, Map::Number<&CMainFrame::OnReadMessageNumber>},
        {msg::UWM_READ_NEXT, Map::Whole<&CMainFrame::ServeReadNext>},
        {msg::UWM_REMOTE_READ_NEXT, Map::Whole<&CMainFrame::ServeRemoteReadNext>},
        {msg::UWM_REMOTE_READ_PREVIOUS, Map::Whole<&CMainFrame::ServeRemoteReadPrevious>},
        {msg::UWM_READ_WITH_EFFECTS, Map::Payload<&CMainFrame::OnReadWithEffects>},
        {msg::UWM_EXTERNAL_UPDATE, Map::Payload<&CMainFrame::ServeExternalUpdate>},
        {msg::UWM_REMOTE_READ_UPDATE, Map::Payload<&CMainFrame::OnRemoteReadUpdate>},
        // The remote interface's calls, each one functor of its own.
        {msg::UWM_REMOTE_CALL, Map::Payload<&CMainFrame::ServeRemoteCall>},
        // Takes, plays and stops.
        {msg::UWM_TRANSFER, Map::Argument<&CMainFrame::OnTransfer>},
        {msg::UWM_PLAY, Map::Payload<&CMainFrame::OnPlay>},
        // Waits for a key or a GPI, sent by the playlist executor and the GPI manager.
        {msg::UWM_WAIT_ON_UI, Map::Whole<&CMainFrame::ServeWaitForInput>},
        {msg::UWM_WAIT_ON_UI_2, Map::Whole<&CMainFrame::ServeWaitForInput>},
        {msg::UWM_WAIT_ON_UI_3, Map::Whole<&CMainFrame::ServeWaitForInput>},
        {msg::UWM_WAIT_ON_UI_4, Map::Whole<&CMainFrame::ServeWaitForInput>},
        {msg::UWM_PLAY_REQUEST, Map::Payload<&CMainFrame::ServePlayRequest>},
        {msg::UWM_PLAY_ENDED, Map::Numbers<&CMainFrame::OnPlayDone>},
        {msg::UWM_ITEM_BACK_TO_CANVAS, Map::Numbers<&CMainFrame::OnSceneReturned>},
        {msg::UWM_SD_BOARD_REBOOT, Map::Numbers<&CMainFrame::OnSdBoardReboot>},
        {msg::UWM_BOARD_FRAME_CHANGED, Map::Numbers<&CMainFrame::OnBoardFrameChanged>},
        {msg::UWM_ITEM_DROPPED, Map::Whole<&CMainFrame::ServeDeleteScene>},
        {msg::UWM_SELECT_FRAMEBUFFER, Map::Number<&CMainFrame::OnSelectFrameBuffer>},
        {msg::UWM_QUERY_LIVE, Map::Plain<&CMainFrame::OnQueryLive>},
        {msg::UWM_SOCKET_CLOSED, Map::Plain<&CMainFrame::OnSocketClosed>},
        {msg::UWM_SWAP_FRAMEBUFFERS, Map::Numbers<&CMainFrame::OnSwapFrameBuffers>},
        {msg::UWM_REMOTE_BUSY, Map::Flag<&CMainFrame::OnRemoteBusy>},
        {msg::UWM_STOP_FRAMEBUFFER, Map::Numbers<&CMainFrame::OnStopFrameBuffer>},
        {msg::UWM_QUERY_LINE_STANDARD, Map::Payload<&CMainFrame::OnQueryLineStandard>},
        {msg::UWM_REMOTE_KEY, Map::Numbers<&CMainFrame::OnRemoteKey>},
        {msg::UWM_REMOTE_RENDER_TO_OUTPUT, Map::Plain<&CMainFrame::OnRemoteRenderToOutput>},
        {msg::UWM_SHOW_WARNING, Map::Whole<&CMainFrame::ServeShowWarning>},
        {msg::UWM_REMOTE_NUMBER_REQUEST, Map::Numbers<&CMainFrame::OnRemoteNumberRequest>},
        {msg::UWM_REMOTE_GOTO_FRAME, Map::Numbers<&CMainFrame::OnRemoteGotoFrame>},
        {msg::WM_COMMAND, Map::Whole<&CMainFrame::ServeCommand>},
        // Updates of objects on air or on the canvas (the remote record), else
        // the canvas view's.
        {msg::UWM_SET_FIELD_TEXT, Map::Whole<&CMainFrame::ServeObjectUpdate>},
        {msg::UWM_UPDATE_MOVIE_BY_NAME, Map::Whole<&CMainFrame::ServeObjectUpdate>},
        {msg::UWM_UPDATE_BITMAP, Map::Whole<&CMainFrame::ServeObjectUpdate>},
        {msg::UWM_SET_TEMPLATE_TEXT, Map::Whole<&CMainFrame::ServeObjectUpdate>},
        {msg::UWM_UPDATE_TEXTURE, Map::Whole<&CMainFrame::ServeObjectUpdate>},
        {msg::UWM_UPDATE_OBJECT, Map::Whole<&CMainFrame::ServeObjectUpdate>},
        // The canvas view's own, passed on unchanged.
        {msg::UWM_SQUEEZE_WORD_LEFT, Map::Whole<&CMainFrame::PassToCanvasView>},
        {msg::UWM_SQUEEZE_WORD_RIGHT, Map::Whole<&CMainFrame::PassToCanvasView>},
        {msg::UWM_EXPAND_ROW, Map::Whole<&CMainFrame::PassToCanvasView>},
        {msg::UWM_SQUEEZE_ROW, Map::Whole<&CMainFrame::PassToCanvasView>},
        {msg::UWM_SORT_TEXT_ROWS, Map::Whole<&CMainFrame::PassToCanvasView>},
        {msg::UWM_TEMPLATE_UPDATE_ENTRY, Map::Whole<&CMainFrame::PassToCanvasView>},
        {msg::UWM_EFFECT, Map::Payload<&CMainFrame::OnEffect>},
        {msg::UWM_SCENE_CUT_EFFECTS, Map::Whole<&CMainFrame::ServeSceneCutEffects>},
        {msg::UWM_DEVICE_VALUES, Map::Payload<&CMainFrame::OnDeviceValues>},
        // The recall keypad's load beside the canvas.
        {msg::UWM_KEYPAD_LOADED, Map::Plain<&CMainFrame::NoKeypadLoad>},
        {msg::UWM_KEYPAD_LOAD_RESULT, Map::Plain<&CMainFrame::NoKeypadLoad>},
        {msg::UWM_KEYPAD_UNLOAD, Map::Plain<&CMainFrame::NoKeypadLoad>},
        {msg::UWM_KEYPAD_READY, Map::Plain<&CMainFrame::NoKeypadLoad>},
        {msg::UWM_KEYPAD_CLEAR, Map::Plain<&CMainFrame::OnKeypadClear>},
        {msg::UWM_SAVE_LOAD_LETTER, Map::Argument<&CMainFrame::OnSaveLoadLetter>},
        // The colour picker's end and its checker mode's background colour.
        {msg::UWM_COLOR_PICKER_DONE, Map::Plain<&CMainFrame::OnColourPickerDone>},
        {msg::UWM_CANVAS_BACKGROUND_COLOUR, Map::Number<&CMainFrame::OnCanvasBackgroundColour>},
        // The window and the outputs' views.
        {msg::UWM_FRAMEBUFFER_VIEW_UPDATE, Map::Numbers<&CMainFrame::OnFBViewUpdate>},
        {msg::WM_IDLEUPDATECMDUI, Map::Flag<&CMainFrame::OnIdleUpdateCmdUI>},
        {msg::UWM_ANNOUNCE_FRAME_RATE, Map::Payload<&CMainFrame::OnAnnounceFrameRate>},
        {msg::WM_SETMESSAGESTRING, Map::Payload<&CMainFrame::ShowStatusMessage>},
        {msg::UWM_RUN_MACRO, Map::Whole<&CMainFrame::ServeRunMacro>},
        // Database links.
        {msg::UWM_UPDATE_DATA_LINKS, Map::Whole<&CMainFrame::ServeUpdateDataLinks>},
    };
    return kRows;
}

std::span<const CMainFrame::CommandMap::CommandRow> CMainFrame::CommandRows()
{
    using Map = CommandMap;
    static constexpr Map::CommandRow kRows[] = {
        Map::Row(cmd::ID_STOP, Map::Run<&CMainFrame::OnStop>),
        Map::Row(cmd::ID_READ_NEXT, Map::Run<&CMainFrame::OnReadNext>),
        Map::Row(cmd::ID_READ_PREVIOUS, Map::Run<&CMainFrame::OnReadPrevious>),
        Map::Row(cmd::ID_MODIFY_PREFERENCES, Map::Run<&CMainFrame::ModifyPreferences>),
        Map::Row(cmd::ID_CONFIGURE_HARDWARE, Map::Run<&CMainFrame::OnConfigureHardware>),
        Map::Row(cmd::ID_ERASE_OUTPUT, Map::Run<&CMainFrame::OnErase>),
        Map::Row(cmd::ID_ALWAYS_LOAD_CLIP, Map::Run<&CMainFrame::ToggleClipOption>),
        Map::Row(cmd::ID_DISPLAY_FIRST_FRAME_ON_LOAD, Map::Run<&CMainFrame::ToggleClipOption>),
        Map::Row(cmd::ID_DISPLAY_BLACK_ON_LOAD, Map::Run<&CMainFrame::ToggleClipOption>),
        Map::Row(cmd::ID_STOP_CLIP, Map::Run<&CMainFrame::StopSelectedClip>),
        Map::Row(cmd::ID_UPDATE_DBLINK_FIELDS, Map::Run<&CMainFrame::UpdateDataLinksCommand>),
        Map::Row(cmd::ID_ACTIVATE_CANVAS, Map::Run<&CMainFrame::OnActivateCanvas>),
        Map::Row(cmd::ID_ALL_CAPS_OVERRIDE, Map::Run<&CMainFrame::OnAllCapsOverride>),
        Map::Row(cmd::ID_POP_UP_FONT_EDITOR, Map::Run<&CMainFrame::OnPopUpFontEditor>),
        Map::Row(cmd::ID_HELP_FINDER, Map::Run<&CMainFrame::OnHelpTopics>),
        Map::Row(cmd::ID_CONTEXT_HELP, Map::Run<&CMainFrame::OnHelpTopics>),
        Map::Range(cmd::ID_COLOR_KEY_FIRST, cmd::ID_COLOR_KEY_LAST, Map::Run<&CMainFrame::OnColorKey>),
        Map::Range(cmd::ID_FONT_KEY_FIRST, cmd::ID_FONT_KEY_LAST, Map::Run<&CMainFrame::OnFontKey>),
        Map::Range(cmd::ID_SHIFT_FONT_KEY_FIRST, cmd::ID_SHIFT_FONT_KEY_LAST, Map::Run<&CMainFrame::OnFontKey>),
    };
    return kRows;
}

namespace {

// A remote command's handler: one that takes nothing, or the command id.
template <auto Handler>
int32_t RunRemote(CMainFrame& frame, uint32_t id)
{
    if constexpr (std::is_invocable_v<decltype(Handler), CMainFrame&, uint32_t>)
        return (frame.*Handler)(id);
    else
        return (frame.*Handler)();
}

} // namespace

std::span<const CMainFrame::RemoteCommandRow> CMainFrame::RemoteCommandRows()
{
    static constexpr RemoteCommandRow kRows[] = {
        {cmd::ID_TRANSFER_SCENE_TO_OUTPUT, RunRemote<&CMainFrame::RemoteTransferSceneToOutput>},
        {cmd::ID_STOP, RunRemote<&CMainFrame::RemoteOwnCommand>},
        {cmd::ID_READ_NEXT, RunRemote<&CMainFrame::RemoteOwnCommand>},
        {cmd::ID_READ_PREVIOUS, RunRemote<&CMainFrame::RemoteOwnCommand>},
        {cmd::ID_SWAP_OUTPUT, RunRemote<&CMainFrame::RemoteSwapOutput>},
        // "Edit scene on output" is carried out as "Render scene to output".
        {cmd::ID_RENDER_SCENE_TO_OUTPUT, RunRemote<&CMainFrame::ToggleRenderToOutput>},
        {cmd::ID_EDIT_SCENE_ON_OUTPUT, RunRemote<&CMainFrame::ToggleRenderToOutput>},
    };
    return kRows;
}

bool CMainFrame::IsServedDuringLoad(uint32_t message, MessagePayload* payload)
{
    switch (message) {
    case msg::WM_SETMESSAGESTRING:
    case msg::WM_IDLEUPDATECMDUI:
    case msg::UWM_REMOTE_BUSY:
    case msg::UWM_QUERY_LIVE:
        return true;
    case msg::UWM_REMOTE_CALL: {
        const auto* call = dynamic_cast<const RemoteFrameCall*>(payload);
        return call && call->rule.servedDuringLoad;
    }
    default:
        return false;
    }
}

intptr_t CMainFrame::RefuseDuringLoad(uint32_t message, MessagePayload* payload)
{
    if (const auto* call = dynamic_cast<const RemoteFrameCall*>(payload)) {
        CLogger::Instance().Log(7, "Main", "Main frame remote call %s refused: a message load runs", call->rule.name);
        return call->rule.refusedAnswer;
    }
    CLogger::Instance().Log(7, "Main", "Main frame message WM_USER+%d refused: a message load runs",
                            static_cast<int32_t>(message - WM_USER));
    if (const auto* request = dynamic_cast<const CReadRequest*>(payload))
        request->SignalCompletion();
    return message == msg::WM_COMMAND ? vexlan::kTimedOut : 0;
}

intptr_t CMainFrame::OnMessage(uint32_t message, uintptr_t wParam, intptr_t lParam,
                               std::unique_ptr<MessagePayload> payload)
{
    // The loop turns during a message load, and what the turn runs on this
    // thread comes here in the middle of it: a read, take, erase or update
    // then would work on the message being read. (The waits of a read
    // outside its node load, a prompt's, serve messages as ever.)
    if (LongLoadScope::IsTurning() && !IsServedDuringLoad(message, payload.get()))
        return RefuseDuringLoad(message, payload.get());
    const bool wasSent = m_inSentMessage;
    m_inSentMessage = true;
    intptr_t result = 0;
    MessageCall call{message, wParam, lParam, std::move(payload)};
    if (const MessageMap::Row* row = MessageMap::Find(MessageRows(), message))
        result = row->serve(*this, call);
    else
        CLogger::Instance().Log(1, "Main", "Main frame message WM_USER+%d is not handled",
                                static_cast<int32_t>(message - WM_USER));
    m_inSentMessage = wasSent;
    return result;
}

bool CMainFrame::OnCommand(uint32_t id)
{
    const CommandMap::CommandRow* row = CommandMap::Find(CommandRows(), id);
    if (!row)
        return false;
    row->run(*this, id);
    return true;
}

int32_t CMainFrame::RunMenuCommand(uint32_t id)
{
    for (const RemoteCommandRow& row : RemoteCommandRows()) {
        if (row.id == id)
            return row.run(*this, id);
    }
    // The canvas document's own commands (the recall keypad's erase of the
    // active output and of all outputs among them).
    if (CTimelineDoc* document = Document(); document && document->OnCommand(id)) {
        CLogger::Instance().Log(1, "Automation", "FB%d Remote command %u", CurrentFrameBufferNumber(), id);
        return 0;
    }
    CLogger::Instance().Log(1, "Main", "Main frame: remote command %u is not built yet and does nothing", id);
    return vexlan::kInvalidOperation;
}

// ---- the handlers that unpack a message ----

void CMainFrame::OnColourPickerDone()
{
    if (IFrameColourPicker* picker = Service<IFrameColourPicker>())
        picker->OnColourPickerDone();
}

void CMainFrame::OnCanvasBackgroundColour(int32_t bgr)
{
    if (IFrameColourPicker* picker = Service<IFrameColourPicker>())
        picker->TakeCanvasBackground(static_cast<uint32_t>(bgr));
}

intptr_t CMainFrame::PassToCanvasView(MessageCall& call)
{
    ICanvasView* view = Service<ICanvasView>();
    if (!view)
        return 0;
    if (call.message != msg::UWM_UPDATE_OBJECT && call.message != msg::UWM_TEMPLATE_UPDATE_ENTRY)
        view->ActivateFrame();
    return view->SendViewMessage(call.message, call.wParam, call.lParam, std::move(call.payload));
}

intptr_t CMainFrame::ServeRemoteRead(MessageCall& call)
{
    auto* request = dynamic_cast<CReadRequest*>(call.payload.get());
    if (request)
        call.payload.release();
    return OnRemoteReadRequest(call.wParam, std::unique_ptr<CReadRequest>(request));
}

intptr_t CMainFrame::ServeReadMessagePath(MessageCall& call)
{
    const QString* path = PayloadValue<QString>(call.payload.get());
    return OnReadMessagePath(call.Number(), path ? std::optional<QString>(*path) : std::nullopt);
}

intptr_t CMainFrame::ServeReadMessage(MessageCall& call)
{
    const std::string* path = PayloadValue<std::string>(call.payload.get());
    return OnReadMessage(call.Number(), path ? std::optional<std::string>(*path) : std::nullopt);
}

intptr_t CMainFrame::ServeReadNext(MessageCall& call)
{
    const QString* path = PayloadValue<QString>(call.payload.get());
    return ReadNextMessage(static_cast<uint32_t>(call.wParam), path ? std::optional<QString>(*path) : std::nullopt);
}

intptr_t CMainFrame::ServeRemoteReadNext(MessageCall& call)
{
    // lParam 0 sets the control panel's reading mark around the read.
    return OnRemoteReadNext(static_cast<uint32_t>(call.wParam), call.lParam == 0);
}

intptr_t CMainFrame::ServeRemoteReadPrevious(MessageCall& call)
{
    return OnRemoteReadPrevious(static_cast<uint32_t>(call.wParam));
}

intptr_t CMainFrame::ServeExternalUpdate(const ExternalUpdateRequest& update)
{
    return OnExternalUpdate(update.text, update.expectedFields ? &*update.expectedFields : nullptr);
}

intptr_t CMainFrame::ServePlayRequest(CReadRequest* request)
{
    return request ? OnPlay(request) : 0;
}

intptr_t CMainFrame::ServeCommand(MessageCall& call)
{
    return RunMenuCommand(static_cast<uint32_t>(call.wParam & kCommandIdMask));
}

intptr_t CMainFrame::ServeObjectUpdate(MessageCall& call)
{
    if (const RemoteTextUpdate* update = PayloadValue<RemoteTextUpdate>(call.payload.get()))
        return OnObjectUpdate(call.message, *update);
    return PassToCanvasView(call);
}

intptr_t CMainFrame::ServeRunMacro(MessageCall& call)
{
    const QString* text = PayloadValue<QString>(call.payload.get());
    return text ? OnRunMacro(call.wParam, *text) : 0;
}

void CMainFrame::OnRemoteBusy(bool busy)
{
    m_remoteBusy.store(busy);
}

void CMainFrame::OnAnnounceFrameRate(float framesPerSecond)
{
    if (CCurrentTime* time = Service<CCurrentTime>())
        time->NotifyViewTimers(nullptr, framesPerSecond);
}

intptr_t CMainFrame::NoKeypadLoad()
{
    return 0;
}

intptr_t CMainFrame::OnKeypadClear()
{
    OnCommand(cmd::ID_KEYPAD_CLEAR);
    return 0;
}

intptr_t CMainFrame::OnSaveLoadLetter(int32_t letter)
{
    (void)letter;
    return 0;
}

} // namespace orvia
