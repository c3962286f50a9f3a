// Placeholder so that the tree links while the logger is written: lines go to
// standard error when ORVIA_LOG_STDERR is set. Replaced by the full logger.
#include "platform/log/Logger.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <sys/syscall.h>

CLogger::CLogger() : m_processId(static_cast<int32_t>(getpid())) {}
CLogger::~CLogger() = default;

CLogger& CLogger::Instance()
{
    static CLogger logger;
    return logger;
}

int32_t CurrentThreadId()
{
    return static_cast<int32_t>(syscall(SYS_gettid));
}

bool CLogger::Log(int32_t level, const char* channel, const char* format, ...)
{
    if (!std::getenv("ORVIA_LOG_STDERR"))
        return false;
    char buffer[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    std::fprintf(stderr, "[%s %d] %s\n", channel, level, buffer);
    return false;
}
