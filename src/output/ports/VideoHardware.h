#pragma once

// IVideoHardware: the kind of video hardware the program found at start-up,
// as the frame buffers read it: with kind 14, or with none (99), a take or a
// swap asks the output for genlock source 3 first. The kind is the system's
// model code, read at start-up; without a service the program has found no
// video hardware (99).
//
// Implemented by: the application's CSystemVideoHardware (app/SystemVideoHardware.h)

#include <cstdint>

namespace orvia {

class IVideoHardware
{
public:
    static constexpr int32_t kNoVideoHardware = 99;
    virtual ~IVideoHardware() = default;
    virtual int32_t GetHardwareKind() const = 0;
};

} // namespace orvia
