#pragma once

// The simulated JIT graphics library of the effects boards
// (effectsboard/LeitchJit.so beside the program, chosen by the setting
// "Simulated Vexo JIT" beside simulated boards). It takes each frame in its
// parts (LeitchJITGraphicsPutBuffer), and once a frame's last part has come
// puts it on air one frame period later, in order, on a thread of its own:
// the post callback hears (board, 0, frame) for each. The entries' C
// signatures are output/effectsboard/LtvDdrAbi.h.
//
// Knobs (ltvJitSimSet): "frame_us" (the frame period, default 33367),
// "hang" (1: frames are taken but never put on air), "fail_put" (1: every
// part is refused), "stream_error_at" (the frame whose posting also reports lost fields of
// the graphics stream, object type 3), "object_error_at" (the same for the
// board's DVE, object type 5).

#include <stdint.h>

#define LTVJITSIM_EXPORT extern "C" __attribute__((visibility("default")))

LTVJITSIM_EXPORT void ltvJitSimSet(const char* key, long long value);
// Every knob back to its default, the counters to 0.
LTVJITSIM_EXPORT void ltvJitSimReset(void);
// The frames put on air, in order; the parts and the immediate pictures taken.
LTVJITSIM_EXPORT int32_t ltvJitSimPostedCount(void);
LTVJITSIM_EXPORT int32_t ltvJitSimPostedFrame(int32_t index);
LTVJITSIM_EXPORT int32_t ltvJitSimParts(void);
LTVJITSIM_EXPORT int32_t ltvJitSimImmediates(void);
