// The legacy window a text window makes in the canvas view, and the editing
// frame the view draws over a selected window: child ids, the text
// rectangle, the handle regions, the frame's handles, caption and field
// markers with their pick names, the scroll bars' visibility, and the scroll
// moves the engine asks for when its caret leaves the visible text.

#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/tagTemplate0.h"
#include "text/ports/TextWindowView.h"
#include "text/window/GDIScroll.h"
#include "text/window/Window2D.h"

#include "gl/GLSelect.h"
#include "support/gl/RecordingGL.h"
#include "text/window/TextWindowTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using orvia::test::Hex;
using orvia::test::RecordingGL;
using orvia::test::ScopedHost;
using Point32 = orvia::engine2d::Point32;
using Rect32 = orvia::engine2d::Rect32;

// A canvas view with the settings the editing frame reads.
class EditView : public orvia::ITextWindowView
{
public:
    void Invalidate() override {}
    bool HasViewAngle() const override { return false; }
    void ApplyViewAngle(bool) override {}
    Rect32 GetClientRect() const override { return {0, 0, 800, 600}; }
    bool IsForegroundWindowTitled(const char* title) const override
    {
        return QString::fromLatin1(title).compare(foreground, Qt::CaseInsensitive) == 0;
    }
    Point32 GetLastMousePoint() const override { return mouse; }
    uint32_t GetMouseButtonFlags() const override { return buttons; }
    int32_t GetCaptionHeight() const override { return 20; }
    bool IsRestrictedEditing() const override { return restricted; }
    int32_t GetNodeAccessLevel(const CPrimitive&) const override { return accessLevel; }

    QString foreground;
    Point32 mouse{-1000, -1000};
    uint32_t buttons = 0;
    bool restricted = false;
    int32_t accessLevel = 0;
};

class EditFrame : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::RegisterGLObjects(&gl, &gl, &gl, &pbuffer, &gl);
        orvia::SetCurrentContextType(ContextTypeWin);
    }
    void TearDown() override
    {
        orvia::SetCurrentContextType(0);
        orvia::test::ReleaseTestGL();
    }
    std::unique_ptr<CWindow2D> Make(int32_t kind, Point32 size = {400, 200})
    {
        auto window = std::make_unique<CWindow2D>(kind);
        EXPECT_TRUE(window->CreateLegacyWindow(&view, &size, 0));
        window->SetEditDecorationsShown(true);
        gl.ClearCalls();
        return window;
    }
    static CLegacy2DElement* AddTemplate(CWindow2D& window, int32_t number)
    {
        tagTemplate0 settings;
        settings.placement = {10, 10 + 60 * number, 310, 50 + 60 * number};
        settings.number = number;
        settings.text = QStringLiteral("Field");
        CLegacy2DElement* element = window.LegacyWindow().DLObject().AddLegacy2D(&settings);
        window.LegacyWindow().DisplayData().Layout();
        return element;
    }
    // The calls after the first `LoadName(name)`, up to the next LoadName.
    std::vector<std::string> CallsUnder(uint32_t name) const
    {
        const std::vector<std::string> calls = gl.Calls();
        const std::string load = "LoadName(" + Hex(name) + ")";
        auto it = std::find(calls.begin(), calls.end(), load);
        std::vector<std::string> out;
        if (it == calls.end())
            return out;
        for (++it; it != calls.end() && it->rfind("LoadName(", 0) != 0; ++it)
            out.push_back(*it);
        return out;
    }
    bool Called(const std::string& call) const
    {
        const std::vector<std::string> calls = gl.Calls();
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }

    ScopedHost host{720};
    RecordingGL gl;
    RecordingGL pbuffer;
    EditView view;
};

