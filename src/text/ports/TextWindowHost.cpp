#include "text/ports/TextWindowHost.h"

#include <atomic>

namespace orvia {

namespace {
std::atomic<ITextWindowHost*> g_host{nullptr};
} // namespace

ITextWindowHost* ITextWindowHost::Get()
{
    return g_host.load(std::memory_order_acquire);
}

ITextWindowHost* ITextWindowHost::Set(ITextWindowHost* host)
{
    return g_host.exchange(host, std::memory_order_acq_rel);
}

} // namespace orvia
