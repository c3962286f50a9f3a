// The 3D edge and border panel on its own: it shows its effect's values at
// the owner's frame, writes a change into the effect and keys it at the
// current frame, ignores changes before the effect's start, offers Steps 0
// only on a 3D template, resets an axis at once, shows four equal corners as
// a solid swatch, never closes on Enter or Escape, disables what each mode
// does not use, and refuses an image the effect cannot take. The effects
// page keys a border it adds at its defaults before it takes the settings
// of the border beside it, shows it in this panel, and the border it adds
// through the application's effect classes draws when the scene draws.

#include "document/TimelineDoc.h"
#include "output/FrameBufferManager.h"
#include "effects/ObjectEffectFactory.h"
#include "gl/GlewContext.h"
#include "gl/TGLMatrix.h"
#include "models3d/cameras_lights/CameraPrimitive.h"
#include "platform/messaging/MessageQueue.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "scene/ports/CameraRole.h"
#include "scene/ports/ObjectEffectHooks.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "support/gl/HostGLSurfaceTest.h"
#include "support/scene/FakeSceneOutput.h"
#include "support/scene/SceneTestSupport.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "templates3d/edge/EdgeBorderGpu.h"
#include "templates3d/edge/EdgeBorder.h"
#include "templates3d/template/Template3D.h"
#include "text/engine2d/effectparams/EFFPAR.h"
#include "ui/effectdialogs/EdgeBorderDlg.h"
#include "ui/colour/ColorPickerTarget.h"
#include "ui/controls/FillButton.h"
#include "ui/colour/ColorDlg.h"
#include "ui/effectdialogs/EffectsPropPage.h"

#include "../EditorTestSupport.h"
#include "support/WidgetApplication.h"
#include "templates3d/RecordBytes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace orvia::edge;
using Dlg = C3DEdgeBorderDlg;
using orvia::test::LoadRecord;
using orvia::test::RecordBytes;
using orvia::test::StoreRecord;

class EdgeBorderPanel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        templ = new C3DTemplate;
        node = new CNode(templ, &scene, true);
        ASSERT_GE(scene.AddLink(node, nullptr, -1, true), 0);
        ASSERT_TRUE(node->SetEndFrame(100, false, false));
        edge = Attach(templ);
    }
    void TearDown() override { scene.Clear(CSceneGraph::kClearAll); }
    static C3DEdgeBorder* Attach(CPrimitive* owner)
    {
        auto made = std::make_unique<C3DEdgeBorder>(owner);
        C3DEdgeBorder* effect = made.get();
        owner->InsertObjectEffect(std::move(made), -1);
        effect->CreateDefaultKeys(true);
        return effect;
    }
    void At(int32_t frame) { node->GetActiveTransformation()->SetCurrentFrame(frame); }
    bool HasKey(int32_t index, int32_t frame)
    {
        double value = 0;
        return node->GetKey(edge->GetFirstAttribute() + index, frame, &value, nullptr, nullptr);
    }

    CSceneGraph scene{false};
    C3DTemplate* templ = nullptr;
    CNode* node = nullptr;
    C3DEdgeBorder* edge = nullptr;
};

TEST_F(EdgeBorderPanel, ShowsTheEffectAndKeysAChangeAtTheCurrentFrame)
{
    edge->SetStrength(0.7f);
    edge->SetTaps(7);
    edge->SetKeys(kAllGroups, 0);
    Dlg panel;
    panel.SetEffect(edge);
    EXPECT_DOUBLE_EQ(panel.Spin(Dlg::kStrengthId)->value(), 7.0);
    EXPECT_EQ(panel.Combo(Dlg::kTapsId)->currentIndex(), 2);
    EXPECT_EQ(panel.Combo(Dlg::kSizeId)->currentIndex(), 1);
    EXPECT_TRUE(panel.Button(Dlg::kEnabledAtFrameId)->isChecked());

    At(30);
    panel.Spin(Dlg::kStrengthId)->setValue(25);
    EXPECT_FLOAT_EQ(edge->GetStrength(), 2.5f);
    EXPECT_TRUE(HasKey(kStrengthIndex, 30));
    EXPECT_FALSE(HasKey(kSoftnessIndex, 30)) << "only the changed group";
    // A change that is not keyed goes into the effect alone.
    panel.Combo(Dlg::kSizeId)->setCurrentIndex(3);
    EXPECT_EQ(edge->GetTextureWidth(), 768);
    panel.Combo(Dlg::kTapsId)->setCurrentIndex(0);
    EXPECT_EQ(edge->GetTaps(), 3);
}

