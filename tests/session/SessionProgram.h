#pragma once

// The automation server as another program of the same user meets it: the
// orvia program started for an automation client on the session bus of the
// test (the test runs under dbus-run-session, a bus of its own), and a
// client of it on one bus connection (objects belong to the connection that
// got them).

#include "support/TempDir.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace orvia::test::session {

inline constexpr uint kMethod = 1;
inline constexpr uint kGet = 2;
inline constexpr uint kPut = 4;
inline const QString kService = QStringLiteral("Orvia.OrviaServer");
inline const QString kDispatch = QStringLiteral("Orvia.Dispatch");

inline QCoreApplication& ClientApplication()
{
    static int argc = 1;
    static char name[] = "orvia_tests_automation_session";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app =
        QCoreApplication::instance() ? QCoreApplication::instance() : new QCoreApplication(argc, argv);
    return *app;
}

inline std::string LogsFolder()
{
    return std::string(std::getenv("XDG_STATE_HOME")) + "/Orvia/logs";
}

// Every log file of the program so far.
inline std::string Logs()
{
    std::string all;
    if (!std::filesystem::exists(LogsFolder()))
        return all;
    for (const auto& entry : std::filesystem::directory_iterator(LogsFolder()))
        all += orvia::test::readFile(entry.path().string());
    return all;
}

// "IgnoreEvent24" set: a frame buffer's Stop is not done and says so.
inline const std::string kIgnoreStops = "[HKEY_CURRENT_USER\\Software\\Pelmar\\Orvia\\Settings]\r\n"
                                        "\"IgnoreEvent24\"=dword:00000001\r\n";

// The orvia program for an automation client ("--headless -FORCESERVER"
// unless told otherwise), with logging on, the copy of the sample messages
// as its message folder (sample 2, a crawl of 384 frames, saved as message
// 42 as an automation system would name it) and the registry text
// `settings` beside those (by default "IgnoreEvent24" set). Stopped with
// SIGTERM when the object goes.
class AutomatedProgram
{
public:
    explicit AutomatedProgram(const std::string& settings = kIgnoreStops,
                              std::vector<std::string> arguments = {"--headless", "-FORCESERVER"})
    {
        const std::string samples = orvia::test::testDataDir() + "/../../samples/messages";
        for (const auto& entry : std::filesystem::directory_iterator(samples))
            std::filesystem::copy_file(entry.path(), m_messages.file(entry.path().filename().string()));
        std::filesystem::copy_file(m_messages.file("00000002.orv"), m_messages.file("00000042.orv"));
        std::filesystem::remove_all(LogsFolder());
        std::ofstream(std::getenv("ORVIA_REGISTRY"), std::ios::trunc)
            << "Windows Registry Editor Version 5.00\r\n\r\n"
            << "[HKEY_CURRENT_USER\\Software\\Pelmar\\Orvia\\Preference]\r\n"
            << "\"ENABLE LOGGING\"=dword:00000001\r\n"
            << "\"MESSAGES\"=\"" << m_messages.path() << "\"\r\n\r\n"
            << settings;
        std::string program = orvia::test::buildDir() + "/bin/orvia";
        std::vector<char*> argv{program.data()};
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        m_pid = fork();
        if (m_pid == 0) {
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDOUT_FILENO);
            execv(program.c_str(), argv.data());
            _exit(127);
        }
    }
    ~AutomatedProgram() { Stop(); }
    // Ends the program with SIGTERM; its exit code (128 + the signal when a
    // signal ended it, -1 when it was not running).
    int Stop()
    {
        if (m_pid <= 0)
            return -1;
        kill(m_pid, SIGTERM);
        int status = 0;
        bool ended = false;
        for (int i = 0; i < 300 && !(ended = waitpid(m_pid, &status, WNOHANG) == m_pid); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!ended) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, &status, 0);
        }
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    bool Running() const { return m_pid > 0 && waitpid(m_pid, nullptr, WNOHANG) == 0; }
    // Waits up to `seconds` for the program to end on its own; its exit code
    // (as Stop gives it), or -1 when it still runs (it is left running).
    int WaitForExit(int seconds)
    {
        if (m_pid <= 0)
            return -1;
        int status = 0;
        for (int i = 0; i < seconds * 10; ++i) {
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return -1;
    }
    std::string MessagesFolder() const { return m_messages.path(); }

private:
    orvia::test::TempDir m_messages;
    pid_t m_pid = -1;
};

