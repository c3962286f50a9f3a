#pragma once

// ServiceSlot<T>: the one place where a process-wide service of interface T
// is published. A lower subsystem that must call a higher one declares the
// interface in its ports/ folder and reaches the implementation through
// Service<T>(); the higher subsystem installs its implementation at start-up
// with InstallService and withdraws it (null) before it dies. Tests install
// fakes with ScopedService, which puts the previous service back when it
// goes out of scope, also when an assertion leaves the test early.
//
// There is exactly one slot per interface type (ServiceSlot<T>::Instance).
// Reading and installing are lock-free and safe from any thread; a caller
// that keeps the pointer beyond the call must know that the service outlives
// it (services live from start-up to shutdown).
//
// A service absent from its slot is a normal state (tools, tests, a program
// still starting): Service<T>() answers null, and each caller takes the path
// its port describes for "no service".

#include <atomic>

namespace orvia {

template <class T>
class ServiceSlot
{
public:
    ServiceSlot(const ServiceSlot&) = delete;
    ServiceSlot& operator=(const ServiceSlot&) = delete;

    // The process's slot for T.
    static ServiceSlot& Instance()
    {
        static ServiceSlot slot;
        return slot;
    }

    T* Get() const noexcept { return m_service.load(std::memory_order_acquire); }
    // Publishes `service` (null withdraws it) and returns the one it replaces.
    T* Install(T* service) noexcept { return m_service.exchange(service, std::memory_order_acq_rel); }

private:
    ServiceSlot() = default;

    std::atomic<T*> m_service{nullptr};
};

// The installed service of interface T, or null.
template <class T>
T* Service() noexcept
{
    return ServiceSlot<T>::Instance().Get();
}

// Publishes `service` as the process's T (null withdraws it); answers the
// service it replaces.
template <class T>
T* InstallService(T* service) noexcept
{
    return ServiceSlot<T>::Instance().Install(service);
}

// Installs a service for the guard's lifetime and then puts back whatever
// was installed before (tests, and short-lived owners such as a tool run).
template <class T>
class ScopedService
{
public:
    explicit ScopedService(T* service) : m_previous(InstallService<T>(service)) {}
    ~ScopedService() { InstallService<T>(m_previous); }

    ScopedService(const ScopedService&) = delete;
    ScopedService& operator=(const ScopedService&) = delete;

private:
    T* m_previous;
};

} // namespace orvia