TEST_F(EdgeBorderPanel, ChangesBeforeTheStartFrameAreIgnored)
{
    // An effect stored to start at frame 20.
    RecordBytes bytes = StoreRecord([&](CArchive& ar) { edge->Serialize(ar); });
    constexpr size_t kStartFrameAt = 4 + 4 + 48 + 4 + 12 + 1 + 4;
    bytes[kStartFrameAt] = 20;
    LoadRecord(bytes, [&](CArchive& ar) { edge->Serialize(ar); });
    ASSERT_EQ(edge->GetStartFrame(), 20);
    Dlg panel;
    panel.SetEffect(edge);
    At(10);
    panel.Spin(Dlg::kPositionXId)->setValue(1.5);
    EXPECT_EQ(edge->GetOffset(0), 0.0f);
    EXPECT_FALSE(HasKey(kOffsetIndex, 10));
    At(30);
    panel.Spin(Dlg::kPositionXId)->setValue(1.25);
    EXPECT_EQ(edge->GetOffset(0), 1.25f);
    EXPECT_TRUE(HasKey(kOffsetIndex, 30));
}

TEST_F(EdgeBorderPanel, StepsZeroOnlyOnATemplate)
{
    Dlg panel;
    panel.SetEffect(edge);
    EXPECT_EQ(panel.Spin(Dlg::kStepsId)->minimum(), 0.0);

    CNode* plain = orvia::test::MakeNode(0, QStringLiteral("Plain"), &scene);
    ASSERT_GE(scene.AddLink(plain, nullptr, -1, true), 0);
    C3DEdgeBorder* other = Attach(plain->GetPrimitive());
    other->SetSteps(0);
    panel.SetEffect(other);
    EXPECT_EQ(panel.Spin(Dlg::kStepsId)->minimum(), 1.0);
    EXPECT_EQ(other->GetSteps(), 1) << "raised when the panel shows it";
}

TEST_F(EdgeBorderPanel, ResetButtonsSetTheirAxisAndApplyAtOnce)
{
    edge->SetOffset(1, 2.0f);
    edge->SetScale(2, 3.0f);
    edge->SetKeys(kAllGroups, 0);
    Dlg panel;
    panel.SetEffect(edge);
    ASSERT_DOUBLE_EQ(panel.Spin(Dlg::kPositionYId)->value(), 2.0);
    panel.Button(Dlg::kResetPositionYId)->click();
    EXPECT_DOUBLE_EQ(panel.Spin(Dlg::kPositionYId)->value(), 0.0);
    EXPECT_EQ(edge->GetOffset(1), 0.0f);
    panel.Button(Dlg::kResetScaleZId)->click();
    EXPECT_EQ(edge->GetScale(2), 1.0f);
    edge->LoadParameters(0);
    EXPECT_EQ(edge->GetScale(2), 1.0f) << "keyed";
}

