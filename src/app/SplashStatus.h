#pragma once

// SplashStatus: the status line of the start-up splash. The texts go to the
// splash while it is open and nowhere once it is closed (or when the program
// runs automated, without a splash). Until the splash window is built, and
// in headless mode, each text is written to the log (level 1, channel
// "SplashScreen") and to the standard output, in order.

#include <string>
#include <vector>

namespace orvia {

class SplashStatus
{
public:
    void Open() { m_open = true; }
    void Close() { m_open = false; }
    bool IsOpen() const { return m_open; }
    void Show(const char* text);
    // The texts shown so far, in order.
    const std::vector<std::string>& Shown() const { return m_shown; }

private:
    std::vector<std::string> m_shown;
    bool m_open = false;
};

} // namespace orvia
