#pragma once

// CSystemVideoHardware: the kind of video hardware the program runs with, as
// the frame buffers ask it before a take or a swap: the system's model code
// ("System Model" in section "Settings", 99 for a workstation without
// output boards; app/SystemModelName.h), read once at each start-up.

#include "output/ports/VideoHardware.h"

namespace orvia {

class CSystemVideoHardware : public IVideoHardware
{
public:
    // Reads the model code the settings hold now.
    void Determine();
    int32_t GetHardwareKind() const override;

private:
    int32_t m_kind = kNoVideoHardware;
};

} // namespace orvia
