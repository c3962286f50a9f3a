#pragma once

// SplashStatus: the status line of start-up. While the splash is open the
// texts go to it: with a display to the splash window (CSplashDlg), which
// shows each one in its status line; headless to the standard output. Each
// is logged as "Splash: <text>" (level 1, channel "SplashScreen").
//
// Once the splash is closed (or when the program runs automated and never
// opened it), a text that is not empty goes to the main window's status line
// in green when the main window is shown and not minimised (the after-splash
// route the application gives, which logs it on "StatusText"); every other
// text is only logged on "SplashScreen" as it is.

#include "output/ports/StartupSplash.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <string>
#include <vector>

class CSplashDlg;

namespace orvia {

class SplashStatus : public IStartupSplash
{
public:
    // Shows a text on the main window's status line; false when the main
    // window is missing, hidden or minimised.
    using AfterSplash = std::function<bool(const QString& text)>;

    SplashStatus();
    ~SplashStatus();
    SplashStatus(const SplashStatus&) = delete;
    SplashStatus& operator=(const SplashStatus&) = delete;

    // With `window`, the splash window is made and shown.
    void Open(bool window = false);
    // The splash window, when there is one, goes.
    void Close();
    bool IsOpen() const { return m_open; }
    void Show(const char* text);
    // The output back-ends' texts (booting a board), shown as Show does.
    void ShowStartupText(const QString& text) override;
    void SetAfterSplash(AfterSplash route) { m_afterSplash = std::move(route); }
    // The texts the splash showed so far, in order.
    const std::vector<std::string>& Shown() const { return m_shown; }
    // The splash window (null when there is none).
    CSplashDlg* Window() const;
    // How many texts the splash window showed.
    int WindowTextCount() const { return m_windowTexts; }

private:
    void ShowAfterSplash(const char* text);

    std::vector<std::string> m_shown;
    QPointer<CSplashDlg> m_window;
    AfterSplash m_afterSplash;
    int m_windowTexts = 0;
    bool m_open = false;
    bool m_windowed = false;
};

} // namespace orvia
