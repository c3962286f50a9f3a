#pragma once

// Tells the conditional-transition pane that a script edited rules or
// conditions (the rule and rule-set objects' five editing members), on the
// user-interface thread only.

namespace orvia::automation {

void NotifyRulesPaneOfEdit();

} // namespace orvia::automation
