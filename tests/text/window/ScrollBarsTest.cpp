// The editing scroll bars of crawl and roll windows: which windows get one,
// where it is placed, the range, position and steps the window gives it, when
// it shows, and the scroll actions its widget hands back.

#include "text/ports/TextWindowView.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/window/GDIScroll.h"
#include "text/window/Window2D.h"

#include "text/window/TextWindowTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

using orvia::test::ScopedHost;
using Rect32 = orvia::engine2d::Rect32;

// A canvas view that keeps the bars it was told of, as its widgets would.
class ScrollView : public orvia::ITextWindowView
{
public:
    void Invalidate() override { ++invalidated; }
    bool HasViewAngle() const override { return false; }
    void ApplyViewAngle(bool) override {}
    void UpdateScrollBar(CGDIScroll& bar) override { bars.insert(&bar); }
    void RemoveScrollBar(CGDIScroll& bar) override
    {
        bars.erase(&bar);
        ++removed;
    }
    bool ScrollBarsEnabled() const override { return enabled; }

    std::set<CGDIScroll*> bars;
    int invalidated = 0;
    int removed = 0;
    bool enabled = true;
};

class ScrollBars : public ::testing::Test
{
protected:
    std::unique_ptr<CWindow2D> Make(int32_t kind, Rect32 size = {0, 0, 400, 200})
    {
        auto window = std::make_unique<CWindow2D>(kind);
        const orvia::engine2d::Point32 extent{size.Width(), size.Height()};
        EXPECT_TRUE(window->CreateLegacyWindow(&view, &extent, 0));
        return window;
    }
    static int32_t LineHeight(CWindow2D& window)
    {
        int32_t metrics[2] = {0, 0};
        window.LegacyWindow().DLObject()._GetTM(metrics);
        return metrics[0];
    }

    ScopedHost host{720};
    ScrollView view;
};

TEST_F(ScrollBars, RollsAndCrawlsGetTheirBarAndOtherKindsNone)
{
    struct Case
    {
        int32_t kind;
        bool vertical;
        bool horizontal;
    };
    for (const Case& c : {Case{CWindow2D::kRoll, true, false}, Case{CWindow2D::kCrawl, false, true},
                          Case{CWindow2D::kText, false, false}, Case{CWindow2D::kClock, false, false},
                          Case{CWindow2D::kTypeOn, false, false}}) {
        SCOPED_TRACE(c.kind);
        std::unique_ptr<CWindow2D> window = Make(c.kind);
        EXPECT_EQ(window->GetVScrollBar() != nullptr, c.vertical);
        EXPECT_EQ(window->GetHScrollBar() != nullptr, c.horizontal);
        CGDIScroll* bar = c.vertical ? window->GetVScrollBar() : window->GetHScrollBar();
        if (!bar) {
            EXPECT_TRUE(view.bars.empty());
            continue;
        }
        EXPECT_EQ(bar->m_pOwner, window.get());
        EXPECT_EQ(bar->GetParent(), &view);
        EXPECT_EQ(bar->IsVertical(), c.vertical);
        EXPECT_EQ(bar->GetDlgCtrlID(), c.vertical ? CGDIScroll::kVerticalId : CGDIScroll::kHorizontalId);
        // Inside the right 15 pixels of the text, or the 15 pixels below it.
        const Rect32 display = window->LegacyWindow().DisplayRect();
        const Rect32 expected = c.vertical ? Rect32{display.right - 15, display.top, display.right, display.bottom}
                                           : Rect32{display.left, display.bottom, display.right, display.bottom + 15};
        EXPECT_EQ(bar->GetRect(), expected);
        // No decorations yet: made hidden, its state not known yet.
        EXPECT_FALSE(bar->IsVisible());
        EXPECT_EQ(c.vertical ? window->GetVScrollShown() : window->GetHScrollShown(), -1);
        EXPECT_EQ(view.bars.count(bar), 1u);
        window.reset();
        EXPECT_TRUE(view.bars.empty()) << "the widget goes with the window";
    }
}

