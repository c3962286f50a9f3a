#pragma once

// IStartupSplash: the start-up status line, as the output back-ends tell
// the operator which board they are booting ("Booting SD/HD Board %d",
// "Booting External Board %d"). While the splash is open the text shows on
// it; after it, on the main window's status line or only in the log.
// Asked on the user-interface thread.
//
// Implemented by: the application's splash status (src/app/SplashStatus.h),
// installed at start-up (src/app/OrviaAppStartup.cpp)

#include <QString>

namespace orvia {

class IStartupSplash
{
public:
    virtual ~IStartupSplash() = default;
    virtual void ShowStartupText(const QString& text) = 0;
};

} // namespace orvia
