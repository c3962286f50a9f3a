#pragma once

// PendingSubsystem: a start-up or shutdown step of a subsystem that is not
// built yet. The call logs one line on channel "Main" ("<subsystem> is not
// built yet: <operation> does nothing") and does nothing else, so that the
// sequence keeps its order and its log shows every step.

namespace orvia {

void PendingSubsystem(const char* subsystem, const char* operation);

} // namespace orvia
