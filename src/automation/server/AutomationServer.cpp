#include "automation/server/AutomationServer.h"

#include "automation/root/OrviaObject.h"
#include "automation/root/PlaylistLock.h"
#include "automation/ports/ServerLifetime.h"
#include "automation/server/ClientObjects.h"
#include "automation/server/DBusValues.h"
#include "automation/server/OutArguments.h"
#include "platform/dispatch/DispatchObject.h"
#include "platform/log/Logger.h"
#include "ui/texttools/WideRichEdit.h"

#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QHash>
#include <QStringList>
#include <QTimer>

#include <deque>

#include <unistd.h>

namespace orvia::automation {

// One row of Members(): (siu) name, id, the invoke flags the member takes.
struct DBusMemberRow
{
    QString name;
    int32_t id = 0;
    uint32_t flags = 0;
};

QDBusArgument& operator<<(QDBusArgument& argument, const DBusMemberRow& row)
{
    argument.beginStructure();
    argument << row.name << row.id << row.flags;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMemberRow& row)
{
    argument.beginStructure();
    argument >> row.name >> row.id >> row.flags;
    argument.endStructure();
    return argument;
}

} // namespace orvia::automation

Q_DECLARE_METATYPE(orvia::automation::DBusMemberRow)

namespace orvia::automation {

namespace {

constexpr const char* kLogChannel = "Automation";
// The lines of the server's own two calls go where the plug-in host's do.
constexpr const char* kClientChannel = "Plugin";
const QString kServerInterface = QStringLiteral("Orvia.Server");
const QString kDispatchInterface = QStringLiteral("Orvia.Dispatch");
const QString kEventsInterface = QStringLiteral("Orvia.Events");
const QString kDispatchError = QStringLiteral("Orvia.Error.Dispatch");
const QString kAccessDenied = QStringLiteral("org.freedesktop.DBus.Error.AccessDenied");
const QString kUnknownObject = QStringLiteral("org.freedesktop.DBus.Error.UnknownObject");
const QString kUnknownMethod = QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod");
const QString kInvalidArgs = QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs");
const QString kConnectionName = QStringLiteral("orvia-automation-server");
// The uids of the senders seen (a unique bus name is never given twice
// while the bus runs) are kept up to this many.
constexpr qsizetype kSenderUidsKept = 4096;
constexpr uint16_t kAllInvokeFlags = DISPATCH_METHOD | DISPATCH_PROPERTYGET | DISPATCH_PROPERTYPUT;

const char* const kServerIntrospection =
    "  <interface name=\"Orvia.Server\">\n"
    "    <method name=\"CreateObject\"><arg direction=\"out\" type=\"o\"/></method>\n"
    "    <method name=\"Shutdown\"/>\n"
    "    <method name=\"DdeExecute\"><arg direction=\"in\" type=\"s\"/><arg direction=\"out\" type=\"b\"/></method>\n"
    "  </interface>\n"
    "  <interface name=\"Orvia.Events\">\n"
    "    <signal name=\"Event\"><arg type=\"s\"/><arg type=\"i\"/><arg type=\"av\"/></signal>\n"
    "  </interface>\n";
const char* const kObjectIntrospection =
    "  <interface name=\"Orvia.Dispatch\">\n"
    "    <method name=\"GetIDsOfNames\"><arg direction=\"in\" type=\"as\"/><arg direction=\"out\" type=\"ai\"/></method>\n"
    "    <method name=\"Invoke\"><arg direction=\"in\" type=\"s\"/><arg direction=\"in\" type=\"u\"/>"
    "<arg direction=\"in\" type=\"av\"/><arg direction=\"out\" type=\"v\"/><arg direction=\"out\" type=\"av\"/>"
    "</method>\n"
    "    <method name=\"InvokeById\"><arg direction=\"in\" type=\"i\"/><arg direction=\"in\" type=\"u\"/>"
    "<arg direction=\"in\" type=\"av\"/><arg direction=\"out\" type=\"v\"/><arg direction=\"out\" type=\"av\"/>"
    "</method>\n"
    "    <method name=\"Members\"><arg direction=\"out\" type=\"a(siu)\"/></method>\n"
    "    <method name=\"Release\"/>\n"
    "  </interface>\n";

QString DispatchErrorText(HRESULT hr, const DispatchError& error)
{
    const HRESULT code = hr == DISP_E_EXCEPTION && error.code != S_OK ? error.code : hr;
    QString text = QString::asprintf("0x%08X", static_cast<uint32_t>(code));
    if (hr == DISP_E_EXCEPTION && !error.text.isEmpty())
        text += QStringLiteral(": ") + error.text;
    else if (hr == DISP_E_TYPEMISMATCH || hr == DISP_E_PARAMNOTFOUND)
        text += QString::asprintf(": argument %u", error.argumentError);
    return text;
}

uint16_t AcceptedFlags(DispatchMemberKind kind)
{
    switch (kind) {
    case DispatchMemberKind::Method: return DISPATCH_METHOD;
    case DispatchMemberKind::PropertyGet: return DISPATCH_PROPERTYGET;
    case DispatchMemberKind::PropertyPut: return DISPATCH_PROPERTYPUT;
    default: return DISPATCH_PROPERTYGET | DISPATCH_PROPERTYPUT;
    }
}

} // namespace

// One client as the main window's plug-in events reach it.
class CAutomationServer::EventSink final : public ui::IAutomationClientSink
{
public:
    EventSink(CAutomationServer& server, QString client) : m_server(server), m_client(std::move(client)) {}

