// The editing geometry of a text window: resizing by a handle with the node's
// position keys kept in step, moving and sizing to a screen rectangle,
// picking by GL name, the row baselines of the current template, the tab
// stops of a row and the text bounds of a template.

#include "text/window/LayoutTestSupport.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/window/TextWindowTestSupport.h"

#include "gl/GLSelect.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementRow.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/LegacyRow.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/engine2d/templates/LegacyRowEntry.h"
#include "text/engine2d/templates/tagTemplate0.h"
#include "text/ports/TextLayoutView.h"
#include "text/ports/TextWindowView.h"
#include "text/window/Window2D.h"

#include "support/gl/RecordingGL.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace {

namespace attr = orvia::attr;
using orvia::test::MatrixGL;
using orvia::test::Hex;
using orvia::test::RecordingGL;
using orvia::test::ScopedHost;
using Point32 = orvia::engine2d::Point32;
using Rect32 = orvia::engine2d::Rect32;

// A canvas view whose pixels run downwards (as a real view's do): boxes laid
// out in GL's upward viewport pixels are flipped into it.
class DownwardView : public orvia::ITextLayoutView
{
public:
    explicit DownwardView(const CS& output) : canvas(output) {}
    bool HasViewAngle() const override { return true; }
    bool IsDocumentView() const override { return true; }
    void ApplyCanvasViewport(CGL&) override {}
    Rect32 ProjectBox(double x, double y, double width, double height) const override
    {
        const double h = canvas.height;
        return {static_cast<int32_t>(std::lround(x)), static_cast<int32_t>(std::lround(h - y - height)),
                static_cast<int32_t>(std::lround(x + width)), static_cast<int32_t>(std::lround(h - y))};
    }
    void GetClientSize(double* width, double* height) const override
    {
        *width = canvas.width;
        *height = canvas.height;
    }
    void GetCanvasSize(double* width, double* height) const override { GetClientSize(width, height); }
    CS GetCanvas() const override { return canvas; }

    CS canvas;
};

class EditView : public orvia::ITextWindowView
{
public:
    void Invalidate() override { ++invalidated; }
    bool HasViewAngle() const override { return false; }
    void ApplyViewAngle(bool) override {}
    Point32 GetLastMousePoint() const override { return mouse; }

    Point32 mouse{-1000, -1000};
    int invalidated = 0;
};

