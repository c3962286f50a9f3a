#pragma once

// SplashStatus: the status line of the start-up splash. The texts go to the
// splash while it is open and nowhere once it is closed (or when the program
// runs automated, without a splash). With a display the splash is a window
// (CSplashDlg) that shows each text in its status line; every text is also
// written to the log (level 1, channel "SplashScreen"), and, without the
// window (headless), to the standard output, in order.

#include <memory>
#include <string>
#include <vector>

class CSplashDlg;

namespace orvia {

class SplashStatus
{
public:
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
    // The texts shown so far, in order.
    const std::vector<std::string>& Shown() const { return m_shown; }
    // The splash window (null when there is none).
    CSplashDlg* Window() const { return m_window.get(); }
    // How many texts the splash window showed.
    int WindowTextCount() const { return m_windowTexts; }

private:
    std::vector<std::string> m_shown;
    std::unique_ptr<CSplashDlg> m_window;
    int m_windowTexts = 0;
    bool m_open = false;
};

} // namespace orvia
