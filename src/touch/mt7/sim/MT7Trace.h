#pragma once

// The simulated MT7 trace library (libMT7Trace.so): sensors, their traces of
// touch events and the polling that calls back, with the entries and
// calling sequences the program's MT7 binding uses. Handles are opaque
// 32-bit values (0 none). Every callback is called from inside
// MT7TracePoll, on the polling thread (the sensors already there also from
// inside MT7TraceSetArrivalCallback): arrivals and departures first, then
// each sensor with new traces (event 3), then each trace with unread events
// whose callback is set (event 4).
//
// The test entry feeds it:
//   uint32_t MT7TraceSimulate(int32_t command, int32_t sensor, int32_t type, float x, float y)
//   command 1: sensor number `sensor` ("MT7 Sensor %d") arrives; answers its handle.
//   command 2: it departs.
//   command 3: an event of `type` (0 touch-down starts a trace, 2 lift-off
//              ends it, others move) at raw (x, y); answers the trace.
//   command 4: answers how many traces were cloned so far.

#include <cstdint>

extern "C" {
using MT7Callback = void (*)(int32_t event, uint32_t handle, void* context);

uint32_t MT7TraceGetEventCount(uint32_t trace);
uint32_t MT7TraceGetEvent(uint32_t trace, int32_t index);
int32_t MT7TraceGetEventType(uint32_t event);
float MT7TraceGetEventX(uint32_t event);
float MT7TraceGetEventY(uint32_t event);
void MT7TraceReleaseEvent(uint32_t event);
void MT7TraceReleaseTrace(uint32_t trace);
}
