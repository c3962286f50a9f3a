#include "output/PendingFrameBufferManager.h"

#include "platform/log/Logger.h"

namespace orvia {

namespace {

void LogPending(const char* step)
{
    CLogger::Instance().Log(1, "Main", "Frame buffers are not built yet: %s does nothing", step);
}

} // namespace

void CPendingFrameBufferManager::SearchBoards()
{
    LogPending("SearchBoards");
}

void CPendingFrameBufferManager::StartFrameBuffers()
{
    LogPending("StartFrameBuffers");
}

void CPendingFrameBufferManager::SetupGpu()
{
    LogPending("SetupGpu");
}

void CPendingFrameBufferManager::Init3D()
{
    LogPending("Init3D");
}

void CPendingFrameBufferManager::StopAll()
{
    LogPending("StopAll");
}

void CPendingFrameBufferManager::DeleteAll()
{
    LogPending("DeleteAll");
}

} // namespace orvia
