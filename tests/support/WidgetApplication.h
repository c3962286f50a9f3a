#pragma once

// The Qt Widgets application of a test program that makes widgets (on the
// offscreen platform the test main chose), made once, with the test's thread
// as the user-interface thread.

#include "platform/threads/UiThread.h"

#include <QApplication>

namespace orvia::test {

inline QApplication& WidgetApplication()
{
    static int argc = 1;
    static char name[] = "orvia-tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        auto* made = new QApplication(argc, argv);
        UiThread::Initialize();
        return made;
    }();
    return *app;
}

} // namespace orvia::test
