#include "output/playout/PreloadPlan.h"

#include <algorithm>

namespace orvia {

PreloadPlan PlanPreload(const PreloadRequest& request, std::list<PauseEntry>& pauses,
                        const std::vector<LoopEntry>& loops)
{
    PreloadPlan plan;
    int32_t limit = request.messageFrames >= 0 ? std::max(request.messageFrames, 2) : std::max(request.defaultFrames, 2);
    limit = std::min(limit, request.maxFrames);
    limit = std::max(limit, request.minFrames);
    limit = request.availableFrames > 1 ? std::min(limit, request.availableFrames - 1) : std::min(limit, 1);
    if (request.startFromCue) {
        pauses.remove_if([&](const PauseEntry& entry) { return entry.frame < request.cueFrame; });
    }
    if (!pauses.empty()) {
        const PauseEntry& first = pauses.front();
        const int32_t toPause = first.frame - request.startFrame;
        limit = std::min(limit, toPause);
        if (first.softTypeOn && limit == toPause) {
            plan.extraFrames = 4;
        }
    }
    if (!loops.empty()) {
        limit = std::min(limit, loops.front().firstFrame - request.startFrame);
    }
    plan.frames = std::max(limit, 0);
    return plan;
}

} // namespace orvia
