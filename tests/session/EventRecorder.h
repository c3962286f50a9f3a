#pragma once

// EventRecorder: a client's receiver of the automation server's events: it
// notes every "Orvia.Events.Event" signal (s name, i id, av arguments) that
// reaches the connection it is connected on.

#include <QDBusMessage>
#include <QObject>

#include <vector>

class EventRecorder : public QObject
{
    Q_OBJECT

public:
    std::vector<QDBusMessage> events;

public Q_SLOTS:
    void Note(const QDBusMessage& message) { events.push_back(message); }
};
