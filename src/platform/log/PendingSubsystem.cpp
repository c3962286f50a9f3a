#include "platform/log/PendingSubsystem.h"

#include "platform/log/Logger.h"

namespace orvia {

void PendingSubsystem(const char* subsystem, const char* operation)
{
    CLogger::Instance().Log(1, "Main", "%s is not built yet: %s does nothing", subsystem, operation);
}

} // namespace orvia