TEST_F(EdgeBorderPanel, FourEqualCornersShowASolidSwatch)
{
    Dlg panel;
    panel.SetEffect(edge);
    EXPECT_EQ(panel.ColourSwatch()->Mode(), CFillButton::kModeSolid);
    std::array<CornerColour, 4> corners{};
    corners.fill(CornerColour{0x0000FF00u, 200});
    corners[3].alpha = 100;
    panel.SetCornerColours(corners);
    EXPECT_EQ(panel.ColourSwatch()->Mode(), CFillButton::kModeRamp);
    EXPECT_FLOAT_EQ(edge->GetCornerColour(3)[1], 1.0f);
    EXPECT_NEAR(edge->GetCornerColour(3)[3], 100.0 / 255.0, 1e-6);
    EXPECT_TRUE(HasKey(15, 0)) << "the colours are keyed";
    corners[3].alpha = 200;
    panel.SetCornerColours(corners);
    EXPECT_EQ(panel.ColourSwatch()->Mode(), CFillButton::kModeSolid);

    // A 2D effect record's edge colour goes to all four corners.
    Dlg styles;
    EFFPAR record;
    record.SetEdgeColorWithAlpha(2, 0x800000FFu);
    styles.LoadFromEffectPar(record, 2);
    EXPECT_EQ(styles.GetCornerColours()[0].packed, 0x0000FFu);
    EXPECT_EQ(styles.ColourSwatch()->Mode(), CFillButton::kModeSolid);

    // In four-colour mode each corner is its own sample of the edge's ramp.
    const uint32_t samples[4] = {0x0000FFu, 0x00FF00u, 0xFF0000u, 0x00FFFFu};
    for (size_t k = 0; k < 4; ++k) {
        record.edgeRamp[Dlg::kTemplateEdge][3 * k].SetColor(samples[k]);
        record.edgeRamp[Dlg::kTemplateEdge][3 * k].alpha = static_cast<int32_t>(60 * k);
    }
    record.fourColorMode = 1;
    styles.LoadFromEffectPar(record, Dlg::kTemplateEdge);
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(styles.GetCornerColours()[k].packed, samples[k]) << k;
        EXPECT_EQ(styles.GetCornerColours()[k].alpha, static_cast<int32_t>(60 * k)) << k;
    }
    EXPECT_EQ(styles.ColourSwatch()->Mode(), CFillButton::kModeRamp);
}

TEST_F(EdgeBorderPanel, PositionZReachesAsFarAsTheScenesCameraSees)
{
    {
        Dlg withoutCamera;
        EXPECT_DOUBLE_EQ(withoutCamera.Spin(Dlg::kPositionZId)->minimum(), -2.0 * (100.0 + 10.0));
        EXPECT_DOUBLE_EQ(withoutCamera.Spin(Dlg::kPositionZId)->maximum(), 0.009 + 10.0);
    }
    orvia::test::EditorCanvas editor(CS(640, 360, 1, 1, 0, 0, 25.0f));
    const orvia::ScopedService<CTimelineDoc> current(&editor.Document());
    CSceneGraph* shown = editor.Document().GetCurrentScene();
    ASSERT_NE(shown, nullptr);
    auto* camera = dynamic_cast<CCameraPrimitive*>(shown->GetCamera());
    ASSERT_NE(camera, nullptr);
    camera->SetNearPlane(0.5f);
    camera->SetFarPlane(40.0f);
    Dlg panel;
    EXPECT_DOUBLE_EQ(panel.Spin(Dlg::kPositionZId)->minimum(), -2.0 * (40.0 + 10.0));
    EXPECT_DOUBLE_EQ(panel.Spin(Dlg::kPositionZId)->maximum(), 0.5 + 10.0);
}

// Makes 3D edge borders that are ready without a GL context.
class ReadyEdgeFactory : public orvia::IObjectEffectFactory
{
public:
    class ReadyEdge : public C3DEdgeBorder
    {
    public:
        using C3DEdgeBorder::C3DEdgeBorder;
        bool Initialize() override { return true; }
    };
    std::unique_ptr<orvia::IObjectEffect> Create(int32_t kind, CPrimitive* owner) override
    {
        if (kind != kEffectKind)
            return nullptr;
        return std::make_unique<ReadyEdge>(owner);
    }
};

// The canvas view the effects page needs before it adds anything.
class QuietCanvas : public orvia::IDocumentView
{
public:
    void OnUpdate(orvia::IDocumentView*, uint32_t, void*) override {}
    bool IsCanvasView() const override { return true; }
};

