// Drawing a text window's element list (clip, deferral by rotation records)
// and its text blocks (display lists, mattes, row scale, the walk over the
// visible child blocks of a roll), and the bounds of an element list.

#include "text/window/TextWindowTestSupport.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/window/WindowGLFixture.h"

#include "gl/GLSelect.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "support/gl/RecordingGL.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyRotationRecord.h"
#include "text/window/TextBlock.h"
#include "text/window/TextBlockMap.h"
#include "text/window/Window2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace {

using orvia::test::CountPrefix;
using orvia::test::Only;
using orvia::test::RecordingGL;
using Calls = std::vector<std::string>;
using Rect32 = orvia::engine2d::Rect32;

using DrawWindow = orvia::test::RecordingGLWindowTest;

TEST_F(DrawWindow, AZeroWidthClipIssuesNoGLCall)
{
    CWindow2D window;
    Fill(window, QStringLiteral("Hello"));
    const Rect32 zeroWidth{10, 0, 10, 50};
    gl.ClearCalls();
    window.DrawElementList(nullptr, &zeroWidth, &gl);
    EXPECT_TRUE(gl.Calls().empty());

    const Rect32 all{-1000, -1000, 1000, 1000};
    window.DrawElementList(nullptr, &all, &gl);
    EXPECT_EQ(CountPrefix(gl.Calls(), "Vertex2f("), 20);
    EXPECT_EQ(CountPrefix(gl.Calls(), "End()"), 1);
    EXPECT_FALSE(window.IsGlyphBatchOpen());
}

TEST_F(DrawWindow, UpsideDownCharactersAreDeferredToTheEndOfTheirRow)
{
    CWindow2D window;
    Fill(window, QStringLiteral("abc"));
    CMyDisplayData& data = window.LegacyWindow().DisplayData();
    auto record = std::make_unique<CMyRotationRecord>();
    record->m_entries.push_back({0, 180});
    const uint16_t key = data.RotationMap().Add(std::move(record));
    auto* b = static_cast<CMyCharObj*>(data.ElementList().At(1));
    b->SetKey(key);
    const float bx = static_cast<float>(b->GetX());

    gl.ClearCalls();
    window.DrawElementList(nullptr, nullptr, &gl);   // no output: front first
    const Calls vertices = Only(gl.Calls(), "Vertex2f(");
    ASSERT_EQ(vertices.size(), 12u);
    // The last quad is b's: its left edge lies at b's pen (plus its bearing).
    const std::string last = vertices[8];
    const float x = std::stof(last.substr(9));
    EXPECT_NEAR(x, bx * static_cast<float>(b->PixelAspectScale(&data)), 4.0f);
    const float firstX = std::stof(vertices[0].substr(9));
    EXPECT_LT(firstX, x);

    // A record key that the map does not hold: the character is skipped.
    b->SetKey(static_cast<uint16_t>(key + 5));
    gl.ClearCalls();
    window.DrawElementList(nullptr, nullptr, &gl);
    EXPECT_EQ(CountPrefix(gl.Calls(), "Vertex2f("), 8);
}

TEST(ElementListBounds, UnionOfTheElementRectangles)
{
    Rect32 out{};
    std::list<CMyElementObj*> elements;
    ASSERT_EQ(CWindow2D::GetElementListBounds(&out, elements), &out);
    EXPECT_EQ(out.left, INT_MAX);
    EXPECT_EQ(out.top, INT_MAX);
    EXPECT_EQ(out.right, INT_MIN);
    EXPECT_EQ(out.bottom, INT_MIN);

    CMyCharObj a(U'a');
    CMyCharObj b(U'b');
    a.SetOrigin(10, 5);
    a.SetSize(8, 12);
    b.SetOrigin(30, 2);
    b.SetSize(6, 20);
    elements = {&a, &b};
    CWindow2D::GetElementListBounds(&out, elements);
    EXPECT_EQ(out.left, 10);
    EXPECT_EQ(out.top, 2);
    EXPECT_EQ(out.right, 36);
    EXPECT_EQ(out.bottom, 22);
    EXPECT_EQ(CWindow2D::GetElementListBounds(nullptr, elements), nullptr);
}

