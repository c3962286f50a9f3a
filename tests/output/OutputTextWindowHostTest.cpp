// The text windows' host over the outputs: each window finds the view, the
// document view, the width and the pixel aspect of the output its scene is
// on; the pixel aspect of no particular window is the current channel's.

#include "OutputTestSupport.h"

#include "output/FrameBufferTextView.h"
#include "output/OutputTextWindowHost.h"
#include "output/ViewAngle.h"
#include "platform/services/ServiceSlot.h"

#include <gtest/gtest.h>

namespace {

using orvia::CFrameBufferTextView;
using orvia::COutputTextWindowHost;
using orvia::CViewAngle;
using orvia::test::FakeSceneOutput;
using orvia::test::OutputScene;

const CS kHD(1920, 1080, 1, 1, 0, 0, 29.97f);
const CS kSD(720, 486, 9, 10, 0, 0, 29.97f);

class OutputHost : public ::testing::Test
{
protected:
    OutputHost()
    {
        m_hdOutput.canvasStandard = kHD;
        m_sdOutput.canvasStandard = kSD;
        m_sdOutput.number = 2;
    }

    FakeSceneOutput m_hdOutput;
    FakeSceneOutput m_sdOutput;
    CFrameBufferTextView m_hdView{kHD, 1920, 1080, CViewAngle(0, 0, 1920, 1080), true};
    CFrameBufferTextView m_sdView{kSD, 720, 486, CViewAngle(0, 0, 720, 486), false};
    COutputTextWindowHost m_host;
};

TEST_F(OutputHost, WindowsFindTheViewsOfTheirOutput)
{
    m_host.AddOutput(m_hdOutput, m_hdView);
    CFrameBufferTextView canvasView{kSD, 720, 486, CViewAngle(0, 0, 720, 486), false};
    m_host.AddOutput(m_sdOutput, m_sdView, &canvasView);
    OutputScene hd(m_hdOutput);
    OutputScene sd(m_sdOutput);
    CWindow2D* onHd = hd.AddWindow(new CWindow2D);
    CWindow2D* onSd = sd.AddWindow(new CWindow2D);
    CWindow2D alone;

    EXPECT_EQ(m_host.LayoutView(*onHd), &m_hdView);
    EXPECT_EQ(m_host.DocumentView(*onHd), &m_hdView) << "without a canvas window the output's view is the document's";
    EXPECT_EQ(m_host.OutputWidth(*onHd), 1920);
    EXPECT_EQ(m_host.LayoutView(*onSd), &m_sdView);
    EXPECT_EQ(m_host.DocumentView(*onSd), &canvasView);
    EXPECT_EQ(m_host.OutputWidth(*onSd), 720);
    EXPECT_EQ(m_host.LayoutView(alone), nullptr);
    EXPECT_EQ(m_host.DocumentView(alone), nullptr);
    EXPECT_EQ(m_host.OutputWidth(alone), 0);

    // A removed output's windows have no view any more.
    m_host.RemoveOutput(m_hdOutput);
    EXPECT_EQ(m_host.LayoutView(*onHd), nullptr);
    EXPECT_EQ(m_host.OutputWidth(*onHd), 0);
}

TEST_F(OutputHost, AWindowsScenePlaysWhileItsOutputPlaysOrIsAskedTo)
{
    m_host.AddOutput(m_hdOutput, m_hdView);
    OutputScene hd(m_hdOutput);
    OutputScene sd(m_sdOutput);
    CWindow2D* onHd = hd.AddWindow(new CWindow2D);
    CWindow2D* onSd = sd.AddWindow(new CWindow2D);
    const orvia::ITextWindowHost& host = m_host;
    struct Case
    {
        bool playing;
        bool requested;
        bool answer;
    };
    for (const Case& c : {Case{false, false, false}, Case{true, false, true}, Case{false, true, true}}) {
        m_hdOutput.playing = c.playing;
        m_hdOutput.playRequested = c.requested;
        m_sdOutput.playing = true;
        EXPECT_EQ(host.IsScenePlaying(*onHd), c.answer) << c.playing << c.requested;
        EXPECT_FALSE(host.IsScenePlaying(*onSd)) << "an output the host does not hold";
    }
}

TEST_F(OutputHost, PixelAspectFollowsTheOutputAndItsMode)
{
    const CS badAspect(720, 486, 9, 0, 0, 0, 29.97f);
    FakeSceneOutput badOutput;
    badOutput.canvasStandard = badAspect;
    badOutput.number = 3;
    CFrameBufferTextView badView{badAspect, 720, 486, CViewAngle(0, 0, 720, 486), false};
    OutputScene sd(m_sdOutput);
    OutputScene bad(badOutput);
    CWindow2D* onSd = sd.AddWindow(new CWindow2D);
    CWindow2D* onBad = bad.AddWindow(new CWindow2D);

    EXPECT_DOUBLE_EQ(m_host.PixelAspect(nullptr), 1.0) << "no output: square";
    EXPECT_DOUBLE_EQ(m_host.PixelAspect(onSd), 1.0) << "a window whose output was not added: square";

    struct Case
    {
        int32_t mode;
        double expected;
    };
    const Case cases[] = {{0, 0.9}, {COutputTextWindowHost::kSquarePixels, 1.0}, {2, 0.9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        m_host.AddOutput(m_sdOutput, m_sdView, nullptr, c.mode);
        EXPECT_DOUBLE_EQ(m_host.PixelAspect(onSd), c.expected);
    }
    m_host.AddOutput(badOutput, badView);
    EXPECT_DOUBLE_EQ(m_host.PixelAspect(onBad), 1.0) << "a standard without a valid aspect counts as square";
}

TEST_F(OutputHost, PixelAspectOfNoWindowIsTheCurrentChannels)
{
    m_host.AddOutput(m_hdOutput, m_hdView);
    m_host.AddOutput(m_sdOutput, m_sdView);
    EXPECT_DOUBLE_EQ(m_host.PixelAspect(nullptr), 1.0) << "the first output added is the current channel";
    EXPECT_TRUE(m_host.SetCurrentOutput(m_sdOutput));
    EXPECT_DOUBLE_EQ(m_host.PixelAspect(nullptr), 0.9);
    m_host.RemoveOutput(m_sdOutput);
    EXPECT_DOUBLE_EQ(m_host.PixelAspect(nullptr), 1.0) << "the channel falls back to a remaining output";
    EXPECT_FALSE(m_host.SetCurrentOutput(m_sdOutput)) << "an output that was removed cannot be the channel";
}

TEST_F(OutputHost, InstallingGivesThePreviousHostBackAfterwards)
{
    EXPECT_EQ(orvia::Service<orvia::ITextWindowHost>(), nullptr);
    {
        COutputTextWindowHost host;
        orvia::ScopedService<orvia::ITextWindowHost> installed(&host);
        EXPECT_EQ(orvia::Service<orvia::ITextWindowHost>(), &host);
        EXPECT_TRUE(host.KeepsScrollBars()) << "the switch is on unless changed";
        host.SetKeepScrollBars(false);
        EXPECT_FALSE(host.KeepsScrollBars());
    }
    EXPECT_EQ(orvia::Service<orvia::ITextWindowHost>(), nullptr);
}

} // namespace
