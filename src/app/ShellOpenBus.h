#pragma once

// CShellOpenBus: a second `orvia <file>` of the same user hands the open to
// the Orvia that already runs and ends, as the shell's open did over DDE.
// The running program serves "Orvia.Shell" on the session bus (object
// "/Orvia/Shell", interface "Orvia.Shell", method OpenFile(s path) -> b
// opened); only callers of this user are served, only absolute paths taken.
// The open itself is the application's open by name.
//
// User-interface thread only.

#include <QDBusConnection>
#include <QDBusVirtualObject>

#include <functional>

class CShellOpenBus final : public QDBusVirtualObject
{
public:
    static constexpr const char* kServiceName = "Orvia.Shell";
    static constexpr const char* kObjectPath = "/Orvia/Shell";
    static constexpr const char* kInterface = "Orvia.Shell";
    // How long the second program waits for the running one's answer.
    static constexpr int kHandOverTimeoutMs = 30000;

    using OpenFile = std::function<bool(const QString& path)>;

    // Serves the opens on `connection` (the session bus by default); false
    // when the bus or the name cannot be had (the program runs without it).
    bool Start(OpenFile open, const QDBusConnection& connection = QDBusConnection::sessionBus());
    void Stop();
    ~CShellOpenBus() override;

    // The second program's side: asks the running one to open `path` (made
    // absolute first). True when it answered that it opened it; `error`
    // (may be null) says why not.
    static bool HandOver(const QString& path, QString* error,
                         const QDBusConnection& connection = QDBusConnection::sessionBus());

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    OpenFile m_open;
    QDBusConnection m_connection{QString()};
    bool m_running = false;
};
