#pragma once

// IRulesPane: the main window's conditional-transition pane as the rule and
// rule-set objects tell it of their edits: after a rule or condition was
// added, moved or removed by a script, the pane reloads the rules and
// conditions of the current scene. Told on the user-interface thread only
// (edits made on other threads do not refresh it).
//
// A service; without one installed the edits refresh nothing.
//
// Implemented by: the conditional-transition rules dialog (src/ui/transitions/), not built yet

namespace orvia::automation {

class IRulesPane
{
public:
    virtual ~IRulesPane() = default;
    virtual void ReloadRules() = 0;
};

} // namespace orvia::automation
