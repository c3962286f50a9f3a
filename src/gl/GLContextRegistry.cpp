#include "gl/GLContextRegistry.h"

#include "gl/GLContext.h"

#include <map>
#include <mutex>

namespace {

// Built on first use and never destroyed: threads may still look up while
// the process exits.
struct Registry
{
    std::mutex lock;   // guards contexts
    std::map<void*, CGLContext*> contexts;
};

Registry& TheRegistry()
{
    static Registry* const registry = new Registry;
    return *registry;
}

} // namespace

CGLContext* FindGLContext(void* nativeContext)
{
    if (!nativeContext) {
        return nullptr;
    }
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    const auto found = registry.contexts.find(nativeContext);
    return found == registry.contexts.end() ? nullptr : found->second;
}

bool RegisterGLContext(CGLContext* context)
{
    void* handle = context ? context->GetNativeContext() : nullptr;
    if (!handle) {
        return false;
    }
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    return registry.contexts.emplace(handle, context).second;
}

bool UnregisterGLContext(CGLContext* context)
{
    void* handle = context ? context->GetNativeContext() : nullptr;
    if (!handle) {
        return false;
    }
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    const auto found = registry.contexts.find(handle);
    // Another object's entry under the same handle is not ours to remove.
    if (found == registry.contexts.end() || found->second != context) {
        return false;
    }
    registry.contexts.erase(found);
    return true;
}

namespace orvia {

std::vector<void*> RegisteredGLContexts()
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    std::vector<void*> handles;
    handles.reserve(registry.contexts.size());
    for (const auto& entry : registry.contexts) {
        handles.push_back(entry.first);
    }
    return handles;
}

size_t RegisteredGLContextCount()
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    return registry.contexts.size();
}

} // namespace orvia
