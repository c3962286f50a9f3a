#include "app/SplashStatus.h"

#include "platform/log/Logger.h"

#include <cstdio>

namespace orvia {

void SplashStatus::Show(const char* text)
{
    if (!m_open)
        return;
    m_shown.emplace_back(text);
    CLogger::Instance().Log(1, "SplashScreen", "Splash: %s", text);
    std::printf("%s\n", text);
    std::fflush(stdout);
}

} // namespace orvia
