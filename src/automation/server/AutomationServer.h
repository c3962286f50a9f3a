#pragma once

// CAutomationServer: the automation server for other processes of the same
// user: the D-Bus service "Orvia.OrviaServer" on the session bus. Its object
// "/Orvia" (interface "Orvia.Server") makes root objects (CreateObject -> o)
// and shuts the program down (Shutdown: the program's IServerLifetime closes
// its main window as the operator's close does, after the reply); DdeExecute
// (s command -> b) hands a document command of the shell's DDE grammar to
// the text field that has the focus (false when none took it);
// every object handed out lives at a path under "/Orvia/Object/" with the
// interface "Orvia.Dispatch" (GetIDsOfNames, Invoke, InvokeById, Members,
// Release). Invoke and InvokeById answer (v result, av out values): the
// values the member left in its by-reference (VARIANT*) parameters
// (COutArguments). docs/formats/automation-dbus.md describes the calls, the
// values and the errors.
//
// Safety: only a session bus reached through a local socket ("unix:") is
// used; a session address of any other transport (tcp:, nonce-tcp:, ...)
// leaves the server off, logged. Every call's sender must run as this
// process's user (its uid as the bus daemon reports it), else the call is
// answered org.freedesktop.DBus.Error.AccessDenied. Objects belong to the
// connection that got them: another client's path, also as an argument, is
// an unknown object; a client's objects are released when it leaves the bus.
//
// Single use: a server told so gives up the well-known name once it has
// answered its first CreateObject; that client goes on calling it on its
// unique name (the replies' sender), and the next client's call of the name
// starts another program (the bus's activation file). Multiple use (the
// default) keeps the name for every client. When the last object any
// client held is given back (Release, or its client leaving the bus), the
// program's IServerLifetime hears of it.
//
// Events go to clients as targeted signals "Orvia.Events.Event" (s name,
// i id, av arguments) from "/Orvia": the server is the main window's
// ui::IAutomationClients.
//
// Every call runs on the user-interface thread (the thread that started the
// server), as every automation call does. Calls wait in the order they came
// and are served in turns of at most kTurn, the thread's loop turning
// between two turns: a flood of calls cannot hold back what the loop serves
// besides (telnet on this thread, timers, windows) for longer than a turn.
// A client that leaves the bus is let go after the calls it sent before.

#include "ui/ports/AutomationClients.h"

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QString>
#include <QVariantList>

#include <chrono>
#include <memory>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

class QDBusServiceWatcher;

namespace orvia::automation {

class CClientObjects;

class CAutomationServer final : public QDBusVirtualObject, public ui::IAutomationClients
{
public:
    static constexpr const char* kServiceName = "Orvia.OrviaServer";
    static constexpr const char* kServerPath = "/Orvia";
    // The longest a turn of calls holds the user-interface thread, unless
    // one call takes longer.
    static constexpr std::chrono::milliseconds kTurn{5};

    // Serves the processes that run as `owner` (this process's user unless
    // told otherwise).
    explicit CAutomationServer(uid_t owner = ::getuid());
    ~CAutomationServer() override;

    // Connects to the session bus named by DBUS_SESSION_BUS_ADDRESS and
    // registers the service; false (logged) when the address is no local
    // socket, the bus cannot be reached or the name is taken.
    bool Start();
    // The same on the bus at `address` (tests).
    bool StartOn(const QString& address);
    // Revokes the service and releases every object the clients hold.
    void Stop();
    bool IsRunning() const { return m_running; }
    // Single use (see above); set before Start.
    void SetSingleUse(bool singleUse) { m_singleUse = singleUse; }
    bool IsSingleUse() const { return m_singleUse; }
    // Whether the server holds the well-known name now.
    bool HoldsServiceName() const { return m_running && m_holdsName; }

    // What the server answers a call of `client` to "/Orvia" (whose sender
    // passed the user check): an error name and text, or the reply's values.
    struct ServerAnswer
    {
        QString errorName;
        QString errorText;
        QVariantList values;
        bool IsError() const { return !errorName.isEmpty(); }
    };
    ServerAnswer AnswerServerCall(const QString& interface, const QString& member, const QVariantList& arguments,
                                  const QString& client);

    // Whether every address of a session bus address text is a local socket.
    static bool IsLocalBusAddress(const QString& address);

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

    std::vector<std::shared_ptr<ui::IAutomationClientSink>> ClientSinks() override;

    size_t ObjectCount() const;

private:
    class EventSink;
    struct Turns;

    // Serves the calls that wait, for one turn.
    void ServeTurn();
    void ServeWaiting(const QDBusMessage& message);
    bool CallerIsOurUser(const QDBusMessage& message, const QDBusConnection& connection);
    void Serve(const QDBusMessage& message, const QDBusConnection& connection);
    void ServeServer(const QDBusMessage& message, const QDBusConnection& connection);
    void ServeObject(const QDBusMessage& message, const QDBusConnection& connection);
    void WatchClient(const QString& client);
    void ClientLeft(const QString& client);
    void GiveUpServiceName();
    // Tells the program when the last object went.
    void NoteReleases();
    void LetClientGo(const QString& client);
    int32_t EventId(const QString& name);

    std::unique_ptr<CClientObjects> m_objects;
    std::unique_ptr<QDBusServiceWatcher> m_watcher;
    std::unique_ptr<Turns> m_turns;
    QDBusConnection m_connection;
    QString m_connectionName;
    bool m_running = false;
    bool m_singleUse = false;
    bool m_holdsName = false;
    uid_t m_owner;
    std::vector<QString> m_eventNames;
};

} // namespace orvia::automation
