// The "2D Font FX" page over a style's effect record: the lines it shows
// for the record's edges, Add up to seven lines, Cut, Copy and Paste of
// edges, a none edge never drawn, the fill's bitmap choice, the paired
// value fields, and the sample told after each change.

#include "document/TimelineDoc.h"
#include "output/FrameBufferManager.h"
#include "platform/prompt/PromptCollector.h"
#include "ui/PropertiesWindow.h"
#include "ui/StylePropSheet.h"
#include "text/engine2d/effects/EFFPAR.h"
#include "ui/effects/ColourSwatch.h"
#include "ui/effects/EffectsStylePage.h"
#include "ui/effects/FontEffectEdges.h"

#include "support/WidgetApplication.h"

#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <memory>

namespace {

QStringList StyleLines(const QListWidget& list)
{
    QStringList lines;
    for (int row = 0; row < list.count(); ++row) {
        lines << list.item(row)->text();
    }
    return lines;
}

class StylePage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        made = std::make_unique<CEffectsStylePage>();
        page = made.get();
        page->SetSampleRefresh([this](const EFFPAR&) { ++samples; });
    }
    EFFPAR record;
    std::unique_ptr<CEffectsStylePage> made;
    CEffectsStylePage* page = nullptr;
    int samples = 0;
    orvia::PromptCollector prompts;
};

TEST_F(StylePage, AnEdgeCountOutsideTheSlotsShowsOnlyTheFace)
{
    for (const int32_t count : {7, -1}) {
        record.edgeCount = count;
        page->SetStyleRecord(&record);
        EXPECT_EQ(StyleLines(*page->ComponentList()), QStringList{"Face"}) << count;
        EXPECT_EQ(page->FillGroup()->title(), "Fill for Face");
        EXPECT_FALSE(page->DirectionField()->isEnabled());
    }
    record.edgeCount = 2;
    record.edgeType[0] = EFFPAR::kEdgeOffset;
    record.edgeType[1] = EFFPAR::kEdgeGlow;
    page->SetStyleRecord(&record);
    EXPECT_EQ(StyleLines(*page->ComponentList()), (QStringList{"Face", "Edge, Offset", "Edge, Border"}));
}

TEST_F(StylePage, AddsUpToSixEdgesAndValuesFollowTheirSliders)
{
    record.edgeCount = 0;
    page->SetStyleRecord(&record);
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(page->AddButton()->isEnabled()) << i;
        page->AddButton()->click();
    }
    EXPECT_EQ(page->ComponentList()->count(), 7);
    EXPECT_FALSE(page->AddButton()->isEnabled()) << "seven lines";
    EXPECT_EQ(record.edgeCount, 6);
    EXPECT_EQ(record.edgeType[5], EFFPAR::kEdgeDropShadow);
    EXPECT_EQ(record.edgeAngle[5], 135);
    EXPECT_EQ(record.edgeSize[5], 5);
    EXPECT_EQ(page->FillGroup()->title(), "Fill for Edge");

    const int before = samples;
    page->SizeSlider()->setValue(40);
    EXPECT_EQ(page->SizeField()->value(), 40);
    EXPECT_EQ(record.edgeSize[5], 40);
    page->TransparencyField()->setValue(30);
    EXPECT_EQ(page->TransparencySlider()->value(), 30);
    EXPECT_EQ(record.edgeTransparency[5], 30);
    EXPECT_GT(samples, before);

    // On the face, transparency and blur go to the face's own fields.
    page->ComponentList()->setCurrentRow(0);
    page->BlurField()->setValue(7);
    EXPECT_EQ(record.softness, 7);
}

