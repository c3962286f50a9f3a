// The scroll offset of a playing crawl or roll from the node's "EffectPct",
// and the object-texture and scroll-bar switches.

#include "text/window/TextWindowTestSupport.h"

#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "text/engine2d/MyDisplayData.h"
#include "text/engine2d/MyElementObj.h"
#include "text/window/Window2D.h"

#include <gtest/gtest.h>

namespace {

using orvia::test::ScopedHost;

// Two characters whose boxes span x 0..width and y 0..height.
void TextSpanning(CWindow2D& window, int32_t width, int32_t height)
{
    ASSERT_EQ(window.AddText(u"AB"), orvia::S_OK);
    auto& elements = window.LegacyWindow().DisplayData().ElementList().Elements();
    ASSERT_EQ(elements.size(), 2u);
    elements[0]->SetOrigin(0, 0);
    elements[0]->SetOffset({0, 0});
    elements[0]->SetSize(20, 20);
    elements[1]->SetOrigin(width - 20, height - 20);
    elements[1]->SetOffset({0, 0});
    elements[1]->SetSize(20, 20);
}

TEST(WindowLayout, PlayScrollOffsetFollowsEffectPct)
{
    ScopedHost host(720);
    struct Case
    {
        const char* label;
        int32_t kind;
        int32_t direction;
        double pct;
        float x;
        float y;
    };
    // Text 1000 x 600; projection 200 x 100; no node, so no run-out.
    const Case cases[] = {
        {"crawl at 0", CWindow2D::kCrawl, 1, 0.0, 0.0f, 0.0f},
        {"crawl at 50", CWindow2D::kCrawl, 1, 50.0, 500.0f, 0.0f},
        {"crawl at 100", CWindow2D::kCrawl, 1, 100.0, 1000.0f, 0.0f},
        {"crawl reversed at 100", CWindow2D::kCrawl, 0, 100.0, -200.0f, 0.0f},
        {"roll at 100", CWindow2D::kRoll, 1, 100.0, 0.0f, 600.0f},
        {"roll reversed at 50", CWindow2D::kRoll, 0, 50.0, 0.0f, -50.0f},
        {"static text", CWindow2D::kText, 1, 100.0, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CWindow2D window(c.kind);
        TextSpanning(window, 1000, 600);
        window.SetCrawlDirection(c.direction);
        window.SetRollDirection(c.direction);
        window.SetProjectionRect({0.0f, 0.0f, 200.0f, 100.0f});
        CAnimationState state;
        state.SetAttribute(orvia::attr::EffectPct, c.pct);
        const std::array<float, 2> offset = window.ComputePlayScrollOffset(&state);
        EXPECT_FLOAT_EQ(offset[0], c.x);
        EXPECT_FLOAT_EQ(offset[1], c.y);
        if (c.kind != CWindow2D::kText) {
            EXPECT_EQ(window.LegacyWindow().HScroll(), static_cast<int32_t>(c.x));
            EXPECT_EQ(window.LegacyWindow().VScroll(), static_cast<int32_t>(c.y));
        }
    }
    CWindow2D window(CWindow2D::kCrawl);
    EXPECT_EQ(window.ComputePlayScrollOffset(nullptr), (std::array<float, 2>{0.0f, 0.0f}));
}

TEST(WindowLayout, ObjectTextureAndScrollBarSwitches)
{
    ScopedHost host(720);
    CWindow2D window(CWindow2D::kCrawl);
    window.SetObjectTextureMode(true);
    EXPECT_TRUE(window.IsObjectTexture());
    const bool shown = window.GetShowScrollBars();
    window.ToggleScrollBars();
    EXPECT_EQ(window.GetShowScrollBars(), !shown);
    window.SetObjectTextureMode(false);
    EXPECT_FALSE(window.IsObjectTexture());
    window.ToggleScrollBars();
    EXPECT_EQ(window.GetShowScrollBars(), shown);
}

} // namespace
