#pragma once

// The process's QuickTime interface over this system's FFmpeg layer: made,
// installed as a service and initialised at start-up (its status lines on
// the splash window), terminated at shutdown.

#include <QString>

#include <functional>

namespace orvia::app {

void StartQuickTime(const std::function<void(const QString&)>& status);
void StopQuickTime();

} // namespace orvia::app
