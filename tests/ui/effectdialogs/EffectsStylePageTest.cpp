// The "2D Font FX" page over a style's effect record: the lines it shows
// for the record's edges, Add up to seven lines, Cut, Copy and Paste of
// edges, a none edge never drawn, the fill's bitmap choice, the paired
// value fields, the live sample drawn after each change, and gradient
// fills shown in the fill swatch and picked with the colour picker.

#include "document/TimelineDoc.h"
#include "output/FrameBufferManager.h"
#include "platform/prompt/PromptCollector.h"
#include "ui/PropertiesWindow.h"
#include "ui/StylePropSheet.h"
#include "text/engine2d/effectparams/EFFPAR.h"
#include "text/engine2d/effectparams/ROVUColorGradient.h"
#include "ui/colour/ColorDlg.h"
#include "ui/effectdialogs/ColourSwatch.h"
#include "ui/effectdialogs/EffectsStylePage.h"
#include "ui/effectdialogs/FontEffectEdges.h"
#include "ui/effectdialogs/FontSample.h"

#include "support/WidgetApplication.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr uint32_t kRed = 0x000000FFu;
constexpr uint32_t kGreen = 0x0000FF00u;
constexpr uint32_t kBlue = 0x00FF0000u;
constexpr uint32_t kYellow = 0x0000FFFFu;

// Pixels of the sample that are mostly the given colour (0x00BBGGRR) and
// nearly opaque.
int SamplePixels(const QImage& image, uint32_t bgr)
{
    const QColor want(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                      static_cast<int>((bgr >> 16) & 0xFF));
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = QColor::fromRgba(image.pixel(x, y));
            if (c.alpha() > 200 && std::abs(c.red() - want.red()) < 40 && std::abs(c.green() - want.green()) < 40 &&
                std::abs(c.blue() - want.blue()) < 40) {
                ++count;
            }
        }
    }
    return count;
}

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

TEST_F(StylePage, TheSampleDrawsTheFaceAndEachEdgeAfterEveryChange)
{
    record.faceColor = kRed;
    page->SetStyleRecord(&record);
    ASSERT_NE(page->Sample(), nullptr);
    const QImage face = page->Sample()->Picture();
    ASSERT_FALSE(face.isNull());
    EXPECT_GT(SamplePixels(face, kRed), 50);
    EXPECT_EQ(SamplePixels(face, kBlue), 0);

    // A solid offset edge (down and right, 5 pixels) in blue behind the face.
    page->AddButton()->click();
    page->KindButton(CFontEffectEdges::kOffset)->click();
    EXPECT_EQ(record.edgeType[0], EFFPAR::kEdgeOffset);
    page->FillSwatch()->SetChooser([](uint32_t) { return std::optional<uint32_t>(kBlue); });
    page->FillSwatch()->click();
    EXPECT_EQ(record.edgeColor[0], kBlue);
    const QImage shadowed = page->Sample()->Picture();
    EXPECT_GT(SamplePixels(shadowed, kBlue), 50);
    EXPECT_GT(SamplePixels(shadowed, kRed), 50);
    EXPECT_GE(shadowed.width(), face.width() + 4);

    // The edge set to none is drawn no more.
    page->KindButton(CFontEffectEdges::kNone)->click();
    EXPECT_EQ(SamplePixels(page->Sample()->Picture(), kBlue), 0);
}

TEST_F(StylePage, AGradientEdgeShowsItsRampAndThePickerEditsItsCorners)
{
    record.edgeCount = 1;
    record.edgeType[0] = EFFPAR::kEdgeBorder;
    record.edgeSize[0] = 4;
    record.edgeHasRamp[0] = 1;
    for (int corner : {0, 3, 6, 9}) {
        record.edgeRamp[0][corner].SetColor(kGreen);
        record.edgeRamp[0][corner].alpha = 255;
        record.edgeRamp[0][corner].inUse = 1;
    }
    record.edgeDrawingCase[0] = ROVUColorGradient::DrawingCase(record.edgeRamp[0]);
    page->SetStyleRecord(&record);
    EXPECT_GT(SamplePixels(page->Sample()->Picture(), kGreen), 50);
    page->ComponentList()->setCurrentRow(1);
    EXPECT_TRUE(page->ColourButton()->isChecked());
    const QImage ramp = page->FillSwatch()->GetFillPicture();
    ASSERT_FALSE(ramp.isNull());
    EXPECT_EQ(QColor::fromRgba(ramp.pixel(0, 0)).green(), 255);

    // The swatch runs the colour picker on the four corners.
    page->SetDialogRunner([&](QDialog& dialog) {
        auto& picker = dynamic_cast<CColorDlg&>(dialog);
        CColorDlg::Colours colours = picker.GetColours();
        EXPECT_FALSE(colours.single);
        EXPECT_FALSE(picker.IsSolid());
        EXPECT_EQ(colours.gradient[2], kGreen);
        colours.gradient[0] = kYellow;
        colours.alphas[0] = 128;
        picker.SetColours(colours);
        return static_cast<int>(QDialog::Accepted);
    });
    page->FillSwatch()->click();
    EXPECT_EQ(record.edgeRamp[0][0].Color(), kYellow);
    EXPECT_EQ(record.edgeRamp[0][0].alpha, 128);
    EXPECT_EQ(record.edgeRamp[0][9].Color(), kGreen);
    EXPECT_EQ(record.edgeHasRamp[0], 1);

    // Cancel changes nothing.
    page->SetDialogRunner([](QDialog& dialog) {
        auto& picker = dynamic_cast<CColorDlg&>(dialog);
        CColorDlg::Colours colours = picker.GetColours();
        colours.gradient[0] = 0;
        picker.SetColours(colours);
        return static_cast<int>(QDialog::Rejected);
    });
    page->FillSwatch()->click();
    EXPECT_EQ(record.edgeRamp[0][0].Color(), kYellow);

    // A bitmap sets the ramp aside; "Colo&r" brings it back.
    page->SetFileChooser([] { return QStringLiteral("/media/stone.png"); });
    page->BitmapButton()->click();
    EXPECT_EQ(record.edgeHasTexture[0], 1);
    EXPECT_EQ(record.edgeHasRamp[0], 0);
    EXPECT_TRUE(record.EdgeTextureInUse(0));
    page->ColourButton()->click();
    EXPECT_EQ(record.edgeHasTexture[0], 0);
    EXPECT_EQ(record.edgeHasRamp[0], 1);

    // One colour in the picker switches the ramp off.
    page->SetDialogRunner([](QDialog& dialog) {
        auto& picker = dynamic_cast<CColorDlg&>(dialog);
        // "Solid &Color", the colour typed in, fully transparent.
        picker.Button(CColorDlg::kIdSolid)->click();
        picker.Edit(CColorDlg::kIdRed)->setValue(0x56);
        picker.Edit(CColorDlg::kIdGreen)->setValue(0x34);
        picker.Edit(CColorDlg::kIdBlue)->setValue(0x12);
        picker.Edit(CColorDlg::kIdTransEdit)->setValue(100);
        return static_cast<int>(QDialog::Accepted);
    });
    page->FillSwatch()->click();
    EXPECT_EQ(record.edgeHasRamp[0], 0);
    EXPECT_EQ(record.edgeColor[0], 0x00123456u);
    EXPECT_EQ(record.edgeTransparency[0], 100);
    EXPECT_TRUE(page->FillSwatch()->GetFillPicture().isNull());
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
