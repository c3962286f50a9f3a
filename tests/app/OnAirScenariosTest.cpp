// The on-air scenarios headless: the program of this process (COrviaApp
// with --headless) driven over telnet and through its main frame, row after
// row, as an operator and an automation system run a show. Every checkpoint
// compares the frames FB1 publishes with the message played alone on a
// fresh output (references made by fresh programs in this run).

#include "OnAirScenarios.h"

#include "app/OrviaApp.h"
#include "platform/egl/EglContext.h"
#include "platform/prompt/PromptService.h"
#include "support/ProgramArguments.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace orvia::test::onair {

TEST(OnAirScenarios, EveryRowShowsExactlyTheMessageThatShouldBeOnAir)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr) << "the application object makes its own Qt application";
    ScenarioSetup setup;
    std::map<std::string, Reference> references;
    ASSERT_TRUE(setup.MakeReferences(&references));

    setup.ApplyToThisProcess();
    orvia::test::ProgramArguments commandLine{"--headless"};
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    if (!EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << EglContext::RootError();
    orvia::ServiceOrDefault<PromptService>().SetHeadless(true);
    {
        ScenarioRunner runner(app, setup.TelnetPort(), references);
        ASSERT_TRUE(runner.Connect());
        for (const Row& row : CommonRows()) {
            SCOPED_TRACE(row.name);
            EXPECT_TRUE(runner.Run(row));
        }
    }
    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace orvia::test::onair
