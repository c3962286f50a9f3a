#include "app/ProcessPriority.h"

#include "platform/log/Logger.h"

#include <sys/resource.h>

#include <cerrno>
#include <cstring>

namespace orvia {

ProcessPriorityClass ParseProcessPriority(const QString& setting)
{
    if (setting.isEmpty() || setting.compare(QLatin1String("High"), Qt::CaseInsensitive) == 0)
        return ProcessPriorityClass::High;
    if (setting.compare(QLatin1String("RealTime"), Qt::CaseInsensitive) == 0)
        return ProcessPriorityClass::RealTime;
    return ProcessPriorityClass::Normal;
}

int NiceValueOf(ProcessPriorityClass priority)
{
    switch (priority) {
    case ProcessPriorityClass::High:
        return -10;
    case ProcessPriorityClass::RealTime:
        return -19;
    case ProcessPriorityClass::Normal:
        break;
    }
    return 0;
}

const char* ProcessPriorityName(ProcessPriorityClass priority)
{
    switch (priority) {
    case ProcessPriorityClass::High:
        return "high";
    case ProcessPriorityClass::RealTime:
        return "real time";
    case ProcessPriorityClass::Normal:
        break;
    }
    return "normal";
}

bool ApplyProcessPriority(ProcessPriorityClass priority)
{
    const int nice = NiceValueOf(priority);
    if (setpriority(PRIO_PROCESS, 0, nice) == 0)
        return true;
    const int error = errno;
    CLogger::Instance().Log(7, "SplashScreen", "Process priority %s (nice %d) refused: %s",
                            ProcessPriorityName(priority), nice, std::strerror(error));
    return false;
}

} // namespace orvia
