// The image effects' settings dialog: live apply on change (compare, then
// apply), Globe and Bulge only on their buttons, the ease box, the rules of
// the Assemble and Crumble controls, the Flipboard's back picture and its
// object sources, the controls of the kinds that slide, zoom, fold, roll,
// turn and wipe the picture, the modal Configure that copies back on OK
// only, and the Static dialog's preview on the canvas.

#include "effects/image/AssembleParams.h"
#include "effects/image/BulgeEffect.h"
#include "effects/image/BulgeParams.h"
#include "effects/image/CrumbleParams.h"
#include "effects/image/DetonateParams.h"
#include "effects/image/FlipboardParams.h"
#include "effects/image/FlipboardSources.h"
#include "effects/image/GlobeParams.h"
#include "effects/image/ImageEffect.h"
#include "effects/image/RollPageParams.h"
#include "effects/image/SlideParams.h"
#include "effects/image/TurnPageParams.h"
#include "effects/image/VenetianParams.h"
#include "effects/image/WipePageParams.h"
#include "effects/image/ZoomParams.h"
#include "effects/ports/EffectPreviewCanvas.h"
#include "objects2d/2DObjectPrimitive.h"
#include "platform/egl/Image.h"
#include "platform/egl/PngFile.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "ui/effectdialogs/EaseDlg.h"
#include "ui/effectdialogs/ImageEffectDlg.h"
#include "ui/effectdialogs/StaticEffectDlg.h"
#include "ui/controls/TimeCode.h"

#include "support/TempDir.h"
#include "support/WidgetApplication.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using orvia::CImageEffect;
using orvia::ui::CImageEffectDlg;

class ImageEffectDialog : public ::testing::Test
{
protected:
    void SetUp() override { orvia::test::WidgetApplication(); }
};

QSpinBox* Spin(const CImageEffectDlg& dialog, size_t index)
{
    return static_cast<QSpinBox*>(dialog.Control(index));
}

QCheckBox* Check(const CImageEffectDlg& dialog, size_t index)
{
    return static_cast<QCheckBox*>(dialog.Control(index));
}

TEST_F(ImageEffectDialog, ALiveDialogAppliesEachChangeToTheEffect)
{
    std::unique_ptr<CImageEffect> effect = CImageEffect::CreateEffect(18);
    CImageEffectDlg dialog(effect.get(), true, 25.0f, {}, nullptr);
    EXPECT_EQ(Spin(dialog, 0)->value(), 18);
    EXPECT_EQ(Spin(dialog, 0)->maximum(), 60);
    Spin(dialog, 0)->setValue(7);
    EXPECT_EQ(static_cast<orvia::CDetonateParams&>(effect->Params()).m_nRows, 7);
    EXPECT_TRUE(effect->IsDirty()) << "the effect prepares its fields again";
    dialog.LengthField()->setValue(50);
    EXPECT_EQ(effect->GetLength(), 50);
    dialog.FadeBox()->click();
    EXPECT_FALSE(effect->Params().m_bFade);
}

TEST_F(ImageEffectDialog, AGlobeChangesOnlyOnApplyAndABulgeOnlyOnApplyAll)
{
    std::unique_ptr<CImageEffect> globe = CImageEffect::CreateEffect(14);
    CImageEffectDlg globeDialog(globe.get(), true, 25.0f, {}, nullptr);
    Spin(globeDialog, 0)->setValue(9);
    EXPECT_EQ(static_cast<orvia::CGlobeParams&>(globe->Params()).m_nRadius, 5);
    Check(globeDialog, 3)->click(); // Clockwise
    EXPECT_FALSE(static_cast<orvia::CGlobeParams&>(globe->Params()).m_bClockwise);
    ASSERT_NE(globeDialog.ApplyButton(), nullptr);
    globeDialog.ApplyButton()->click();
    EXPECT_EQ(static_cast<orvia::CGlobeParams&>(globe->Params()).m_nRadius, 9);
    EXPECT_TRUE(static_cast<orvia::CGlobeParams&>(globe->Params()).m_bClockwise);

    std::unique_ptr<CImageEffect> made = CImageEffect::CreateEffect(21);
    auto& bulge = static_cast<orvia::CBulgeEffect&>(*made);
    CImageEffectDlg bulgeDialog(&bulge, true, 25.0f, {}, nullptr);
    EXPECT_TRUE(bulge.StoresFields()) << "Embed Effect Data is ticked on opening";
    bulgeDialog.BulgeFrames()->button(1)->click(); // Last Frame
    auto* radius = bulgeDialog.findChildren<QSpinBox*>().back();
    EXPECT_EQ(radius->value(), 20);
    radius->setValue(60);
    EXPECT_EQ(static_cast<orvia::CBulgeParams&>(bulge.Params()).m_nLastRadius, 20);
    bulgeDialog.ApplyButton()->click();
    const auto& params = static_cast<orvia::CBulgeParams&>(bulge.Params());
    EXPECT_EQ(params.m_nLastRadius, 60);
    EXPECT_EQ(params.m_nFirstRadius, 20) << "the first frame keeps its radius";
}

