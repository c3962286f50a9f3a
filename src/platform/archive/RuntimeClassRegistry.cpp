#include "platform/archive/RuntimeClassRegistry.h"

#include "platform/archive/RuntimeClass.h"
#include "platform/log/Logger.h"

#include <map>
#include <mutex>
#include <string>

namespace orvia {

namespace {

struct Entry
{
    const CRuntimeClass* pClass = nullptr;
    int shadowed = 0;   // other classes that asked for the same name
};

struct Registry
{
    std::mutex lock;
    std::map<std::string, Entry, std::less<>> byName;
};

// Made on first use and never destroyed, so that registrars destroyed at exit
// (in any order) still find it.
Registry& TheRegistry()
{
    static Registry* registry = new Registry;
    return *registry;
}

} // namespace

bool RuntimeClassRegistry::Register(const CRuntimeClass* pClass)
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    Entry& entry = registry.byName[pClass->m_lpszClassName];
    if (entry.pClass == nullptr || entry.pClass == pClass) {
        entry.pClass = pClass;
        return true;
    }
    ++entry.shadowed;
    return false;
}

void RuntimeClassRegistry::Unregister(const CRuntimeClass* pClass)
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    auto it = registry.byName.find(std::string_view(pClass->m_lpszClassName));
    if (it == registry.byName.end()) {
        return;
    }
    if (it->second.pClass == pClass) {
        registry.byName.erase(it);
    } else if (it->second.shadowed > 0) {
        --it->second.shadowed;
    }
}

const CRuntimeClass* RuntimeClassRegistry::Find(std::string_view className)
{
    Registry& registry = TheRegistry();
    Entry found;
    {
        std::lock_guard<std::mutex> guard(registry.lock);
        auto it = registry.byName.find(className);
        if (it == registry.byName.end()) {
            return nullptr;
        }
        found = it->second;
    }
    if (found.shadowed > 0) {
        CLogger::Instance().Log(7, "Archive", "Class %s is registered more than once; using the first",
                                found.pClass->m_lpszClassName);
    }
    return found.pClass;
}

RuntimeClassRegistrar::RuntimeClassRegistrar(const CRuntimeClass* pClass)
    : m_pClass(pClass)
{
    // A name taken by another class is reported when it is looked up.
    RuntimeClassRegistry::Register(pClass);
}

RuntimeClassRegistrar::~RuntimeClassRegistrar()
{
    // A registrar whose name went to another class is counted as shadowing
    // that class; Unregister takes the count away again.
    RuntimeClassRegistry::Unregister(m_pClass);
}

} // namespace orvia
