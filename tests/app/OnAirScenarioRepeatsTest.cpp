// The on-air scenarios again and again: each row run 50 times in a row in
// one program (headless), with fewer frames: the output shows each frame as
// soon as it is drawn, a crawl is followed by the next step after its first
// frames on air, and a repetition starts from what the one before left.
// Air must show exactly the message of each checkpoint every time: nothing
// left over from the plays before, no output that stops answering. The rows
// are shared out over several programs (one suite each, every row in one of
// them), so that each runs in under a minute.

#include "OnAirScenarios.h"

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "output/FrameBufferManager.h"
#include "output/virtual/FrameBufferVirtual.h"
#include "platform/egl/EglContext.h"
#include "platform/prompt/PromptService.h"
#include "support/ProgramArguments.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>

namespace orvia::test::onair {

namespace {

constexpr int kRepetitions = 50;

// The repetition rows of these names, each 50 times.
void RepeatRows(const std::vector<std::string>& names)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr) << "the application object makes its own Qt application";
    std::vector<Row> rows;
    for (const Row& row : RepetitionRows()) {
        if (std::find(names.begin(), names.end(), row.name) != names.end())
            rows.push_back(row);
    }
    ASSERT_EQ(rows.size(), names.size()) << "a row named here is not in the table";
    ScenarioSetup setup;
    std::map<std::string, Reference> references;
    ASSERT_TRUE(setup.MakeReferences(&references, {}, &rows));

    setup.ApplyToThisProcess();
    orvia::test::ProgramArguments commandLine{"--headless"};
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    if (!EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << EglContext::RootError();
    orvia::ServiceOrDefault<PromptService>().SetHeadless(true);
    // Fewer frames' time: the output shows each frame as soon as it is drawn.
    auto* air = dynamic_cast<CFrameBufferVirtual*>(app.GetTimelineDoc()->GetFrameBufferMgr()->GetFrameBuffer(1));
    ASSERT_NE(air, nullptr);
    air->SetOutputState(air->GetOutputState() | CFrameBufferVirtual::kStateUnpaced);
    {
        ScenarioRunner runner(app, setup.TelnetPort(), references);
        runner.SetFrameScale(0.2);
        runner.SetClearBeforeRows(false);
        ASSERT_TRUE(runner.Connect());
        for (const Row& row : rows) {
            for (int repetition = 1; repetition <= kRepetitions; ++repetition) {
                SCOPED_TRACE(row.name + ", repetition " + std::to_string(repetition));
                ASSERT_TRUE(runner.Run(row));
            }
        }
    }
    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace

TEST(OnAirScenarioRepeatsReadsInARow, FiftyTimesEach)
{
    RepeatRows({"1, 2, 3 in a row"});
}

TEST(OnAirScenarioRepeatsOverAStill, FiftyTimesEach)
{
    RepeatRows({"template data over an aired message", "swap between two buffers", "the same message twice"});
}

TEST(OnAirScenarioRepeatsCrawlThenStill, FiftyTimesEach)
{
    RepeatRows({"crawl then still"});
}

TEST(OnAirScenarioRepeatsStillCrawlStill, FiftyTimesEach)
{
    RepeatRows({"still, crawl, still"});
}

TEST(OnAirScenarioRepeatsTakeOff, FiftyTimesEach)
{
    RepeatRows({"read, take, erase, read", "erase from the main frame", "erase from the document"});
}

TEST(OnAirScenarioRepeatsRefusedReads, FiftyTimesEach)
{
    RepeatRows({"a missing message in the middle", "a damaged message in the middle"});
}

TEST(OnAirScenarioRepeatsReadOverACrawl, FiftyTimesEach)
{
    RepeatRows({"a read while a crawl plays"});
}

} // namespace orvia::test::onair
