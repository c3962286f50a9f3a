// Crawl, roll and type-on timing: the rate that passes the text in the
// node's length, the frames a rate needs, the type-on steps, the per-block
// fade and the answers for frame counts and rates with no finite result.

#include "support/scene/FakeSceneOutput.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/window/TextWindowTestSupport.h"

#include "gl/GLSelect.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementObj.h"
#include "text/window/TextBlock.h"
#include "text/window/Window2D.h"

#include <gtest/gtest.h>

#include <QString>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using orvia::test::FakeSceneOutput;
using orvia::test::ScopedHost;
using orvia::test::TextSpanning;

// A window of the kind on a node of `length` frames (the node owns the window).
class WindowTiming : public ::testing::Test
{
protected:
    CWindow2D* MakeWindow(int32_t kind, int32_t length)
    {
        m_window = new CWindow2D(kind);
        m_node = new CNode(m_window, nullptr, true);
        m_node->AddRef();
        CTransformation* t = m_node->GetActiveTransformation();
        EXPECT_NE(t, nullptr);
        if (t) {
            EXPECT_TRUE(t->Resize(static_cast<float>(length - 1), false, true));
        }
        EXPECT_EQ(m_node->GetLength(), length);
        return m_window;
    }
    void TearDown() override
    {
        if (m_node)
            m_node->Release();
    }

    ScopedHost m_host{1920};
    CWindow2D* m_window = nullptr;
    CNode* m_node = nullptr;
};

TEST_F(WindowTiming, CrawlRateOf1920PixelsOver241FramesIs8)
{
    CWindow2D& window = *MakeWindow(CWindow2D::kCrawl, 241);
    TextSpanning(window, 1920, 40);
    EXPECT_DOUBLE_EQ(window.GetDefaultAnimationRate(), 8.0);
    EXPECT_DOUBLE_EQ(window.GetRateForFrames(240, 29.97f), 8.0);
    window.SetWindowRect({0, 0, 1920, 40});
    EXPECT_EQ(window.GetFramesForRate(8.0, 29.97f), 240);
    EXPECT_EQ(window.GetFramesForRate(7.9, 29.97f), 244);   // ceil(1920 / 7.9)
}

// While the scene plays, a crawl without a stored rate asks for its default
// rate every frame; the text's extents are remembered by the display data's
// content version and layout count. A text change through the window still
// changes the rate, on the running scene as when it is stopped.
TEST(WindowTimingOnAPlay, ATextChangeChangesTheDefaultRateWhileTheSceneRuns)
{
    ScopedHost host(1920);
    auto scene = std::make_unique<CSceneGraph>(false);
    auto* window = new CWindow2D(CWindow2D::kCrawl);
    auto* node = new CNode(window, scene.get(), true);
    ASSERT_GE(scene->AddLink(node, nullptr, 1, true), 0);
    ASSERT_TRUE(node->GetActiveTransformation()->Resize(240.0f, false, true));
    ASSERT_EQ(window->AddText(u"Crawl"), orvia::S_OK);
    const double stoppedShort = window->GetAnimationRate(false);
    scene->SetPlayStateWord(0x4u);
    ASSERT_TRUE(scene->IsRunning());
    const double shortRate = window->GetAnimationRate(false);
    EXPECT_GT(shortRate, 0.0);
    EXPECT_DOUBLE_EQ(shortRate, stoppedShort);
    EXPECT_DOUBLE_EQ(window->GetAnimationRate(false), shortRate);

    ASSERT_EQ(window->AddText(u" and a longer text after it"), orvia::S_OK);
    const double longRate = window->GetAnimationRate(false);
    EXPECT_GT(longRate, shortRate);
    EXPECT_DOUBLE_EQ(window->GetAnimationRate(false), longRate);

    // A layout alone (a new text rectangle) is measured again too.
    const int32_t hRange = window->GetHScrollRange();
    window->LegacyWindow().DisplayData().Layout();
    EXPECT_DOUBLE_EQ(window->GetAnimationRate(false), longRate);
    EXPECT_EQ(window->GetHScrollRange(), hRange);

    // The remembered answer is the walk's: stopped, the walk gives the same.
    scene->SetPlayStateWord(0u);
    EXPECT_DOUBLE_EQ(window->GetAnimationRate(false), longRate);
    EXPECT_EQ(window->GetHScrollRange(), hRange);
}

