#include "app/SplashStatus.h"

#include "platform/log/Logger.h"
#include "ui/SplashDlg.h"

#include <cstdio>

namespace orvia {

SplashStatus::SplashStatus() = default;

SplashStatus::~SplashStatus() = default;

void SplashStatus::Open(bool window)
{
    m_open = true;
    if (window && !m_window) {
        m_window = std::make_unique<CSplashDlg>();
        m_window->show();
    }
}

void SplashStatus::Close()
{
    m_open = false;
    m_window.reset();
}

void SplashStatus::Show(const char* text)
{
    if (!m_open)
        return;
    m_shown.emplace_back(text);
    CLogger::Instance().Log(1, "SplashScreen", "Splash: %s", text);
    if (m_window) {
        m_window->ShowStatus(QString::fromUtf8(text));
        ++m_windowTexts;
        return;
    }
    std::printf("%s\n", text);
    std::fflush(stdout);
}

} // namespace orvia
