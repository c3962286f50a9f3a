#include "app/AutomationRootFactory.h"

#include "automation/AutomationMember.h"
#include "automation/root/OrviaObject.h"

namespace orvia {

CDispatchObject* CAutomationRootFactory::NewRootObject()
{
    return new automation::COrviaObject();
}

bool CAutomationRootFactory::IsMacroExecuting()
{
    return automation::MacroIsExecuting();
}

} // namespace orvia
