// The primitive services of a text window: fields by kind, render layers,
// scaling mode, screen rectangle and projected extents, disable, and the
// template-field queries.

#include "support/scene/FakeSceneOutput.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/window/TextWindowTestSupport.h"

#include "platform/dispatch/HResult.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/engine2d/templates/tagTemplate0.h"
#include "text/window/Window2D.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

namespace {

using orvia::test::ScopedHost;
using Rect32 = orvia::engine2d::Rect32;

TEST(WindowServices, FieldsByKind)
{
    ScopedHost host(720);
    const struct
    {
        int32_t kind;
        bool fields;
    } cases[] = {
        {CWindow2D::kText, true},    {CWindow2D::kCrawl, true},   {CWindow2D::kRoll, true},
        {CWindow2D::kClock, true},   {CWindow2D::kTimerUp, true}, {CWindow2D::kTimerDown, true},
        {CWindow2D::kTypeOn, false}, {CWindow2D::kSpline, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        CWindow2D window(c.kind);
        EXPECT_EQ(window.RendersFields(), c.fields);
    }
}

TEST(WindowServices, RenderLayersOneToEight)
{
    ScopedHost host(720);
    CWindow2D window;
    CPrimitive* primitive = &window;
    ASSERT_TRUE(window.GetDepthTest());
    primitive->AddToLayer(0);
    primitive->AddToLayer(9);
    primitive->AddToLayer(-1);
    EXPECT_EQ(window.GetRenderLayerBits(), 0u);
    EXPECT_TRUE(window.GetDepthTest());
    EXPECT_EQ(primitive->AddToLayer(1), primitive);
    primitive->AddToLayer(8);
    EXPECT_EQ(window.GetRenderLayerBits(), 0x81u);
    EXPECT_FALSE(window.GetDepthTest());
}

TEST(WindowServices, ScalingModeOneKeepsNodeScaleOutOfTheText)
{
    ScopedHost host(720);
    CWindow2D window;
    CPrimitive* primitive = &window;
    for (int32_t mode : {1, 0, 2, 1}) {
        primitive->SetScalingMode(mode);
        EXPECT_EQ(window.GetApplyNodeScale(), mode != 1) << mode;
        EXPECT_EQ(window.GetScalingMode(), mode);
    }
}

TEST(WindowServices, ScreenRectAndProjectedExtents)
{
    ScopedHost host(720);
    CWindow2D window;
    window.SetWindowRect({10, 20, 110, 70});
    double left = 0, right = 0, bottom = 0, top = 0;
    ASSERT_TRUE(window.GetScreenRect(&left, &right, &bottom, &top, nullptr, nullptr, nullptr));
    EXPECT_EQ(left, 10.0);
    EXPECT_EQ(right, 110.0);
    EXPECT_EQ(top, 20.0);
    EXPECT_EQ(bottom, 70.0);

    // The extents are the view-pixel rectangle: the placement's corner with
    // the scissor box's size (no GL here, so no viewport clips it).
    window.SetCanvasRect({15, 25, 0, 0});
    window.SetScissor({0, 0, 200, 100});
    float extents[6] = {-1, -1, -1, -1, -1, -1};
    CPrimitive* primitive = &window;
    EXPECT_EQ(primitive->GetProjectedExtents(extents), INT32_MIN);
    const float expected[6] = {15.0f, 215.0f, 125.0f, 25.0f, 0.0f, 0.0f};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(extents[i], expected[i]) << i;

    window.SetUseSceneCamera(true);
    EXPECT_FALSE(window.GetScreenRect(&left, &right, &bottom, &top, nullptr, nullptr, nullptr));
}

TEST(WindowServices, TemplateQueriesWithoutTemplates)
{
    ScopedHost host(720);
    CWindow2D window;
    int32_t number = -5;
    QString name = QStringLiteral("unchanged");
    EXPECT_EQ(window.GetNextTemplate(nullptr, &number, 0, &name), nullptr);
    EXPECT_EQ(number, -5);
    float rect[4] = {};
    EXPECT_FALSE(window.GetTemplateFieldRectF(1, rect));
    EXPECT_FALSE(window.GetTemplateFieldRectF(0, rect));
    std::vector<CLegacy2DElement*> elements;
    window.CollectRowBasedElements(&elements, nullptr);
    EXPECT_TRUE(elements.empty());
    EXPECT_EQ(window.DrawTemplateBackground(-1, true, nullptr), orvia::E_INVALIDARG);
    const int32_t rows = window.GetRowCount();
    ASSERT_EQ(window.AddText(u"A\rB\rC"), orvia::S_OK);
    EXPECT_EQ(window.GetRowCount(), rows + 2);
}

TEST(WindowServices, TextBlocksOnlyWithAnOutput)
{
    ScopedHost host(720);
    for (int32_t kind : {CWindow2D::kText, CWindow2D::kCrawl, CWindow2D::kSpline}) {
        CWindow2D window(kind);
        EXPECT_FALSE(window.UsesTextBlocks()) << kind;
    }
}

} // namespace

namespace {

CLegacy2DElement* AddTemplate(CWindow2D& window, int32_t number, const QString& name, int32_t priority,
                              const Rect32& placement)
{
    tagTemplate0 settings;
    settings.placement = placement;
    settings.number = number;
    settings.priority = priority;
    settings.name = name;
    settings.text = QStringLiteral("Field");
    return window.LegacyWindow().DLObject().AddLegacy2D(&settings);
}

TEST(WindowServices, TemplatesNamesRectsAndDrawingOrder)
{
    ScopedHost host(720);
    CWindow2D window;
    CLegacy2DElement* first = AddTemplate(window, 1, QStringLiteral("Headline"), 5, {10, 20, 110, 60});
    CLegacy2DElement* second = AddTemplate(window, 3, QString(), 2, {200, 20, 300, 60});
    CLegacy2DElement* third = AddTemplate(window, 4, QStringLiteral("Tail"), 5, {10, 100, 110, 140});
    ASSERT_TRUE(first && second && third);

    // Names in region order; an unnamed one reads "Template <number>".
    std::vector<std::pair<int32_t, QString>> seen;
    const CLegacyRowBased* previous = nullptr;
    int32_t number = 0;
    QString name;
    while (const CLegacyRowBased* next = window.GetNextTemplate(previous, &number, 0, &name)) {
        seen.emplace_back(number, name);
        previous = next;
    }
    const std::vector<std::pair<int32_t, QString>> expected = {
        {1, QStringLiteral("Headline")}, {3, QStringLiteral("Template 3")}, {4, QStringLiteral("Tail")}};
    EXPECT_EQ(seen, expected);

    float rect[4] = {};
    ASSERT_TRUE(window.GetTemplateFieldRectF(1, rect));
    const Rect32 placed = first->GetRect(&window.LegacyWindow().DisplayData());
    EXPECT_EQ(rect[0], float(first->GetX0Y0().x));
    EXPECT_EQ(rect[1] - rect[0], float(first->Width()));
    EXPECT_EQ(rect[3] - rect[2], float(first->Height()));
    EXPECT_FALSE(placed.IsEmpty());

    // Sorted by drawing order; equal orders keep the list order.
    std::vector<CLegacy2DElement*> all;
    window.CollectRowBasedElements(&all, nullptr);
    EXPECT_EQ(all, (std::vector<CLegacy2DElement*>{second, first, third}));
    // A clip over the top row leaves the bottom field out.
    std::vector<CLegacy2DElement*> top;
    const Rect32 clip{0, 0, 400, 80};
    window.CollectRowBasedElements(&top, &clip);
    EXPECT_EQ(top, (std::vector<CLegacy2DElement*>{second, first}));
}

TEST(WindowServices, TemplateUpdateRecordsTheFieldText)
{
    ScopedHost host(720);
    CWindow2D window;
    ASSERT_NE(AddTemplate(window, 1, QStringLiteral("Headline"), 0, {10, 20, 210, 60}), nullptr);
    char text[] = "News";
    ASSERT_EQ(window.Update(1, CWindow2D::kUpdateSourceText, CWindow2D::kUpdateReplace, text), orvia::S_OK);
    CLegacyRowBased* rowBased = window.GetLegacyRowsByNumber(1);
    ASSERT_NE(rowBased, nullptr);
    EXPECT_EQ(rowBased->GetUnicodeText(true, 13), QStringLiteral("News"));
}

} // namespace

namespace {

TEST(WindowServices, TextBlocksByKindAndOutputState)
{
    ScopedHost host(720);
    struct Case
    {
        const char* label;
        int32_t kind;
        bool board, playing, busy, requested;
        uint32_t playState;
        bool blocks;
    };
    const Case cases[] = {
        {"text", CWindow2D::kText, false, true, false, false, 0, false},
        {"clock", CWindow2D::kClock, false, true, false, false, 0, false},
        {"spline", CWindow2D::kSpline, false, false, false, false, 0, true},
        {"crawl playing", CWindow2D::kCrawl, false, true, false, false, 0, true},
        {"crawl playing, busy", CWindow2D::kCrawl, false, true, true, false, 0, false},
        {"roll stopped", CWindow2D::kRoll, false, false, false, false, 0, false},
        {"type-on on a board", CWindow2D::kTypeOn, true, false, false, false, 0, true},
        {"board, state bit, no request", CWindow2D::kCrawl, true, true, false, false, 1, false},
        {"board, state bit, request", CWindow2D::kCrawl, true, false, false, true, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CSceneGraph scene(false);
        orvia::test::FakeSceneOutput output;
        output.animating = true;
        output.boardOutput = c.board;
        output.playing = c.playing;
        output.renderBusy = c.busy;
        output.playRequested = c.requested;
        scene.SetDefaultFrameBuffer(&output);
        scene.SetPlayStateWord(c.playState);
        auto* window = new CWindow2D(c.kind);
        CNode* node = new CNode(window, &scene, true);
        node->AddRef();
        ASSERT_GE(scene.AddLink(node, nullptr, -1, true), 0);
        EXPECT_EQ(window->UsesTextBlocks(), c.blocks);
        scene.SetDefaultFrameBuffer(nullptr);
        node->Release();
    }
}

} // namespace