TEST_F(EditFrame, LegacyWindowsGetConsecutiveChildIdsAndTheirRectangles)
{
    std::unique_ptr<CWindow2D> a = Make(CWindow2D::kText);
    std::unique_ptr<CWindow2D> b = Make(CWindow2D::kCrawl);
    const int32_t first = a->LegacyWindow().ChildId();
    EXPECT_GE(first, CWindow2D::kFirstChildWindowId);
    EXPECT_EQ(b->LegacyWindow().ChildId(), first + 1);
    EXPECT_EQ(Make(CWindow2D::kRoll)->LegacyWindow().ChildId(), first + 2);

    const CPelmar2dCGWnd& legacy = a->LegacyWindow();
    EXPECT_TRUE(legacy.IsCreated());
    EXPECT_EQ(legacy.ParentWnd(), &view);
    EXPECT_EQ(legacy.NotifyWnd(), &view);
    EXPECT_EQ(legacy.ModeWord(), 2);
    EXPECT_EQ(legacy.ClientRect(), (Rect32{0, 0, 400, 200}));
    EXPECT_EQ(a->GetWindowRect(), (Rect32{0, 0, 400, 200}));
    EXPECT_EQ(a->GetWidth(), 400);
    EXPECT_EQ(a->GetHeight(), 200);
    // The 15 pixels under the text are the crawl bar's.
    EXPECT_EQ(a->GetTextRect(), (Rect32{0, 0, 400, 185}));
    EXPECT_EQ(legacy.DisplayRect(), a->GetTextRect());
    EXPECT_EQ(legacy.DIOWndRect(), (Rect32{0, 0, 400, 185}));
    EXPECT_EQ(a->GetCanvasRect(), a->GetWindowRect());
    EXPECT_EQ(a->GetParentView(), &view);
}

TEST_F(EditFrame, TextRectangleIsMeasuredFromTheBottomOfTheCurrentViewport)
{
    int context = 0;
    gl.MakeCurrent(&context, nullptr);
    gl.Viewport(0, 0, 640, 480);
    CWindow2D window(CWindow2D::kText);
    const Point32 size{300, 100};
    window.CreateLegacyWindow(&view, &size, 0);
    EXPECT_EQ(window.GetViewport(), (std::array<int32_t, 4>{0, 0, 640, 480}));
    EXPECT_EQ(window.GetTextRect(), (Rect32{0, 380, 300, 465}));
    // The rows are laid out from the window's own corner, not the view's.
    EXPECT_EQ(window.LegacyWindow().DisplayRect(), (Rect32{0, 0, 300, 85}));

    // A window lower than the bar keeps an empty text rectangle.
    CWindow2D low(CWindow2D::kText);
    const Point32 lowSize{300, 10};
    low.CreateLegacyWindow(&view, &lowSize, 0);
    EXPECT_EQ(low.GetTextRect(), (Rect32{0, 470, 300, 470}));
    EXPECT_EQ(low.GetHeight(), 10);
}

TEST_F(EditFrame, HandleRegionsFollowTheCanvasAndAnswerHitTests)
{
    std::unique_ptr<CWindow2D> window = Make(CWindow2D::kText);
    window->SetCanvasRect({100, 0, 300, 100});
    window->BuildHandleRegions();
    EXPECT_EQ(window->GetHandleRegion(0).front(), (Point32{97, 15}));
    EXPECT_EQ(window->GetHandleRegion(8)[2], (Point32{300, 120}));
    EXPECT_TRUE(window->GetHandleRegion(13).empty());
    window->SetSelectMode(1);
    struct Case
    {
        Point32 point;
        int32_t code;
        int32_t region;
    };
    for (const Case& c : {Case{{99, 1}, 5, 0}, Case{{200, 1}, 7, 1}, Case{{299, 50}, 6, 3}, Case{{200, 110}, 8, 8},
                          Case{{105, 5}, 8, 9}}) {
        EXPECT_EQ(window->HitTestHandles(c.point.x, c.point.y), c.code) << c.point.x << "," << c.point.y;
        EXPECT_EQ(window->GetRowHandleMode(), c.region);
    }
    EXPECT_EQ(window->HitTestHandles(200, 50), -1);
}

