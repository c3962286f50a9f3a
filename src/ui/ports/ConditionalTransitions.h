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
// Implemented by: the conditional-transition subsystem, not built yet

class QWidget;

namespace orvia::ui {

class IConditionalTransitions
{
public:
    virtual ~IConditionalTransitions() = default;
    // The conditional-transition dialog (a top-level window); null when it
    // is not made.
    virtual QWidget* TransitionDialog() = 0;
    // Makes the dialog, owned by `owner`; false when it cannot be made.
    virtual bool CreateTransitionDialog(QWidget* owner) = 0;
};

} // namespace orvia::ui