TEST_F(ImageEffectDialog, UncheckingEaseZeroesItsTypeAndTime)
{
    std::unique_ptr<CImageEffect> effect = CImageEffect::CreateEffect(15); // eases out over 9 frames
    CImageEffectDlg dialog(effect.get(), true, 25.0f, {}, nullptr);
    EXPECT_TRUE(dialog.EaseBox()->isChecked());
    EXPECT_TRUE(dialog.OptionsButton()->isEnabled());
    dialog.EaseBox()->click();
    EXPECT_FALSE(dialog.OptionsButton()->isEnabled());
    EXPECT_EQ(dialog.GetParams().m_nEaseType, 0);
    EXPECT_EQ(dialog.GetParams().m_nEaseTime, 0);
    EXPECT_EQ(effect->Params().m_nEaseType, 0) << "applied at once";
    EXPECT_EQ(effect->Params().m_nEaseTime, 0);
}

TEST_F(ImageEffectDialog, CrumbleDirectionsFollowProgressiveAndAssembleKeepsAMethod)
{
    std::unique_ptr<CImageEffect> crumble = CImageEffect::CreateEffect(15);
    CImageEffectDlg crumbleDialog(crumble.get(), true, 25.0f, {}, nullptr);
    QWidget* directions = crumbleDialog.Radios(3)->button(0)->parentWidget();
    EXPECT_FALSE(directions->isEnabled()) << "not progressive";
    Check(crumbleDialog, 2)->click();
    EXPECT_TRUE(directions->isEnabled());
    EXPECT_EQ(static_cast<orvia::CCrumbleParams&>(crumble->Params()).m_bProgressive, 1);

    std::unique_ptr<CImageEffect> assemble = CImageEffect::CreateEffect(17);
    CImageEffectDlg dialog(assemble.get(), true, 25.0f, {}, nullptr);
    auto params = [&] { return static_cast<const orvia::CAssembleParams&>(assemble->Params()); };
    EXPECT_FALSE(dialog.FadeBox()->isEnabled());
    Check(dialog, 6)->click(); // the last axis checked: it stays checked
    EXPECT_TRUE(Check(dialog, 6)->isChecked());
    EXPECT_EQ(params().m_bOnZAxis, 1);
    Check(dialog, 8)->click(); // Alpha Build clears every axis
    EXPECT_FALSE(Check(dialog, 6)->isChecked());
    EXPECT_EQ(params().m_bAlphaBuild, 1);
    EXPECT_EQ(params().m_bOnZAxis, 0);
    Check(dialog, 8)->click(); // and stays checked
    EXPECT_TRUE(Check(dialog, 8)->isChecked());
    Check(dialog, 2)->click(); // an axis clears Alpha Build
    EXPECT_FALSE(Check(dialog, 8)->isChecked());
    EXPECT_EQ(params().m_bOnXAxis, 1);
    Check(dialog, 10)->click(); // About X clears None
    EXPECT_FALSE(Check(dialog, 13)->isChecked());
    Check(dialog, 10)->click(); // the last rotation axis stays
    EXPECT_TRUE(Check(dialog, 10)->isChecked());
    EXPECT_EQ(params().m_bAboutXAxis, 1);
}

TEST_F(ImageEffectDialog, ConfigureCopiesBackOnOkOnly)
{
    std::unique_ptr<CImageEffect> effect = CImageEffect::CreateEffect(18);
    auto change = [](int result) {
        return [result](QDialog& dialog) {
            auto& shown = static_cast<CImageEffectDlg&>(dialog);
            static_cast<QSpinBox*>(shown.Control(1))->setValue(33);
            return result;
        };
    };
    EXPECT_FALSE(CImageEffectDlg::Configure(*effect, 25.0f, change(QDialog::Rejected), nullptr));
    EXPECT_EQ(static_cast<orvia::CDetonateParams&>(effect->Params()).m_nColumns, 18);
    EXPECT_TRUE(CImageEffectDlg::Configure(*effect, 25.0f, [](QDialog& dialog) {
        auto& shown = static_cast<CImageEffectDlg&>(dialog);
        static_cast<QSpinBox*>(shown.Control(1))->setValue(33);
        dialog.accept();
        return static_cast<int>(QDialog::Accepted);
    }, nullptr));
    EXPECT_EQ(static_cast<orvia::CDetonateParams&>(effect->Params()).m_nColumns, 33);
}