TEST_F(EditFrame, FrameDrawsHandlesAndCaptionUnderTheirPickNames)
{
    std::unique_ptr<CWindow2D> window = Make(CWindow2D::kText);
    window->SetCanvasRect({100, 50, 300, 150});
    const QString name = QStringLiteral("Lower third");
    window->SetEditFrame(&name, 0, 1);
    EXPECT_EQ(window->GetName(), name);
    EXPECT_TRUE(Called("Ortho(0, 800, 600, 0, -1, 1)"));
    EXPECT_EQ(gl.Calls().front(), "Disable(0xB50)");   // lighting first

    // Window 400 x 200: handles 40 and 20 pixels long.
    EXPECT_EQ(CallsUnder(306), (std::vector<std::string>{"Begin(0x3)", "Vertex2i(100, 70)", "Vertex2i(100, 50)",
                                                        "Vertex2i(140, 50)", "End()"}));
    EXPECT_EQ(CallsUnder(302), (std::vector<std::string>{"Begin(0x3)", "Vertex2i(300, 130)", "Vertex2i(300, 150)",
                                                        "Vertex2i(260, 150)", "End()"}));
    EXPECT_EQ(CallsUnder(301), (std::vector<std::string>{"Begin(0x3)", "Vertex2i(260, 150)", "Vertex2i(140, 150)",
                                                        "End()"}));
    for (uint32_t pick = 300; pick <= 309; ++pick)
        EXPECT_FALSE(CallsUnder(pick).empty()) << pick;
    EXPECT_EQ(window->GetCaptionRect(), (Rect32{100, 30, 300, 50}));
    // The caption's inside, light grey in select mode 1.
    const std::vector<std::string> caption = CallsUnder(308);
    ASSERT_FALSE(caption.empty());
    EXPECT_EQ(caption.front(), "Color4f(0.75, 0.75, 0.75, 1)");
    EXPECT_TRUE(std::find(caption.begin(), caption.end(), "Vertex2i(101, 31)") != caption.end());
    // Everything pushed is popped.
    const std::vector<std::string> calls = gl.Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "PushName(" + Hex(3000) + ")"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "PopName()"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "PushMatrix()"),
              std::count(calls.begin(), calls.end(), "PopMatrix()"));
}

TEST_F(EditFrame, CaptionColourTellsTheSelectionState)
{
    struct Case
    {
        int32_t selectMode;
        bool rotated;
        bool scaleUnchanged;
        const char* colour;
    };
    for (const Case& c : {Case{1, true, false, "Color4f(1, 0, 0, 1)"}, Case{1, true, true, "Color4f(1, 0, 0, 1)"},
                          Case{1, false, true, "Color4f(1, 1, 0, 1)"}, Case{1, false, false, "Color4f(0.75, 0.75, 0.75, 1)"},
                          Case{0, false, true, "Color4f(0.25, 0.25, 0.25, 1)"},
                          Case{2, true, false, "Color4f(0.25, 0.25, 0.25, 1)"}}) {
        std::unique_ptr<CWindow2D> window = Make(CWindow2D::kText);
        window->SetRotated(c.rotated);
        window->SetScaleUnchanged(c.scaleUnchanged);
        window->SetEditFrame(nullptr, 0, c.selectMode);
        const std::vector<std::string> caption = CallsUnder(308);
        ASSERT_FALSE(caption.empty());
        EXPECT_EQ(caption.front(), c.colour) << c.selectMode << c.rotated << c.scaleUnchanged;
    }
}

TEST_F(EditFrame, NothingIsDrawnInThePbufferOrUnderTheSceneCamera)
{
    std::unique_ptr<CWindow2D> window = Make(CWindow2D::kText);
    orvia::SetCurrentContextType(ContextTypePBuf);
    window->SetEditFrame(nullptr, 0, 1);
    EXPECT_TRUE(gl.Calls().empty());
    orvia::SetCurrentContextType(ContextTypeWin);

    // Under the scene camera with the scale changed: the mode is kept, no frame.
    window->SetUseSceneCamera(true);
    gl.ClearCalls();
    window->SetEditFrame(nullptr, 0, 2);
    EXPECT_EQ(window->GetSelectMode(), 2);
    EXPECT_FALSE(Called("LoadName(" + Hex(309) + ")"));
}

