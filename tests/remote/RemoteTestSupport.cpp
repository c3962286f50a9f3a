#include "remote/RemoteTestSupport.h"

#include "document/commands/CommandIds.h"
#include "platform/messaging/WindowMessages.h"

#include <cstdio>
#include <utility>

namespace orvia::test {

void FakeRemoteMainFrame::Note(const std::string& line)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_calls.push_back(line);
}

std::vector<std::string> FakeRemoteMainFrame::TakeCalls()
{
    std::lock_guard<std::mutex> guard(m_lock);
    std::vector<std::string> calls;
    calls.swap(m_calls);
    return calls;
}

std::vector<std::string> FakeRemoteMainFrame::Calls() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_calls;
}

bool FakeRemoteMainFrame::ReadMessage(const orvia::RemoteReadRequest& request, bool post)
{
    Note("read " + request.numberText + " fb" + std::to_string(request.frameBuffer) + (post ? " posted" : ""));
    return (post || !loadingMessage) && readableMessages.count(request.numberText) != 0;
}

void FakeRemoteMainFrame::PostReadRequest(const orvia::RemoteReadRequest& request)
{
    Note("request fb" + std::to_string(request.frameBuffer));
}

bool FakeRemoteMainFrame::PlayFrameBuffer(const orvia::RemoteReadRequest& request)
{
    Note("play fb" + std::to_string(request.frameBuffer));
    return playSucceeds && !loadingMessage;
}

intptr_t FakeRemoteMainFrame::ReadAndPlay(const orvia::RemotePlayRecord& record, bool post)
{
    Note("readplay " + record.path + " fb" + std::to_string(record.frameBuffer) + (post ? " posted" : ""));
    lastPlayData = record.data;
    return playSucceeds && (post || !loadingMessage) ? 1 : 0;
}

bool FakeRemoteMainFrame::SendDeviceValues(const orvia::RemoteDeviceValues& values)
{
    Note("device fb" + std::to_string(values.frameBuffer) + " count " + std::to_string(values.count) + " values " +
         std::to_string(values.values.size()));
    return true;
}

int32_t FakeRemoteMainFrame::SendEffect(const orvia::RemoteEffectRecord& record)
{
    lastEffect = record;
    Note("effect fb" + std::to_string(record.frameBuffer) + " kind " + std::to_string(record.kind));
    return 0;
}

intptr_t FakeRemoteMainFrame::NoteMessage(uint32_t message, intptr_t wParam, intptr_t lParam)
{
    Note(std::to_string(message - orvia::WM_USER) + "(" + std::to_string(wParam) + "," + std::to_string(lParam) + ")");
    return sendAnswer;
}

int32_t FakeRemoteMainFrame::NoteCommand(uint32_t command)
{
    Note("cmd " + std::to_string(command));
    return 0;
}

bool FakeRemoteMainFrame::RemoteReadNext(int32_t start)
{
    return NoteMessage(msg::UWM_REMOTE_READ_NEXT, start, 0) != 0;
}

bool FakeRemoteMainFrame::RemoteReadPrevious(int32_t start)
{
    return NoteMessage(msg::UWM_REMOTE_READ_PREVIOUS, start, 0) != 0;
}

int32_t FakeRemoteMainFrame::TransferSceneToOutput()
{
    return NoteCommand(cmd::ID_TRANSFER_SCENE_TO_OUTPUT);
}

int32_t FakeRemoteMainFrame::SwapOutput()
{
    return NoteCommand(cmd::ID_SWAP_OUTPUT);
}

int32_t FakeRemoteMainFrame::PreviewOnPairedOutput()
{
    return NoteCommand(cmd::ID_PREVIEW_ON_PAIRED_OUTPUT);
}

int32_t FakeRemoteMainFrame::EraseAllOutputs()
{
    return NoteCommand(cmd::ID_ERASE_ALL_OUTPUTS);
}

int32_t FakeRemoteMainFrame::EraseActiveOutput()
{
    return NoteCommand(cmd::ID_ERASE_ACTIVE_OUTPUT);
}

int32_t FakeRemoteMainFrame::EditSceneOnOutput()
{
    return NoteCommand(cmd::ID_EDIT_SCENE_ON_OUTPUT);
}

intptr_t FakeRemoteMainFrame::ToggleLiveRendering()
{
    return NoteMessage(msg::UWM_REMOTE_RENDER_TO_OUTPUT, 0, 0);
}

