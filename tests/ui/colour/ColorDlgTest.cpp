// The "Color Select" dialog: its edits and their limits, the legal-colour
// test, the palette side, the anchors' menu, the colour controls, the ramp
// preview and the ending of the dialog.

#include "ui/colour/ColorDlg.h"

#include "core/types/LegalColor.h"
#include "mainframe/MainFrame.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/Image.h"
#include "platform/prompt/PromptRequest.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "text/engine2d/effectparams/ROVUColorGradient.h"
#include "ui/colour/ColorSample.h"
#include "ui/colour/GradSample.h"
#include "ui/colour/ColorPickerTarget.h"
#include "ui/colour/RampAnchors.h"

#include "support/AnsweringPresenter.h"
#include "support/ReferenceImage.h"
#include "support/TempDir.h"
#include "support/WidgetApplication.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QMouseEvent>
#include <QSlider>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// A mouse press (and release) at `point` of `widget`.
void ClickAt(QWidget* widget, const QPoint& point, Qt::MouseButton button = Qt::LeftButton)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(point), widget->mapToGlobal(QPointF(point)), button, button,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(point), widget->mapToGlobal(QPointF(point)), button,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

class ColorSelect : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        m_store = std::make_unique<CRegistryStore>(m_dir.file("settings.reg"));
        m_frame = std::make_unique<orvia::CMainFrame>(m_store.get());
        m_frameService = std::make_unique<orvia::ScopedService<orvia::CMainFrame>>(m_frame.get());
        m_dialog = std::make_unique<CColorDlg>(nullptr, 125, 125, 125, 255, 1);
        m_dialog->SetSelectionMode(false);
    }
    void TearDown() override
    {
        m_dialog.reset();
        m_frameService.reset();
        m_frame.reset();
    }
    ROVUColorGradient& Palettes() { return m_frame->GetPalettes(); }

    orvia::test::TempDir m_dir;
    std::unique_ptr<CRegistryStore> m_store;
    std::unique_ptr<orvia::CMainFrame> m_frame;
    std::unique_ptr<orvia::ScopedService<orvia::CMainFrame>> m_frameService;
    std::unique_ptr<CColorDlg> m_dialog;
};

TEST_F(ColorSelect, TheEditsHoldTheirLimitsAndFollowEachOther)
{
    CColorDlg& dialog = *m_dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Color Select"));
    EXPECT_EQ(dialog.Red(), 125);
    EXPECT_EQ(dialog.Hue(), 160) << "the grey";

    dialog.Edit(CColorDlg::kIdRed)->setValue(300);
    EXPECT_EQ(dialog.Red(), 255);
    EXPECT_EQ(dialog.Edit(CColorDlg::kIdRed)->value(), 255);
    dialog.Edit(CColorDlg::kIdHue)->setValue(250);
    EXPECT_EQ(dialog.Hue(), 239);
    EXPECT_EQ(dialog.Edit(CColorDlg::kIdHue)->value(), 239);
    // Hue, saturation and luminance give the colour.
    dialog.Edit(CColorDlg::kIdSat)->setValue(240);
    dialog.Edit(CColorDlg::kIdLum)->setValue(120);
    dialog.Edit(CColorDlg::kIdHue)->setValue(0);
    EXPECT_EQ(dialog.Colour(), 0x0000FFu);
    EXPECT_EQ(dialog.Edit(CColorDlg::kIdGreen)->value(), 0);

    // The transparency and its slider; an alpha of 128 shows as 49.
    dialog.Edit(CColorDlg::kIdTransEdit)->setValue(140);
    EXPECT_EQ(dialog.Transparency(), 100);
    EXPECT_EQ(dialog.TransparencySlider()->value(), 100);
    dialog.TransparencySlider()->setValue(30);
    EXPECT_EQ(dialog.Transparency(), 30);
    dialog.SetColor(0x808080, 128);
    EXPECT_TRUE(dialog.IsSolid());
    EXPECT_EQ(dialog.Transparency(), 49);
    EXPECT_EQ(dialog.Edit(CColorDlg::kIdTransEdit)->value(), 49);
}

