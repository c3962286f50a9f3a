#include "scene/control/PlaybackKeys.h"

#include "scene/control/LoopBreakHook.h"
#include "scene/control/PauseWait.h"

namespace orvia {

bool HandlePlaybackKey(int32_t virtualKey, bool shiftHeld)
{
    if (orvia::ServiceOrDefault<LoopBreakHook>().HandleKey(virtualKey, shiftHeld)) {
        return true;
    }
    if (virtualKey == LoopBreakHook::kVirtualKeyEscape) {
        return false;
    }
    return orvia::ServiceOrDefault<PauseWait>().ReleaseKeyPress();
}

} // namespace orvia
