#include "assetbrowser/catalogues/QueltaReady.h"

#include "platform/log/Logger.h"

#include <algorithm>

namespace orvia::assetbrowser {

CQueltaReady::CQueltaReady()
    : m_event(std::make_shared<ThreadEvent>(ThreadEvent::ResetMode::Manual, true))
{
}

bool CQueltaReady::TakeTurn(ThreadEvent& ready, const ThreadEvent& stop, uint32_t limitMs)
{
    uint32_t waited = 0;
    while (!ready.IsSet()) {
        if (stop.IsSet())
            return false;
        if (waited >= limitMs) {
            CLogger::Instance().Log(3, "Browser", "Clip server still busy with thumbnails after %u ms: going on",
                                    waited);
            break;
        }
        const uint32_t slice = std::min(kWaitSliceMs, limitMs - waited);
        ready.Wait(slice);
        waited += slice;
    }
    if (stop.IsSet())
        return false;
    ready.Reset();
    return true;
}

} // namespace orvia::assetbrowser
