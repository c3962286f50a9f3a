#pragma once

// A client of the program's automation server on a session bus of the
// test's own (support/OwnSessionBus.h): Invoke calls a member of an
// object the client holds, Value reads a reply's result. A client of a
// program's own server (single use: it gives the service's name up after
// its first client) calls the unique name that answered its CreateObject.

#include "support/OwnSessionBus.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QString>
#include <QVariant>

namespace orvia::test {

// Calls `name` on the object at `path` of the program at `server` (a bus
// name) with the invoke flags (1 method, 2 get, 4 put). The server may run
// on this thread: the call runs the event loop meanwhile.
inline QDBusMessage Invoke(QDBusConnection& client, const QString& server, const QString& path, const char* name,
                           uint flags, const QVariantList& values)
{
    QDBusArgument list;
    list.beginArray(QMetaType::fromType<QDBusVariant>());
    for (const QVariant& value : values)
        list << QDBusVariant(value);
    list.endArray();
    QDBusMessage call = QDBusMessage::createMethodCall(server, path, QStringLiteral("Orvia.Dispatch"),
                                                       QStringLiteral("Invoke"));
    call.setArguments({QString::fromLatin1(name), flags, QVariant::fromValue(list)});
    return client.call(call, QDBus::BlockWithGui, 60000);
}

// The same on the service's name (a server that keeps it: multiple use).
inline QDBusMessage Invoke(QDBusConnection& client, const QString& path, const char* name, uint flags,
                           const QVariantList& values)
{
    return Invoke(client, QStringLiteral("Orvia.OrviaServer"), path, name, flags, values);
}

// CreateObject on the program's server: the reply's first argument is the
// root object's path, its sender the unique name to call from then on.
inline QDBusMessage CreateServerObject(QDBusConnection& client)
{
    return client.call(QDBusMessage::createMethodCall(QStringLiteral("Orvia.OrviaServer"), QStringLiteral("/Orvia"),
                                                      QStringLiteral("Orvia.Server"), QStringLiteral("CreateObject")),
                       QDBus::BlockWithGui, 60000);
}

inline QVariant Value(const QDBusMessage& reply)
{
    return reply.arguments().value(0).value<QDBusVariant>().variant();
}

} // namespace orvia::test