TEST_F(EdgeBorderPanel, TheEffectsPageKeysANewBorderAtItsDefaultsThenCopiesTheLastOneBesideIt)
{
    ReadyEdgeFactory factory;
    const orvia::ScopedService<orvia::IObjectEffectFactory> installed(&factory);
    CTimelineDoc document;
    QuietCanvas canvas;
    document.AddView(&canvas);
    // A second template with a second transformation, the first one active.
    auto* second = new C3DTemplate;
    CNode* secondNode = new CNode(second, &scene, true);
    ASSERT_GE(scene.AddLink(secondNode, nullptr, -1, true), 0);
    ASSERT_TRUE(secondNode->SetEndFrame(100, false, false));
    ASSERT_TRUE(scene.AddTimelineNode(secondNode));
    auto* other = new CTransformation(0);
    ASSERT_TRUE(secondNode->AddTransformationObject(QStringLiteral("Update In"), other));
    ASSERT_TRUE(other->Resize(49.0f, false, true));
    // The first template already has two borders, Strength 2 then 3: the
    // border it gains takes the settings of the last of them.
    ASSERT_TRUE(scene.AddTimelineNode(node));
    edge->SetStrength(2.0f);
    edge->SetKeys(kAllGroups, 0);
    C3DEdgeBorder* later = Attach(templ);
    later->SetStrength(3.0f);
    later->SetKeys(kAllGroups, 0);

    CEffectsPropPage page(&document);
    page.SetSelectedObject(second);
    const auto found = page.AvailableList()->findItems(QStringLiteral("3DEdge - Border"), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    page.AvailableList()->setCurrentItem(found.front());
    page.AddButton()->click();
    ASSERT_EQ(second->GetEffectCount(), 1);
    auto* added = dynamic_cast<C3DEdgeBorder*>(second->GetEffectAt(0));
    ASSERT_NE(added, nullptr);
    const int32_t first = added->GetFirstAttribute();
    ASSERT_GE(first, 0);

    // Every transformation has a key of every attribute at frame 0; Enabled
    // is a step, on in the active transformation only.
    double value = -1;
    int32_t interpolation = 0;
    ASSERT_TRUE(secondNode->GetKey(first + kEnabledIndex, 0, &value, &interpolation, other));
    EXPECT_EQ(value, 0.0);
    EXPECT_TRUE(other->HasKeyTrack(first + kSoftnessIndex));
    EXPECT_TRUE(other->HasKeyTrack(first + 15)) << "the colours";
    ASSERT_TRUE(secondNode->GetKey(first + kEnabledIndex, 0, &value, &interpolation, nullptr));
    EXPECT_EQ(value, 1.0);
    // With no border of its own beside it, the defaults.
    ASSERT_TRUE(secondNode->GetKey(first + kStrengthIndex, 0, &value, nullptr, nullptr));
    EXPECT_EQ(value, 1.0);
    added->LoadParameters(0);
    EXPECT_TRUE(added->IsEnabled());
    EXPECT_FLOAT_EQ(added->GetStrength(), 1.0f);

    // The first template's new border: its defaults, then the last border's
    // settings, keyed.
    ASSERT_EQ(templ->GetEffectCount(), 3);
    auto* copied = dynamic_cast<C3DEdgeBorder*>(templ->GetEffectAt(2));
    ASSERT_NE(copied, nullptr);
    ASSERT_TRUE(node->GetKey(copied->GetFirstAttribute() + kStrengthIndex, 0, &value, nullptr, nullptr));
    EXPECT_EQ(value, 3.0);
    copied->LoadParameters(0);
    EXPECT_TRUE(copied->IsEnabled());
    EXPECT_FLOAT_EQ(copied->GetStrength(), 3.0f);

    // The page shows the added border in its panel; a change there goes
    // into it and into the border at its place on the other template.
    auto* panel = dynamic_cast<Dlg*>(page.ObjectEffectDialog());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetEffect(), added);
    EXPECT_DOUBLE_EQ(panel->Spin(Dlg::kStrengthId)->value(), 10.0);
    panel->Spin(Dlg::kStrengthId)->setValue(15);
    EXPECT_FLOAT_EQ(added->GetStrength(), 1.5f);
    EXPECT_FLOAT_EQ(edge->GetStrength(), 1.5f) << "the same place on the first template";
    EXPECT_FLOAT_EQ(copied->GetStrength(), 3.0f);
    page.SetSelectedObject(nullptr);
    document.RemoveView(&canvas);
}

