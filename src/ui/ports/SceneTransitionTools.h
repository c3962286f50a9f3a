#pragma once

// ISceneTransitionTools: the hot-spot dialog of the main window, a modeless
// tool that works on one scene, as the message page drives it: the page
// keeps it showing the current scene and opens it from "Config HotSpots".
// (The page's "Conditional Transition" opens the rules editor through
// ui/ports/ConditionalTransitions.h, which follows the canvas scene itself.)
//
// Without the service the button is disabled and nothing follows the scene.
//
// Implemented by: the touch subsystem's hot-spot dialog (touch/dialogs/HotSpotDialogs.h)

class CSceneGraph;

namespace orvia::ui {

class ISceneTransitionTools
{
public:
    virtual ~ISceneTransitionTools() = default;
    // Restores, gives the scene and shows the hot-spot dialog.
    virtual void ShowHotSpots(CSceneGraph& scene) = 0;
    // Makes the dialog (hidden) when it is not made yet, and has it show the
    // scene when it is visible.
    virtual void FollowScene(CSceneGraph& scene) = 0;
};

} // namespace orvia::ui
