#pragma once

// LockSettings: the two process-wide values that decide how shared containers
// lock, both set from the setting "LockSTL" (profile section "Settings") once
// at start-up:
//
//   lock kind       2: new IReadWriteLocks get an RWLockReentrant; any other
//                   value: a CReadWriteLockEx. Starts at 1.
//   locking switch  off: the guards' constructors take no lock. Off until the
//                   setting is read; never changes afterwards.
//
// "LockSTL" values: 0 no locking; 2 locking with the re-entrant lock; 1 or any
// other positive value locking with CReadWriteLockEx; negative or absent:
// locking with CReadWriteLockEx. Locking is on by default in every mode, since
// unlocked scenes are raced by the play threads while the operator edits.
//
// The lock kind applies to each IReadWriteLock when it is built, so locks of
// objects built before start-up reads the setting are CReadWriteLockEx locks.

#include <atomic>
#include <cstdint>

namespace orvia {

class LockSettings
{
public:
    // What one "LockSTL" value means.
    struct Choice
    {
        int32_t kind = 1;
        bool locking = true;
        bool operator==(const Choice&) const = default;
    };

    static constexpr int32_t kReentrantKind = 2;
    static constexpr int32_t kDefaultKind = 1;

    static Choice Interpret(int32_t lockStl);

    // The start-up reading: on the first call reads "LockSTL" through the
    // settings store, applies it and logs "LockSTL enabled" or "LockSTL
    // disabled" at level 1 on channel "SplashScreen" (start-up need not log
    // it again). Every call returns the locking switch; later calls read
    // nothing.
    static bool Load();

    static bool LockingEnabled() { return s_locking.load(std::memory_order_acquire); }
    static int32_t LockKind() { return s_kind.load(std::memory_order_acquire); }
    // Stores the kind for locks built afterwards; returns it.
    static int32_t SetLockKind(int32_t kind);

    // Tests and benchmarks: set both values directly and mark the setting as
    // read; Reset returns to the state before start-up (kind 1, switch off,
    // not yet read).
    static void SetForTesting(int32_t kind, bool locking);
    static void ResetForTesting();

private:
    static inline std::atomic<int32_t> s_kind{kDefaultKind};
    static inline std::atomic<bool> s_locking{false};
    static inline std::atomic<bool> s_loaded{false};
};

} // namespace orvia

// Stores the lock kind for locks constructed afterwards and returns it; the
// locking switch does not change.
int SetLockKind(int kind);
