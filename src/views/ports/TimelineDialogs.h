#pragma once

// ITimelineDialogs: the modal dialogs the timeline opens: Modify Animation
// Length (the time slider's menu), and the transition pick and transition
// options dialogs (the timeline bar's two buttons). A service of the
// subsystems that make them (src/ui/dialogs/TimelineDialogsRunner.h); without
// one each logs that it has no dialog and nothing opens.
//
// Implemented by: src/ui/dialogs/TimelineDialogsRunner.h

#include <QPoint>

class CSceneGraph;

namespace orvia::views {

class ITimelineDialogs
{
public:
    virtual ~ITimelineDialogs() = default;
    // Modify Animation Length for the current scene; true on OK.
    virtual bool ModifyAnimationLength() = 0;
    // Picks and activates a transition of the scene, at a screen point.
    virtual void PickTransition(CSceneGraph& scene, QPoint at) = 0;
    // The fallback transition of the scene.
    virtual void TransitionOptions(CSceneGraph& scene) = 0;
};

// The dialogs through the service, or the log line without one.
bool RunModifyAnimationLength();
void RunTransitionPicker(CSceneGraph& scene, QPoint at);
void RunTransitionOptions(CSceneGraph& scene);

} // namespace orvia::views
