#pragma once

// ISceneTransitionTools: the two modeless tool dialogs of the main window
// that work on one scene, as the message page drives them: the
// conditional-transition dialog (the scene's transition rules) and the
// hot-spot dialog. The page keeps them showing the current scene and opens
// them from "Conditional Transition" and "Config HotSpots".
//
// Without the service the two buttons are disabled and nothing follows the
// scene.
//
// Implemented by: the conditional-transition and hot-spot subsystems, not
// built yet

class CSceneGraph;

namespace orvia::ui {

class ISceneTransitionTools
{
public:
    virtual ~ISceneTransitionTools() = default;
    // Restores, gives the scene's rules and shows the conditional-transition
    // dialog. `withBlockOpen`: a macro records and the page has recorded the
    // opening "With ActiveCanvas.Scene.RulesManager"; the dialog closes it.
    virtual void ShowConditionalTransitions(CSceneGraph& scene, bool withBlockOpen) = 0;
    // Restores, gives the scene and shows the hot-spot dialog.
    virtual void ShowHotSpots(CSceneGraph& scene) = 0;
    // Makes each dialog (hidden) when it is not made yet, and has a visible
    // one show the scene.
    virtual void FollowScene(CSceneGraph& scene) = 0;
};

} // namespace orvia::ui
