#include "ui/TouchRouter.h"

#include "platform/log/Logger.h"
#include "platform/registry/RegistryStore.h"

#include <QPointingDevice>
#include <QTouchEvent>
#include <QWidget>

namespace orvia::ui {

namespace {

const QString kSection = QStringLiteral("Preferences");

} // namespace

CTouchRouter::CTouchRouter(QWidget& window, RasterOf raster, Sink sink)
    : m_window(window), m_raster(std::move(raster)), m_sink(std::move(sink))
{
    m_window.setAttribute(Qt::WA_AcceptTouchEvents);
    m_window.installEventFilter(this);
}

CTouchRouter::~CTouchRouter()
{
    m_window.removeEventFilter(this);
}

bool CTouchRouter::ReadActOnLiftoff()
{
    return orvia::ServiceOrDefault<CRegistryStore>().GetProfileInt(kSection, QStringLiteral("OnLiftoff"), 1) != 0;
}

int32_t CTouchRouter::AssignedOutput(const QString& screen, int32_t outputCount)
{
    if (screen.isEmpty())
        return -1;
    const CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    for (int32_t n = 0; n < outputCount; ++n) {
        if (store.GetProfileString(kSection, QStringLiteral("Touch Framebuffer %1").arg(n)) == screen)
            return n;
    }
    return -1;
}

bool CTouchRouter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &m_window)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::TouchBegin:
        if (!m_onLiftoff)
            Act(static_cast<const QTouchEvent&>(*event));
        // Accepted, so that the rest of the touch comes here too.
        event->accept();
        return true;
    case QEvent::TouchUpdate:
        event->accept();
        return true;
    case QEvent::TouchEnd:
        if (m_onLiftoff)
            Act(static_cast<const QTouchEvent&>(*event));
        event->accept();
        return true;
    case QEvent::TouchCancel:
        event->accept();
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}

void CTouchRouter::Act(const QTouchEvent& event)
{
    if (event.points().isEmpty() || !m_sink)
        return;
    const QSize raster = m_raster ? m_raster() : QSize();
    const QSize shown = m_window.size();
    if (raster.isEmpty() || shown.isEmpty())
        return;
    // Where on the window, from the screen position every touch carries.
    const QPointF at = m_window.mapFromGlobal(event.points().first().globalPosition());
    TouchHit hit;
    hit.screen = event.pointingDevice() ? event.pointingDevice()->name() : QString();
    hit.output = AssignedOutput(hit.screen, m_outputCount);
    // Normalised output coordinates, as hot spots take them: 0 to 1 across,
    // 0 at the bottom edge.
    hit.point = QPointF(at.x() / shown.width(), 1.0 - at.y() / shown.height());
    ++m_touches;
    CLogger::Instance().Log(1, "Touch", "Touch on \"%s\" at %.3f, %.3f", hit.screen.toUtf8().constData(),
                            hit.point.x(), hit.point.y());
    m_sink(hit);
}

} // namespace orvia::ui