TEST_F(ColorSelect, AMaximisedFrameIsPlacedAsAThousandAndTwentyFourBySevenSixtyEight)
{
    const QSize size(550, 430);
    EXPECT_EQ(CColorDlg::PlacementFor(QRect(-8, -8, 1936, 1096), size), QPoint(512 - 275, 768 - 430 + 10));
    EXPECT_EQ(CColorDlg::PlacementFor(QRect(0, 0, 1600, 1000), size), QPoint(800 - 275, 1000 - 430 + 10));
    // Shown, it is pulled back onto the screen, or centred when it is off it.
    const QRect screen(0, 0, 1920, 1080);
    EXPECT_EQ(CColorDlg::PulledOnScreen(QRect(QPoint(1500, 900), size), screen, 20), QPoint(1370, 650));
    EXPECT_EQ(CColorDlg::PulledOnScreen(QRect(QPoint(100, 100), size), screen, 20), QPoint(100, 100));
    EXPECT_EQ(CColorDlg::PulledOnScreen(QRect(QPoint(-5, 100), size), screen, 20), QPoint(685, 325));
}

TEST_F(ColorSelect, TheHotColourTestAsksAndFixesWithTheFailingStandard)
{
    CColorDlg& dialog = *m_dialog;
    orvia::PromptService& prompts = orvia::ServiceOrDefault<orvia::PromptService>();
    prompts.SetHeadless(false);
    auto answers = std::make_shared<orvia::test::AnsweringPresenter>(orvia::IDNO);
    prompts.SetPresenter(answers);
    struct PromptsBack
    {
        ~PromptsBack()
        {
            orvia::ServiceOrDefault<orvia::PromptService>().SetPresenter(nullptr);
            orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
        }
    } back;
    EXPECT_EQ(dialog.CheckLegalColor(255, 0, 0, 0, -1), CColorDlg::kLegal) << "the test is off";
    dialog.Button(CColorDlg::kIdHotTest)->click();
    EXPECT_EQ(dialog.CheckLegalColor(255, 255, 255, 0, -1), CColorDlg::kLegal) << "white is never hot";
    EXPECT_EQ(dialog.CheckLegalColor(255, 0, 0, 100, -1), CColorDlg::kLegal) << "fully transparent is black";
    EXPECT_TRUE(answers->texts.isEmpty());

    dialog.SetColor(0x0000FF, 255);
    EXPECT_EQ(dialog.CheckLegalColor(255, 0, 0, 0, -1), CColorDlg::kKept);
    EXPECT_EQ(dialog.Colour(), 0x0000FFu) << "No keeps the colour";
    ASSERT_EQ(answers->texts.size(), 1);
    EXPECT_TRUE(answers->texts[0].startsWith(QStringLiteral("Color may be illegal for NTSC or PAL.")));
    answers->answer = orvia::IDCANCEL;
    EXPECT_EQ(dialog.CheckLegalColor(255, 0, 0, 0, -1), CColorDlg::kCancelled);

    // (204, 0, 0) is hot in PAL only: the PAL tables fix it.
    const orvia::CLegalColorTables ntsc(orvia::CLegalColorTables::kNtsc);
    const orvia::CLegalColorTables pal(orvia::CLegalColorTables::kPal);
    ASSERT_EQ(ntsc.IsHotColor(204, 0, 0), 0);
    ASSERT_EQ(pal.IsHotColor(204, 0, 0), 1);
    answers->answer = orvia::IDYES;
    dialog.Edit(CColorDlg::kIdTransEdit)->setValue(40);
    EXPECT_EQ(dialog.CheckLegalColor(204, 0, 0, 0, -1), CColorDlg::kAdjusted);
    EXPECT_EQ(dialog.Colour(), pal.FixHotColor(204, 0, 0));
    EXPECT_NE(dialog.Colour(), ntsc.FixHotColor(204, 0, 0));
    EXPECT_EQ(dialog.Transparency(), 0);

    // In Ramp the anchor is fixed, opaque, and its tied buddy with it.
    dialog.SetSolid(false);
    dialog.AddAnchorPair(4, 0.5f, 0x0000FF, 100, true, 0x0000FF, 100, true);
    EXPECT_EQ(dialog.CheckLegalColor(255, 0, 0, 0, 4), CColorDlg::kAdjusted);
    EXPECT_EQ(dialog.Anchors().At(4).colour, ntsc.FixHotColor(255, 0, 0));
    EXPECT_EQ(dialog.Anchors().At(11).colour, ntsc.FixHotColor(255, 0, 0));
    EXPECT_EQ(dialog.Anchors().At(11).alpha, 255);
}

