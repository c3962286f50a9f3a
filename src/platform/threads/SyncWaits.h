#pragma once

// The wait wrappers of the output back-ends' pipelines: event signalling
// and waits answered as HRESULTs, a time-out as E_ABORT. Time-outs are in
// milliseconds: 0 polls, kInfinite (0xFFFFFFFF) waits without end.
//
//   SignalEvent        S_OK; E_HANDLE for a null event.
//   WaitForObject      S_OK when the event is set or the thread has ended
//                      in time; E_ABORT when the time passed first;
//                      E_INVALIDARG for a null handle.
//   WaitForAllObjects  S_OK when all of them are signalled at once in
//                      time; E_ABORT when the time passed first;
//                      E_INVALIDARG for a null array or a count below 1,
//                      E_HANDLE for a null handle in the array.
//
// Nothing is logged and nothing throws; the wrappers keep no state.

#include "platform/dispatch/HResult.h"
#include "platform/threads/WaitHandle.h"

#include <cstdint>

namespace orvia {

class ThreadEvent;

HRESULT SignalEvent(ThreadEvent* event, bool set);
HRESULT WaitForObject(WaitHandle handle, uint32_t timeoutMs);
HRESULT WaitForAllObjects(int32_t count, const WaitHandle* handles, uint32_t timeoutMs);

} // namespace orvia
