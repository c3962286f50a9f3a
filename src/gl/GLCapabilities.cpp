#include "gl/GLCapabilities.h"

#include <atomic>
#include <mutex>

namespace orvia {

namespace {

std::mutex g_mutex;   // guards g_capabilities
GLCapabilities g_capabilities;
std::atomic<bool> g_read{false};

} // namespace

GLCapabilities Capabilities()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_capabilities;
}

bool CapabilitiesRead()
{
    return g_read.load(std::memory_order_acquire);
}

bool StoreCapabilities(const GLCapabilities& capabilities)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_capabilities.read) {
        return false;
    }
    g_capabilities = capabilities;
    g_capabilities.read = true;
    g_read.store(true, std::memory_order_release);
    return true;
}

} // namespace orvia
