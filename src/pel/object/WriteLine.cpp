#include "pel/object/WriteLine.h"

#include "pel/stream/Stream.h"
#include "pel/strings/TextConversions.h"

#include <cstdarg>
#include <cstdio>

namespace orvia::pel {

namespace {

constexpr int kMaxLine = 2047;

} // namespace

void WriteLine(IStream* stream, const char* format, ...)
{
    char buffer[4 * (kMaxLine + 1)];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    WString line;
    FromUtf8(line, buffer);
    if (line.size() > static_cast<size_t>(kMaxLine))
        line.resize(kMaxLine);
    if (!stream) {
        Trace("%s", buffer);
        return;
    }
    line.push_back(u'\n');
    int32_t written = 0;
    stream->Write(line.data(), static_cast<int32_t>(line.size() * sizeof(WChar)), &written);
}

void Trace(const char*, ...)
{
}

} // namespace orvia::pel
