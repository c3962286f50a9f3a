#include "remote/RemoteTestSupport.h"

#include <cstdio>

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
    return readableMessages.count(request.numberText) != 0;
}

void FakeRemoteMainFrame::PostReadRequest(const orvia::RemoteReadRequest& request)
{
    Note("request fb" + std::to_string(request.frameBuffer));
}

bool FakeRemoteMainFrame::PlayFrameBuffer(const orvia::RemoteReadRequest& request)
{
    Note("play fb" + std::to_string(request.frameBuffer));
    return playSucceeds;
}

intptr_t FakeRemoteMainFrame::ReadAndPlay(const orvia::RemotePlayRecord& record, bool post)
{
    Note("readplay " + record.path + " fb" + std::to_string(record.frameBuffer) + (post ? " posted" : ""));
    lastPlayData = record.data;
    return playSucceeds ? 1 : 0;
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

intptr_t FakeRemoteMainFrame::Send(uint32_t message, intptr_t wParam, intptr_t lParam)
{
    Note(std::to_string(message) + "(" + std::to_string(wParam) + "," + std::to_string(lParam) + ")");
    return sendAnswer;
}

int32_t FakeRemoteMainFrame::RunCommand(uint32_t command)
{
    Note("cmd " + std::to_string(command));
    return 0;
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
