// The timeline's dialogs through their service, or a log line saying that
// the dialog is not built yet.

#include "views/ports/TimelineDialogs.h"

#include "platform/log/PendingSubsystem.h"
#include "platform/services/ServiceSlot.h"

namespace orvia::views {

bool RunModifyAnimationLength()
{
    if (ITimelineDialogs* dialogs = Service<ITimelineDialogs>())
        return dialogs->ModifyAnimationLength();
    PendingSubsystem("Modify Animation Length dialog", "ModifyAnimationLength");
    return false;
}

void RunTransitionPicker(CSceneGraph& scene, QPoint at)
{
    if (ITimelineDialogs* dialogs = Service<ITimelineDialogs>()) {
        dialogs->PickTransition(scene, at);
        return;
    }
    PendingSubsystem("Transition pick dialog", "PickTransition");
}

void RunTransitionOptions(CSceneGraph& scene)
{
    if (ITimelineDialogs* dialogs = Service<ITimelineDialogs>()) {
        dialogs->TransitionOptions(scene);
        return;
    }
    PendingSubsystem("Transition options dialog", "TransitionOptions");
}

} // namespace orvia::views