TEST_F(WindowTiming, RollRateUsesTheHeight)
{
    CWindow2D& window = *MakeWindow(CWindow2D::kRoll, 101);
    TextSpanning(window, 100, 500);
    EXPECT_DOUBLE_EQ(window.GetDefaultAnimationRate(), 5.0);
}

struct TypeOnCase
{
    const char* label;
    bool option;
    double rate;
    int32_t frames;   // GetFramesForRate(9.99, 29.97)
};

TEST_F(WindowTiming, TypeOnRateOf60CharactersOver181Frames)
{
    const TypeOnCase cases[] = {
        {"plain", false, 60 * 29.97 / 180, 180},
        {"fade option", true, 60 * 29.97 / 176, 184},
    };
    CWindow2D& window = *MakeWindow(CWindow2D::kTypeOn, 181);
    // 60 counted characters with spaces between them.
    QString text;
    for (int i = 0; i < 60; ++i)
        text += (i % 10 == 9) ? QStringLiteral("x ") : QStringLiteral("x");
    ASSERT_EQ(window.AddText(reinterpret_cast<const char16_t*>(text.utf16())), orvia::S_OK);
    ASSERT_EQ(window.CountTypeOnSteps(), 60);
    for (const TypeOnCase& c : cases) {
        SCOPED_TRACE(c.label);
        window.SetTypeOnOption1(c.option);
        EXPECT_NEAR(window.GetDefaultAnimationRate(), c.rate, 1e-4);
        EXPECT_EQ(window.GetFramesForRate(9.99, 29.97f), c.frames);
    }
    window.SetTypeOnOption1(false);
    EXPECT_NEAR(window.GetDefaultAnimationRate(), 9.99, 1e-4);
}

TEST_F(WindowTiming, TypeOnStepsSkipSpacesAndDeletedElements)
{
    CWindow2D& window = *MakeWindow(CWindow2D::kTypeOn, 31);
    ASSERT_EQ(window.AddText(u"ab c\td"), orvia::S_OK);
    EXPECT_EQ(window.CountTypeOnSteps(), 4);
    window.LegacyWindow().DisplayData().ElementList().Elements()[0]->SetDelFlag();
    EXPECT_EQ(window.CountTypeOnSteps(), 3);
}

TEST_F(WindowTiming, OtherKindsHaveNoRateAndTheNodeLength)
{
    for (int32_t kind : {CWindow2D::kText, CWindow2D::kClock, CWindow2D::kTimerUp, CWindow2D::kSpline}) {
        SCOPED_TRACE(kind);
        CWindow2D& window = *MakeWindow(kind, 50);
        EXPECT_EQ(window.GetRateForFrames(49, 29.97f), 0.0);
        EXPECT_EQ(window.GetDefaultAnimationRate(), 0.0);
        EXPECT_EQ(window.GetFramesForRate(3.0, 29.97f), 49);
        m_node->Release();
        m_node = nullptr;
    }
}