TEST_F(EdgeBorderPanel, EnterAndEscapeDoNotCloseIt)
{
    Dlg panel;
    panel.SetEffect(edge);
    panel.show();
    for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&panel, &press);
        EXPECT_TRUE(panel.isVisible()) << key;
    }
}

TEST_F(EdgeBorderPanel, EachModeDisablesWhatItDoesNotUse)
{
    Dlg panel;
    panel.SetEffect(edge); // a soft edge
    EXPECT_TRUE(panel.Spin(Dlg::kSoftnessId)->isEnabled());
    EXPECT_TRUE(panel.Combo(Dlg::kTapsId)->isEnabled());
    EXPECT_FALSE(panel.Button(Dlg::kFixObtuseId)->isEnabled());
    EXPECT_FALSE(panel.Spin(Dlg::kThresholdId)->isEnabled());
    panel.Spin(Dlg::kStepsId)->setValue(0);
    EXPECT_EQ(edge->GetSteps(), 0);
    for (int id : {Dlg::kSoftnessId, Dlg::kScaleXId, Dlg::kScaleYId, Dlg::kScaleZId})
        EXPECT_FALSE(panel.Spin(id)->isEnabled()) << id;
    EXPECT_FALSE(panel.Combo(Dlg::kTapsId)->isEnabled());
    EXPECT_FALSE(panel.Combo(Dlg::kSizeId)->isEnabled());
    EXPECT_TRUE(panel.Button(Dlg::kFixObtuseId)->isEnabled());
    EXPECT_FALSE(panel.Spin(Dlg::kThresholdId)->isEnabled()) << "until the fix is on";
    panel.Button(Dlg::kFixObtuseId)->click();
    EXPECT_TRUE(edge->GetFixObtuseAngle());
    EXPECT_TRUE(panel.Spin(Dlg::kThresholdId)->isEnabled());
    // Disabled at the frame, only "Enabled at Frame" stays.
    panel.Button(Dlg::kEnabledAtFrameId)->click();
    EXPECT_FALSE(edge->IsEnabled());
    EXPECT_TRUE(HasKey(kEnabledIndex, 0));
    EXPECT_TRUE(panel.Button(Dlg::kEnabledAtFrameId)->isEnabled());
    EXPECT_FALSE(panel.Spin(Dlg::kStrengthId)->isEnabled());
}

TEST_F(EdgeBorderPanel, AnImageTheEffectCannotTakeIsReportedAndLeftOff)
{
    auto prompts = orvia::ServiceOrDefault<orvia::PromptService>().IsHeadless();
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    Dlg panel;
    panel.SetEffect(edge);
    panel.ChooseImage(QStringLiteral("/nowhere/missing.png"));
    EXPECT_FALSE(panel.Button(Dlg::kImageEnableId)->isChecked());
    EXPECT_FALSE(edge->IsImageEnabled());
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(prompts);
}

// Drawn for real: the border the effects page adds through the effect
// classes the application installs is ready at once and draws when the
// scene draws, its soft edge (target, blur, gradient, composite) and, with
// Steps 0 from its panel, its hard edge.
class PageEdgeCamera : public orvia::test::TestPrimitive, public orvia::ICameraRole
{
public:
    PageEdgeCamera() : TestPrimitive(orvia::ptype::PerspectiveCamera) { SetMask(orvia::ptype::kMaskCamera); }
    bool GetProjectionMatrix(double matrix[16]) const override
    {
        TGLMatrix<double> projection;
        projection.Frustum(-1.1, 1.1, -0.55, 0.55, 1.0, 10.0);
        projection.GetMatrix(matrix);
        return true;
    }
};

