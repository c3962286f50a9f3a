#include "ui/BarDocking.h"

#include "platform/services/ServiceSlot.h"

namespace orvia::ui {

bool EnableBarDocking(QToolBar* bar, Qt::ToolBarAreas areas)
{
    if (!bar)
        return false;
    const CInterfaceLock* lock = Service<CInterfaceLock>();
    const bool locked = lock && lock->IsDockingLocked();
    bar->setAllowedAreas(locked ? Qt::NoToolBarArea : areas);
    bar->setMovable(!locked && areas != Qt::NoToolBarArea);
    bar->setFloatable(!locked && areas != Qt::NoToolBarArea);
    return !locked;
}

} // namespace orvia::ui