TEST_F(ColorSelect, AddToPaletteStoresAtTheSelectionAndMovesOn)
{
    CColorDlg& dialog = *m_dialog;
    dialog.SetColor(0x336699, 255);
    for (int step = 0; step < 20; ++step)
        dialog.OnEntrySpin(1);
    ASSERT_EQ(dialog.SelectedEntry(), 15) << "the entry spin stops at 15";
    dialog.AddToPalette();
    EXPECT_EQ(Palettes().GetEntry(0, 15)->color, 0x336699u);
    EXPECT_TRUE(Palettes().GetEntry(0, 15)->solid);
    EXPECT_EQ(dialog.SelectedEntry(), 0);

    // A solid entry chosen in Ramp leaves no entry selected (16): Add then
    // stores the ramp in the working entry and selects 0.
    dialog.SetSolid(false);
    dialog.AddAnchorPair(1, 0.3f, 0x00FF00, 255, true, 0x00FF00, 255, true);
    dialog.SelectPaletteEntry(2, false);
    ASSERT_EQ(dialog.SelectedEntry(), CColorDlg::kWorkingEntry);
    dialog.AddAnchorPair(1, 0.3f, 0x00FF00, 255, true, 0x00FF00, 255, true);
    dialog.AddToPalette();
    const ROVUColorGradient::Entry* working = Palettes().GetEntry(0, CColorDlg::kWorkingEntry);
    EXPECT_FALSE(working->solid);
    EXPECT_EQ(working->anchors[1].inUse, 1);
    EXPECT_EQ(working->drawingCase, kDrawOneRowSplit);
    EXPECT_EQ(dialog.SelectedEntry(), 0);
    EXPECT_TRUE(dialog.IsEntryLegal(CColorDlg::kWorkingEntry)) << "the test was off";
}

TEST_F(ColorSelect, ThePageSpinStopsAtFaceAndAtTheLastPage)
{
    CColorDlg& dialog = *m_dialog;
    auto* group = dialog.findChild<QGroupBox*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(group, nullptr);
    dialog.OnPageSpin(-1);
    EXPECT_EQ(dialog.CurrentPage(), 0);
    dialog.OnPageSpin(2);
    EXPECT_EQ(dialog.CurrentPage(), 0) << "a jump of two changes nothing";
    for (int step = 0; step < 9; ++step)
        dialog.OnPageSpin(1);
    EXPECT_EQ(dialog.CurrentPage(), 6);
    bool named = false;
    for (const QGroupBox* box : dialog.findChildren<QGroupBox*>())
        named = named || box->title() == QStringLiteral("Palette 7");
    EXPECT_TRUE(named) << "the palette group shows the page's name";
    dialog.OnPageSpin(-1);
    EXPECT_EQ(dialog.CurrentPage(), 5);
}

