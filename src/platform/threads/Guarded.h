#pragma once

// Guarded<T>: a value that is only ever read or written under its own mutex.
// The mutex lives beside the value and nothing else reaches the value, so a
// member that needs its lock for every access says so in its type instead of
// a "guards m_x" comment, and each access is one call instead of a
// lock_guard and one statement:
//
//     Guarded<QStringList> m_names;
//     m_names.Set({});                                   // write
//     QStringList names = m_names.Get();                 // copy out
//     bool empty = m_names.With([](const QStringList& n) { return n.isEmpty(); });
//
// With() runs its function under the mutex with the value and answers what
// the function answers; the function must not call back into the same
// Guarded (the mutex is not re-entrant) and must not let a reference to the
// value escape. A member whose lock also guards other members stays a plain
// mutex with its members.

#include <mutex>
#include <utility>

namespace orvia {

template <class T>
class Guarded
{
public:
    Guarded() = default;
    explicit Guarded(T value) : m_value(std::move(value)) {}
    Guarded(const Guarded&) = delete;
    Guarded& operator=(const Guarded&) = delete;

    // A copy of the value.
    T Get() const
    {
        std::lock_guard lock(m_valueLock);
        return m_value;
    }

    void Set(T value)
    {
        std::lock_guard lock(m_valueLock);
        m_value = std::move(value);
    }

    // Puts `value` in and answers the value it replaces.
    T Exchange(T value)
    {
        std::lock_guard lock(m_valueLock);
        std::swap(m_value, value);
        return value;
    }

    template <class Fn>
    decltype(auto) With(Fn&& fn)
    {
        std::lock_guard lock(m_valueLock);
        return std::forward<Fn>(fn)(m_value);
    }

    template <class Fn>
    decltype(auto) With(Fn&& fn) const
    {
        std::lock_guard lock(m_valueLock);
        return std::forward<Fn>(fn)(static_cast<const T&>(m_value));
    }

private:
    mutable std::mutex m_valueLock; // guards m_value
    T m_value{};
};

} // namespace orvia