TEST_F(ScrollBars, BarsShowWithTheDecorationsAndTheProgramSwitch)
{
    std::unique_ptr<CWindow2D> roll = Make(CWindow2D::kRoll);
    CGDIScroll* bar = roll->GetVScrollBar();
    ASSERT_NE(bar, nullptr);
    struct Step
    {
        bool decorations;
        bool wanted;    // the window's own show-scroll-bars wish
        bool enabled;   // the program-wide switch
        bool shown;
    };
    for (const Step& s : {Step{true, true, true, true}, Step{true, true, false, false}, Step{true, false, true, false},
                          Step{false, true, true, false}, Step{true, true, true, true}}) {
        roll->SetEditDecorationsShown(s.decorations);
        roll->SetShowScrollBars(s.wanted);
        view.enabled = s.enabled;
        roll->UpdateScrollBarVisibility();
        EXPECT_EQ(bar->IsVisible(), s.shown);
        EXPECT_EQ(roll->GetVScrollShown(), s.shown ? 1 : 0);
    }
    roll->HideScrollBars();
    EXPECT_FALSE(bar->IsVisible());
    EXPECT_EQ(roll->GetVScrollShown(), 0);
}

TEST_F(ScrollBars, UpdateGivesRangesStepsAndPlaces)
{
    std::unique_ptr<CWindow2D> crawl = Make(CWindow2D::kCrawl);
    CGDIScroll* bar = crawl->GetHScrollBar();
    ASSERT_NE(bar, nullptr);
    // Half a text pixel per view pixel: the range doubles.
    crawl->LegacyWindow().SetViewTransform(0.5, 0.5, {0, 0});
    crawl->UpdateScrollBars(0.0, 0.0, false);
    EXPECT_EQ(crawl->GetHScrollRange(), 65534);
    EXPECT_EQ(bar->GetScrollMin(), 0);
    EXPECT_EQ(bar->GetScrollMax(), 65534);
    int32_t metrics[2] = {0, 0};
    crawl->LegacyWindow().DLObject()._GetTM(metrics);
    EXPECT_EQ(bar->GetLineStep(), std::max(1, metrics[1]));
    EXPECT_EQ(bar->GetPageStep(), 400);   // the client width

    // A right-to-left crawl runs from -range to 0.
    crawl->LegacyWindow().SetViewTransform(1.0, 1.0, {0, 0});
    crawl->SetCrawlDirection(0);
    crawl->UpdateScrollBars(0.0, 0.0, false);
    EXPECT_EQ(bar->GetScrollMin(), -32767);
    EXPECT_EQ(bar->GetScrollMax(), 0);

    // A roll pages by rows.
    std::unique_ptr<CWindow2D> roll = Make(CWindow2D::kRoll);
    roll->UpdateScrollBars(0.0, 0.0, false);
    const int32_t row = LineHeight(*roll);
    ASSERT_GT(row, 1);
    EXPECT_EQ(roll->GetVScrollBar()->GetPageStep(), row);
    EXPECT_EQ(roll->GetVScrollBar()->GetLineStep(), row);
}

