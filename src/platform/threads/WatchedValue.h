#pragma once

// WatchedValue<T>: a value under its own mutex that threads wait on. Like
// Guarded<T> the value is reached only through its calls, and besides them
// every change wakes the threads waiting for the value to reach a state:
//
//     WatchedValue<bool> m_stop;
//     m_stop.Set(true);                                           // wakes the waits
//     m_stop.Wait([](bool stop) { return stop; });                // until stopped
//     bool stopped = m_stop.WaitFor(interval, [](bool stop) { return stop; });
//     int taken = m_jobs.WaitThen([](const Jobs& j) { return j.count > 0; },
//                                 [](Jobs& j) { return --j.count; });
//
// A waiting condition and a function see the value under the mutex; neither
// may call back into the same WatchedValue (the mutex is not re-entrant) or
// let a reference to the value escape. Change and Set wake every waiter
// after the mutex is released; With changes the value without waking anyone
// (for a change no wait looks at).

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <utility>

namespace orvia {

template <class T>
class WatchedValue
{
public:
    WatchedValue() = default;
    explicit WatchedValue(T value) : m_value(std::move(value)) {}
    WatchedValue(const WatchedValue&) = delete;
    WatchedValue& operator=(const WatchedValue&) = delete;

    // A copy of the value.
    T Get() const
    {
        std::lock_guard lock(m_valueLock);
        return m_value;
    }

    // Puts `value` in and wakes the waiters.
    void Set(T value)
    {
        Change([&value](T& current) { current = std::move(value); });
    }

    // Runs `fn` on the value under the mutex, then wakes the waiters; answers
    // what `fn` answers.
    template <class Fn>
    decltype(auto) Change(Fn&& fn)
    {
        struct WakeOnExit
        {
            std::condition_variable& changed;
            ~WakeOnExit() { changed.notify_all(); }
        } wake{m_changed};
        std::lock_guard lock(m_valueLock);
        return std::forward<Fn>(fn)(m_value);
    }

    // Runs `fn` on the value under the mutex without waking anyone.
    template <class Fn>
    decltype(auto) With(Fn&& fn)
    {
        std::lock_guard lock(m_valueLock);
        return std::forward<Fn>(fn)(m_value);
    }

    // Waits until `ready(value)` holds.
    template <class Ready>
    void Wait(Ready&& ready) const
    {
        std::unique_lock lock(m_valueLock);
        m_changed.wait(lock, [&] { return ready(static_cast<const T&>(m_value)); });
    }

    // Waits at most `timeout` for `ready(value)`; answers whether it holds.
    template <class Rep, class Period, class Ready>
    bool WaitFor(std::chrono::duration<Rep, Period> timeout, Ready&& ready) const
    {
        std::unique_lock lock(m_valueLock);
        return m_changed.wait_for(lock, timeout, [&] { return ready(static_cast<const T&>(m_value)); });
    }

    // Waits until `ready(value)` holds, then runs `fn` on the value under the
    // same hold of the mutex (nothing changes it in between) and answers what
    // `fn` answers. Wakes nobody: a change no other wait looks at.
    template <class Ready, class Fn>
    decltype(auto) WaitThen(Ready&& ready, Fn&& fn)
    {
        std::unique_lock lock(m_valueLock);
        m_changed.wait(lock, [&] { return ready(static_cast<const T&>(m_value)); });
        return std::forward<Fn>(fn)(m_value);
    }

private:
    mutable std::mutex m_valueLock; // guards m_value
    mutable std::condition_variable m_changed; // signalled after each Change of m_value
    T m_value{};
};

} // namespace orvia
