#include "automation/transitionproxies/RulesPaneNotice.h"

#include "automation/appproxies/ChangeNotices.h"

namespace orvia::automation {

namespace {

// The canvas refresh flag that makes the conditional-transition pane reload.
constexpr uint32_t kRulesPaneFlags = 8;

} // namespace

void NotifyRulesPaneOfEdit()
{
    NotifyCanvasView(nullptr, kRulesPaneFlags);
}

} // namespace orvia::automation