bool FakeRemoteMainFrame::IsOnAir()
{
    return NoteMessage(msg::UWM_QUERY_LIVE, 0, 0) != 0;
}

void FakeRemoteMainFrame::SelectFrameBuffer(int32_t number)
{
    NoteMessage(msg::UWM_SELECT_FRAMEBUFFER, number, 0);
}

intptr_t FakeRemoteMainFrame::StopByEscape(int32_t number)
{
    constexpr intptr_t kEscape = 27;
    return NoteMessage(msg::UWM_REMOTE_KEY, kEscape, number);
}

intptr_t FakeRemoteMainFrame::StopFrameBuffer(int32_t number, int32_t mode)
{
    return NoteMessage(msg::UWM_STOP_FRAMEBUFFER, number, mode);
}

void FakeRemoteMainFrame::SwapFrameBuffers(int32_t first, int32_t second)
{
    NoteMessage(msg::UWM_SWAP_FRAMEBUFFERS, first, second);
}

void FakeRemoteMainFrame::SetRemoteBusy(bool busy)
{
    NoteMessage(msg::UWM_REMOTE_BUSY, 0, busy ? 1 : 0);
}

intptr_t FakeRemoteMainFrame::GoToFrame(int32_t kind, int32_t code)
{
    return NoteMessage(msg::UWM_REMOTE_GOTO_FRAME, kind, code);
}

intptr_t FakeRemoteMainFrame::CheckWarningNumbers(int32_t kind, int32_t number)
{
    return NoteMessage(msg::UWM_REMOTE_NUMBER_REQUEST, kind, number);
}

void FakeRemoteMainFrame::SetSaveLoadLetter(char letter)
{
    NoteMessage(msg::UWM_SAVE_LOAD_LETTER, 0, letter);
}

bool FakeRemoteMainFrame::IsKeypadMessageLoaded()
{
    return NoteMessage(msg::UWM_KEYPAD_LOADED, 0, 0) != 0;
}

bool FakeRemoteMainFrame::KeypadLoadSucceeded()
{
    return NoteMessage(msg::UWM_KEYPAD_LOAD_RESULT, 0, 0) != 0;
}

bool FakeRemoteMainFrame::IsKeypadLoadReady()
{
    return NoteMessage(msg::UWM_KEYPAD_READY, 0, 0) != 0;
}

void FakeRemoteMainFrame::UnloadKeypadMessage()
{
    NoteMessage(msg::UWM_KEYPAD_UNLOAD, 0, 0);
}

void FakeRemoteMainFrame::ClearKeypadMessage()
{
    NoteMessage(msg::UWM_KEYPAD_CLEAR, 0, 0);
}

int32_t FakeRemoteMainFrame::UpdateObjectText(const orvia::RemoteTextUpdate& update)
{
    lastUpdate = update;
    Note("update " + update.target + " " + std::to_string(update.field));
    return updateResult;
}

bool FakeRemoteMainFrame::ExternalUpdate(const std::u16string& text, const std::vector<int32_t>& fields,
                                         uint32_t timeoutMs, intptr_t* result)
{
    lastUpdateText = text;
    lastFields = fields;
    lastTimeout = timeoutMs;
    Note("external");
    *result = 0;
    return true;
}

uint32_t FakeRemoteMainFrame::RunMacro(const std::string& code)
{
    lastMacro = code;
    Note("macro");
    return macroResult;
}

bool FakeRemoteMainFrame::HasMacro(const std::string& name)
{
    return macros.count(name) != 0;
}

void FakeRemoteMainFrame::SetKeysFromRemote(bool on)
{
    keysFromRemote = on;
    if (on)
        ++keysRaised;
}

void FakeRemoteMainFrame::ShowStatus(const std::string& text)
{
    std::lock_guard<std::mutex> guard(m_lock);
    lastStatus = text;
}

void FakeRemoteMainFrame::FireStatus(const std::string& text, int32_t)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_firedStatuses.push_back(text);
}

std::vector<std::string> FakeRemoteMainFrame::TakeFiredStatuses()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return std::exchange(m_firedStatuses, {});
}

bool RecordingConnection::Send(const char* data, size_t length)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_bytes.append(data, length);
    return true;
}

std::string RecordingConnection::Take()
{
    std::lock_guard<std::mutex> guard(m_lock);
    std::string bytes;
    bytes.swap(m_bytes);
    return bytes;
}

} // namespace orvia::test