class EdgeBorderFromThePage : public orvia::test::HostGLSurfaceTest<>
{
protected:
    static constexpr int kWidth = 128;
    static constexpr int kHeight = 64;
    EdgeBorderFromThePage() : HostGLSurfaceTest<>(kWidth, kHeight) {}
    void SetUp() override
    {
        HostGLSurfaceTest<>::SetUp();
        if (!Ready())
            return;
        orvia::test::WidgetApplication();
        tables = std::make_unique<CGlewContext>();
        ASSERT_TRUE(tables->MakeCurrent(true));
        output.canvasStandard = CS::ForSize(kWidth, kHeight);
        scene.SetDefaultFrameBuffer(&output);
        ASSERT_GE(scene.AddLink(new CNode(new PageEdgeCamera, &scene, true), nullptr, -1, true), 0);
        templ = new C3DTemplate;
        node = new CNode(templ, &scene, true);
        ASSERT_GE(scene.AddLink(node, nullptr, -1, true), 0);
        ASSERT_TRUE(node->SetEndFrame(100, false, false));
        ASSERT_TRUE(scene.AddTimelineNode(node));
        templ->SetAnimateElements(false);
        ASSERT_EQ(templ->ParseRtf("{\\rtf1{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs28 VAW}"), orvia::S_OK);
        document.AddView(&canvas);
    }
    void TearDown() override
    {
        document.RemoveView(&canvas);
        orvia::MessageQueue::ForCurrentThread()->DispatchAvailable();
        scene.Clear(CSceneGraph::kClearAll);
        scene.SetDefaultFrameBuffer(nullptr);
        CCharacterPrimitive::ClearDefaultFontData();
        if (tables)
            tables->MakeCurrent(false);
        tables.reset();
        HostGLSurfaceTest<>::TearDown();
    }
    void Draw()
    {
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0.1f, 0.1f, 0.3f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        scene.Render(-1, 0, 0, 0, false);
        glFinish();
    }

    orvia::test::FakeSceneOutput output;
    CSceneGraph scene{false};
    C3DTemplate* templ = nullptr;
    CNode* node = nullptr;
    CTimelineDoc document;
    QuietCanvas canvas;

private:
    std::unique_ptr<CGlewContext> tables;
};

TEST_F(EdgeBorderFromThePage, TheBorderItAddsDrawsItsSoftEdgeAndThenItsHardEdge)
{
    CObjectEffectFactory factory;
    const orvia::ScopedService<orvia::IObjectEffectFactory> installed(&factory);
    CEffectsPropPage page(&document);
    page.SetSelectedObject(templ);
    const auto found = page.AvailableList()->findItems(QStringLiteral("3DEdge - Border"), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    page.AvailableList()->setCurrentItem(found.front());
    page.AddButton()->click();
    ASSERT_EQ(templ->GetEffectCount(), 1);
    auto* border = dynamic_cast<C3DEdgeBorder*>(templ->GetEffectAt(0));
    ASSERT_NE(border, nullptr);
    EXPECT_EQ(border->GetSteps(), 1);

    Draw();
    const GpuCounters& counters = border->Gpu().counters;
    EXPECT_GT(counters.targetsMade, 0);
    EXPECT_GT(counters.gradientDraws, 0);
    EXPECT_EQ(counters.blurPasses, 2) << "one step: across, then down";
    EXPECT_EQ(counters.composites, 1);
    EXPECT_EQ(counters.hardEdgeDraws, 0);

    // Steps 0 from the panel the page shows: the hard edge, ring by ring.
    auto* panel = dynamic_cast<Dlg*>(page.ObjectEffectDialog());
    ASSERT_NE(panel, nullptr);
    panel->Spin(Dlg::kStepsId)->setValue(0);
    EXPECT_EQ(border->GetSteps(), 0);
    Draw();
    EXPECT_EQ(counters.composites, 1);
    EXPECT_GT(counters.hardEdgeDraws, 0);
    page.SetSelectedObject(nullptr);
}

} // namespace

