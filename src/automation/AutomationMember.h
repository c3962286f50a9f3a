#pragma once

// How an automation member of this subsystem runs: the safe-access guard
// built on its object and ended at once (it holds nothing while the body
// runs), then the method frame (src/platform/dispatch/MethodFrame.h) with
// "a macro is executing" as the rule that hands an exception on.

#include "automation/safeaccess/SafeAccess.h"
#include "platform/dispatch/MethodFrame.h"

#include <QString>

#include <utility>

namespace orvia::automation {

// Whether the macro engine is executing a macro now (false without one).
bool MacroIsExecuting();

// The entry-line text of a member: "Class::Member(this:%p" plus `rest` and ")".
QString EntryLine(const char* logName, const void* self, const QString& rest = QString());

template <class Body>
auto RunMember(CDispatchObject* self, const char* logName, const QString& entryLine, Body&& body)
{
    { CSafeAccess guard(self); }
    return RunInMethodFrame(MethodFrame{logName, entryLine, &MacroIsExecuting}, std::forward<Body>(body));
}

} // namespace orvia::automation
