#pragma once

// The process-wide list of serializable classes by stored name, from which
// archives make the objects they read. ORVIA_IMPLEMENT_SERIAL registers each
// class during static initialisation; a plug-in's classes leave the list when
// the plug-in is unloaded. Safe to use from any thread.

#include <string_view>

struct CRuntimeClass;

namespace orvia {

class RuntimeClassRegistry
{
public:
    // Adds a serializable class. When another class already holds the name,
    // the first one stays and false is returned; lookups of that name then log
    // a warning, since the stored name no longer says which class is meant.
    static bool Register(const CRuntimeClass* pClass);
    static void Unregister(const CRuntimeClass* pClass);
    // The class registered under the exact (case-sensitive) name, or null.
    static const CRuntimeClass* Find(std::string_view className);
};

// Registers a class for the lifetime of the object.
class RuntimeClassRegistrar
{
public:
    explicit RuntimeClassRegistrar(const CRuntimeClass* pClass);
    ~RuntimeClassRegistrar();
    RuntimeClassRegistrar(const RuntimeClassRegistrar&) = delete;
    RuntimeClassRegistrar& operator=(const RuntimeClassRegistrar&) = delete;

private:
    const CRuntimeClass* m_pClass;
};

} // namespace orvia