// A text window owned by a node whose active transformation runs frames
// 0..29, placed at (100, 50, -1).
class EditGeometry : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::RegisterGLObjects(&gl, &gl, &gl, &pbuffer, &gl);
        orvia::SetCurrentContextType(ContextTypeWin);
        MakeWindow();
        const CS output = window->GetOutputRect();
        view = std::make_unique<DownwardView>(output);
        gl.PixelProjection(static_cast<int>(output.width), static_cast<int>(output.height));
    }
    void TearDown() override
    {
        if (node)
            node->Release();
        orvia::SetCurrentContextType(0);
        orvia::test::ReleaseTestGL();
    }
    // A new window and node (the previous ones go).
    void MakeWindow()
    {
        if (node)
            node->Release();
        window = new CWindow2D(CWindow2D::kText);
        node = new CNode(window, nullptr, true);
        node->AddRef();
        ASSERT_TRUE(node->GetTransformation()->Resize(29.0f, false, true));
        Key(attr::XPosition, 0, 100.0);
        Key(attr::YPosition, 0, 50.0);
        Key(attr::ZPosition, 0, -1.0);
        window->SetParentView(&editView);
        editView.invalidated = 0;
    }

    void Key(int32_t attribute, int32_t frame, double value)
    {
        ASSERT_TRUE(node->GetActiveTransformation()->SetKey(attribute, frame, value, 0));
        node->InvalidateStateCaches();
    }
    double At(int32_t attribute, int32_t frame)
    {
        CAnimationState* state = node->GetAnimationState(frame, 0);
        return state ? state->GetAttribute(attribute, true) : -1.0e9;
    }
    std::vector<int32_t> KeyFrames(int32_t attribute)
    {
        std::vector<int32_t> frames;
        const CTransformation* t = node->GetActiveTransformation();
        for (int32_t f = t->GetFirstKeyFrame(attribute); f >= 0; f = t->GetNextKeyFrame(attribute, f))
            frames.push_back(f);
        return frames;
    }
    // A window 100 x 40 at the canvas origin, not scaled in its view.
    void PlainWindow()
    {
        window->SetWindowRect({0, 0, 100, 40});
        window->SetSize(100, 40);
    }
    std::vector<std::string> Colours() const
    {
        std::vector<std::string> out;
        for (const std::string& call : gl.Calls())
            if (call.rfind("Color4f(", 0) == 0)
                out.push_back(call);
        return out;
    }
    bool Called(const std::string& call) const
    {
        const std::vector<std::string> calls = gl.Calls();
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    CLegacy2DElement* AddTemplate(int32_t number, const Rect32& placement, const QString& text)
    {
        tagTemplate0 settings;
        settings.placement = placement;
        settings.number = number;
        settings.text = text;
        CLegacy2DElement* element = window->LegacyWindow().DLObject().AddLegacy2D(&settings);
        window->LegacyWindow().DisplayData().Layout();
        return element;
    }

    ScopedHost host{720};
    MatrixGL gl;
    RecordingGL pbuffer;
    EditView editView;
    std::unique_ptr<DownwardView> view;
    CWindow2D* window = nullptr;   // owned by the node
    CNode* node = nullptr;
};