TEST_F(EditFrame, FrameShowsTheScrollBarsAndHidesThemWhenRotatedOrUndecorated)
{
    std::unique_ptr<CWindow2D> roll = Make(CWindow2D::kRoll);
    CGDIScroll* bar = roll->GetVScrollBar();
    ASSERT_NE(bar, nullptr);
    roll->DrawEditFrame();
    EXPECT_TRUE(bar->IsVisible());
    EXPECT_EQ(roll->GetVScrollShown(), 1);

    roll->SetRotated(true);
    roll->DrawEditFrame();
    EXPECT_FALSE(bar->IsVisible());
    roll->SetScaleUnchanged(true);   // a rotated window drawn unscaled keeps them
    roll->DrawEditFrame();
    EXPECT_TRUE(bar->IsVisible());

    roll->SetEditDecorationsShown(false);
    gl.ClearCalls();
    roll->DrawEditFrame();
    EXPECT_FALSE(bar->IsVisible());
    EXPECT_FALSE(Called("LoadName(" + Hex(309) + ")"));
}

TEST_F(EditFrame, FieldMarkersCarryTheFieldPickNames)
{
    std::unique_ptr<CWindow2D> window = Make(CWindow2D::kText);
    AddTemplate(*window, 1);
    AddTemplate(*window, 2);
    window->DrawEditFrame();
    EXPECT_EQ(window->GetFirstFieldPickName(), 312);
    EXPECT_EQ(window->GetFieldPickNameCount(), 0);
    for (uint32_t pick : {310u, 311u}) {
        const std::vector<std::string> triangles = CallsUnder(pick);
        ASSERT_GE(triangles.size(), 5u) << pick;
        EXPECT_EQ(triangles.front(), "Begin(0x4)");
    }
    // The dotted baseline of each field runs across the canvas.
    Rect32 line;
    window->DrawFieldMarker(0, &line);
    EXPECT_EQ(line.left, 0);
    EXPECT_EQ(line.right, 400);
    EXPECT_EQ(line.top, line.bottom);
    EXPECT_GT(line.top, 10);
    Rect32 untouched{1, 2, 3, 4};
    window->DrawFieldMarker(5, &untouched);
    EXPECT_EQ(untouched, (Rect32{1, 2, 3, 4}));
}

TEST_F(EditFrame, FieldOutlinesLeaveOutTheSidesTheCanvasCuts)
{
    std::unique_ptr<CWindow2D> window = Make(CWindow2D::kText);
    window->SetCanvasRect({0, 0, 400, 200});
    struct Case
    {
        Rect32 placement;
        bool drawn;
        Rect32 sides;   // non-zero for the sides drawn, 0 where the canvas cuts the field
    };
    for (const Case& c : {Case{{10, 20, 110, 60}, true, {10, 20, 110, 60}},
                          Case{{350, 20, 500, 60}, true, {350, 20, 0, 60}},
                          Case{{0, 20, 100, 60}, true, {0, 20, 100, 60}},
                          Case{{500, 20, 600, 60}, false, {500, 20, 600, 60}}}) {
        tagTemplate0 settings;
        settings.placement = c.placement;
        settings.text = QStringLiteral("F");
        CLegacy2DElement* element = window->LegacyWindow().DLObject().AddLegacy2D(&settings);
        ASSERT_NE(element, nullptr);
        window->LegacyWindow().DisplayData().Layout();
        Rect32 screen;
        window->GetElementScreenRect(&screen, element);
        // The sides kept are those of the element's view rectangle.
        const Rect32 expected{c.sides.left ? screen.left : 0, c.sides.top ? screen.top : 0, c.sides.right ? screen.right : 0,
                    c.sides.bottom ? screen.bottom : 0};
        Rect32 out;
        gl.ClearCalls();
        EXPECT_EQ(window->DrawFieldOutline(element, &out), c.drawn) << c.placement.left;
        if (c.drawn) {
            EXPECT_EQ(out, expected) << c.placement.left;
            EXPECT_TRUE(Called("Color4f(1, 0, 0, 1)"));
        } else {
            EXPECT_EQ(out, screen);
            EXPECT_FALSE(Called("Begin(0x1)"));
        }
    }
}

