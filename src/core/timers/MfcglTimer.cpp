#include "core/timers/MfcglTimer.h"

#include "core/timers/ITimerTickTarget.h"

CMfcglTimer::~CMfcglTimer()
{
    // Stopped here, not only in the base destructor, so that no tick can
    // reach this class's OnTimer while the object is being taken apart.
    CMultimediaTimer::Stop();
}

void CMfcglTimer::OnTimer()
{
    if (orvia::ITimerTickTarget* view = GetView()) {
        view->OnTimerTick();
    }
}
