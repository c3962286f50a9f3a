#pragma once

// Tells the canvas view that a script edited rules or conditions (the rule
// and rule-set objects' five editing members): its refresh with flag 8,
// which has the conditional-transition pane reload the current scene's
// rules. On the user-interface thread only; elsewhere nothing.

namespace orvia::automation {

void NotifyRulesPaneOfEdit();

} // namespace orvia::automation
