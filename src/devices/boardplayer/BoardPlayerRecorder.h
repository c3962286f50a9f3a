#pragma once

// CBoardPlayerRecorder: the board clip player's recorder, the program the
// setting "Clip Recorder" names, run while the player is shut down (the
// clip control panel shuts the device down, runs the recorder and starts
// the device again). Its exit status is the recorder's result.

#include <cstdint>

namespace orvia::devices {

class CBoardPlayerRecorder
{
public:
    // The recorder's exit status; -1 when it did not start.
    int16_t RunRecorder();
};

} // namespace orvia::devices