    bool FindEvent(const QString& name, int32_t* dispatchId) override
    {
        *dispatchId = m_server.EventId(name);
        return true;
    }

    HRESULT InvokeEvent(int32_t dispatchId, const std::vector<Variant>& arguments) override
    {
        if (!m_server.m_running || dispatchId < 1 || static_cast<size_t>(dispatchId) > m_server.m_eventNames.size())
            return E_FAIL;
        QDBusMessage signal = QDBusMessage::createTargetedSignal(m_client, QString::fromLatin1(kServerPath),
                                                                 kEventsInterface, QStringLiteral("Event"));
        QDBusArgument values;
        values.beginArray(QMetaType::fromType<QDBusVariant>());
        for (const Variant& argument : arguments)
            values << QDBusVariant(ToDBusValue(argument, {}));
        values.endArray();
        signal << m_server.m_eventNames[static_cast<size_t>(dispatchId - 1)] << dispatchId
               << QVariant::fromValue(values);
        return m_server.m_connection.send(signal) ? S_OK : E_FAIL;
    }

private:
    CAutomationServer& m_server;
    QString m_client;
};

// What waits for the next turn: calls, and clients that left after them.
struct CAutomationServer::Turns
{
    struct Waiting
    {
        QDBusMessage call;
        QString leftClient; // set instead of a call: the client left the bus
    };
    std::deque<Waiting> waiting;
    QTimer next;
    // The uid of each sender seen, so that a call costs no question to the
    // bus daemon.
    QHash<QString, uint> senderUids;
};

CAutomationServer::CAutomationServer(uid_t owner)
    : m_objects(std::make_unique<CClientObjects>()), m_turns(std::make_unique<Turns>()), m_connection(QString()),
      m_owner(owner)
{
    m_turns->next.setSingleShot(true);
    m_turns->next.setInterval(0);
    QObject::connect(&m_turns->next, &QTimer::timeout, this, [this] { ServeTurn(); });
}

CAutomationServer::~CAutomationServer()
{
    Stop();
}

bool CAutomationServer::IsLocalBusAddress(const QString& address)
{
    const QStringList entries = address.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (entries.isEmpty())
        return false;
    for (const QString& entry : entries) {
        if (entry.section(QLatin1Char(':'), 0, 0).trimmed() != QLatin1String("unix"))
            return false;
    }
    return true;
}

bool CAutomationServer::Start()
{
    return StartOn(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"));
}

bool CAutomationServer::StartOn(const QString& address)
{
    CLogger& logger = CLogger::Instance();
    if (m_running)
        return true;
    if (!IsLocalBusAddress(address)) {
        logger.Log(7, kLogChannel,
                   "The automation server stays off: the session bus address is not a local socket (unix:)");
        return false;
    }
    qDBusRegisterMetaType<DBusMemberRow>();
    qDBusRegisterMetaType<QList<DBusMemberRow>>();
    m_connectionName = kConnectionName;
    m_connection = QDBusConnection::connectToBus(address, m_connectionName);
    if (!m_connection.isConnected()) {
        logger.Log(7, kLogChannel, "The automation server stays off: the session bus cannot be reached (%s)",
                   m_connection.lastError().message().toUtf8().constData());
        QDBusConnection::disconnectFromBus(m_connectionName);
        return false;
    }
    if (!m_connection.registerVirtualObject(QString::fromLatin1(kServerPath), this, QDBusConnection::SubPath)) {
        logger.Log(7, kLogChannel, "The automation server stays off: its objects cannot be registered");
        QDBusConnection::disconnectFromBus(m_connectionName);
        return false;
    }
    if (!m_connection.registerService(QString::fromLatin1(kServiceName))) {
        logger.Log(7, kLogChannel, "The automation server stays off: the bus name %s is taken", kServiceName);
        m_connection.unregisterObject(QString::fromLatin1(kServerPath), QDBusConnection::UnregisterTree);
        QDBusConnection::disconnectFromBus(m_connectionName);
        return false;
    }
    m_holdsName = true;
    m_watcher = std::make_unique<QDBusServiceWatcher>(QString(), m_connection,
                                                      QDBusServiceWatcher::WatchForUnregistration);
    QObject::connect(m_watcher.get(), &QDBusServiceWatcher::serviceUnregistered, this,
                     [this](const QString& client) { ClientLeft(client); });
    m_running = true;
    logger.Log(1, kLogChannel, "The automation server runs as %s (%s use)", kServiceName,
               m_singleUse ? "single" : "multiple");
    return true;
}

void CAutomationServer::Stop()
{
    if (!m_running)
        return;
    m_running = false;
    m_turns->next.stop();
    m_turns->waiting.clear();
    m_turns->senderUids.clear();
    m_watcher.reset();
    if (m_holdsName)
        m_connection.unregisterService(QString::fromLatin1(kServiceName));
    m_holdsName = false;
    m_connection.unregisterObject(QString::fromLatin1(kServerPath), QDBusConnection::UnregisterTree);
    m_objects->Clear();
    QDBusConnection::disconnectFromBus(m_connectionName);
    m_connection = QDBusConnection(QString());
    CLogger::Instance().Log(1, kLogChannel, "The automation server is revoked");
}

size_t CAutomationServer::ObjectCount() const
{
    return m_objects->Count();
}

QString CAutomationServer::introspect(const QString& path) const
{
    if (path == QLatin1String(kServerPath))
        return QString::fromLatin1(kServerIntrospection);
    if (path.startsWith(QLatin1String(CClientObjects::kPathPrefix)))
        return QString::fromLatin1(kObjectIntrospection);
    return QString();
}

bool CAutomationServer::CallerIsOurUser(const QDBusMessage& message, const QDBusConnection& connection)
{
    const QString sender = message.service();
    auto known = m_turns->senderUids.constFind(sender);
    if (known == m_turns->senderUids.constEnd()) {
        QDBusConnectionInterface* bus = connection.interface();
        if (!bus)
            return false;
        const QDBusReply<uint> uid = bus->serviceUid(sender);
        if (!uid.isValid())
            return false;
        if (m_turns->senderUids.size() >= kSenderUidsKept)
            m_turns->senderUids.clear();
        known = m_turns->senderUids.insert(sender, uid.value());
    }
    return known.value() == static_cast<uint>(m_owner);
}

bool CAutomationServer::handleMessage(const QDBusMessage& message, const QDBusConnection&)
{
    if (message.type() != QDBusMessage::MethodCallMessage)
        return false;
    m_turns->waiting.push_back({message, QString()});
    if (!m_turns->next.isActive())
        m_turns->next.start();
    return true;
}

void CAutomationServer::ServeTurn()
{
    const auto end = std::chrono::steady_clock::now() + kTurn;
    do {
        if (m_turns->waiting.empty() || !m_running)
            return;
        // Taken off first: a call that waits with the loop turning may see
        // the next turn start inside it.
        Turns::Waiting item = std::move(m_turns->waiting.front());
        m_turns->waiting.pop_front();
        if (item.leftClient.isEmpty())
            ServeWaiting(item.call);
        else
            LetClientGo(item.leftClient);
    } while (std::chrono::steady_clock::now() < end);
    if (!m_turns->waiting.empty() && !m_turns->next.isActive())
        m_turns->next.start();
}

void CAutomationServer::ServeWaiting(const QDBusMessage& message)
{
    if (!CallerIsOurUser(message, m_connection)) {
        m_connection.send(message.createErrorReply(kAccessDenied, QStringLiteral("Only this user's processes may call")));
        return;
    }
    Serve(message, m_connection);
}

void CAutomationServer::Serve(const QDBusMessage& message, const QDBusConnection& connection)
{
    if (message.path() == QLatin1String(kServerPath))
        ServeServer(message, connection);
    else
        ServeObject(message, connection);
}

void CAutomationServer::ServeServer(const QDBusMessage& message, const QDBusConnection& connection)
{
    const ServerAnswer answer =
        AnswerServerCall(message.interface(), message.member(), message.arguments(), message.service());
    // A single-use server has had its client: the next one starts another
    // program. The name goes before the answer does, so that a call the
    // client makes once it has its object cannot reach this program through
    // the name any more. This client keeps calling the unique name that
    // answered it.
    const bool madeRoot = !answer.IsError() && message.member() == QLatin1String("CreateObject");
    if (madeRoot && m_singleUse && m_holdsName)
        GiveUpServiceName();
    connection.send(answer.IsError() ? message.createErrorReply(answer.errorName, answer.errorText)
                                     : message.createReply(answer.values));
}

CAutomationServer::ServerAnswer CAutomationServer::AnswerServerCall(const QString& interface, const QString& member,
                                                                    const QVariantList& arguments,
                                                                    const QString& client)
{
    ServerAnswer answer;
    const bool dde = interface == kServerInterface && member == QLatin1String("DdeExecute")
                     && arguments.size() == 1 && arguments.first().typeId() == QMetaType::QString;
    const bool known = dde || (interface == kServerInterface && arguments.isEmpty()
                               && (member == QLatin1String("CreateObject") || member == QLatin1String("Shutdown")));
    if (!known) {
        answer.errorName = kUnknownMethod;
        answer.errorText = QStringLiteral("Orvia.Server has CreateObject(), Shutdown() and DdeExecute(s)");
        return answer;
    }
    CLogger& logger = CLogger::Instance();
    if (dde) {
        // The shell's document command, for the text field that has the
        // focus (the caller passed the same-user check).
        auto* field = dynamic_cast<orvia::ui::CWideRichEdit*>(QApplication::focusWidget());
        const bool done = field && field->ExecuteDde(arguments.first().toString());
        logger.Log(3, kClientChannel, "DDE execute for the focused text field: %s", done ? "done" : "not handled");
        answer.values.push_back(done);
        return answer;
    }
    if (member == QLatin1String("Shutdown")) {
        logger.Log(3, kClientChannel, "Server is shutting down...");
        if (IServerLifetime* lifetime = ServerLifetime())
            lifetime->ShutdownRequested();
        return answer;
    }
    logger.Log(1, kClientChannel, "Client obtaining Orvia interface");
    auto* root = new COrviaObject; // its context stays "::"
    root->SetBusClient(client);
    const QString path = m_objects->Add(root, client);
    WatchClient(client);
    answer.values.push_back(QVariant::fromValue(QDBusObjectPath(path)));
    return answer;
}

void CAutomationServer::GiveUpServiceName()
{
    m_holdsName = false;
    if (!m_connection.unregisterService(QString::fromLatin1(kServiceName))) {
        CLogger::Instance().Log(7, kLogChannel, "The single-use automation server could not give up %s",
                                kServiceName);
        return;
    }
    CLogger::Instance().Log(1, kLogChannel,
                            "The single-use automation server gave up %s: it serves its client as %s", kServiceName,
                            m_connection.baseService().toUtf8().constData());
}

void CAutomationServer::ServeObject(const QDBusMessage& message, const QDBusConnection& connection)
{
    const QString client = message.service();
    CDispatchObject* object = m_objects->Find(message.path(), client);
    if (!object) {
        connection.send(message.createErrorReply(kUnknownObject, QStringLiteral("No such object of this client")));
        return;
    }
    if (message.interface() != kDispatchInterface) {
        connection.send(message.createErrorReply(kUnknownMethod, QStringLiteral("Objects answer Orvia.Dispatch")));
        return;
    }
    const QString member = message.member();
    const QString signature = message.signature();
    const QVariantList arguments = message.arguments();

    if (member == QLatin1String("Release") && signature.isEmpty()) {
        m_objects->Release(message.path(), client);
        connection.send(message.createReply());
        NoteReleases();
        return;
    }
    if (member == QLatin1String("Members") && signature.isEmpty()) {
        QList<DBusMemberRow> rows;
        const CDispatchMap& map = object->DispatchMap();
        uint16_t steps = 0;
        for (const CDispatchMap* level = &map; level; level = level->Base(), ++steps) {
            const auto& members = level->Members();
            for (size_t i = 0; i < members.size(); ++i) {
                if (map.FindName(members[i].name) != MakeDispId(steps, static_cast<uint16_t>(i)))
                    continue; // hidden by a member of the same name nearer the object's class
                rows.push_back({members[i].name, MakeDispId(steps, static_cast<uint16_t>(i)),
                                static_cast<uint32_t>(AcceptedFlags(members[i].kind))});
            }
        }
        connection.send(message.createReply(QVariant::fromValue(rows)));
        return;
    }
    if (member == QLatin1String("GetIDsOfNames") && signature == QLatin1String("as")) {
        const QStringList names = arguments.value(0).toStringList();
        std::vector<QString> wanted(names.begin(), names.end());
        std::vector<DISPID> ids;
        const HRESULT hr = object->GetIDsOfNames(wanted, &ids);
        if (Failed(hr)) {
            connection.send(message.createErrorReply(kDispatchError, DispatchErrorText(hr, {})));
            return;
        }
        QList<int> reply(ids.begin(), ids.end());
        connection.send(message.createReply(QVariant::fromValue(reply)));
        return;
    }
    const bool byName = member == QLatin1String("Invoke") && signature == QLatin1String("suav");
    const bool byId = member == QLatin1String("InvokeById") && signature == QLatin1String("iuav");
    if (!byName && !byId) {
        connection.send(message.createErrorReply(kUnknownMethod,
                                                 QStringLiteral("Orvia.Dispatch has GetIDsOfNames(as), Invoke(suav), "
                                                                "InvokeById(iuav), Members() and Release()")));
        return;
    }
    const uint flags = arguments.value(1).toUInt();
    if (flags == 0 || (flags & ~static_cast<uint>(kAllInvokeFlags)) != 0) {
        connection.send(message.createErrorReply(kInvalidArgs, QStringLiteral("Invoke flags: 1 method, 2 get, 4 put")));
        return;
    }
    bool unknownObject = false;
    DBusValueReader reader([&](const QString& path) {
        CDispatchObject* found = m_objects->Find(path, client);
        if (!found)
            unknownObject = true;
        return found;
    });
    std::vector<Variant> values;
    const QDBusArgument list = arguments.value(2).value<QDBusArgument>();
    list.beginArray();
    HRESULT hr = S_OK;
    while (!list.atEnd() && Succeeded(hr)) {
        Variant value;
        hr = reader.Read(list.asVariant(), &value);
        values.push_back(std::move(value));
    }
    list.endArray();
    if (unknownObject) {
        connection.send(message.createErrorReply(kUnknownObject, QStringLiteral("An argument names no object of this client")));
        return;
    }
    DispatchError error;
    if (Succeeded(hr)) {
        const CDispatchMap& map = object->DispatchMap();
        const DISPID id = byName ? map.FindName(arguments.value(0).toString()) : arguments.value(0).toInt();
        const COutArguments outs(id == DISPID_UNKNOWN ? nullptr : map.FindId(id),
                                 (flags & DISPATCH_PROPERTYPUT) != 0, values);
        // The object stays alive through the call even if a nested call releases it.
        object->AddRef();
        Variant result;
        hr = byName ? object->InvokeByName(arguments.value(0).toString(), static_cast<uint16_t>(flags),
                                           std::move(values), &result, &error)
                    : object->Invoke(id, static_cast<uint16_t>(flags), std::move(values), &result, &error);
        object->Release();
        if (Succeeded(hr)) {
            const ObjectExporter exporter = [&](CDispatchObject* handed) {
                WatchClient(client);
                return m_objects->Add(handed, client);
            };
            const QVariant reply = ToDBusValue(result, exporter);
            QDBusArgument outValues;
            outValues.beginArray(QMetaType::fromType<QDBusVariant>());
            for (const Variant& out : outs.Values())
                outValues << QDBusVariant(ToDBusValue(out, exporter));
            outValues.endArray();
            connection.send(
                message.createReply(QVariantList{QVariant::fromValue(QDBusVariant(reply)), QVariant::fromValue(outValues)}));
            return;
        }
    }
    connection.send(message.createErrorReply(kDispatchError, DispatchErrorText(hr, error)));
}

void CAutomationServer::WatchClient(const QString& client)
{
    if (m_watcher && !m_watcher->watchedServices().contains(client))
        m_watcher->addWatchedService(client);
}

void CAutomationServer::ClientLeft(const QString& client)
{
    // Its calls that still wait are served first, as they came before.
    if (!m_turns->waiting.empty()) {
        m_turns->waiting.push_back({QDBusMessage(), client});
        return;
    }
    LetClientGo(client);
}

void CAutomationServer::LetClientGo(const QString& client)
{
    m_turns->senderUids.remove(client);
    const size_t released = m_objects->ReleaseAll(client);
    // Its places in the playlist lock go with it: a client that vanished
    // while it held the lock would otherwise hold it for ever.
    if (CPlaylistLock* lock = PlaylistLock())
        lock->ForgetOwner(client);
    if (m_watcher)
        m_watcher->removeWatchedService(client);
    CLogger::Instance().Log(1, kLogChannel, "An automation client left the bus: %zu objects released", released);
    if (released > 0)
        NoteReleases();
}

void CAutomationServer::NoteReleases()
{
    if (!m_running || m_objects->Count() > 0)
        return;
    CLogger::Instance().Log(1, kLogChannel, "No automation client holds an object");
    if (IServerLifetime* lifetime = ServerLifetime())
        lifetime->LastObjectReleased();
}

int32_t CAutomationServer::EventId(const QString& name)
{
    for (size_t i = 0; i < m_eventNames.size(); ++i) {
        if (m_eventNames[i].compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int32_t>(i + 1);
    }
    m_eventNames.push_back(name);
    return static_cast<int32_t>(m_eventNames.size());
}

std::vector<std::shared_ptr<ui::IAutomationClientSink>> CAutomationServer::ClientSinks()
{
    std::vector<std::shared_ptr<ui::IAutomationClientSink>> sinks;
    if (!m_running)
        return sinks;
    for (const QString& client : m_objects->Owners())
        sinks.push_back(std::make_shared<EventSink>(*this, client));
    return sinks;
}

} // namespace orvia::automation
