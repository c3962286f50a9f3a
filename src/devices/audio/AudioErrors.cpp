#include "devices/audio/AudioErrors.h"

namespace orvia::devices {

QString AudioErrorText(int32_t code)
{
    switch (code) {
    case kAudioCannotOpenOutput:
        return QStringLiteral("The audio output device cannot be opened.");
    case kAudioUnsupportedFile:
        return QStringLiteral("The file is not a sound that the audio device can play.");
    case kAudioFileNotFound:
        return QStringLiteral("The sound file cannot be found.");
    case kAudioDeviceNotReady:
        return QStringLiteral("The audio device is not ready: no sound file is open.");
    case kAudioOutputFailed:
        return QStringLiteral("The audio output device failed while it played.");
    default:
        return {};
    }
}

} // namespace orvia::devices
