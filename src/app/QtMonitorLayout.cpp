#include "app/QtMonitorLayout.h"

#include <QGuiApplication>
#include <QScreen>
#include <QThread>

namespace orvia {

std::vector<QRect> QtMonitorLayout::GetMonitorRects() const
{
    std::vector<QRect> rects;
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app || QThread::currentThread() != app->thread())
        return rects;
    for (const QScreen* screen : QGuiApplication::screens())
        rects.push_back(screen->availableGeometry());
    return rects;
}

} // namespace orvia
