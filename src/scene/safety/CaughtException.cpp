#include "scene/safety/CaughtException.h"

#include "platform/log/Logger.h"

#include <exception>

namespace orvia {

std::string CurrentExceptionText()
{
    try {
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

void LogCaughtSceneException(const char* channel, const std::string& line)
{
    const std::string text = CurrentExceptionText();
    CLogger::Instance().Log(15, channel, "%s", line.c_str());
    CLogger::Instance().Log(15, channel, "  exception: %s", text.c_str());
}

} // namespace orvia