class DrawBlocks : public DrawWindow
{
protected:
    CMyCharObj element{U'x'};
};

TEST_F(DrawBlocks, ABlockIsCompiledOnceAndCalledAfterwards)
{
    CWindow2D window;
    Fill(window, QStringLiteral("ab"));
    CMyDisplayData& data = window.LegacyWindow().DisplayData();
    CTextBlock block;
    EXPECT_FALSE(window.DrawTextBlock(&block, nullptr, 1, &gl));   // no elements
    block.m_elements.push_back(data.ElementList().At(0));
    block.m_elements.push_back(data.ElementList().At(1));
    gl.ClearCalls();
    ASSERT_TRUE(window.DrawTextBlock(&block, nullptr, 1, &gl));
    Calls calls = gl.Calls();
    ASSERT_FALSE(calls.empty());
    // The glyph page is uploaded before the list is compiled, never inside it.
    const auto gen = std::find(calls.begin(), calls.end(), "GenLists(1)");
    ASSERT_NE(gen, calls.end());
    EXPECT_GE(CountPrefix(Calls(calls.begin(), gen), "TexImage2D("), 1);
    EXPECT_EQ(CountPrefix(Calls(gen, calls.end()), "TexImage2D("), 0);
    EXPECT_EQ(CountPrefix(calls, "NewList(0x1, 0x1300)"), 1);
    EXPECT_EQ(calls.back(), "EndList()");
    EXPECT_EQ(block.m_nDisplayList, 1u);

    gl.ClearCalls();
    window.DrawTextBlock(&block, nullptr, 1, &gl);
    EXPECT_EQ(gl.Calls(), (Calls{"CallList(0x1)"}));

    block.m_bMask = true;
    gl.ClearCalls();
    window.DrawTextBlock(&block, nullptr, 0, &gl);
    const Calls matte = {"TexEnvi(0x2300, 0x2200, 7681)", "Disable(0xBE2)", "CallList(0x1)",
                         "TexEnvi(0x2300, 0x2200, 8448)", "Enable(0xBE2)"};
    EXPECT_EQ(gl.Calls(), matte);
}

TEST_F(DrawBlocks, RowScaleWrapsTheBlockInOnePushedMatrix)
{
    CWindow2D window;
    CTextBlock block;
    block.m_elements.push_back(&element);
    block.m_nDisplayList = 7;
    block.m_dScale = 0.8;
    gl.ClearCalls();
    ASSERT_TRUE(window.DrawScaledTextBlock(&window, &block, false, nullptr, &gl));
    EXPECT_EQ(gl.Calls(), (Calls{"PushMatrix()", "Scalef(0.8, 1, 1)", "CallList(0x7)", "PopMatrix()"}));

    block.m_dScale = 1.0;
    gl.ClearCalls();
    window.DrawScaledTextBlock(&window, &block, false, nullptr, &gl);
    EXPECT_EQ(gl.Calls(), (Calls{"CallList(0x7)"}));
    EXPECT_FALSE(window.DrawScaledTextBlock(nullptr, &block, false, nullptr, &gl));
}

TEST_F(DrawBlocks, ARollDrawsTheVisibleBlocksAndStopsPastTheRegion)
{
    CWindow2D window(CWindow2D::kRoll);
    CTextBlock parent(true);
    CTextBlockMap& children = *parent.Children();
    const int32_t tops[] = {-60, 0, 50, 120, 200};
    uint32_t list = 100;
    for (int32_t top : tops) {
        auto* child = new CTextBlock();
        child->m_rect = {0, top, 100, top + 40};
        child->m_elements.push_back(&element);
        child->m_nDisplayList = ++list;
        children.Insert(top, child);
    }
    children.BuildEntryChain(CTextBlockMap::kVertical);
    const Rect32 region{0, 0, 100, 100};
    gl.ClearCalls();
    ASSERT_TRUE(window.DrawChildBlocks(&parent, &region, false, &gl));
    // From the block at the region's top; the block at 120 is past the region.
    EXPECT_EQ(Only(gl.Calls(), "CallList("), (Calls{"CallList(0x66)", "CallList(0x67)"}));

    // Without a region every block is drawn in key order.
    gl.ClearCalls();
    window.DrawChildBlocks(&parent, nullptr, false, &gl);
    EXPECT_EQ(CountPrefix(gl.Calls(), "CallList("), 5);

    // A zero-width region draws nothing and issues no GL call.
    const Rect32 empty{50, 0, 50, 100};
    gl.ClearCalls();
    window.DrawChildBlocks(&parent, &empty, false, &gl);
    EXPECT_TRUE(gl.Calls().empty());
}