TEST_F(WindowTiming, NoFramesAndNoRateAnswerWithoutDividing)
{
    // A node of one frame, a type-on of five frames with the fade option,
    // and rates of 0, below 0 and not a number.
    CWindow2D& crawl = *MakeWindow(CWindow2D::kCrawl, 1);
    TextSpanning(crawl, 400, 40);
    EXPECT_EQ(crawl.GetDefaultAnimationRate(), 0.0);
    EXPECT_EQ(crawl.GetRateForFrames(-3, 29.97f), 0.0);
    for (double rate : {0.0, -2.0, std::nan("")})
        EXPECT_EQ(crawl.GetFramesForRate(rate, 29.97f), 0);
    m_node->Release();
    m_node = nullptr;

    CWindow2D& typeOn = *MakeWindow(CWindow2D::kTypeOn, 5);
    ASSERT_EQ(typeOn.AddText(u"abc"), orvia::S_OK);
    typeOn.SetTypeOnOption1(true);
    EXPECT_EQ(typeOn.GetDefaultAnimationRate(), 0.0);
    EXPECT_EQ(typeOn.GetFramesForRate(0.0, 29.97f), 4);
    // A tiny rate gives the largest count, not an overflow.
    EXPECT_EQ(typeOn.GetFramesForRate(1e-300, 29.97f), INT32_MAX);
}

TEST_F(WindowTiming, WithoutANodeTheDefaultRateIs0)
{
    CWindow2D window(CWindow2D::kCrawl);
    EXPECT_EQ(window.GetDefaultAnimationRate(), 0.0);
    // The crawl distance is still the window's own width.
    EXPECT_EQ(window.GetFramesForRate(5.0, 29.97f), (window.GetWindowRect().Width() + 4) / 5);
}

TEST_F(WindowTiming, TypeOnBlockFadeHoldsWhenTheSceneIsStill)
{
    CWindow2D& window = *MakeWindow(CWindow2D::kTypeOn, 31);
    CTextBlock block;
    block.m_nSequenceKey = 5;
    block.m_fFade = 0.5f;
    // Neither a running scene nor a running output: fully shown, unchanged.
    EXPECT_EQ(window.GetTypeOnBlockFade(nullptr, &block, nullptr), 1.0f);
    EXPECT_EQ(block.m_fFade, 0.5f);
    EXPECT_EQ(window.GetTypeOnBlockFade(nullptr, nullptr, nullptr), 1.0f);
}

TEST_F(WindowTiming, TypeOnBlockFadeStepsInOnARunningOutput)
{
    CWindow2D& window = *MakeWindow(CWindow2D::kTypeOn, 31);
    // Outputs that run, drawing frames or fields.
    FakeSceneOutput frames;
    frames.animating = true;
    frames.outputRunning = true;
    FakeSceneOutput fields;
    fields.animating = true;
    fields.outputRunning = true;
    fields.SetFields(true);
    struct Case
    {
        const char* label;
        FakeSceneOutput* output;
        std::vector<float> reads;   // the fades read pass after pass
    };
    const Case cases[] = {
        {"frames", &frames, {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.0f}},
        {"fields", &fields, {0.0f, 0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.75f, 0.875f, 1.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CTextBlock block;
        block.m_nSequenceKey = 3;
        // A block ahead of the last drawn position starts again from 0.
        block.m_fFade = 0.75f;
        std::vector<float> reads;
        for (size_t i = 0; i < c.reads.size(); ++i) {
            reads.push_back(window.GetTypeOnBlockFade(c.output, &block, nullptr));
            if (i == 0) {
                // The position reaches the block: the fade runs on from here.
                window.SetLastTypeOnPos(3);
            }
        }
        EXPECT_EQ(reads, c.reads);
        window.SetLastTypeOnPos(0);
    }
}

TEST_F(WindowTiming, TypeOnBlockFadeOfACloneOnThePbufferDoesNotAdvance)
{
    CWindow2D& window = *MakeWindow(CWindow2D::kTypeOn, 31);
    FakeSceneOutput clone;
    clone.animating = true;
    clone.outputRunning = true;
    clone.clone = true;
    CTextBlock block;
    block.m_fFade = 0.25f;
    EXPECT_EQ(window.GetTypeOnBlockFade(&clone, &block, GL(4)), 0.25f);
    EXPECT_EQ(block.m_fFade, 0.25f);
    EXPECT_EQ(window.GetTypeOnBlockFade(&clone, &block, nullptr), 0.25f);
    EXPECT_EQ(block.m_fFade, 0.5f);
}

} // namespace
