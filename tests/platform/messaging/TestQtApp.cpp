#include "platform/messaging/TestQtApp.h"

#include "platform/threads/UiThread.h"

#include <QCoreApplication>

namespace orvia::test {

QCoreApplication& EnsureUiThread()
{
    static int argc = 1;
    static char name[] = "orvia_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app =
        QCoreApplication::instance() ? QCoreApplication::instance() : new QCoreApplication(argc, argv);
    UiThread::Initialize();
    return *app;
}

} // namespace orvia::test
