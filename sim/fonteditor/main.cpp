// orvia-fonteditor-sim: the simulated custom font editor (SimFontEditor.h)
// on the session bus named by DBUS_SESSION_BUS_ADDRESS. Prints "ready" once
// it serves; ends with 1 when the bus or the service name cannot be had.

#include "SimFontEditor.h"

#include <QCoreApplication>
#include <QDBusConnection>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    CSimFontEditor editor;
    if (!bus.isConnected() || !bus.registerVirtualObject(QStringLiteral("/CFE"), &editor, QDBusConnection::SubPath)
        || !bus.registerService(QStringLiteral("CFE.Application"))) {
        std::fprintf(stderr, "orvia-fonteditor-sim: cannot serve CFE.Application on the session bus\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return application.exec();
}
