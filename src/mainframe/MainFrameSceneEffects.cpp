// CMainFrame's UWM_SCENE_CUT_EFFECTS: a scene automation object's cut
// effects cleared (wParam 0) or applied (wParam 1) on this thread, for a
// client that called on another one and waits for the answer; wParam 3
// sets a playlist line's cut transitions before its take.

#include "mainframe/MainFrame.h"

#include "mainframe/PlaylistLineTransitions.h"
#include "mainframe/SceneCutEffectsRequest.h"
#include "platform/messaging/MessagePayload.h"

namespace orvia {

intptr_t CMainFrame::ServeSceneCutEffects(MessageCall& call)
{
    if (call.wParam == kPlaylistLineTransitionsMode) {
        const auto* line = PayloadValue<PlaylistLineTransitions>(call.payload.get());
        return line ? OnApplyLineTransitions(*line) : 0;
    }
    auto* request = dynamic_cast<SceneCutEffectsRequest*>(call.payload.get());
    if (!request || call.wParam > SceneCutEffectsRequest::kApply)
        return 0;
    return request->Run(call.wParam == SceneCutEffectsRequest::kApply);
}

} // namespace orvia
