#include "core/crash/GuardedCall.h"

#include "platform/log/Logger.h"

namespace orvia {

void LogCaughtException(const char* name, const CatchAllOptions& options)
{
    const char* channel = options.channel ? options.channel : "Main";
    if (options.quoted)
        CLogger::Instance().Log(15, channel, "\"%s\" caught exception", name);
    else
        CLogger::Instance().Log(15, channel, "%s caught exception", name);
}

} // namespace orvia
