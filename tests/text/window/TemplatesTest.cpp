// Template field updates (the two-thread hand-over and the record of the
// texts given to each field), what every new window owns, the quads its text
// manager's vertex buffers take, and the measuring after a load.

#include "support/scene/FakeSceneOutput.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/window/TextWindowTestSupport.h"
#include "text/window/WindowGLFixture.h"
#include "text/window/WindowOnScene.h"

#include "gl/GLSelect.h"
#include "scene/node/Node.h"
#include "support/gl/RecordingGL.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/engine2d/templates/tagTemplate0.h"
#include "text/ports/TextWindowView.h"
#include "text/window/2DTextMgr.h"
#include "text/window/TextBlockMap.h"
#include "text/window/Window2D.h"
#include "text/window/Window2DQuadSource.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using orvia::test::RecordingGL;

using TemplateFields = orvia::test::TemplateWindowTest;

TEST_F(TemplateFields, SuccessiveValuesKeepTheLatestAndThePrevious)
{
    ASSERT_NE(AddTemplate(window, 1, QStringLiteral("Start")), nullptr);
    EXPECT_TRUE(window.SetValueText(QStringLiteral("First"), 1));
    EXPECT_TRUE(window.SetValueText(QStringLiteral("Second"), 1));
    EXPECT_EQ(window.GetTemplateText(0), QStringLiteral("Second"));
    EXPECT_EQ(window.GetPreviousTemplateText(0), QStringLiteral("First"));
    CLegacyRowBased* rb = window.GetTemplateElement(1)->RowBased();
    EXPECT_EQ(rb->GetUnicodeText(true, 13), QStringLiteral("Second"));
    QString recorded;
    window.GetTemplateTextOf(&recorded, rb, -1);
    EXPECT_EQ(recorded, QStringLiteral("Second"));

    // No such field: nothing changes.
    EXPECT_FALSE(window.SetValueText(QStringLiteral("Lost"), 2));
    EXPECT_FALSE(window.SetValueText(QStringLiteral("Lost"), 0));
    EXPECT_FALSE(window.RecordTemplateTextOf(nullptr, -1));
    EXPECT_EQ(window.GetTemplateText(1), QString());
}

TEST_F(TemplateFields, TheDrawingThreadTakesHandedOverDataOnce)
{
    ASSERT_NE(AddTemplate(window, 1, QStringLiteral("Start")), nullptr);
    EXPECT_FALSE(window.UpdateDynamicTemplates());
    ASSERT_TRUE(window.SetValueText(QStringLiteral("News"), 1));
    EXPECT_TRUE(window.GetTemplateElement(1)->RowBased()->HasPendingUpdate());
    EXPECT_TRUE(window.UpdateDynamicTemplates());
    EXPECT_FALSE(window.UpdateDynamicTemplates());
}

TEST_F(TemplateFields, RecordingAllFieldsTakesEachFieldsText)
{
    ASSERT_NE(AddTemplate(window, 1, QStringLiteral("  One  ")), nullptr);
    ASSERT_NE(AddTemplate(window, 2, QStringLiteral("Two")), nullptr);
    window.RecordAllTemplateTexts();
    EXPECT_EQ(window.GetTemplateText(1), QStringLiteral("Two"));
    QString trimmed;
    window.GetTemplateTextOf(&trimmed, nullptr, 0);
    EXPECT_EQ(trimmed, window.GetTemplateText(0).trimmed());
    // A reset without a node leaves the record alone.
    window.ResetEffects();
    EXPECT_EQ(window.GetTemplateText(1), QStringLiteral("Two"));
}

