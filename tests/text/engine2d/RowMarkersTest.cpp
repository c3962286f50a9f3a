// Row markers of the editing view (recorded GL) and the template colour words
// that the caret's font synchronisation hands to the engine window.

#include "text/engine2d/editing/RowMarkers.h"

#include "Engine2DTestSupport.h"
#include "support/gl/RecordingGL.h"
#include "text/engine2d/elements/MyElementRow.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/engine2d/templates/tagTemplate0.h"
#include "text/window/TextWindowTestSupport.h"
#include "text/window/Window2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using orvia::engine2d::Point32;
using orvia::engine2d::Rect32;
using orvia::test::RecordingGL;

const Rect32 kRow{100, 50, 500, 80};

std::vector<std::string> Between(const std::vector<std::string>& calls, const std::string& from, size_t count)
{
    auto it = std::find(calls.begin(), calls.end(), from);
    if (it == calls.end())
        return {};
    return std::vector<std::string>(it, it + static_cast<std::ptrdiff_t>(std::min<size_t>(count, calls.end() - it)));
}

size_t Count(const std::vector<std::string>& calls, const std::string& call)
{
    return static_cast<size_t>(std::count(calls.begin(), calls.end(), call));
}

TEST(RowMarkers, DottedLineInsideTheRowEndsOnePixelBelow)
{
    RecordingGL gl;
    CMyElementRow row;
    CRowMarkers::Settings s;
    EXPECT_EQ(CRowMarkers::Draw(row, kRow, {0, 0}, s, gl), CRowMarkers::kHitNone);
    const auto calls = gl.Calls();
    const std::vector<std::string> line = {"LineStipple(1, 17476)", "Begin(0x1)", "Vertex2f(111, 81)",
                                           "Vertex2f(489, 81)", "End()"};
    EXPECT_EQ(Between(calls, "LineStipple(1, 17476)", 5), line);
    // No indents, no scene camera: no triangles.
    EXPECT_EQ(Count(calls, "Begin(0x9)"), 0u);
    EXPECT_EQ(calls.front().rfind("PushAttrib", 0), 0u);
    EXPECT_EQ(calls.back(), "PopAttrib()");
}

TEST(RowMarkers, TrianglesFollowIndentsAndTheSceneCamera)
{
    struct Case
    {
        const char* name;
        int32_t startIndent;
        int32_t endIndent;
        bool sceneCamera;
        Rect32 window;
        bool left;
        bool right;
    };
    const Case cases[] = {
        {"start indent", 8, 0, false, {}, true, false},
        {"end indent", 0, 8, false, {}, false, true},
        {"both indents", 8, 8, false, {}, true, true},
        {"scene camera, right end inside", 0, 8, true, {0, 0, 600, 400}, true, true},
        {"scene camera, right end outside", 0, 8, true, {0, 0, 495, 400}, true, false},
        {"scene camera without end indent", 0, 0, true, {0, 0, 600, 400}, true, true},
    };
    for (const Case& c : cases) {
        CMyElementRow row;
        row.SetIndents(c.startIndent, c.endIndent);
        CRowMarkers::Settings s;
        s.useSceneCamera = c.sceneCamera;
        s.window = c.window;
        EXPECT_EQ(CRowMarkers::ShowsLeft(row, s), c.left) << c.name;
        EXPECT_EQ(CRowMarkers::ShowsRight(row, kRow, s), c.right) << c.name;
        RecordingGL gl;
        CRowMarkers::Draw(row, kRow, {0, 0}, s, gl);
        EXPECT_EQ(Count(gl.Calls(), "Begin(0x9)"), static_cast<size_t>(c.left) + static_cast<size_t>(c.right))
            << c.name;
    }
}

