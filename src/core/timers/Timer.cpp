#include "core/timers/Timer.h"

#include "core/timers/TickGate.h"

CTimer::CTimer() = default;

CTimer::~CTimer() = default;
