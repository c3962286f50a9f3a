#include "gl/MultisampleModes.h"

#include "gl/GLFunctionTable.h"
#include "platform/egl/GLHeaders.h"
#include "platform/log/Logger.h"
#include "platform/registry/RegistryStore.h"

#include <algorithm>
#include <atomic>

namespace {

constexpr int kDefaultMaxFsaaSamples = 8;

// Samples of modes 0 to 8.
constexpr int kModeSamples[] = {0, 2, 2, 4, 4, 8, 8, 16, 16};
constexpr int kOtherModeSamples = 4;

bool IsNicestMode(int mode)
{
    return mode == 2 || mode == 4 || mode == 6 || mode == 8;
}

} // namespace

int GetMaxFsaaSamples()
{
    const int value =
        orvia::ServiceOrDefault<CRegistryStore>().GetProfileInt("Settings", "MAX_FSAA_SAMPLES", kDefaultMaxFsaaSamples);
    if (value < 0) {
        CLogger::Instance().Log(7, "GL", "MAX_FSAA_SAMPLES is %d; multisampling is off", value);
        return 0;
    }
    return value;
}

int SamplesForMode(int mode, bool* nicest)
{
    const bool known = mode >= 0 && mode <= 8;
    const int samples = known ? kModeSamples[mode] : kOtherModeSamples;
    if (known && IsNicestMode(mode) && nicest) {
        *nicest = true;
    }
    return std::min(samples, GetMaxFsaaSamples());
}

int ModeForSamples(int samples, bool nicest)
{
    const int capped = std::min(samples, GetMaxFsaaSamples());
    const int extra = nicest ? 1 : 0;
    switch (capped) {
    case 2: return 1 + extra;
    case 4: return 3 + extra;
    case 8: return 5 + extra;
    case 16: return 7 + extra;
    default: return 0;
    }
}

namespace orvia {

namespace {
std::atomic<bool> g_hintSkipped{false};
} // namespace

void ApplyMultisampleFilterHint(bool nicest)
{
    const CGLFunctionTable* gl = CGLFunctionTable::Load();
    if (gl && gl->HasExtension("GL_NV_multisample_filter_hint")) {
        glHint(GL_MULTISAMPLE_FILTER_HINT_NV, nicest ? GL_NICEST : GL_FASTEST);
        return;
    }
    if (!g_hintSkipped.exchange(true)) {
        CLogger::Instance().Log(3, "GL", "GL_NV_multisample_filter_hint is not offered: the multisample filter "
                                         "hint is skipped");
    }
}

bool MultisampleFilterHintSkipped()
{
    return g_hintSkipped.load();
}

} // namespace orvia
