#include "document/timed/TimedEventMapFactory.h"

#include "document/timed/TimedEventMap.h"

std::unique_ptr<orvia::ITimedEventMap> CTimedEventMapFactory::Create()
{
    return std::make_unique<CTimedEventMap>();
}
