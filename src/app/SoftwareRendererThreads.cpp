#include "app/SoftwareRendererThreads.h"

#include "platform/registry/RegistryStore.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace orvia {

namespace {

const char* const kThreadsVariable = "LP_NUM_THREADS";

} // namespace

uint32_t ChooseSoftwareRendererThreads(const CRegistryStore& store)
{
    if (const char* set = std::getenv(kThreadsVariable); set && *set)
        return static_cast<uint32_t>(std::strtoul(set, nullptr, 10));
    const uint32_t threads = std::min(
        store.GetDword(QStringLiteral("Preference"), QStringLiteral("SOFTWARE RENDERER THREADS"),
                       kDefaultSoftwareRendererThreads),
        kMaxSoftwareRendererThreads);
    setenv(kThreadsVariable, std::to_string(threads).c_str(), 1);
    return threads;
}

} // namespace orvia