TEST_F(ImageEffectDialog, AFlipboardBackGraphicAndItsObjectSources)
{
    orvia::test::TempDir dir;
    const std::string file = dir.file("back.png");
    orvia::Image picture(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            picture.SetPixelRGBA(x, y, y == 0 ? 0xFF0000FFu : 0x00FF00FFu);
    std::string error;
    ASSERT_TRUE(orvia::WritePng(file, picture, &error)) << error;
    std::unique_ptr<CImageEffect> effect = CImageEffect::CreateEffect(16);
    CImageEffectDlg dialog(effect.get(), true, 25.0f, {}, nullptr);
    dialog.SetFileChooser([&] { return QString::fromStdString(file); });
    dialog.BackImage()->button(orvia::CFlipboardParams::kBackGraphic)->click();
    const auto& params = static_cast<orvia::CFlipboardParams&>(effect->Params()); // as the last change left it
    EXPECT_EQ(params.m_nBackImage, orvia::CFlipboardParams::kBackGraphic);
    ASSERT_TRUE(params.HasValidPicture());
    EXPECT_EQ(params.m_pBackPicture->width, 3);
    EXPECT_EQ(params.m_pBackPicture->pixels[0], 0x00) << "the bottom row first";
    EXPECT_EQ(params.m_pBackPicture->pixels[1], 0xFF);

    // Without an object to show the choice goes back, after the message.
    int messages = 0;
    CImageEffectDlg lonely(effect.get(), true, 25.0f, [&](QDialog&) {
        ++messages;
        return static_cast<int>(QDialog::Rejected);
    }, nullptr);
    lonely.BackImage()->button(orvia::CFlipboardParams::kBackObject)->click();
    EXPECT_EQ(messages, 1);
    EXPECT_EQ(lonely.BackImage()->checkedId(), orvia::CFlipboardParams::kBackGraphic);

    // The scene's images are the sources, except the effects' own.
    CSceneGraph scene(false);
    for (const char* name : {"Logo", "ImgEffect.Back", "Map"}) {
        auto* image = new C2DObjectPrimitive();
        auto* node = new CNode(image, &scene, true);
        node->SetName(QString::fromLatin1(name));
        ASSERT_GE(scene.AddLink(node, nullptr, -1, true), 0);
    }
    EXPECT_EQ(orvia::image::FlipboardObjectSources(scene), (QStringList{QStringLiteral("Logo"), QStringLiteral("Map")}));
    EXPECT_FALSE(orvia::image::IsFlipboardSourceName(QStringLiteral("ImgEffect.")));
    EXPECT_TRUE(orvia::image::IsFlipboardSourceName(QStringLiteral("imgeffect")));
}

// A back picture of three bytes a pixel keeps its size through the
// dialog's working copy and back into the effect.
TEST_F(ImageEffectDialog, AThreeByteBackPictureSurvivesTheDialog)
{
    std::unique_ptr<CImageEffect> effect = CImageEffect::CreateEffect(16);
    auto& params = static_cast<orvia::CFlipboardParams&>(effect->Params());
    params.m_nBackImage = orvia::CFlipboardParams::kBackGraphic;
    params.m_nBackComponents = 3;
    params.m_nBackFormat = orvia::CFlipboardParams::kFormatRGB;
    orvia::CEffectPicture picture;
    picture.width = 3;
    picture.height = 3;
    picture.pixels.assign(27, 0x5A);
    params.SetPicture(&picture);
    EXPECT_TRUE(CImageEffectDlg::Configure(*effect, 25.0f, [](QDialog& dialog) {
        auto& shown = static_cast<CImageEffectDlg&>(dialog);
        static_cast<QSpinBox*>(shown.Control(0))->setValue(4);
        dialog.accept();
        return static_cast<int>(QDialog::Accepted);
    }, nullptr));
    const auto& after = static_cast<orvia::CFlipboardParams&>(effect->Params());
    EXPECT_EQ(after.m_nRows, 4);
    ASSERT_TRUE(after.HasValidPicture());
    EXPECT_EQ(after.m_nBackComponents, 3);
    EXPECT_EQ(after.m_pBackPicture->pixels, picture.pixels);
}

// A field of a kind's record as the dialog's controls write it.
template <class P>
std::function<int32_t(const orvia::CEffectParams2D&)> FieldOf(int32_t P::*member)
{
    return [member](const orvia::CEffectParams2D& p) { return static_cast<const P&>(p).*member; };
}

// The kinds that slide, zoom, fold, roll, turn and wipe the picture: their
// groups with the choices in the order their values count, the spin
// ranges, and each choice written into the effect at once.
TEST_F(ImageEffectDialog, TheSlideZoomFoldRollTurnAndWipeKindsShowTheirOwnControls)
{
    struct Case
    {
        int32_t kind;
        const char* group;
        int choices;
        int chosen;
        const char* chosenLabel;
        std::function<int32_t(const orvia::CEffectParams2D&)> field;
    };
    const Case cases[] = {
        {11, "Slide To", 8, 7, "&RTop", FieldOf(&orvia::CSlideParams::m_nDirection)},
        {9, "Zoom Out From", 9, 2, "RBotto&m", FieldOf(&orvia::CZoomParams::m_nAnchor)},
        {8, "Orientation of Folds", 2, 1, "Horizontal", FieldOf(&orvia::CVenetianParams::m_nOrientation)},
        {6, "Roll Page From Side", 4, 1, "&Top", FieldOf(&orvia::CRollPageParams::m_nSide)},
        {7, "Lift Corner of Page", 8, 7, "Le&ft", FieldOf(&orvia::CTurnPageParams::m_nDirection)},
        {13, "Wipe Page From Side", 4, 0, "Le&ft", FieldOf(&orvia::CWipePageParams::m_nSide)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        std::unique_ptr<CImageEffect> effect = CImageEffect::CreateEffect(c.kind);
        CImageEffectDlg dialog(effect.get(), true, 25.0f, {}, nullptr);
        QButtonGroup* group = dialog.Radios(0);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(static_cast<QGroupBox*>(group->button(0)->parentWidget())->title(), QString::fromUtf8(c.group));
        EXPECT_EQ(group->buttons().size(), c.choices);
        EXPECT_EQ(group->checkedId(), c.field(effect->Params())) << "the stored choice is shown";
        EXPECT_EQ(group->button(c.chosen)->text(), QString::fromUtf8(c.chosenLabel));
        group->button(c.chosen)->click();
        EXPECT_EQ(c.field(effect->Params()), c.chosen);
    }
    struct Range
    {
        int32_t kind;
        int minimum;
        int maximum;
    };
    for (const Range& r : {Range{6, 1, 10}, Range{8, 0, 999}, Range{13, 0, 100}}) {
        SCOPED_TRACE(r.kind);
        std::unique_ptr<CImageEffect> effect = CImageEffect::CreateEffect(r.kind);
        CImageEffectDlg dialog(effect.get(), true, 25.0f, {}, nullptr);
        EXPECT_EQ(Spin(dialog, 1)->minimum(), r.minimum);
        EXPECT_EQ(Spin(dialog, 1)->maximum(), r.maximum);
    }
    std::unique_ptr<CImageEffect> turn = CImageEffect::CreateEffect(7);
    CImageEffectDlg turnDialog(turn.get(), true, 25.0f, {}, nullptr);
    turnDialog.Radios(1)->button(0)->click(); // Inside
    EXPECT_EQ(static_cast<orvia::CTurnPageParams&>(turn->Params()).m_nOrientation, 0);
    std::unique_ptr<CImageEffect> wipe = CImageEffect::CreateEffect(13);
    CImageEffectDlg wipeDialog(wipe.get(), true, 25.0f, {}, nullptr);
    Spin(wipeDialog, 1)->setValue(12);
    EXPECT_EQ(static_cast<orvia::CWipePageParams&>(wipe->Params()).m_nSoftness, 12);
}

// An image in a node spanning frames `start` to `start` + 29, holding an
// effect of `kind`.
struct ImageOnNode
{
    ImageOnNode(int32_t kind, int32_t start)
    {
        image = new C2DObjectPrimitive;
        node = new CNode(image, nullptr, true);
        node->AddRef();
        node->ResizeTransformation(29.0f, 0, 0);
        node->SetStartFrame(start, true);
        image->SetImageEffect(CImageEffect::CreateEffect(kind));
        effect = dynamic_cast<CImageEffect*>(image->GetImageEffect());
    }
    ~ImageOnNode() { node->Release(); }
    ImageOnNode(const ImageOnNode&) = delete;
    ImageOnNode& operator=(const ImageOnNode&) = delete;

    C2DObjectPrimitive* image = nullptr;
    CNode* node = nullptr;
    CImageEffect* effect = nullptr;
};

TEST_F(ImageEffectDialog, MovingThePageRollSideRewritesTheKeysAndLeavesTheFieldsToPrepare)
{
    ImageOnNode held(6, 0);
    ASSERT_NE(held.effect, nullptr);
    CImageEffectDlg dialog(held.effect, true, 25.0f, {}, nullptr);
    ASSERT_EQ(dialog.Radios(0)->checkedId(), 2) << "Right";
    dialog.LengthField()->setValue(20);
    dialog.Radios(0)->button(1)->click(); // Top
    EXPECT_EQ(static_cast<orvia::CRollPageParams&>(held.effect->Params()).m_nSide, 1);
    EXPECT_TRUE(held.effect->IsDirty()) << "prepared again before the next draw";
    double value = -1.0;
    EXPECT_TRUE(held.node->GetKey(orvia::attr::EffectPct, 20, &value, nullptr, nullptr)) << "keys at the new end";
}

// The canvas as the Static dialog previews on it.
class PreviewCanvas : public orvia::IEffectCanvasView
{
public:
    void GoToFrame(int32_t frame) override { frames.push_back(frame); }
    void Repaint() override { ++repaints; }
    std::vector<int32_t> frames;
    int repaints = 0;
};

TEST_F(ImageEffectDialog, TheStaticDialogPreviewsTheTrackbarsFrameOnTheCanvas)
{
    PreviewCanvas canvas;
    orvia::ScopedService<orvia::IEffectCanvasView> installed(&canvas);
    ImageOnNode held(1, 5);
    ASSERT_NE(held.effect, nullptr);
    ASSERT_EQ(held.effect->GetLength(), 30);

    // Cancel: the preview moved the canvas, the record goes back as it was.
    EXPECT_FALSE(orvia::ui::CStaticEffectDlg::Configure(*held.effect, 25.0f, [&](QDialog& dialog) {
        auto& shown = static_cast<orvia::ui::CStaticEffectDlg&>(dialog);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Static Effect Configuration"));
        EXPECT_TRUE(held.effect->IsConfiguring());
        EXPECT_EQ(shown.FrameLabel()->text(), QStringLiteral("Frame: 0"));
        EXPECT_TRUE(shown.PreviewBox()->isChecked());
        EXPECT_EQ(shown.Trackbar()->maximum(), 30);
        shown.Trackbar()->setValue(15);
        EXPECT_EQ(shown.FrameLabel()->text(), QStringLiteral("Frame: 15"));
        EXPECT_DOUBLE_EQ(held.effect->GetPreviewValue(), 0.5);
        EXPECT_EQ(canvas.frames, (std::vector<int32_t>{20})) << "the node's start + the trackbar's frame";
        EXPECT_EQ(canvas.repaints, 1);
        shown.PreviewBox()->click(); // off: the canvas stays where it is
        shown.Trackbar()->setValue(3);
        EXPECT_EQ(canvas.frames.size(), 1u);
        EXPECT_EQ(canvas.repaints, 3);
        shown.LengthField()->setValue(10);
        EXPECT_EQ(shown.Trackbar()->maximum(), 10);
        EXPECT_EQ(held.effect->GetLength(), 10) << "the change reaches the effect at once";
        EXPECT_TRUE(held.effect->ShowFrame(7));
        EXPECT_EQ(canvas.frames.back(), 7);
        return static_cast<int>(QDialog::Rejected);
    }, nullptr));
    EXPECT_FALSE(held.effect->IsConfiguring());
    EXPECT_EQ(held.effect->GetLength(), 30);

    // OK keeps the new length; outside a dialog nothing is previewed.
    EXPECT_TRUE(orvia::ui::CStaticEffectDlg::Configure(*held.effect, 25.0f, [](QDialog& dialog) {
        static_cast<orvia::ui::CStaticEffectDlg&>(dialog).LengthField()->setValue(12);
        dialog.accept();
        return static_cast<int>(QDialog::Accepted);
    }, nullptr));
    EXPECT_EQ(held.effect->GetLength(), 12);
    const size_t moves = canvas.frames.size();
    EXPECT_FALSE(held.effect->PreviewFrame(1, 0.25, true, true));
    EXPECT_FALSE(held.effect->ShowFrame(7));
    EXPECT_EQ(canvas.frames.size(), moves);
}

} // namespace