TEST(TemplateFieldValues, ADynamicCrawlTakesTheValueAsPlainText)
{
    orvia::test::ScopedHost host;
    // An output that plays field by field: dynamic windows take values
    // through their text manager.
    orvia::test::FakeSceneOutput output;
    output.fieldPlay = true;
    output.animating = false;
    orvia::test::WindowOnScene on(new CWindow2D(CWindow2D::kCrawl), output);
    ASSERT_GE(on.link, 0);
    auto* window = on.window;
    tagTemplate0 settings;
    settings.placement = {10, 10, 310, 60};
    settings.number = 1;
    settings.name = QStringLiteral("Ticker");
    settings.text = QStringLiteral("Start");
    ASSERT_NE(window->LegacyWindow().DLObject().AddLegacy2D(&settings), nullptr);
    window->LegacyWindow().DisplayData().Layout();
    window->SetDynamic(true);

    // Control words in a data value stay text: no picture, event or group.
    const QString value = QStringLiteral(" {\\b \\event5 bold}");
    EXPECT_TRUE(window->SetValueText(value, 1));
    const QString text = window->GetTemplateElement(1)->RowBased()->GetUnicodeText(true, 13);
    EXPECT_TRUE(text.endsWith(value)) << text.toStdString();
    EXPECT_EQ(window->GetTriggerList(), nullptr);
}

TEST(Window2DOwnership, EveryWindowOwnsItsBlockMapAndTextManager)
{
    orvia::test::ScopedHost host;
    for (int32_t kind = CWindow2D::kText; kind <= CWindow2D::kSpline; ++kind) {
        SCOPED_TRACE(kind);
        CWindow2D window(kind);
        ASSERT_NE(window.GetTextBlocks(), nullptr);
        EXPECT_TRUE(window.GetTextBlocks()->empty());
        ASSERT_NE(window.GetTextMgr(), nullptr);
        EXPECT_TRUE(window.GetTextMgr()->IsIdle());
        EXPECT_EQ(window.EnsureTextMgr(), window.GetTextMgr());
        EXPECT_FALSE(window.HasDynamicText());
    }
    CWindow2D plain;
    EXPECT_NE(plain.GetTextBlocks(), nullptr);
    EXPECT_NE(plain.GetTextMgr(), nullptr);
}

TEST_F(TemplateFields, RegionQuadsAreTheCachedGlyphsWithYUp)
{
    window.LegacyWindow().DLObject().AddWideText(QStringLiteral("AB"));
    CMyDisplayData& data = window.LegacyWindow().DisplayData();
    data.Layout();
    CWindow2DQuadSource source(window);
    std::vector<orvia::TextQuad> quads;
    ASSERT_TRUE(source.CollectRegionQuads(0, &quads));
    ASSERT_EQ(quads.size(), 2u);
    for (const orvia::TextQuad& quad : quads) {
        EXPECT_LT(quad.x0, quad.x1);
        EXPECT_LT(quad.y0, quad.y1);
        EXPECT_LE(quad.y1, 0.0f);
        // Top of the quad takes the glyph's first texel row.
        EXPECT_LT(quad.t1, quad.t0);
        EXPECT_EQ(quad.colour, 0xFFFFFFFFu);
    }
    EXPECT_LT(quads[0].x0, quads[1].x0);
    EXPECT_FALSE(source.CollectRegionQuads(3, &quads));
    EXPECT_FALSE(source.CollectRegionQuads(-1, &quads));
    EXPECT_FALSE(source.CollectRegionQuads(0, nullptr));
}

class CountingView : public orvia::ITextWindowView
{
public:
    void Invalidate() override {}
    bool HasViewAngle() const override { return true; }
    void ApplyViewAngle(bool apply) override { applied += apply ? 1 : 0; }
    int applied = 0;
};

TEST_F(TemplateFields, MeasuringAfterLoadWaitsForAViewOnlyWithAdvancedEffects)
{
    window.SetJustLoaded(true);
    window.MeasureAfterLoad(&gl);
    EXPECT_FALSE(window.IsJustLoaded());

    window.SetAdvancedTextFX(true);
    window.SetJustLoaded(true);
    window.MeasureAfterLoad(&gl);
    EXPECT_TRUE(window.IsJustLoaded());   // no view yet
    CountingView view;
    window.SetParentView(&view);
    window.MeasureAfterLoad(&gl);
    EXPECT_TRUE(window.IsJustLoaded());   // no node to place yet
    EXPECT_EQ(view.applied, 0);
}

} // namespace
