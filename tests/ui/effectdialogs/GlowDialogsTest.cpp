// The glow settings dialogs as the "Effects" page hosts them: the glow's
// dialog is disabled before the first key and keys only the group a change
// touched at the current frame; both dialogs turn a strength field of 5 into
// a strength of 1.0; the text window's edge colour picker sets one colour on
// all four corners or a gradient corner by corner.

#include "document/CurrentTime.h"
#include "document/TimelineDoc.h"
#include "effects/glow/GLGlowShader.h"
#include "effects/glow/Glow2DWnd.h"
#include "effects/glow/GlowKey.h"
#include "output/FrameBufferManager.h"
#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "ui/colour/ColorDlg.h"
#include "ui/colour/ColorPickerTarget.h"
#include "support/scene/SceneTestSupport.h"
#include "ui/effectdialogs/ColourSwatch.h"
#include "ui/controls/FillButton.h"
#include "ui/effectdialogs/EffectsPropPage.h"
#include "ui/effectdialogs/GLSLGlowDlg.h"
#include "ui/effectdialogs/Glow2DWndDlg.h"

#include "support/WidgetApplication.h"

#include <QDoubleSpinBox>
#include <QPushButton>
#include <QListWidget>

#include <QAbstractButton>
#include <QApplication>
#include <QSpinBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

using orvia::effects::GlowKey;
using orvia::effects::IsSet;

class GlowDialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        node = orvia::test::MakeNode(1, QStringLiteral("Glowing"));
        node->AddRef();
        ASSERT_TRUE(node->ResizeTransformation(200.0f, 0, 0));
        auto made = std::make_unique<CGLGlowShader>(node->GetPrimitive());
        glow = made.get();
        node->GetPrimitive()->InsertObjectEffect(std::move(made), -1);
    }
    void TearDown() override { node->Release(); }
    void At(int32_t frame) { node->GetActiveTransformation()->SetCurrentFrame(frame); }
    void KeyAll(int32_t frame)
    {
        At(frame);
        glow->SetKey(CGLGlowShader::kAllGroups);
    }

    CNode* node = nullptr;
    CGLGlowShader* glow = nullptr;
};

TEST_F(GlowDialogs, TheGlowKeysOnlyTheChangedGroupAndNothingBeforeItsFirstKey)
{
    KeyAll(20);
    KeyAll(60);
    glow->OnKeyFramesChanged(0);
    ASSERT_EQ(glow->GetStartFrame(), 20);

    CGLSLGlowDlg dialog;
    At(10);
    dialog.SetEffect(glow);
    EXPECT_FALSE(dialog.StrengthField()->isEnabled()) << "before the first key";
    dialog.StrengthField()->setValue(50.0);
    EXPECT_EQ(glow->GetKeys().count(10), 0u);
    EXPECT_FLOAT_EQ(glow->GetStrength(), 1.0f);

    // Colour alone at 30, between the keys at 20 and 60.
    At(30);
    dialog.SetEffect(glow);
    ASSERT_TRUE(dialog.ColourSwatch()->isEnabled());
    dialog.ColourSwatch()->SetChooser([](uint32_t) { return std::optional<uint32_t>(0x0000FFu); });
    dialog.ColourSwatch()->click();
    ASSERT_EQ(glow->GetKeys().count(30), 1u);
    const GlowKey& key = *glow->GetKeys().at(30);
    EXPECT_FLOAT_EQ(key.red, 1.0f);
    EXPECT_FLOAT_EQ(key.green, 0.0f);
    EXPECT_FALSE(IsSet(key.strength));
    EXPECT_FALSE(IsSet(key.bias));
    EXPECT_EQ(dialog.GetChangedGroup(), CGLGlowShader::kColourGroup);

    // Strength 5 gives 1.0, keyed as strength alone.
    dialog.StrengthField()->setValue(25.0);
    dialog.StrengthField()->setValue(5.0);
    EXPECT_FLOAT_EQ(glow->GetStrength(), 1.0f);
    EXPECT_EQ(glow->GetStrengthSteps(), 5);
    EXPECT_FLOAT_EQ(glow->GetKeys().at(30)->strength, 1.0f);

    // Softness is never keyed.
    const size_t keys = glow->GetKeys().size();
    At(40);
    dialog.SetEffect(glow);
    dialog.SoftnessField()->setValue(9.0);
    EXPECT_EQ(glow->GetSoftness(), 9);
    EXPECT_EQ(glow->GetKeys().size(), keys);
}