TEST_F(ColorSelect, SaveResetAndRecallRestoreEveryEntry)
{
    CColorDlg& dialog = *m_dialog;
    // A ramp with an anchor pair that is off, a solid colour, on two pages.
    AnchorRamp ramp{};
    for (int corner : {0, 3, 6, 9}) {
        ramp[static_cast<size_t>(corner)].inUse = 1;
        ramp[static_cast<size_t>(corner)].SetColor(0x102030u * static_cast<uint32_t>(corner + 1));
        ramp[static_cast<size_t>(corner)].alpha = 200;
    }
    ramp[5].position = 0.25f; // off, yet stored
    ASSERT_TRUE(Palettes().SetPaletteEntryAnchors(3, 7, ramp.data()));
    ASSERT_TRUE(Palettes().SetPaletteEntryColor(0, 2, 0x445566, 77));
    const ROVUColorGradient saved = Palettes();
    const QString file = QString::fromStdString(m_dir.file("palettes.reg"));
    ASSERT_TRUE(dialog.SavePaletteFile(file));

    dialog.ResetPalette();
    EXPECT_EQ(Palettes().GetEntry(0, 2)->color, 0xBF0000u) << "the built-in face blue";
    EXPECT_EQ(Palettes().GetEntry(1, 7)->color, 0x808080u);
    Palettes().SetPaletteEntryColor(3, 7, 0, 255);

    ASSERT_TRUE(dialog.RecallPaletteFile(file));
    for (int page = 0; page < CColorDlg::kPages; ++page) {
        for (int entry = 0; entry < CColorDlg::kSwatches; ++entry) {
            const ROVUColorGradient::Entry* a = saved.GetEntry(page, entry);
            const ROVUColorGradient::Entry* b = Palettes().GetEntry(page, entry);
            ASSERT_EQ(a->solid, b->solid) << page << "/" << entry;
            if (a->solid) {
                EXPECT_EQ(a->color, b->color) << page << "/" << entry;
                EXPECT_EQ(a->alpha, b->alpha) << page << "/" << entry;
                continue;
            }
            for (size_t i = 0; i < a->anchors.size(); ++i) {
                EXPECT_EQ(a->anchors[i].inUse, b->anchors[i].inUse) << page << "/" << entry << "/" << i;
                EXPECT_EQ(a->anchors[i].Color(), b->anchors[i].Color()) << page << "/" << entry << "/" << i;
            }
        }
    }
    EXPECT_FLOAT_EQ(Palettes().GetEntry(3, 7)->anchors[5].position, 0.25f) << "an anchor that is off too";
}

TEST_F(ColorSelect, TheRampMenusCopyAndPaste)
{
    CColorDlg& dialog = *m_dialog;
    dialog.SetSolid(false);
    // "Paste anchor color" before any copy gives white, opaque.
    dialog.OnAnchorPressed(3);
    ASSERT_TRUE(dialog.RunMenuCommand(CColorDlg::kCmdPasteAnchorColour));
    EXPECT_EQ(dialog.Anchors().At(3).colour, 0xFFFFFFu);
    EXPECT_EQ(dialog.Anchors().At(3).alpha, 255);
    EXPECT_EQ(dialog.Colour(), 0xFFFFFFu);
    EXPECT_EQ(dialog.Transparency(), 0);

    // Removing anchor 8 removes 1, and the case drops from 3 to 0.
    dialog.AddAnchorPair(1, 0.4f, 0x00FF00, 255, false, 0x0000FF, 128, false);
    EXPECT_EQ(dialog.DrawingCase(), kDrawOneRowSplit);
    ASSERT_NE(dialog.Control(CColorDlg::kIdFirstAnchor + 8), nullptr);
    dialog.OnAnchorPressed(8);
    dialog.OnAnchorContext(8);
    dialog.RunMenuCommand(CColorDlg::kCmdCopyAnchorColour);
    dialog.OnAnchorPressed(0);
    dialog.RunMenuCommand(CColorDlg::kCmdPasteAnchorColour);
    EXPECT_EQ(dialog.Anchors().At(0).alpha, 128);
    EXPECT_EQ(dialog.Transparency(), 49);
    dialog.OnAnchorPressed(8);
    dialog.RunMenuCommand(CColorDlg::kCmdRemoveAnchor);
    EXPECT_FALSE(dialog.Anchors().Exists(1));
    EXPECT_EQ(dialog.Control(CColorDlg::kIdFirstAnchor + 1), nullptr) << "its window went too";
    EXPECT_EQ(dialog.DrawingCase(), kDrawCorners);
    EXPECT_EQ(dialog.CurrentAnchor(), 0);

    // Dragging 7 moves its buddy 2 by the same pixels.
    dialog.AddAnchorPair(2, 0.5f, 0, 255, true, 0, 255, true);
    QWidget* two = dialog.Control(CColorDlg::kIdFirstAnchor + 2);
    QWidget* seven = dialog.Control(CColorDlg::kIdFirstAnchor + 7);
    const int before = two->y();
    dialog.OnAnchorDragged(7, 9);
    EXPECT_EQ(two->y(), before + 9);
    EXPECT_EQ(seven->y(), two->y());

    // A ramp pasted before a copy gives the entry twelve anchors that are off;
    // a copied ramp pastes into the selected entry and is loaded.
    dialog.RunMenuCommand(CColorDlg::kCmdPasteRamp);
    const ROVUColorGradient::Entry* empty = Palettes().GetEntry(0, dialog.SelectedEntry());
    ASSERT_FALSE(empty->solid);
    for (const AnchorInformation& anchor : empty->anchors)
        EXPECT_EQ(anchor.inUse, 0);
    dialog.AddAnchorPair(4, 0.3f, 0x00FFFF, 255, false, 0x00FFFF, 255, false);
    dialog.RunMenuCommand(CColorDlg::kCmdCopyRamp);
    dialog.OnEntrySpin(1);
    const int target = dialog.SelectedEntry();
    dialog.RunMenuCommand(CColorDlg::kCmdPasteRamp);
    EXPECT_EQ(Palettes().GetEntry(0, target)->anchors[4].inUse, 1);
    EXPECT_TRUE(dialog.EntryInUse());
    EXPECT_FALSE(dialog.IsEntryLegal(target)) << "a pasted ramp is tested again";
}

