#include "app/PendingRemoteMainFrame.h"

#include "app/PendingSubsystem.h"
#include "platform/log/Logger.h"
#include "remote/VLErrors.h"

#include <string>

namespace orvia {

namespace {

// The macro engine's "execution was aborted" result.
constexpr uint32_t kMacroAbortedResult = 0xA001F104u;

} // namespace

bool PendingRemoteMainFrame::ReadMessage(const RemoteReadRequest&, bool)
{
    PendingSubsystem("Main frame", "remote read request");
    return false;
}

void PendingRemoteMainFrame::PostReadRequest(const RemoteReadRequest&)
{
    PendingSubsystem("Main frame", "remote read request record");
}

bool PendingRemoteMainFrame::PlayFrameBuffer(const RemoteReadRequest&)
{
    PendingSubsystem("Main frame", "remote play");
    return false;
}

intptr_t PendingRemoteMainFrame::ReadAndPlay(const RemotePlayRecord&, bool)
{
    PendingSubsystem("Main frame", "remote read and play");
    return 0;
}

int32_t PendingRemoteMainFrame::SendEffect(const RemoteEffectRecord&)
{
    PendingSubsystem("Main frame", "remote effect record");
    return vexlan::kInvalidOperation;
}

intptr_t PendingRemoteMainFrame::Send(uint32_t message, intptr_t, intptr_t)
{
    CLogger::Instance().Log(1, "Main", "Main frame is not built yet: remote message WM_USER+%u does nothing", message);
    return 0;
}

int32_t PendingRemoteMainFrame::RunCommand(uint32_t command)
{
    CLogger::Instance().Log(1, "Main", "Main frame is not built yet: remote command %u does nothing", command);
    return vexlan::kInvalidOperation;
}

int32_t PendingRemoteMainFrame::UpdateObjectText(const RemoteTextUpdate&)
{
    PendingSubsystem("Main frame", "remote text update");
    return vexlan::kInvalidOperation;
}

bool PendingRemoteMainFrame::ExternalUpdate(const std::u16string&, const std::vector<int32_t>&, uint32_t, intptr_t*)
{
    PendingSubsystem("Main frame", "remote external update");
    return false;
}

uint32_t PendingRemoteMainFrame::RunMacro(const std::string&)
{
    PendingSubsystem("Macros", "remote macro code");
    return kMacroAbortedResult;
}

bool PendingRemoteMainFrame::HasMacro(const std::string&)
{
    return false;
}

void PendingRemoteMainFrame::ShowStatus(const std::string& text)
{
    CLogger::Instance().Log(1, "VLStatus", "Status: %s", text.c_str());
}

void PendingRemoteMainFrame::FireStatus(const std::string&, int32_t)
{
}

} // namespace orvia
