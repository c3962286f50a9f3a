#include "objects2d/Objects2dLog.h"

#include "platform/log/Logger.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace orvia {

namespace {

std::mutex g_sinkLock; // guards g_sink
Objects2dLogSink g_sink;

} // namespace

void SetObjects2dLogSink(Objects2dLogSink sink)
{
    std::lock_guard<std::mutex> guard(g_sinkLock);
    g_sink = std::move(sink);
}

void Objects2dLog(int32_t level, const char* channel, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::vector<char> text(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    va_end(args);

    Objects2dLogSink sink;
    {
        std::lock_guard<std::mutex> guard(g_sinkLock);
        sink = g_sink;
    }
    if (sink) {
        sink(level, channel, text.data());
        return;
    }
    CLogger::Instance().Log(level, channel, "%s", text.data());
}

} // namespace orvia