TEST_F(ColorSelect, TheQuadAndTheBarChooseFromTheirEdges)
{
    CColorDlg& dialog = *m_dialog;
    QWidget* quad = dialog.Control(CColorDlg::kIdQuad);
    ClickAt(quad, {0, 0});
    EXPECT_EQ(dialog.Hue(), 0);
    EXPECT_EQ(dialog.Saturation(), 240);
    ClickAt(quad, {quad->width() - 1, quad->height() - 1});
    EXPECT_EQ(dialog.Hue(), 239);
    EXPECT_EQ(dialog.Saturation(), 0);
    QWidget* bar = dialog.Control(CColorDlg::kIdLumBar);
    ClickAt(bar, {20, 0});
    EXPECT_EQ(dialog.Luminance(), 240);
    EXPECT_EQ(dialog.Colour(), 0xFFFFFFu);
    ClickAt(bar, {20, bar->height() - 1});
    EXPECT_EQ(dialog.Luminance(), 0);
    EXPECT_EQ(dialog.Colour(), 0u);

    // In Ramp a pick goes to the current anchor.
    dialog.SetSolid(false);
    dialog.OnAnchorPressed(9);
    ClickAt(bar, {20, 0});
    EXPECT_EQ(dialog.Anchors().At(9).colour, 0xFFFFFFu);
}

TEST_F(ColorSelect, TheSampleShowsTheColourOverBlack)
{
    if (!orvia::EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    CColorDlg& dialog = *m_dialog;
    auto* sample = dynamic_cast<CColorSample*>(dialog.Control(CColorDlg::kIdSample));
    ASSERT_NE(sample, nullptr);
    dialog.SetColor(0x0000FF, 255);
    QImage shown = sample->Render();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(QColor(shown.pixel(10, 10)).red(), 255);
    dialog.SetTransparency(100);
    shown = sample->Render();
    EXPECT_EQ(shown.pixel(10, 10) & 0xFFFFFFu, 0u) << "transparency 100 shows black";
    dialog.SetTransparency(50);
    shown = sample->Render();
    EXPECT_NEAR(QColor(shown.pixel(10, 10)).red(), 128, 2);
}

orvia::Image ColourPreviewImage(const QImage& picture)
{
    const QImage shot = picture.convertToFormat(QImage::Format_RGBA8888);
    orvia::Image image(shot.width(), shot.height());
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb p = shot.pixel(x, y);
            image.SetPixelRGBA(x, y, (static_cast<uint32_t>(qRed(p)) << 24) | (static_cast<uint32_t>(qGreen(p)) << 16)
                                         | (static_cast<uint32_t>(qBlue(p)) << 8) | static_cast<uint32_t>(qAlpha(p)));
        }
    }
    return image;
}

