#include "devices/boardplayer/BoardPlayerRecorder.h"

#include "devices/boardplayer/SettingCommand.h"

namespace orvia::devices {

int16_t CBoardPlayerRecorder::RunRecorder()
{
    int exitCode = 0;
    if (!RunSettingCommand(QStringLiteral("Clip Recorder"), &exitCode))
        return -1;
    return static_cast<int16_t>(exitCode);
}

} // namespace orvia::devices
