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
//
// Process services with a default. The classes every process has, also one
// that never runs start-up (a test, a tool, the media service): the settings
// store, the prompts, the paths, the texture pool, the primitive factory and
// the like. They are not singletons: nobody reaches them through a static of
// their own. Their callers write ServiceOrDefault<T>(), which answers the T
// installed in T's slot, else the slot's process default. The default is the
// one object a class names for "no one installed another": the class says
// how it is made in one static member,
//
//     static T* MakeProcessDefault();                  // never destroyed
//     static std::unique_ptr<T> MakeProcessDefault();  // destroyed at exit
//
// and the slot makes it on first use (thread-safe). The return type says its
// life: a plain pointer for an object that threads and exit handlers may
// still ask for while the process ends, a std::unique_ptr for one whose
// destructor must run at exit (a reader thread to join, a file to close).
// Start-up installs nothing over these defaults: the program uses the same
// objects as the tests and tools, and two programs run one after the other
// in a process (the application tests) share them, as settings and prompts
// written before start-up are seen after it. A test that needs an
// object of its own installs it with ScopedService; ServiceOrDefault then
// answers that one until the guard ends.
//
// The logger (CLogger) stays a global of its own: every layer needs it
// before anything is installed and after everything is gone.

#include <atomic>
#include <memory>
#include <type_traits>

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
    // The process default of a service with one (T::MakeProcessDefault),
    // made on first use. A default handed over as a plain pointer is never
    // destroyed; one handed over as a std::unique_ptr is destroyed with the
    // other function statics when the process exits.
    T& Default()
    {
        using Made = decltype(T::MakeProcessDefault());
        if constexpr (std::is_pointer_v<Made>) {
            static T* const object = T::MakeProcessDefault();
            return *object;
        } else {
            static const Made object = T::MakeProcessDefault();
            return *object;
        }
    }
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

// The installed T, else the process default of T (services with a default).
template <class T>
T& ServiceOrDefault()
{
    ServiceSlot<T>& slot = ServiceSlot<T>::Instance();
    if (T* service = slot.Get())
        return *service;
    return slot.Default();
}

// The process default of T, also while another T is installed: for an
// object that must keep the default it was built over.
template <class T>
T& DefaultService()
{
    return ServiceSlot<T>::Instance().Default();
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
