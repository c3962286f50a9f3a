#pragma once

// The message calls every subsystem uses to talk to objects that live on
// other threads (and to its own thread's objects, in order).
//
//   PostMessage       queued; the receiver's thread handles it later, in the
//                     order posted. The payload belongs to the receiver from
//                     now on (destroyed unhandled if the receiver or its
//                     thread goes first).
//   SendMessage       waits for the receiver's answer, at most timeoutMs
//                     (kInfinite: no limit). On the receiver's own thread the
//                     handler runs at once. While a sender waits it keeps
//                     serving messages sent to its own thread, so two threads
//                     that send to each other do not deadlock. After a
//                     time-out a send that has not started is dropped, and the
//                     answer of one that has is thrown away.
//   BroadcastMessage  posts to each receiver of a list. A payload cannot be
//                     shared by several owners, so a broadcast takes a payload
//                     factory that makes one payload per receiver (or none).
//   WaitPumping       a nested wait: keeps the calling thread's messages (and,
//                     on a Qt thread, its Qt events) flowing while it waits.
//
// A thread that waits for another must wait with WaitPumping (or a time-out)
// whenever that other thread may send to it; a plain blocking wait there is
// the classic deadlock.

#include "platform/messaging/MessagePayload.h"
#include "platform/messaging/ReceiverRef.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace orvia {

inline constexpr uint32_t kInfinite = 0xFFFFFFFFu;

bool PostMessage(const ReceiverRef& receiver, uint32_t msg, uintptr_t wParam = 0, intptr_t lParam = 0,
                 std::unique_ptr<MessagePayload> payload = nullptr);

// True with the handler's answer in *result (when given); false when the
// receiver has gone, its thread stopped, the handler threw, or the time ran
// out (then *result is 0).
bool SendMessage(const ReceiverRef& receiver, uint32_t msg, uintptr_t wParam, intptr_t lParam,
                 std::unique_ptr<MessagePayload> payload, uint32_t timeoutMs, intptr_t* result = nullptr);

using PayloadFactory = std::function<std::unique_ptr<MessagePayload>()>;

// Returns how many receivers the message was posted to (receivers that have
// gone are skipped).
size_t BroadcastMessage(const std::vector<ReceiverRef>& receivers, uint32_t msg, uintptr_t wParam = 0,
                        intptr_t lParam = 0, const PayloadFactory& makePayload = {});

// Waits until done() is true, handling the calling thread's sent and posted
// messages and its Qt events meanwhile. done() is checked after every message
// and at least every stepMs. True when done() became true, false when
// timeoutMs (kInfinite: no limit) passed first.
bool WaitPumping(const std::function<bool()>& done, uint32_t timeoutMs, uint32_t stepMs = 10);

// Handles what is queued for the calling thread now (and its Qt events on a
// Qt thread) without waiting; returns how many messages ran.
size_t PumpMessages();

} // namespace orvia
