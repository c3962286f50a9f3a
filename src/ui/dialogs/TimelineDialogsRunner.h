#pragma once

// CTimelineDialogsRunner: the timeline's dialogs (views::ITimelineDialogs):
// "Modify Animation Length" for the canvas's current scene, the transition
// picker at a screen point and the fallback transition's options. Installed
// at start-up; the main frame's menu opens the same two transition dialogs.
// User-interface thread only.

#include "views/ports/TimelineDialogs.h"

namespace orvia::ui {

class CTimelineDialogsRunner : public views::ITimelineDialogs
{
public:
    bool ModifyAnimationLength() override;
    void PickTransition(CSceneGraph& scene, QPoint at) override;
    void TransitionOptions(CSceneGraph& scene) override;
};

} // namespace orvia::ui
