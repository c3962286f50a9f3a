#pragma once

// QtQueueDispatcher: joins a thread's MessageQueue to the Qt event loop of the
// same thread (the user-interface thread). Arrivals in the queue post one
// wake event to this object; handling the event dispatches what is queued.
// Nested Qt loops (modal dialogs) therefore keep delivering messages.

#include <QObject>

#include <memory>

class QEvent;

namespace orvia {

class MessageQueue;

class QtQueueDispatcher final : public QObject
{
public:
    // Made on the queue's own thread, which must run a Qt event loop.
    explicit QtQueueDispatcher(std::shared_ptr<MessageQueue> queue, QObject* parent = nullptr);
    ~QtQueueDispatcher() override;

    const std::shared_ptr<MessageQueue>& Queue() const { return m_queue; }

protected:
    bool event(QEvent* event) override;

private:
    static int WakeEventType();

    std::shared_ptr<MessageQueue> m_queue;
};

} // namespace orvia
