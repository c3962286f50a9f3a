#include "devices/DeviceNames.h"

#include <cstring>

namespace orvia::devices {

namespace {

// The board prefix of an embedded-audio name ("1-").
constexpr size_t kBoardPrefixLength = 2;
constexpr int32_t kVideoFlag = 1;
constexpr int32_t kAudioFlag = 2;
constexpr int32_t kLoopFlag = 4;

} // namespace

bool IsZarnDevice(const std::string& name)
{
    return name == kZarnDeviceName;
}

bool IsClipServerDevice(const std::string& name)
{
    return name == kClipServerDeviceName;
}

bool IsBoardPlayerDevice(const std::string& name)
{
    return name == kBoardPlayerDeviceName;
}

bool IsAudioHardwareDevice(const std::string& name)
{
    return name == kAudioDeviceName;
}

bool IsEmbeddedAudioDevice(const std::string& name)
{
    if (name.size() < kBoardPrefixLength)
        return false;
    return name.compare(kBoardPrefixLength, std::string::npos, kEmbeddedAudioDeviceName + kBoardPrefixLength) == 0;
}

int32_t MakeClipFlags(bool audio, bool video, bool loop)
{
    return (audio ? kAudioFlag : 0) + (video ? kVideoFlag : 0) + (loop ? kLoopFlag : 0);
}

} // namespace orvia::devices