TEST_F(StylePage, CutCopyPasteAndTheNoneEdge)
{
    record.edgeCount = 1;
    record.edgeType[0] = EFFPAR::kEdgeBorder;
    record.edgeSize[0] = 12;
    page->SetStyleRecord(&record);
    page->ComponentList()->setCurrentRow(1);
    EXPECT_FALSE(page->PasteButton()->isEnabled());

    // Cutting the only edge sets it to none and keeps its line; the record no
    // longer draws it.
    page->CutButton()->click();
    EXPECT_EQ(StyleLines(*page->ComponentList()), (QStringList{"Face", "Edge, None"}));
    EXPECT_EQ(record.edgeCount, 0);

    // Pasting onto the none edge replaces it.
    page->ComponentList()->setCurrentRow(1);
    ASSERT_TRUE(page->PasteButton()->isEnabled());
    page->PasteButton()->click();
    EXPECT_EQ(StyleLines(*page->ComponentList()), (QStringList{"Face", "Edge, Border"}));
    EXPECT_EQ(record.edgeCount, 1);
    EXPECT_EQ(record.edgeSize[0], 12);

    // Pasting onto another edge inserts after it; the later edges move down.
    page->AddButton()->click(); // a drop shadow on line 2
    page->ComponentList()->setCurrentRow(1);
    page->PasteButton()->click();
    EXPECT_EQ(StyleLines(*page->ComponentList()), (QStringList{"Face", "Edge, Border", "Edge, Border", "Edge, Drop Shadow"}));
    EXPECT_EQ(record.edgeCount, 3);
    EXPECT_EQ(record.edgeType[2], EFFPAR::kEdgeDropShadow);

    // Cut with three lines or more removes the line and moves the rest up.
    page->ComponentList()->setCurrentRow(2);
    page->CutButton()->click();
    EXPECT_EQ(StyleLines(*page->ComponentList()), (QStringList{"Face", "Edge, Border", "Edge, Drop Shadow"}));
    EXPECT_EQ(record.edgeType[1], EFFPAR::kEdgeDropShadow);
    EXPECT_EQ(record.edgeCount, 2);

    // The last edge set to none is no longer drawn.
    page->ComponentList()->setCurrentRow(2);
    ASSERT_TRUE(page->KindButton(CFontEffectEdges::kNone)->isEnabled());
    page->KindButton(CFontEffectEdges::kNone)->click();
    EXPECT_EQ(record.edgeCount, 1);
    EXPECT_EQ(page->ComponentList()->item(2)->text(), "Edge, None");
    EXPECT_FALSE(page->CutButton()->isEnabled());
}

TEST_F(StylePage, BitmapFillsAndApply)
{
    page->SetStyleRecord(&record);
    QString chosen;
    page->SetFileChooser([&chosen] { return chosen; });
    // No file chosen: the fill stays a colour.
    page->BitmapButton()->click();
    EXPECT_TRUE(page->ColourButton()->isChecked());
    EXPECT_EQ(record.faceHasTexture, 0);
    chosen = QStringLiteral("/media/stone.png");
    page->BitmapButton()->click();
    EXPECT_EQ(record.faceHasTexture, 1);
    EXPECT_EQ(record.FaceTextureName(), "/media/stone.png");
    // The fill button in bitmap mode with no name tells and keeps the bitmap off.
    record.faceHasTexture = 0;
    chosen.clear();
    page->FillSwatch()->click();
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_EQ(prompts.Records().front().text, CEffectsStylePage::kCannotReadTexture);
    EXPECT_EQ(record.faceHasTexture, 0);

    // A colour chosen for the face.
    page->ColourButton()->click();
    page->FillSwatch()->SetChooser([](uint32_t) { return std::optional<uint32_t>(0x00336699u); });
    page->FillSwatch()->click();
    EXPECT_EQ(record.faceColor, 0x00336699u);

    bool applied = false;
    page->SetOnApply([&applied] { applied = true; });
    page->ApplyButton()->click();
    EXPECT_TRUE(applied);
    EXPECT_EQ(record.applyMode, CEffectsStylePage::kAppliedState);
}

TEST_F(StylePage, ThePropertiesWindowEditsTheCurrentTextStyleAndApplyMakesItCurrent)
{
    CTimelineDoc document;
    CPropertiesWindow window(&document);
    CEffectsStylePage* fontFx = window.FontEffectsPage();
    ASSERT_NE(fontFx, nullptr);
    const int index = window.Sheet()->indexOf(fontFx);
    ASSERT_GE(index, 0);
    EXPECT_EQ(window.Sheet()->tabText(index), "2D Font FX");
    window.Sheet()->SetActivePage(index);
    EXPECT_EQ(document.GetCurrentTextEffects().edgeCount, 0);
    fontFx->AddButton()->click();
    EXPECT_EQ(document.GetCurrentTextEffects().edgeCount, 0) << "nothing changes before APPLY";
    fontFx->ApplyButton()->click();
    EXPECT_EQ(document.GetCurrentTextEffects().edgeCount, 1);
    EXPECT_EQ(document.GetCurrentTextEffects().edgeType[0], EFFPAR::kEdgeDropShadow);
}

} // namespace