TEST_F(ColorSelect, ThePreviewDrawsEachCaseAndMultipliesByAlpha)
{
    if (!orvia::EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    CColorDlg& dialog = *m_dialog;
    auto* preview = dynamic_cast<CGradSample*>(dialog.Control(CColorDlg::kIdPreview));
    ASSERT_NE(preview, nullptr);
    dialog.SetSolid(false);
    AnchorRamp ramp{};
    const uint32_t corners[4] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF};
    for (int k = 0; k < 4; ++k) {
        ramp[static_cast<size_t>(3 * k)].inUse = 1;
        ramp[static_cast<size_t>(3 * k)].SetColor(corners[k]);
        ramp[static_cast<size_t>(3 * k)].alpha = 255;
    }
    dialog.SetColor(0, 255, ramp.data());
    EXPECT_EQ(dialog.DrawingCase(), kDrawCorners);
    orvia::test::ExpectImageMatchesReference(ColourPreviewImage(preview->Render()), "ui/colour/ramp_case0", 6);

    // Case 5: one line each way.
    dialog.AddAnchorPair(1, 0.3f, 0xFFFFFF, 255, false, 0x000000, 255, false);
    dialog.AddAnchorPair(4, 0.6f, 0xFF00FF, 255, false, 0x808080, 255, false);
    EXPECT_EQ(dialog.DrawingCase(), kDrawOneRowOneColumn);
    orvia::test::ExpectImageMatchesReference(ColourPreviewImage(preview->Render()), "ui/colour/ramp_case5", 6);

    // Case 8: the second row line above the first (drawn in position order).
    dialog.AddAnchorPair(2, 0.1f, 0x00FF00, 255, false, 0x00FF00, 255, false);
    dialog.AddAnchorPair(5, 0.8f, 0x0080FF, 255, false, 0x0080FF, 255, false);
    EXPECT_EQ(dialog.DrawingCase(), kDrawTwoRowsTwoColumns);
    const QImage eight = preview->Render();
    orvia::test::ExpectImageMatchesReference(ColourPreviewImage(eight), "ui/colour/ramp_case8", 6);
    const int lineTwo = static_cast<int>(0.1 * eight.height());
    EXPECT_GT(QColor(eight.pixel(1, lineTwo + 1)).green(), 200) << "the upper line is anchor 2's green";

    // A fully transparent corner draws black.
    ramp[0].alpha = 0;
    dialog.SetColor(0, 255, ramp.data());
    const QColor clear = QColor::fromRgba(preview->Render().pixel(0, 0));
    EXPECT_LT(std::max({clear.red(), clear.green(), clear.blue()}), 8) << "black, not the corner's red";
    // Picking up from the preview takes the pixel and switches to Solid.
    dialog.SetPickingUp(true);
    ClickAt(preview, {preview->width() - 1, preview->height() - 1});
    EXPECT_TRUE(dialog.IsSolid());
    EXPECT_GT(dialog.Blue(), 200) << "the bottom-right corner is blue";
}

TEST_F(ColorSelect, OkAppliesOnceWhenNothingWasApplied)
{
    CColorDlg& dialog = *m_dialog;
    // In checker mode an Apply sends the colour once.
    dialog.SetCheckerMode(true, false);
    int applied = 0;
    dialog.Target().SetCheckerMode([&](uint32_t) { ++applied; });
    dialog.show();
    dialog.Button(CColorDlg::kIdOk)->click();
    EXPECT_EQ(applied, 1);
    dialog.Button(CColorDlg::kIdApply)->click();
    dialog.Button(CColorDlg::kIdOk)->click();
    EXPECT_EQ(applied, 2) << "after Apply, OK does not apply again";
    dialog.Button(CColorDlg::kIdOk)->click();
    EXPECT_EQ(applied, 3) << "OK cleared the applied mark";
    dialog.hide();
}

} // namespace
