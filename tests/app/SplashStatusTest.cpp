// The start-up status line: texts go to the open splash, and after it to the
// main window's status line while that is shown, else only to the log.

#include "app/SplashStatus.h"

#include "support/LogCapture.h"

#include "platform/log/Logger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(SplashStatus, AfterTheSplashTextsGoToTheShownMainWindowElseToTheLog)
{
    orvia::test::LogCapture log;
    CLogger::Instance().Enable(true);
    orvia::SplashStatus splash;
    bool mainWindowShown = true;
    std::vector<QString> statusLine;
    splash.SetAfterSplash([&](const QString& text) {
        if (!mainWindowShown)
            return false;
        statusLine.push_back(text);
        return true;
    });

    splash.Open(false);
    splash.Show("Searching for Plugins...");
    splash.Show("");
    EXPECT_EQ(splash.Shown(), (std::vector<std::string>{"Searching for Plugins...", ""}));
    EXPECT_TRUE(statusLine.empty()) << "the splash is up";

    splash.Close();
    splash.Show("Processing startup info...");
    splash.Show("");
    EXPECT_EQ(statusLine, std::vector<QString>{QStringLiteral("Processing startup info...")})
        << "an empty text never reaches the status line";
    mainWindowShown = false;
    splash.Show("Macro Engine Initialized.");
    EXPECT_EQ(statusLine.size(), 1u) << "minimised or hidden: the log only";

    const std::vector<std::string> lines = log.Lines("SplashScreen");
    auto logged = [&](const std::string& text) {
        size_t count = 0;
        for (const std::string& line : lines)
            count += line.size() >= text.size() && line.compare(line.size() - text.size(), text.size(), text) == 0;
        return count;
    };
    EXPECT_EQ(logged("Splash: Searching for Plugins..."), 1u);
    EXPECT_EQ(logged("Splash: "), 1u) << "an empty text is still logged";
    EXPECT_EQ(logged("Macro Engine Initialized."), 1u);
    EXPECT_EQ(logged("Processing startup info..."), 0u) << "the status line logs it on its own channel";
    CLogger::Instance().Enable(false);
}

} // namespace
