// The program's text windows on the glyph pages it installs at start-up: a
// message read over telnet a second time finds its glyphs drawn (nothing is
// rasterised again, no page is added), and the pages of its faces stay in
// use by the windows on air.

#include "OnAirScenarios.h"

#include "app/OrviaApp.h"
#include "platform/egl/EglContext.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "support/ProgramArguments.h"
#include "text/engine2d/glyphs/GlyphPageStore.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace orvia::test::onair {

namespace {

TEST(SharedGlyphPagesOnAir, AMessageReadAgainRasterisesNothingAgain)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr) << "the application object makes its own Qt application";
    ScenarioSetup setup;
    setup.ApplyToThisProcess();
    orvia::test::ProgramArguments commandLine{"--headless"};
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    if (!EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << EglContext::RootError();
    orvia::ServiceOrDefault<PromptService>().SetHeadless(true);
    CGlyphPageStore* pages = Service<CGlyphPageStore>();
    ASSERT_NE(pages, nullptr) << "the program installs its glyph pages";
    {
        ScenarioRunner runner(app, setup.TelnetPort(), {});
        ASSERT_TRUE(runner.Connect());
        // The sample lower third: two text windows, a bold and a regular face.
        const Row read{"the lower third", {Read(1), EndOfPlay()}};
        ASSERT_TRUE(runner.Run(read));
        const uint64_t rendered = pages->RenderedCount();
        const size_t entries = pages->EntryCount();
        const int32_t pageCount = pages->PageCount();
        EXPECT_GT(rendered, 0u);
        EXPECT_EQ(pageCount, 2) << "one page a face, whatever the windows";
        EXPECT_EQ(pages->UnusedPageCount(), 0) << "the windows on air use both faces";

        for (int again = 1; again <= 2; ++again) {
            SCOPED_TRACE("read again " + std::to_string(again));
            ASSERT_TRUE(runner.Run(read));
            EXPECT_EQ(pages->RenderedCount(), rendered);
            EXPECT_EQ(pages->EntryCount(), entries);
            EXPECT_EQ(pages->PageCount(), pageCount);
        }
    }
    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace

} // namespace orvia::test::onair
