#include "app/SplashStatus.h"

#include "platform/log/Logger.h"
#include "ui/SplashDlg.h"

#include <cstdio>

namespace orvia {

SplashStatus::SplashStatus() = default;

SplashStatus::~SplashStatus()
{
    delete m_window.data();
}

CSplashDlg* SplashStatus::Window() const
{
    return m_window.data();
}

void SplashStatus::Open(bool window)
{
    m_open = true;
    m_windowed = window;
    if (window && !m_window) {
        m_window = new CSplashDlg();
        m_window->show();
    }
}

void SplashStatus::Close()
{
    m_open = false;
    delete m_window.data();
    m_window = nullptr;
}

void SplashStatus::Show(const char* text)
{
    if (!text)
        return;
    // A splash window that closed itself (its time-out) is a closed splash.
    if (!m_open || (m_windowed && !m_window)) {
        ShowAfterSplash(text);
        return;
    }
    m_shown.emplace_back(text);
    CLogger::Instance().Log(1, "SplashScreen", "Splash: %s", text);
    if (m_window) {
        m_window->ShowStatus(QString::fromUtf8(text));
        ++m_windowTexts;
        return;
    }
    // Headless, a cleared status line prints nothing.
    if (text[0] == '\0')
        return;
    std::printf("%s\n", text);
    std::fflush(stdout);
}

void SplashStatus::ShowStartupText(const QString& text)
{
    Show(text.toUtf8().constData());
}

void SplashStatus::ShowAfterSplash(const char* text)
{
    if (text[0] != '\0' && m_afterSplash && m_afterSplash(QString::fromUtf8(text)))
        return;
    CLogger::Instance().Log(1, "SplashScreen", "%s", text);
}

} // namespace orvia
