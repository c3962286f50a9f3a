#pragma once

// The widget application a canvas benchmark runs in: Qt's offscreen platform
// unless the environment names another, and this thread as the program's
// user-interface thread.

#include "platform/threads/UiThread.h"

#include <QApplication>

#include <cstdlib>
#include <memory>

inline std::unique_ptr<QApplication> MakeOffscreenApplication()
{
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    auto app = std::make_unique<QApplication>(argc, argv);
    orvia::UiThread::Initialize();
    return app;
}
