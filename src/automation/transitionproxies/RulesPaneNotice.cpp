#include "automation/transitionproxies/RulesPaneNotice.h"

#include "automation/ports/RulesPane.h"
#include "platform/services/ServiceSlot.h"
#include "platform/threads/UiThread.h"

namespace orvia::automation {

void NotifyRulesPaneOfEdit()
{
    if (!UiThread::IsUiThread())
        return;
    if (IRulesPane* pane = Service<IRulesPane>())
        pane->ReloadRules();
}

} // namespace orvia::automation
