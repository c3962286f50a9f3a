#include "render/TextureLog.h"

#include "platform/log/Logger.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace orvia {

namespace {

std::mutex g_sinkLock;  // guards g_sink
TextureLogSink g_sink;

} // namespace

void SetTextureLogSink(TextureLogSink sink)
{
    std::lock_guard<std::mutex> lock(g_sinkLock);
    g_sink = std::move(sink);
}

void TextureLog(int32_t level, const char* format, ...)
{
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);

    TextureLogSink sink;
    {
        std::lock_guard<std::mutex> lock(g_sinkLock);
        sink = g_sink;
    }
    if (sink)
        sink(level, line);
    else
        CLogger::Instance().Log(level, "Textures", "%s", line);
}

} // namespace orvia
