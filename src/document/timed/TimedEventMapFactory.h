#pragma once

// CTimedEventMapFactory: makes the frame buffers' timed-event maps
// (CTimedEventMap); the application installs it as the output's
// orvia::ITimedEventMapFactory service at start-up.

#include "output/ports/PlayTimedEvents.h"

class CTimedEventMapFactory : public orvia::ITimedEventMapFactory
{
public:
    std::unique_ptr<orvia::ITimedEventMap> Create() override;
};