// A client's one connection to the session bus, calling the server's objects.
// Its first call goes to the service's name; every later one to the unique
// name that answered it, as a client of a single-use program must (the
// program gives the service's name up after its first client).
class Client
{
public:
    Client() : m_bus(QDBusConnection::sessionBus()) {}
    explicit Client(QDBusConnection bus) : m_bus(std::move(bus)) {}

    bool WaitForServer(const AutomatedProgram& program)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline && program.Running()) {
            if (m_bus.interface()->isServiceRegistered(kService).value())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    QString CreateObject()
    {
        const QDBusMessage reply = Call(QStringLiteral("/Orvia"), QStringLiteral("Orvia.Server"),
                                        QStringLiteral("CreateObject"), {});
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        return reply.arguments().value(0).value<QDBusObjectPath>().path();
    }
    // A member's reply; the result is Value(reply).
    QDBusMessage Invoke(const QString& path, const char* name, uint flags, const QVariantList& values = {})
    {
        QDBusArgument list;
        list.beginArray(QMetaType::fromType<QDBusVariant>());
        for (const QVariant& value : values)
            list << QDBusVariant(value);
        list.endArray();
        return Call(path, kDispatch, QStringLiteral("Invoke"),
                    {QString::fromLatin1(name), flags, QVariant::fromValue(list)});
    }
    // A member called by its id.
    QDBusMessage InvokeById(const QString& path, int id, uint flags, const QVariantList& values = {})
    {
        QDBusArgument list;
        list.beginArray(QMetaType::fromType<QDBusVariant>());
        for (const QVariant& value : values)
            list << QDBusVariant(value);
        list.endArray();
        return Call(path, kDispatch, QStringLiteral("InvokeById"), {id, flags, QVariant::fromValue(list)});
    }
    static QVariant Value(const QDBusMessage& reply)
    {
        return reply.arguments().value(0).value<QDBusVariant>().variant();
    }
    // The events the server sends this client go to `receiver`'s `slot`
    // (an "Orvia.Events.Event" signal: s name, i id, av arguments).
    bool Listen(QObject* receiver, const char* slot)
    {
        return m_bus.connect(QString(), QStringLiteral("/Orvia"), QStringLiteral("Orvia.Events"),
                             QStringLiteral("Event"), receiver, slot);
    }
    // An object a member handed out: its path ("/" for null).
    static QString PathOf(const QDBusMessage& reply) { return Value(reply).value<QDBusObjectPath>().path(); }

    QDBusMessage Call(const QString& path, const QString& interface, const QString& member,
                      const QVariantList& arguments)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(m_server.isEmpty() ? kService : m_server, path, interface,
                                                           member);
        call.setArguments(arguments);
        const QDBusMessage reply = m_bus.call(call, QDBus::Block, 120000);
        if (m_server.isEmpty() && reply.type() == QDBusMessage::ReplyMessage)
            m_server = reply.service();
        return reply;
    }
    // The unique name of the program that answered (empty before).
    const QString& Server() const { return m_server; }
    QDBusConnection& Bus() { return m_bus; }

private:
    QDBusConnection m_bus;
    QString m_server;
};

// The bytes of a message data block as the server hands it out: an array
// of variants, each an (kind, value) structure of kind VT_I1.
inline QByteArray BlockBytes(const QVariant& value)
{
    QByteArray bytes;
    const QDBusArgument array = value.value<QDBusArgument>();
    array.beginArray();
    while (!array.atEnd()) {
        QDBusVariant element;
        array >> element;
        const QDBusArgument structure = element.variant().value<QDBusArgument>();
        ushort kind = 0;
        QDBusVariant byte;
        structure.beginStructure();
        structure >> kind >> byte;
        structure.endStructure();
        bytes.append(static_cast<char>(byte.variant().toInt()));
    }
    array.endArray();
    return bytes;
}

} // namespace orvia::test::session
