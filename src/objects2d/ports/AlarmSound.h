#pragma once

// IAlarmSound: plays a down timer's end-alarm sound file without waiting.
// Published as a service by the program's audio output; without it no
// sound plays and the alarm reports that it did not go off.

#include <QString>

namespace orvia {

class IAlarmSound
{
public:
    virtual ~IAlarmSound() = default;
    // Starts playing the file (no default sound when it cannot); whether it started.
    virtual bool PlayAsync(const QString& fileName) = 0;
};

} // namespace orvia