TEST_F(GlowDialogs, TheTextWindowGlowTakesItsFieldsAndEdgeColours)
{
    CGlow2DWnd edge(node->GetPrimitive());
    CGlow2DWndDlg dialog;
    CGlow2DWndDlg::EdgeColours seen;
    dialog.SetEdgeColourPicker([&seen](CGlow2DWndDlg::EdgeColours& colours) {
        seen = colours;
        colours.single = true;
        colours.singleColour = 0x00FF00u; // blue
        colours.transparency = 51;
    });
    dialog.SetEffect(&edge);
    dialog.StrengthField()->setValue(5.0);
    EXPECT_FLOAT_EQ(edge.GetStrength(), 1.0f);
    dialog.OffsetXField()->setValue(-12.5);
    EXPECT_FLOAT_EQ(edge.GetOffsetX(), -12.5f);
    dialog.BlurStepsField()->setValue(20.0);
    EXPECT_EQ(edge.GetBlurSteps(), 20);

    edge.SetSingleEdgeColour(false);
    dialog.EdgeSwatch()->click();
    EXPECT_FALSE(seen.single) << "the picker starts from the effect's flag";
    EXPECT_TRUE(edge.GetSingleEdgeColour());
    for (const auto& corner : edge.GetCornerColours()) {
        EXPECT_FLOAT_EQ(corner[0], 0.0f);
        EXPECT_FLOAT_EQ(corner[1], 1.0f);
        EXPECT_NEAR(corner[3], 0.8f, 1e-6);
    }

    // A gradient goes corner by corner in the picker's order TL, BL, BR, TR.
    dialog.SetEdgeColourPicker([](CGlow2DWndDlg::EdgeColours& colours) {
        colours.single = false;
        colours.gradient = {0x0000FFu, 0x00FF00u, 0xFF0000u, 0xFFFFFFu};
        colours.alphas = {255, 255, 255, 0};
    });
    dialog.EdgeSwatch()->click();
    EXPECT_FALSE(edge.GetSingleEdgeColour());
    EXPECT_FLOAT_EQ(edge.GetCornerColours()[CGlow2DWnd::kTopLeft][0], 1.0f);
    EXPECT_FLOAT_EQ(edge.GetCornerColours()[CGlow2DWnd::kBottomLeft][1], 1.0f);
    EXPECT_FLOAT_EQ(edge.GetCornerColours()[CGlow2DWnd::kBottomRight][2], 1.0f);
    EXPECT_FLOAT_EQ(edge.GetCornerColours()[CGlow2DWnd::kTopRight][3], 0.0f);
    EXPECT_EQ(dialog.EdgeSwatch()->Colour(), 0x0000FFu) << "the swatch's colour is the top-left one";
    EXPECT_EQ(dialog.EdgeSwatch()->Mode(), CFillButton::kModeRamp) << "and it shows the four corners";
    EXPECT_FALSE(dialog.EdgeSwatch()->Swatch().isNull());

    // A face swatch out of colour mode counts as black.
    dialog.FaceSwatch()->SetColourMode(false);
    dialog.FaceSwatch()->SetChooser([](uint32_t) { return std::optional<uint32_t>(0xFFFFFFu); });
    dialog.FaceSwatch()->click();
    EXPECT_FLOAT_EQ(edge.GetFaceColour()[0], 0.0f);
}

