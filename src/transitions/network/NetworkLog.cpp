#include "transitions/network/NetworkLog.h"

#include "platform/log/Logger.h"

#include <cstdarg>
#include <cstdio>

namespace orvia::transitions {

bool NetworkLogging()
{
    return CLogger::Instance().IsEnabled();
}

void NetworkLog(int32_t level, const char* format, ...)
{
    CLogger& logger = CLogger::Instance();
    if (!logger.IsEnabled()) {
        return;
    }
    char line[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    logger.Log(level, kNetworkLogChannel, "%s", line);
}

} // namespace orvia::transitions
