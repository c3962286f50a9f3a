#include "platform/dispatch/MethodFrame.h"

#include "platform/log/Logger.h"

namespace orvia {

namespace {
constexpr const char* kMethodFrameChannel = "KOVA";
constexpr int32_t kMethodEntryLevel = 1;
constexpr int32_t kMethodCatchLevel = 15;
} // namespace

void LogMethodEntry(const MethodFrame& frame)
{
    if (!frame.entryLine.isEmpty())
        CLogger::Instance().Log(kMethodEntryLevel, kMethodFrameChannel, "%s", frame.entryLine.toUtf8().constData());
}

bool LogMethodException(const MethodFrame& frame)
{
    CLogger::Instance().Log(kMethodCatchLevel, kMethodFrameChannel, "\"%s\" caught exception", frame.logName);
    return frame.handOn && frame.handOn();
}

} // namespace orvia