TEST_F(GlowDialogs, TheEdgeSwatchRunsTheColourSelectDialogModally)
{
    CGlow2DWnd edge(node->GetPrimitive());
    CGlow2DWndDlg dialog;
    dialog.SetEffect(&edge);
    edge.SetSingleEdgeColour(false);
    // The operator picks a solid red at 20 % transparency and presses OK.
    bool shown = false;
    QTimer::singleShot(0, [&shown] {
        auto* picker = dynamic_cast<CColorDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        shown = true;
        EXPECT_EQ(picker->windowTitle(), QStringLiteral("Color Select"));
        picker->Button(CColorDlg::kIdSolid)->click();
        picker->Edit(CColorDlg::kIdRed)->setValue(255);
        picker->Edit(CColorDlg::kIdGreen)->setValue(0);
        picker->Edit(CColorDlg::kIdBlue)->setValue(0);
        picker->Edit(CColorDlg::kIdTransEdit)->setValue(20);
        picker->Button(CColorDlg::kIdOk)->click();
    });
    dialog.EdgeSwatch()->click();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(edge.GetSingleEdgeColour());
    for (const auto& corner : edge.GetCornerColours()) {
        EXPECT_FLOAT_EQ(corner[0], 1.0f);
        EXPECT_FLOAT_EQ(corner[1], 0.0f);
        EXPECT_NEAR(corner[3], 0.8f, 1e-6);
    }
}

TEST_F(GlowDialogs, ARampPickedThroughTheEdgeSwatchColoursEachCorner)
{
    CGlow2DWnd edge(node->GetPrimitive());
    CGlow2DWndDlg dialog;
    dialog.SetEffect(&edge);
    // The operator switches to Ramp, gives the four corners their colours
    // (top-left, bottom-left, bottom-right, top-right) and presses OK.
    const std::array<uint32_t, 4> corners = {0x0000FFu, 0x00FF00u, 0xFF0000u, 0xFFFFFFu};
    bool shown = false;
    QTimer::singleShot(0, [&shown, &corners] {
        auto* picker = dynamic_cast<CColorDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        shown = true;
        picker->Button(CColorDlg::kIdRamp)->click();
        orvia::ui::PickedColour ramp = picker->Picked();
        ramp.solid = false;
        for (size_t corner = 0; corner < corners.size(); ++corner) {
            ramp.anchors[corner * 3].SetColor(corners[corner]);
            ramp.anchors[corner * 3].alpha = 255;
            ramp.anchors[corner * 3].inUse = 1;
        }
        picker->LoadPicked(ramp);
        picker->Button(CColorDlg::kIdOk)->click();
    });
    dialog.EdgeSwatch()->click();
    ASSERT_TRUE(shown);
    EXPECT_FALSE(edge.GetSingleEdgeColour());
    const auto& colours = edge.GetCornerColours();
    EXPECT_FLOAT_EQ(colours[CGlow2DWnd::kTopLeft][0], 1.0f);
    EXPECT_FLOAT_EQ(colours[CGlow2DWnd::kBottomLeft][1], 1.0f);
    EXPECT_FLOAT_EQ(colours[CGlow2DWnd::kBottomLeft][0], 0.0f);
    EXPECT_FLOAT_EQ(colours[CGlow2DWnd::kBottomRight][2], 1.0f);
    EXPECT_FLOAT_EQ(colours[CGlow2DWnd::kTopRight][1], 1.0f);
    EXPECT_EQ(dialog.EdgeSwatch()->Mode(), CFillButton::kModeRamp) << "the swatch shows the ramp";
}

TEST_F(GlowDialogs, TheEffectsPageHostsTheGlowDialogAndStepsItsKeys)
{
    KeyAll(0);
    KeyAll(60);
    At(30);
    CTimelineDoc document;
    CEffectsPropPage page(&document);
    page.SetSelectedObject(node->GetPrimitive());
    auto* dialog = dynamic_cast<CGLSLGlowDlg*>(page.ObjectEffectDialog());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetEffect(), glow);
    EXPECT_DOUBLE_EQ(dialog->StrengthField()->value(), 5.0);

    // ">" and "<" take the canvas to the glow's key frames around frame 30.
    CCurrentTime time;
    orvia::ScopedService<CCurrentTime> timeService(&time);
    page.NextKeyButton()->click();
    EXPECT_EQ(time.GetCurrentFrame(), 60);
    page.PrevKeyButton()->click();
    EXPECT_EQ(time.GetCurrentFrame(), 0);
}

} // namespace
