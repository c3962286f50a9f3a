#pragma once

// The multi-touch device library the program loads from its "Plugins"
// folder (libNWMultiTouch.so): touch screens read through the kernel's
// input devices (evdev), plus simulated devices made through one extra
// entry. Every entry uses the C calling convention.
//
// Devices: one id per device, from 1 for input devices (in the order they
// are found) and from 101 for simulated ones. A device's extents are its
// multi-touch axes' ranges (GetTouchScreenDimensions: min x, min y, max x,
// max y). An opened device's data callback is called on the library's
// reader thread with event 2 and one frame of touches: bit i of the mask is
// contact i, whose record GetTouch copies out. Connect and disconnect
// handlers are called on the reader thread too (input devices are looked for
// every two seconds).
//
// The touch record is 56 bytes: x and y (floats in the extents' units) at
// 16 and 20, the state (1 down, 2 moving, 3 up) at 36.
//
// The simulated devices' entry:
//   int SimulateTouchDevice(int device, int state, int contact, float x, float y)
//   device 0: makes a device with extents (0, 0) to (x, y); returns its id.
//   state 0: removes the device. States 1 to 3: contact `contact` (0 to 31)
//   goes down, moves or goes up at (x, y); returns once the device's
//   callback (if it is open) has run, 1, or 0 for an unknown device.

#include <cstddef>
#include <cstdint>

namespace multitouch_sim {

constexpr int32_t kRecordSize = 56;
constexpr int32_t kMaxContacts = 32;
constexpr int32_t kFirstSimulatedId = 101;

struct TouchRecord
{
    int32_t device = 0;
    int32_t contact = 0;
    int32_t trackingId = 0;
    int32_t reserved1 = 0;
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    int32_t pressure = 0;
    int32_t state = 0;
    int32_t reserved2[4] = {};
};
static_assert(sizeof(TouchRecord) == kRecordSize, "the record is 56 bytes");
static_assert(offsetof(TouchRecord, x) == 16 && offsetof(TouchRecord, y) == 20 && offsetof(TouchRecord, state) == 36,
              "the record's fields stand where the program reads them");

// One callback's touches.
struct TouchFrame
{
    uint32_t mask = 0;
    TouchRecord records[kMaxContacts];
};

} // namespace multitouch_sim
