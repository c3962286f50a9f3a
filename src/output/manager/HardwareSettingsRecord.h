#pragma once

// HardwareSettingsRecord: the settings one output's board takes at start-up
// (the 56-byte record the main frame keeps per output as "FB%d" under
// "ZarnLE Config\Settings"), with the defaults a missing record has. The
// frame-buffer manager hands each output its record
// (CFrameBufferMgr::InitializeBoards); a buffer applies what its board has
// (CFrameBuffer::ApplyHardwareSettings).

#include <array>
#include <cstdint>

namespace orvia {

struct HardwareSettingsRecord
{
    bool ancillaryPassThrough = false;
    int32_t backgroundLine = 20;
    int32_t horizontalAdjust = 0;
    int16_t verticalAdjust = 0;
    uint8_t advanced = 0;
    bool keyInput = false;
    int32_t videoInLayer = 0; // 0 on, 1 off
    bool shapeVideoIn = false;
    int32_t ancillaryResetLine = 10;
    int32_t genlock = 1; // 0 reference, 1 video in, 2 program in, 3 free run, 4 tri-level
    uint32_t genlockFlags = 0;
    int32_t colourPhase = 48;
    bool invertPal = false;
    int32_t videoStandard = 528; // "NTSC / 59.94"
    bool internalKeyer = true;
    bool programInLayer = false;
    bool captionBlanking = false;
    bool ancillaryFromProgramIn = false;
};

// One record for each of the eight outputs.
using HardwareSettingsBlock = std::array<HardwareSettingsRecord, 8>;

} // namespace orvia
