#include "platform/messaging/QtQueueDispatcher.h"

#include "platform/messaging/MessageQueue.h"

#include <QCoreApplication>
#include <QEvent>

namespace orvia {

int QtQueueDispatcher::WakeEventType()
{
    static const int type = QEvent::registerEventType();
    return type;
}

QtQueueDispatcher::QtQueueDispatcher(std::shared_ptr<MessageQueue> queue, QObject* parent)
    : QObject(parent), m_queue(std::move(queue))
{
    // The waker runs under the queue's lock on any thread: it only posts.
    m_queue->SetWaker([this] {
        QCoreApplication::postEvent(this, new QEvent(static_cast<QEvent::Type>(WakeEventType())));
    });
}

QtQueueDispatcher::~QtQueueDispatcher()
{
    // After this no thread posts to us; QObject's destructor drops the wake
    // events still pending.
    m_queue->SetWaker(nullptr);
}

bool QtQueueDispatcher::event(QEvent* event)
{
    if (event->type() != WakeEventType())
        return QObject::event(event);
    m_queue->WakeHandled();
    m_queue->DispatchAvailable();
    return true;
}

} // namespace orvia