TEST(RowMarkers, TriangleGeometryAndHighlight)
{
    CMyElementRow row;
    row.SetIndents(4, 4);
    CRowMarkers::Settings s;
    s.highlightLeft = false;

    // The mouse over the right triangle: it turns magenta, the left stays green.
    RecordingGL gl;
    EXPECT_EQ(CRowMarkers::Draw(row, kRow, {495, 50}, s, gl), CRowMarkers::kHitRight);
    const auto calls = gl.Calls();
    const std::vector<std::string> right = {"Color4f(1, 0, 1, 1)", "Begin(0x9)", "Vertex2f(500, 45)",
                                            "Vertex2f(490, 50)", "Vertex2f(500, 55)", "End()"};
    EXPECT_EQ(Between(calls, "Color4f(1, 0, 1, 1)", 6), right);
    const std::vector<std::string> left = {"Begin(0x9)", "Vertex2f(100, 45)", "Vertex2f(110, 50)",
                                           "Vertex2f(100, 55)", "End()"};
    EXPECT_EQ(Between(calls, "Begin(0x9)", 5), left);
    EXPECT_EQ(Count(calls, "PolygonMode(0x408, 0x1B02)"), 1u);

    // Over the left triangle: magenta only while the view's highlight is on.
    RecordingGL plain;
    EXPECT_EQ(CRowMarkers::Draw(row, kRow, {101, 46}, s, plain), CRowMarkers::kHitLeft);
    EXPECT_EQ(Count(plain.Calls(), "Color4f(1, 0, 1, 1)"), 0u);
    s.highlightLeft = true;
    RecordingGL lit;
    CRowMarkers::Draw(row, kRow, {101, 46}, s, lit);
    EXPECT_EQ(Count(lit.Calls(), "Color4f(1, 0, 1, 1)"), 1u);
}

TEST(RowMarkers, MouseRectanglesScaleWithTheView)
{
    CMyElementRow row;
    row.SetIndents(4, 4);
    CRowMarkers::Settings s;
    s.inverseScaleX = 2.0;   // the view shows the window at half size
    s.inverseScaleY = 0.5;
    EXPECT_EQ(CRowMarkers::TriangleRect(kRow, true, s), (Rect32{100, 47, 120, 53}));
    EXPECT_EQ(CRowMarkers::TriangleRect(kRow, false, s), (Rect32{480, 47, 500, 53}));
    EXPECT_EQ(CRowMarkers::HitTest(row, kRow, {119, 52}, s), CRowMarkers::kHitLeft);
    EXPECT_EQ(CRowMarkers::HitTest(row, kRow, {119, 53}, s), CRowMarkers::kHitNone);
    EXPECT_EQ(CRowMarkers::HitTest(row, kRow, {481, 47}, s), CRowMarkers::kHitRight);
    // A scale from a damaged view counts as 1.
    s.inverseScaleX = -3.0;
    EXPECT_EQ(CRowMarkers::TriangleRect(kRow, true, s).Width(), CRowMarkers::kTriangleWidth);
}

TEST(TemplateColorWords, TheCaretsTemplateGivesTheEngineItsColours)
{
    orvia::test::ScopedHost host;
    CWindow2D window;
    CPelmar2dCGWnd& engine = window.LegacyWindow();
    tagTemplate0 settings;
    settings.placement = {10, 10, 310, 60};
    settings.number = 1;
    settings.text = QStringLiteral("Field");
    CLegacy2DElement* element = engine.DLObject().AddLegacy2D(&settings);
    ASSERT_NE(element, nullptr);
    CLegacyRowBased* rowBased = element->RowBased();
    ASSERT_NE(rowBased, nullptr);
    EFFPAR effects = orvia::test::EffectsOf(0x112233);
    effects.edgeColor[0] = 0x445566;
    rowBased->SetColorFontProperties(orvia::test::FontOf("DejaVu Sans", 20), effects);

    // Free text: the colour words stay.
    ASSERT_TRUE(engine.DLObject().InTemplate(false));
    LOGFONTA font = orvia::test::FontOf("DejaVu Sans", 20);
    EFFPAR caret;
    window.SyncCaretFont(&font, &caret);
    EXPECT_EQ(engine.TemplateColorWord(0), 0u);

    ASSERT_TRUE(engine.DLObject().SetNextLegacyFld(rowBased));
    ASSERT_EQ(engine.DLObject().CurrentElement(), element);
    window.SyncCaretFont(&font, &caret);
    EXPECT_EQ(engine.TemplateColorWord(0), 0x112233u);
    EXPECT_EQ(engine.TemplateColorWord(1), 0x445566u);
    EXPECT_EQ(caret.faceColor, 0x112233u);
}

} // namespace