TEST_F(ScrollBars, PositionsFollowTheCaretOrMoveByThePendingOffset)
{
    std::unique_ptr<CWindow2D> crawl = Make(CWindow2D::kCrawl);
    CGDIScroll* bar = crawl->GetHScrollBar();
    CPelmar2dCGWnd& legacy = crawl->LegacyWindow();
    const Rect32 caret = legacy.DisplayCaret();
    ASSERT_FALSE(caret.IsEmpty());

    // Scrolled away from the caret: the position comes back just far enough to show it.
    crawl->ScrollHorizontal(100, 5000, false);
    const int before = view.invalidated;
    crawl->UpdateScrollBars(0.0, 0.0, true);
    EXPECT_EQ(legacy.HScroll(), caret.left);
    EXPECT_EQ(bar->GetScrollPos(), caret.left);
    EXPECT_GT(view.invalidated, before);

    struct Case
    {
        int32_t direction;
        bool fixed;
        int32_t start;
        int32_t pending;
        int32_t expected;
    };
    for (const Case& c :
         {Case{1, true, 300, 40, 340}, Case{0, true, -300, 40, -340}, Case{1, false, 0, 0, caret.left}}) {
        SCOPED_TRACE(c.direction);
        crawl->SetCrawlDirection(c.direction);
        crawl->SetFixedScrollPos(c.fixed);
        crawl->ScrollHorizontal(100, c.start, false);
        legacy.AddPendingScroll(c.pending, 0);
        crawl->UpdateScrollBars(0.0, 0.0, false);
        EXPECT_EQ(legacy.HScroll(), c.expected);
        EXPECT_EQ(bar->GetScrollPos(), c.expected);
        EXPECT_EQ(legacy.PendingScroll(), (orvia::engine2d::Point32{0, 0}));
    }

    // The vertical pending offset is added to a roll's position.
    std::unique_ptr<CWindow2D> roll = Make(CWindow2D::kRoll);
    roll->SetFixedScrollPos(true);
    roll->LegacyWindow().AddPendingScroll(0, 25);
    roll->UpdateScrollBars(0.0, 0.0, false);
    EXPECT_EQ(roll->LegacyWindow().VScroll(), 25);
    EXPECT_EQ(roll->GetVScrollBar()->GetScrollPos(), 25);
}

TEST_F(ScrollBars, DraggingTheThumbScrollsTheWindowAndRedrawsTheView)
{
    std::unique_ptr<CWindow2D> roll = Make(CWindow2D::kRoll);
    roll->UpdateScrollBars(0.0, 0.0, false);
    CGDIScroll* bar = roll->GetVScrollBar();
    for (int32_t position : {10, 60, 2000}) {
        const int before = view.invalidated;
        bar->VScroll(5, position);   // thumb track
        EXPECT_EQ(roll->LegacyWindow().VScroll(), position);
        EXPECT_EQ(bar->GetScrollPos(), position);
        EXPECT_EQ(view.invalidated, before + 1);
    }
    // Past the range the thumb stops at its end; the end codes keep the position.
    bar->VScroll(4, 1 << 20);
    EXPECT_EQ(roll->LegacyWindow().VScroll(), 32767);
    bar->VScroll(8, 0);
    EXPECT_EQ(roll->LegacyWindow().VScroll(), 32767);

    // A roll whose text enters from the other side scrolls below 0, bar and codes alike.
    roll->SetRollDirection(0);
    roll->UpdateScrollBars(0.0, 0.0, false);
    EXPECT_EQ(bar->GetScrollMin(), -32767);
    EXPECT_EQ(bar->GetScrollMax(), 0);
    bar->VScroll(4, -500);
    EXPECT_EQ(roll->LegacyWindow().VScroll(), -500);

    // A crawl's bar scrolls it horizontally; a bar without owner does nothing.
    std::unique_ptr<CWindow2D> crawl = Make(CWindow2D::kCrawl);
    crawl->GetHScrollBar()->HScroll(4, 123);
    EXPECT_EQ(crawl->LegacyWindow().HScroll(), 123);
    CGDIScroll orphan;
    orphan.HScroll(4, 77);
    EXPECT_FALSE(orphan.Create(CGDIScroll::kVertical, {}, nullptr, 1));

    // A view that goes first detaches its bars; the window then drops them
    // without calling the view.
    for (CGDIScroll* bar : view.bars)
        bar->Detach();
    const int removed = view.removed;
    crawl.reset();
    roll.reset();
    EXPECT_EQ(view.removed, removed);
}

} // namespace