namespace {

// The picker's answer: the corners red, green, blue and yellow with falling
// alphas, or one colour.
int AnswerCorners(QDialog& dialog, bool single)
{
    auto& picker = dynamic_cast<CColorDlg&>(dialog);
    CColorDlg::Colours colours = picker.GetColours();
    colours.single = single;
    colours.singleColour = 0x00FF00u;
    colours.transparency = 51; // 20 %
    colours.gradient = {0x0000FFu, 0x00FF00u, 0xFF0000u, 0x00FFFFu};
    colours.alphas = {255, 200, 150, 100};
    picker.SetColours(colours);
    return QDialog::Accepted;
}

} // namespace

TEST_F(EdgeBorderPanel, TheColourSwatchOpensThePickerAndItsOkColoursAndKeysTheEffect)
{
    orvia::test::EditorCanvas editor(CS(640, 360, 1, 1, 0, 0, 25.0f));
    const orvia::ScopedService<CTimelineDoc> current(&editor.Document());
    Dlg panel;
    panel.SetEffect(edge);
    At(30);
    int runs = 0;
    CFillButton* swatch = panel.ColourSwatch();
    swatch->SetOnClickPassed([&](CFillButton*) { ADD_FAILURE() << "the picker keeps the click from the panel"; });

    // Cancel changes nothing.
    swatch->SetPickerRunner([&](QDialog&) {
        ++runs;
        return static_cast<int>(QDialog::Rejected);
    });
    const std::array<CornerColour, 4> before = panel.GetCornerColours();
    swatch->click();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(panel.GetCornerColours(), before);
    EXPECT_FALSE(HasKey(15, 30));

    // Four corners: the swatch shows the ramp, the effect takes the corners, keyed.
    swatch->SetPickerRunner([&](QDialog& dialog) {
        ++runs;
        return AnswerCorners(dialog, false);
    });
    swatch->click();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(swatch->Mode(), CFillButton::kModeRamp);
    EXPECT_EQ(panel.GetCornerColours()[3], (CornerColour{0x00FFFFu, 100})) << "the panel was told";
    EXPECT_FLOAT_EQ(edge->GetCornerColour(1)[1], 1.0f) << "bottom-left green";
    EXPECT_NEAR(edge->GetCornerColour(2)[3], 150.0 / 255.0, 1e-6);
    EXPECT_TRUE(HasKey(15, 30)) << "the colours are keyed";

    // One colour at 20 % transparency: every corner the same.
    swatch->SetPickerRunner([&](QDialog& dialog) { return AnswerCorners(dialog, true); });
    swatch->click();
    EXPECT_EQ(swatch->Mode(), CFillButton::kModeSolid) << "four equal corners show as one colour";
    for (int32_t k = 0; k < 4; ++k) {
        EXPECT_EQ(edge->GetPackedCorner(k), (CornerColour{0x00FF00u, 204})) << k;
    }
}

TEST_F(EdgeBorderPanel, ThePickerColoursOnlyAnEdgeEffectOfKindEleven)
{
    // An edge border registered under another kind.
    class OtherKind : public C3DEdgeBorder
    {
    public:
        using C3DEdgeBorder::C3DEdgeBorder;
        int32_t GetKind() const override { return kEffectKind + 1; }
    };
    OtherKind other(templ);
    const CornerColour untouched = other.GetPackedCorner(0);
    orvia::ui::PickedColour red;
    red.bgr = 0x0000FFu;
    red.transparency = 50.0f;
    orvia::ui::CColorPickerTarget target;
    target.SetTargetEffect(&other);
    EXPECT_FALSE(target.ApplyToTarget(red, true, false));
    EXPECT_EQ(other.GetPackedCorner(0), untouched);

    target.SetTargetEffect(edge);
    EXPECT_FALSE(target.ApplyToTarget(red, true, false));
    for (int32_t k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(edge->GetCornerColour(k)[0], 1.0f) << k;
        EXPECT_FLOAT_EQ(edge->GetCornerColour(k)[3], 0.5f) << "opacity (100 - transparency) %";
    }
    target.Clear();
    EXPECT_EQ(target.TargetEffect(), nullptr);
}