TEST_F(EditGeometry, HandlesResizeTheWindowAndMoveTheNodeByTheirShare)
{
    struct Case
    {
        const char* label;
        int32_t mode;
        int32_t dx;
        int32_t dy;
        bool done;
        Rect32 rect;     // the window rectangle afterwards (y grows upwards)
        double moveX;    // the node's move in object units (viewport pixels, y up)
        double moveY;
    };
    const Case cases[] = {
        {"0 moves left and bottom", 0, 5, 3, true, {5, 0, 100, 37}, 5.0, 3.0},
        {"1 without a vertical drag", 1, 9, 0, false, {0, 0, 100, 40}, 0.0, 0.0},
        {"1 moves the bottom", 1, 0, 4, true, {0, 0, 100, 36}, 0.0, 4.0},
        {"2 moves right and bottom", 2, 6, 2, true, {0, 0, 106, 38}, 0.0, 2.0},
        {"3 without a horizontal drag", 3, 0, 7, false, {0, 0, 100, 40}, 0.0, 0.0},
        {"3 moves the right", 3, 7, 0, true, {0, 0, 107, 40}, 0.0, 0.0},
        {"4 moves right and top", 4, 3, 2, true, {0, -2, 103, 40}, 0.0, 0.0},
        {"5 without a vertical drag", 5, 4, 0, false, {0, 0, 100, 40}, 0.0, 0.0},
        {"5 moves the top", 5, 0, 5, true, {0, -5, 100, 40}, 0.0, 0.0},
        {"6 moves top and left", 6, 4, 1, true, {4, -1, 100, 40}, 4.0, 0.0},
        {"7 without a horizontal drag", 7, 0, 3, false, {0, 0, 100, 40}, 0.0, 0.0},
        {"7 moves the left", 7, -6, 0, true, {-6, 0, 100, 40}, -6.0, 0.0},
        {"no handle", 8, 5, 5, false, {0, 0, 100, 40}, 0.0, 0.0},
        // The least size: the bottom dragged 50 on a 40-pixel window leaves
        // 10 pixels, and the node moves only by the 30 the window shrank.
        {"bottom past the top", 1, 0, 50, true, {0, 0, 100, 10}, 0.0, 30.0},
        {"left past the right", 7, 95, 0, true, {95, 0, 105, 40}, 90.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        MakeWindow();
        PlainWindow();
        window->SetRowHandleMode(c.mode);
        EXPECT_EQ(window->ResizeByHandle(c.dx, c.dy, 10), c.done);
        EXPECT_EQ(window->GetWindowRect(), c.rect);
        EXPECT_NEAR(At(attr::XPosition, 10), 100.0 + c.moveX, 1e-6);
        EXPECT_NEAR(At(attr::YPosition, 10), 50.0 + c.moveY, 1e-6);
        if (c.done) {
            EXPECT_EQ(window->GetWidth(), c.rect.Width());
            EXPECT_EQ(window->GetHeight(), c.rect.Height());
            EXPECT_EQ(window->LegacyWindow().DisplayRect(), c.rect);
        }
    }
}

TEST_F(EditGeometry, DragsAreTakenInTheWindowsOwnPixels)
{
    PlainWindow();
    // Two view pixels make one window pixel.
    window->LegacyWindow().SetViewTransform(2.0, 2.0, {});
    window->SetRowHandleMode(3);
    EXPECT_TRUE(window->ResizeByHandle(21, 0, 10));
    EXPECT_EQ(window->GetWindowRect().right, 110);
    // Less than a window pixel is no drag at all.
    EXPECT_FALSE(window->ResizeByHandle(1, 0, 10));
    EXPECT_EQ(window->GetWindowRect().right, 110);
}

TEST_F(EditGeometry, AMoveKeysTheFrameAndAResizeShiftsEveryKey)
{
    Key(attr::XPosition, 20, 200.0);
    PlainWindow();
    // A handle that leaves the size alone moves: X and Y are keyed at the frame.
    window->SetRowHandleMode(0);
    ASSERT_TRUE(window->ResizeByHandle(0, 0, 10));
    EXPECT_EQ(KeyFrames(attr::XPosition), (std::vector<int32_t>{0, 10, 20}));
    EXPECT_EQ(KeyFrames(attr::YPosition), (std::vector<int32_t>{0, 10}));
    EXPECT_NEAR(At(attr::XPosition, 10), 150.0, 1e-6);

    // A resize moves the whole path: every X key by the node's move, no new key.
    MakeWindow();
    Key(attr::XPosition, 20, 200.0);
    PlainWindow();
    window->SetRowHandleMode(7);
    editView.invalidated = 0;
    ASSERT_TRUE(window->ResizeByHandle(-6, 0, 10));
    EXPECT_EQ(KeyFrames(attr::XPosition), (std::vector<int32_t>{0, 20}));
    EXPECT_NEAR(At(attr::XPosition, 0), 94.0, 1e-6);
    EXPECT_NEAR(At(attr::XPosition, 20), 194.0, 1e-6);
    EXPECT_EQ(editView.invalidated, 1);
}

TEST_F(EditGeometry, ResizingNeedsTheNodesStateAtTheFrame)
{
    PlainWindow();
    window->SetRowHandleMode(3);
    EXPECT_FALSE(window->ResizeByHandle(10, 0, 40));   // past the transformation
    EXPECT_EQ(window->GetWindowRect(), (Rect32{0, 0, 100, 40}));

    CWindow2D loose(CWindow2D::kText);
    loose.SetWindowRect({0, 0, 100, 40});
    loose.SetRowHandleMode(3);
    EXPECT_FALSE(loose.ResizeByHandle(10, 0, 0));
    EXPECT_EQ(loose.GetWindowRect(), (Rect32{0, 0, 100, 40}));
}

TEST_F(EditGeometry, ScreenRectPlacesAnUnscaledWindow)
{
    host.layoutView = view.get();
    window->SetSize(200, 100);
    const Rect32 target{150, 200, 450, 350};
    ASSERT_TRUE(window->SetScreenRect(&target));
    EXPECT_FALSE(window->GetUseSceneCamera());
    EXPECT_EQ(window->GetWidth(), 300);
    EXPECT_EQ(window->GetHeight(), 150);
    EXPECT_NEAR(At(attr::XScale, 0), 1.0, 1e-9);

    // Laid out again, the window covers the rectangle asked for.
    float offset[2] = {0.0f, 0.0f};
    window->ComputeLayout(offset, node->GetAnimationState(0, 0), 0, true, true);
    EXPECT_EQ(window->GetCanvasRect(), target);
}

TEST_F(EditGeometry, ScreenRectRefusesAScaledWindowAndChangesNothing)
{
    host.layoutView = view.get();
    window->SetSize(200, 100);
    Key(attr::XScale, 0, 1.5);
    const Rect32 before = window->GetWindowRect();
    const Rect32 target{150, 200, 450, 350};
    gl.ClearCalls();
    EXPECT_FALSE(window->SetScreenRect(&target));
    EXPECT_EQ(window->GetWindowRect(), before);
    EXPECT_EQ(window->GetWidth(), 200);
    EXPECT_EQ(KeyFrames(attr::XPosition), (std::vector<int32_t>{0}));
    EXPECT_EQ(At(attr::XPosition, 0), 100.0);
    EXPECT_TRUE(gl.Calls().empty());

    // Without a view there is nothing to measure by.
    host.layoutView = nullptr;
    Key(attr::XScale, 0, 1.0);
    EXPECT_FALSE(window->SetScreenRect(&target));
    EXPECT_EQ(window->GetWidth(), 200);
}

TEST_F(EditGeometry, PickNamesSelectRowHandlesTheWindowAndFields)
{
    CPelmar2dCGWnd& legacy = window->LegacyWindow();
    legacy.OnChar2DCG('\r');
    legacy.OnChar2DCG('\r');
    ASSERT_EQ(legacy.DisplayData().GetRowCount(), 3);
    AddTemplate(1, {10, 10, 200, 40}, QStringLiteral("One"));
    AddTemplate(2, {10, 60, 200, 90}, QStringLiteral("Two"));
    window->SetFieldPickNames(320, 2);
    struct Case
    {
        const char* label;
        int32_t name;
        bool selected;
        int32_t rowHandle;
        bool fieldFlag;
        uint16_t field;   // the engine's selected region
    };
    const Case cases[] = {
        {"the window", 309, true, -1, true, 0},
        {"row handle 0", 310, true, 0, false, 0},
        {"row handle 2", 312, true, 2, false, 0},
        {"past the row handles", 313, false, -1, false, 0},
        {"field 0", 320, true, -1, true, 1},
        {"field 1", 321, true, -1, true, 2},
        {"past the fields", 322, false, -1, false, 0},
        {"a handle of the frame", 303, false, -1, false, 0},
        {"another window", 3005, false, -1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Whatever was selected before goes first.
        ASSERT_TRUE(window->PickSelection(320, 5, 5));
        legacy.SelectRowHandleOpenGL({5, 5}, 1);
        EXPECT_EQ(window->PickSelection(c.name, 5, 5), c.selected);
        EXPECT_EQ(legacy.SelectedRowHandle(), c.rowHandle);
        EXPECT_EQ(window->IsFieldSelected(), c.fieldFlag);
        EXPECT_EQ(legacy.SelectedField(), c.field);
    }
}

TEST_F(EditGeometry, TabStopsInsideTheWindowAreMarkedInTheirColours)
{
    const Rect32 line{0, 100, 400, 100};
    // A window 400 pixels wide with tabs at 40, 120 and 500 (past its right).
    auto tabbed = [this]() {
        MakeWindow();
        window->SetCanvasRect({0, 0, 400, 200});
        CMyElementRow* row = window->LegacyWindow().DisplayData().RowAt(0);
        EXPECT_NE(row, nullptr);
        if (row) {
            row->AddTab(40);
            row->AddTab(120);
            row->AddTab(500);
        }
        return row;
    };
    const std::string green = "Color4f(0, 1, 0, 1)";
    const std::string magenta = "Color4f(1, 0, 1, 1)";
    const std::string red = "Color4f(1, 0, 0, 1)";
    struct Case
    {
        const char* label;
        bool selectFirst;
        bool tabMove;
        Point32 mouse;
        std::vector<std::string> colours;
    };
    const Case cases[] = {
        {"plain", false, false, {-1000, -1000}, {green, green}},
        {"the selected tab", true, false, {-1000, -1000}, {magenta, green}},
        {"tab move takes the tabs right of it", true, true, {-1000, -1000}, {magenta, magenta}},
        {"tab move without a selected tab", false, true, {-1000, -1000}, {green, green}},
        {"under the mouse", false, false, {122, 95}, {green, red}},
        {"the mouse right of the triangle", false, false, {126, 95}, {green, green}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CMyElementRow* row = tabbed();
        ASSERT_NE(row, nullptr);
        CPelmar2dCGWnd& legacy = window->LegacyWindow();
        if (c.selectFirst)
            legacy.SelectRowTab({0, 0}, true);
        ASSERT_EQ(legacy.GetRowTab(), c.selectFirst ? 0 : -1);
        legacy.SetTabMoveMode(c.tabMove);
        editView.mouse = c.mouse;
        gl.ClearCalls();
        EXPECT_EQ(window->DrawTabStops(row->Key(), &line), 2);
        EXPECT_EQ(Colours(), c.colours);
    }

    // The geometry: a dotted line down to the lowest text line at least 30
    // pixels below, then the triangle above the row top.
    CMyElementRow* row = tabbed();
    ASSERT_NE(row, nullptr);
    CPelmar2dCGWnd& legacy = window->LegacyWindow();
    gl.ClearCalls();
    window->DrawTabStops(row->Key(), &line);
    const int32_t bottom = std::max(70, legacy.LowestLinePosition());
    const std::vector<std::string> calls = gl.Calls();
    const std::vector<std::string> expected = {"Enable(0xB24)",
                                               "LineStipple(1, 43690)",
                                               "Begin(0x1)",
                                               "Vertex2i(40, 100)",
                                               "Vertex2i(40, " + std::to_string(bottom) + ")",
                                               "End()",
                                               "Disable(0xB24)",
                                               "Begin(0x4)",
                                               "Vertex2i(35, 100)",
                                               "Vertex2i(40, 90)",
                                               "Vertex2i(45, 100)",
                                               "End()"};
    auto first = std::find(calls.begin(), calls.end(), "Enable(0xB24)");
    ASSERT_NE(first, calls.end());
    EXPECT_EQ(std::vector<std::string>(first, first + static_cast<long>(std::min<size_t>(expected.size(),
                                                                        static_cast<size_t>(calls.end() - first)))),
              expected);
    EXPECT_FALSE(Called("Vertex2i(500, 100)"));
    // No such row: nothing.
    gl.ClearCalls();
    EXPECT_EQ(window->DrawTabStops(999, &line), 0);
    EXPECT_EQ(window->DrawTabStops(row->Key(), nullptr), 0);
    EXPECT_TRUE(gl.Calls().empty());
}

TEST_F(EditGeometry, RowBaselinesInsideTheWindowGetThePickNamesAfterTheFields)
{
    window->SetCanvasRect({0, 0, 400, 300});
    CLegacy2DElement* element = AddTemplate(1, {10, 10, 300, 250}, QStringLiteral("One\rTwo\rThree"));
    ASSERT_NE(element, nullptr);
    const CLegacyRowBased* rowBased = element->RowBased();
    ASSERT_EQ(rowBased->RowCount(), 3);
    window->SetFieldPickNames(311, 2);

    const Rect32 uncut{};   // every side of the outline on the window edge
    gl.ClearCalls();
    EXPECT_EQ(window->PickRowBaselines(element, &uncut), 3);
    for (uint32_t name : {313u, 314u, 315u})
        EXPECT_TRUE(Called("LoadName(" + Hex(name) + ")")) << name;
    // The marker line starts at the window's left + 2 (+ the marker's inset).
    const int32_t y0 = rowBased->GetBaselineY(0);
    EXPECT_TRUE(Called("Vertex2f(13, " + std::to_string(y0 + 1) + ")"));

    // A cut-off outline: the markers run from its left + 1.
    const Rect32 outline{50, 0, 300, 0};
    gl.ClearCalls();
    window->PickRowBaselines(element, &outline);
    EXPECT_TRUE(Called("Vertex2f(62, " + std::to_string(y0 + 1) + ")"));

    // A baseline on the window's bottom edge is not inside it.
    window->SetCanvasRect({0, 0, 400, rowBased->GetBaselineY(1)});
    gl.ClearCalls();
    EXPECT_EQ(window->PickRowBaselines(element, &uncut), 1);
    EXPECT_FALSE(Called("LoadName(" + Hex(314) + ")"));

    EXPECT_EQ(window->PickRowBaselines(nullptr, &uncut), 0);
}

TEST_F(EditGeometry, TheEditingFrameMarksTheCurrentTemplatesBaselinesAndTheFieldsTabs)
{
    window->SetCanvasRect({0, 0, 400, 300});
    window->SetEditDecorationsShown(true);
    AddTemplate(1, {10, 10, 300, 100}, QStringLiteral("One\rTwo"));
    CLegacy2DElement* second = AddTemplate(2, {10, 150, 300, 250}, QStringLiteral("Three"));
    ASSERT_TRUE(window->LegacyWindow().DLObject().SetNextLegacyFld(second->RowBased()));
    window->SetSelectMode(1);
    gl.ClearCalls();
    window->DrawEditFrame();
    // Two fields: their names are 310 and 311, the current template's one
    // row baseline takes the first name after them.
    EXPECT_EQ(window->GetFirstFieldPickName(), 312);
    EXPECT_TRUE(Called("LoadName(" + Hex(312) + ")"));
    EXPECT_FALSE(Called("LoadName(" + Hex(313) + ")"));

    // A field's marker carries the tab stops of the row whose key is the field's number.
    CMyElementRow* row = window->LegacyWindow().DisplayData().RowAt(0);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->AddTab(60));
    Rect32 line;
    gl.ClearCalls();
    window->DrawFieldMarker(row->Key(), &line);
    EXPECT_TRUE(Called("Vertex2i(60, " + std::to_string(line.top) + ")"));
    EXPECT_TRUE(Called("Vertex2i(65, " + std::to_string(line.top) + ")"));
}

TEST_F(EditGeometry, TextBoundsLeaveOutSpacesAndRoundUp)
{
    CLegacy2DElement* element = AddTemplate(1, {10, 10, 300, 80}, QStringLiteral("  AB "));
    ASSERT_NE(element, nullptr);
    const CLegacyRowBased* rowBased = element->RowBased();
    const CMyDisplayData& data = window->LegacyWindow().DisplayData();
    const CLegacyRow* row = rowBased->GetRow(0);
    ASSERT_NE(row, nullptr);
    Rect32 letters{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    Rect32 spaces = letters;
    for (const CLegacyRowEntry& entry : row->Entries()) {
        const CMyCharObj* character = entry.GetCharacter();
        Rect32& target = character->IsSpace() ? spaces : letters;
        const Rect32 box = character->GetRect(&data);
        target = {std::min(target.left, box.left), std::min(target.top, box.top), std::max(target.right, box.right),
                  std::max(target.bottom, box.bottom)};
    }
    ASSERT_LT(spaces.left, letters.left);   // the leading spaces would widen the bounds

    window->LegacyWindow().SetViewTransform(1.5, 1.25, {});
    Rect32 bounds;
    EXPECT_EQ(window->GetRowBasedTextBounds(&bounds, rowBased), &bounds);
    const Rect32 expected{static_cast<int32_t>(std::ceil(letters.left * 1.5)),
                          static_cast<int32_t>(std::ceil(letters.top * 1.25)),
                          static_cast<int32_t>(std::ceil(letters.right * 1.5)),
                          static_cast<int32_t>(std::ceil(letters.bottom * 1.25))};
    EXPECT_EQ(bounds, expected);

    // Only spaces: nothing widens the empty start, which is not scaled out of range.
    CLegacy2DElement* blank = AddTemplate(2, {10, 100, 300, 150}, QStringLiteral("   "));
    EXPECT_EQ(*window->GetRowBasedTextBounds(&bounds, blank->RowBased()), (Rect32{INT_MAX, INT_MAX, INT_MIN, INT_MIN}));
    Rect32 untouched{1, 2, 3, 4};
    window->GetRowBasedTextBounds(&untouched, nullptr);
    EXPECT_EQ(untouched, (Rect32{1, 2, 3, 4}));
}

TEST_F(EditGeometry, TemplateFieldRectIsTheTemplatesExtentsInTheViewport)
{
    gl.Viewport(0, 0, 150, 500);
    CLegacy2DElement* element = AddTemplate(7, {10, 10, 700, 80}, QStringLiteral("Wide text that runs on and on past the viewport"));
    ASSERT_NE(element, nullptr);
    Rect32 extents;
    window->GetTextExtents(0, &extents);
    ASSERT_GT(extents.right, 150);
    const int32_t number = 7;
    Rect32 rect;
    EXPECT_EQ(window->GetTemplateFieldRect(&rect, &number), &rect);
    EXPECT_EQ(rect, (Rect32{extents.left, extents.top, 150, extents.bottom}));
    Rect32 untouched{1, 2, 3, 4};
    const int32_t missing = 8;
    window->GetTemplateFieldRect(&untouched, &missing);
    EXPECT_EQ(untouched, (Rect32{1, 2, 3, 4}));
}

} // namespace

namespace {

// The window's rectangle in view pixels is its placement's corner with the
// scissor box's size, clipped to the viewport; it is what the editor
// unprojects for the window's extents.
TEST_F(EditGeometry, WindowRectIsThePlacementWithTheScissorSizeInTheViewport)
{
    struct Case
    {
        const char* label;
        Rect32 canvas;
        std::array<int32_t, 4> scissor;
        Rect32 expected;
    };
    const Case cases[] = {
        {"inside the viewport", {20, 30, 999, 999}, {0, 0, 100, 40}, {20, 30, 120, 70}},
        {"past the viewport's right and bottom", {250, 450, 0, 0}, {0, 0, 100, 100}, {250, 450, 300, 500}},
        {"left of and above the viewport", {-40, -10, 0, 0}, {0, 0, 100, 40}, {0, 0, 60, 30}},
    };
    gl.Viewport(0, 0, 300, 500);
    window->SetWindowRect({0, 0, 5, 5});   // the stored canvas-pixel rectangle plays no part
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        window->SetCanvasRect(c.canvas);
        window->SetScissor(c.scissor);
        Rect32 rect;
        EXPECT_EQ(window->GetWindowRect(&rect), &rect);
        EXPECT_EQ(rect, c.expected);
        float extents[6] = {-1, -1, -1, -1, -1, -1};
        EXPECT_EQ(window->GetProjectedExtents(extents), INT32_MIN);
        const float expected[6] = {static_cast<float>(c.expected.left), static_cast<float>(c.expected.right),
                                   static_cast<float>(c.expected.bottom), static_cast<float>(c.expected.top), 0.0f,
                                   0.0f};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(extents[i], expected[i]) << i;
    }
}

} // namespace
