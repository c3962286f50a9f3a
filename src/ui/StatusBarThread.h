#pragma once

// RunOnStatusBarThread: runs a step on the status bar at once when called on
// the bar's own (user-interface) thread, else hands it to that thread; a bar
// that is gone by then is left alone. The status-bar progress reporters share
// it.

#include "ui/OrviaStatusBar.h"

#include <QMetaObject>
#include <QPointer>
#include <QThread>

#include <functional>
#include <utility>

namespace orvia::ui {

inline void RunOnStatusBarThread(const QPointer<COrviaStatusBar>& bar, std::function<void(COrviaStatusBar&)> step)
{
    if (!bar)
        return;
    if (QThread::currentThread() == bar->thread()) {
        step(*bar);
        return;
    }
    QPointer<COrviaStatusBar> target = bar;
    QMetaObject::invokeMethod(target.data(), [target, step = std::move(step)] {
        if (target)
            step(*target);
    }, Qt::QueuedConnection);
}

} // namespace orvia::ui
