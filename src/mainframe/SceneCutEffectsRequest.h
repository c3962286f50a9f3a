#pragma once

// SceneCutEffectsRequest: the payload of UWM_SCENE_CUT_EFFECTS: a scene
// automation object's cut-effect operation, which must run on the
// user-interface thread (cut effects are made and let go only there). The
// main frame runs it with wParam 1 (apply) or 0 (clear) and answers its
// result.

#include "platform/messaging/MessagePayload.h"

#include <cstdint>

namespace orvia {

class SceneCutEffectsRequest : public MessagePayload
{
public:
    static constexpr uintptr_t kClear = 0;
    static constexpr uintptr_t kApply = 1;

    // Clears (false) or applies (true) the object's cut effects; the
    // answer: 1 after a clear, the apply's result.
    virtual intptr_t Run(bool apply) = 0;
};

} // namespace orvia
