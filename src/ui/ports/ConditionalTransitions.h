#pragma once

// IConditionalTransitions: the conditional transitions' windows as the main
// window serves them: the conditional-transition dialog the main frame owns
// (its place stored by "save all" as "Conditional Transition", kept on a
// monitor). The network settings dialog is a service of its own
// (ui/ports/NetworkTransitionSettings.h).
//
// The main window's creation has the dialog made, with the main window as
// its owner, and fails when it cannot be made.
//
// A service of the conditional-transition subsystem; without it (not built
// yet) there is no dialog: nothing is stored and the command does nothing.
//
// Implemented by: src/ui/transitiondialogs/ConditionalTransitionWindows.h

class CTransitionRulesMgr;
class QWidget;

namespace orvia::ui {

class IConditionalTransitions
{
public:
    virtual ~IConditionalTransitions() = default;
    // The show path of the dialog: restored when minimised, given the canvas
    // scene's rules manager, the script's "With ActiveCanvas.Scene.RulesManager"
    // line recorded (and noted as written while a macro is recorded), shown
    // and filled. A service without the editor does nothing in these three.
    virtual void ShowTransitionDialog() {}
    // The canvas document or its scene changed: the dialog shows them anew.
    virtual void RefreshTransitionDialog() {}
    // The rules of a hot spot's rules reaction edited in a modal editor
    // owned by `owner` (trigger editing off, no script lines of its own).
    virtual void EditReactionRules(CTransitionRulesMgr& rules, QWidget* owner)
    {
        (void)rules;
        (void)owner;
    }
    // The conditional-transition dialog (a top-level window); null when it
    // is not made.
    virtual QWidget* TransitionDialog() = 0;
    // Makes the dialog, owned by `owner`; false when it cannot be made.
    virtual bool CreateTransitionDialog(QWidget* owner) = 0;
};

} // namespace orvia::ui