TEST_F(DrawBlocks, TypeOnRevealsTheBlocksUpToTheEffectPercent)
{
    CWindow2D window(CWindow2D::kTypeOn);
    CTextBlockMap& map = *window.EnsureTextBlocks();
    for (int32_t key = 1; key <= 40; ++key) {
        auto* block = new CTextBlock();
        block->m_rect = {key * 10, 0, key * 10 + 10, 20};
        block->m_elements.push_back(&element);
        block->m_nDisplayList = static_cast<uint32_t>(key);
        map.Insert(key, block);
    }
    const Rect32 clip{0, 0, 1000, 100};
    const struct
    {
        double percent;
        int drawn;
    } cases[] = {{100.0, 40}, {50.0, 20}, {0.0, 0}, {2.5, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percent);
        CAnimationState state;
        state.SetAttribute(orvia::attr::EffectPct, c.percent);
        gl.ClearCalls();
        ASSERT_TRUE(window.DrawTextBlocks(0, &state, &clip, &gl));
        EXPECT_EQ(CountPrefix(gl.Calls(), "CallList("), c.drawn);
        EXPECT_EQ(window.GetTypeOnPos(), c.drawn);
        EXPECT_EQ(window.GetTypeOnTotal(), 40);
        EXPECT_EQ(window.GetLastTypeOnPos(), c.drawn);
    }
    // Pass 1 draws a type-on's blocks at once, in key order.
    CAnimationState state;
    state.SetAttribute(orvia::attr::EffectPct, 100.0);
    gl.ClearCalls();
    window.DrawTextBlocks(1, &state, &clip, &gl);
    EXPECT_EQ(CountPrefix(gl.Calls(), "CallList("), 40);
}

TEST_F(DrawBlocks, CrawlWalksTheEntryChainFromTheClipAndStopsPastIt)
{
    CWindow2D window(CWindow2D::kCrawl);
    window.SetCrawlDirection(1);
    CTextBlockMap& map = *window.EnsureTextBlocks();
    // Keyed in entry order from 100; the walk starts at the clip's left edge.
    const int32_t lefts[] = {-100, 50, 150, 250, 400};
    int32_t key = 0;
    for (int32_t left : lefts) {
        auto* block = new CTextBlock();
        block->m_rect = {left, 0, left + 60, 40};
        block->m_elements.push_back(&element);
        block->m_nDisplayList = static_cast<uint32_t>(1000 + left);
        block->m_nSequenceKey = key += 100;
        map.Insert(key, block);
    }
    map.SetLeftFirst(true);
    map.BuildEntryChain(CTextBlockMap::kHorizontal);
    const Rect32 clip{100, 0, 300, 100};
    gl.ClearCalls();
    ASSERT_TRUE(window.DrawTextBlocks(0, nullptr, &clip, &gl));
    // The block that left the clip is skipped, the one beyond it ends the walk.
    Calls drawn = Only(gl.Calls(), "CallList(");
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, (Calls{"CallList(0x41A)", "CallList(0x47E)", "CallList(0x4E2)"}));

    CWindow2D empty(CWindow2D::kCrawl);
    empty.ReleaseTextBlocks(nullptr);
    gl.ClearCalls();
    EXPECT_TRUE(empty.DrawTextBlocks(0, nullptr, &clip, &gl));
    EXPECT_EQ(CountPrefix(gl.Calls(), "CallList("), 0);
}

} // namespace