TEST_F(EditFrame, FieldMarkersNeedEditableFieldsAndTheEffectsDialogInFront)
{
    struct Case
    {
        int32_t kind;
        bool advancedFX;
        const char* foreground;
        bool restricted;
        int32_t accessLevel;
        bool markers;
    };
    for (const Case& c : {Case{CWindow2D::kText, false, "", false, 0, true},
                          Case{CWindow2D::kText, true, "", false, 0, false},
                          Case{CWindow2D::kText, true, "advanced text effects", false, 0, true},
                          Case{CWindow2D::kText, false, "", true, 2, true},
                          Case{CWindow2D::kText, false, "", true, 3, false},
                          Case{CWindow2D::kClock, false, "", false, 0, false},
                          Case{CWindow2D::kTimerDown, false, "", false, 0, false}}) {
        std::unique_ptr<CWindow2D> window = Make(c.kind);
        AddTemplate(*window, 1);
        window->SetAdvancedTextFX(c.advancedFX);
        view.foreground = QString::fromLatin1(c.foreground);
        view.restricted = c.restricted;
        view.accessLevel = c.accessLevel;
        EXPECT_EQ(window->CanEditFields(), c.kind == CWindow2D::kText && c.accessLevel < 3);
        gl.ClearCalls();
        window->DrawEditFrame();
        EXPECT_EQ(!CallsUnder(310).empty(), c.markers) << c.kind << c.advancedFX << c.foreground << c.accessLevel;
    }
}

TEST_F(EditFrame, SettingShowScrollBarsShowsOrHidesAtOnce)
{
    std::unique_ptr<CWindow2D> crawl = Make(CWindow2D::kCrawl);
    CGDIScroll* bar = crawl->GetHScrollBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(crawl->SetShowScrollBars(true));
    EXPECT_TRUE(bar->IsVisible());
    EXPECT_FALSE(crawl->SetShowScrollBars(false));
    EXPECT_FALSE(bar->IsVisible());
    EXPECT_EQ(crawl->GetHScrollShown(), 0);

    // An object texture keeps its bars hidden; the wish is still stored.
    crawl->SetObjectTexture(true);
    crawl->SetShowScrollBars(true);
    EXPECT_TRUE(crawl->GetShowScrollBars());
    EXPECT_FALSE(bar->IsVisible());

    // A window without bars just stores the wish.
    std::unique_ptr<CWindow2D> text = Make(CWindow2D::kText);
    text->SetShowScrollBars(false);
    EXPECT_FALSE(text->GetShowScrollBars());
}

TEST_F(EditFrame, CaretLeavingTheTextAsksTheViewToScroll)
{
    // A crawl typed past its right edge.
    std::unique_ptr<CWindow2D> crawl = Make(CWindow2D::kCrawl, {120, 60});
    CPelmar2dCGWnd& legacy = crawl->LegacyWindow();
    for (int i = 0; i < 40; ++i)
        legacy.OnChar2DCG('W');
    const Point32 pending = legacy.PendingScroll();
    EXPECT_GT(pending.x, 0);
    EXPECT_EQ(pending.y, 0);
    // The bar follows by exactly that move when the position is fixed.
    crawl->SetFixedScrollPos(true);
    crawl->UpdateScrollBars(0.0, 0.0, false);
    EXPECT_EQ(legacy.HScroll(), pending.x);
    EXPECT_EQ(legacy.PendingScroll(), (Point32{}));
    EXPECT_EQ(crawl->GetHScrollBar()->GetScrollPos(), pending.x);
    // Home brings the caret back: the move asked for is back to 0.
    legacy.SetKeyState(false, true);
    EXPECT_TRUE(legacy.OnKeyDown(0x24));   // Ctrl+Home
    EXPECT_EQ(legacy.PendingScroll().x, -pending.x);

    // A roll given rows past its bottom.
    std::unique_ptr<CWindow2D> roll = Make(CWindow2D::kRoll, {200, 60});
    for (int i = 0; i < 10; ++i) {
        roll->LegacyWindow().OnChar2DCG('A');
        roll->LegacyWindow().OnChar2DCG('\r');
    }
    EXPECT_EQ(roll->LegacyWindow().PendingScroll().x, 0);
    EXPECT_GT(roll->LegacyWindow().PendingScroll().y, 0);

    // A plain text window never scrolls.
    std::unique_ptr<CWindow2D> text = Make(CWindow2D::kText, {120, 60});
    for (int i = 0; i < 40; ++i)
        text->LegacyWindow().OnChar2DCG('W');
    EXPECT_EQ(text->LegacyWindow().PendingScroll(), (Point32{}));
}

} // namespace
