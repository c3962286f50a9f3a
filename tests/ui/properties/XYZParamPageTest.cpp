// The XYZ page: the shared dialog-control helpers, the values typed on it
// keying the nodes selected in the timeline through the properties view
// (locked scale included), its groups for lights, cameras and locked
// primitives, and its own edits: rotation steps, resets, "Reset to
// Default" and centre alignment.

#include "ui/properties/XYZParamPage.h"

#include "ui/PropertiesWindow.h"
#include "ui/StylePropSheet.h"
#include "ui/controls/SpinEditBase.h"
#include "ui/properties/BevelPropPage.h"
#include "ui/properties/DlgControls.h"
#include "ui/properties/StyleDoc.h"
#include "ui/properties/StyleView.h"

#include "../EditorTestSupport.h"

#include "document/TimelineDoc.h"
#include "document/undo/UndoHost.h"
#include "document/undo/UndoList.h"
#include "models3d/cameras_lights/GlobalLightPrimitive.h"
#include "models3d/cameras_lights/PerspectiveCameraPrimitive.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "templates3d/template/Template3D.h"
#include "text/richtext/RichTextChar.h"
#include "text/richtext/RichTextGlyph.h"
#include "text/richtext/RichTextPara.h"
#include "support/WidgetApplication.h"
#include "support/document/OneSceneFrameBuffers.h"
#include "support/scene/SceneTestSupport.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

namespace {

using orvia::ui::CSpinEdit;
namespace attr = orvia::attr;

// ---- the shared helpers ----

TEST(DlgControls, AngleToDialValueTurnsAnglesIntoTheDialsRange)
{
    struct Case
    {
        double angle;
        int32_t expected;
    };
    const Case cases[] = {{0.0, 90}, {180.0, 270}, {-300.0, 30}, {90.0, 0}, {45.5, 44}};
    orvia::test::WidgetApplication();
    CSpinEdit dial;
    dial.SetParameters(-1000.0, 1000.0, 0.0, 1.0, 10.0);
    for (const Case& c : cases) {
        EXPECT_EQ(orvia::ui::AngleToDialValue(c.angle, 0, 359, &dial), c.expected) << c.angle;
        EXPECT_DOUBLE_EQ(dial.value(), c.expected) << c.angle;
    }
    EXPECT_EQ(orvia::ui::AngleToDialValue(0.0, 0, 359, nullptr), 90);
}

TEST(DlgControls, ShowDlgControlsHidesAndDisablesSpinsAndOtherControls)
{
    orvia::test::WidgetApplication();
    QWidget dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* spin = new CSpinEdit(&dialog);
    auto* box = new QCheckBox(&dialog);
    layout->addWidget(spin);
    layout->addWidget(box);
    orvia::ui::SetDlgControlId(spin, 1001);
    orvia::ui::SetDlgControlId(box, 1002);

    const unsigned none[] = {0};
    EXPECT_TRUE(orvia::ui::ShowDlgControls(&dialog, none, false));
    EXPECT_FALSE(spin->isHidden());
    EXPECT_FALSE(orvia::ui::ShowDlgControls(&dialog, nullptr, false));

    const unsigned both[] = {1001, 1002, 0};
    EXPECT_TRUE(orvia::ui::ShowDlgControls(&dialog, both, false));
    EXPECT_TRUE(spin->isHidden());
    EXPECT_FALSE(spin->isEnabled()) << "a hidden spin is disabled";
    EXPECT_TRUE(box->isHidden());
    EXPECT_FALSE(box->isEnabled());
    EXPECT_TRUE(orvia::ui::ShowDlgControls(&dialog, both, true));
    EXPECT_TRUE(spin->isEnabled());
    EXPECT_FALSE(box->isHidden());

    const unsigned missing[] = {1001, 4242, 0};
    EXPECT_FALSE(orvia::ui::ShowDlgControls(&dialog, missing, false));
    EXPECT_TRUE(spin->isHidden()) << "the ids that exist are still switched";
    EXPECT_FALSE(orvia::ui::ShowDlgControl(nullptr, 1001, true));
}

// ---- the page in the properties view ----

class XYZParamPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        for (int axis = 0; axis < 3; ++axis)
            orvia::ServiceOrDefault<CRegistryStore>().DeleteProfileEntry(QStringLiteral("Preferences"),
                                                          CXYZParamPage::StepSettingName(axis));
        first = AddNode(new orvia::test::TestPrimitive(1));
        second = AddNode(new orvia::test::TestPrimitive(1));
        canvas = std::make_unique<CTimelineDoc>(std::make_unique<orvia::test::OneSceneFrameBuffers>(&scene));
        current.emplace(canvas.get());
        host.emplace(canvas.get());
        view = std::make_unique<CStyleView>(styleDoc, canvas.get());
        view->SetButtonHeldQuery(&XYZParamPageTest::NoButton);
        Select(first, {first, second});
    }
    void TearDown() override
    {
        view.reset();
        canvas->GetUndoList().Clear(true);
        host.reset();
        current.reset();
        canvas.reset();
        scene.Clear(CSceneGraph::kClearAll);
    }
    static bool NoButton() { return false; }
    CNode* AddNode(CPrimitive* primitive)
    {
        auto* node = new CNode(primitive, &scene, true);
        EXPECT_GE(scene.AddLink(node, nullptr, -1, true), 0);
        EXPECT_TRUE(node->SetEndFrame(100, false, false));
        node->FindTransformation(QStringLiteral("Default"))->Resize(100.0f, false, true);
        return node;
    }
    void Select(CNode* node, std::initializer_list<CNode*> timeline)
    {
        canvas->SelectNode(node, true, false, false, &scene);
        for (CNode* other : timeline)
            scene.AddTimelineNode(other);
        ASSERT_EQ(canvas->GetSelectedNode(&scene), node);
        view->UpdatePages(false, nullptr);
    }
    CXYZParamPage* Page() const { return view->Pages()->XYZPage(); }
    CSpinEdit* Spin(int id) const { return dynamic_cast<CSpinEdit*>(Page()->Control(id)); }
    void Click(int id) const
    {
        auto* button = dynamic_cast<QAbstractButton*>(Page()->Control(id));
        ASSERT_NE(button, nullptr) << id;
        button->click();
    }
    static double Key(CNode* node, int32_t attribute, int32_t frame = 0)
    {
        double value = NAN;
        if (!node->GetKey(attribute, frame, &value, nullptr, nullptr))
            return NAN;
        return value;
    }
    static bool HasKey(CNode* node, int32_t attribute) { return !std::isnan(Key(node, attribute)); }
    void KeyBoth(int32_t attribute, double value)
    {
        for (CNode* node : {first, second})
            ASSERT_TRUE(node->SetKeyFrame(attribute, 0, value, -1, 1, nullptr, false));
    }

    CSceneGraph scene{false};
    CNode* first = nullptr;
    CNode* second = nullptr;
    std::unique_ptr<CTimelineDoc> canvas;
    std::optional<orvia::ScopedService<CTimelineDoc>> current;
    std::optional<orvia::ScopedService<orvia::IUndoHost>> host;
    CStyleDoc styleDoc;
    std::unique_ptr<CStyleView> view;
};

TEST_F(XYZParamPageTest, TheXYZTabFollowsTheBevelPage)
{
    ASSERT_NE(Page(), nullptr);
    EXPECT_EQ(view->GetPage(CPropertiesWindow::kXyzPageId), Page());
    EXPECT_EQ(view->Sheet()->FindPage(QStringLiteral("XYZ")), Page());
    EXPECT_EQ(view->Sheet()->indexOf(Page()), view->Sheet()->indexOf(view->Pages()->BevelPage()) + 1);
}

TEST_F(XYZParamPageTest, ATypedPositionKeysEverySelectedNodeAndUndoRestoresIt)
{
    const int steps = canvas->GetUndoList().UndoableCount();
    Spin(CXYZParamPage::kPositionX)->setValue(12.5);
    EXPECT_DOUBLE_EQ(Key(first, attr::XPosition), 12.5);
    EXPECT_DOUBLE_EQ(Key(second, attr::XPosition), 12.5);
    ASSERT_EQ(canvas->GetUndoList().UndoableCount(), steps + 1);
    canvas->OnUndo();
    EXPECT_NE(Key(first, attr::XPosition), 12.5);
    EXPECT_NE(Key(second, attr::XPosition), 12.5);
}

TEST_F(XYZParamPageTest, TheShownValuesComeFromTheSelectedNodesState)
{
    ASSERT_TRUE(first->SetKeyFrame(attr::YPosition, 0, 3.25, -1, 1, nullptr, false));
    view->UpdatePages(false, nullptr);
    EXPECT_DOUBLE_EQ(Page()->GetValues().position[1], 3.25);
    EXPECT_DOUBLE_EQ(Spin(CXYZParamPage::kPositionY)->value(), 3.25);
    EXPECT_TRUE(Page()->AreControlsEnabled());
    // Outside the node's time nothing can be edited.
    view->OnFrameChanged(false, 500);
    EXPECT_FALSE(Page()->AreControlsEnabled());
    EXPECT_FALSE(Spin(CXYZParamPage::kPositionY)->isEnabled());
}

TEST_F(XYZParamPageTest, LockedScaleFollowsTheOldRatiosAndNeverKeysAnInfiniteScale)
{
    struct Case
    {
        const char* name;
        double before[3];
        int axis;
        double typed;
        double after[3];
    };
    const Case cases[] = {
        {"x doubled", {1.0, 2.0, 4.0}, 0, 2.0, {2.0, 4.0, 8.0}},
        {"y doubled", {1.0, 2.0, 4.0}, 1, 4.0, {2.0, 4.0, 8.0}},
        {"z halved", {1.0, 2.0, 4.0}, 2, 2.0, {0.5, 1.0, 2.0}},
        {"z 0: x moves y only", {1.0, 2.0, 0.0}, 0, 3.0, {3.0, 6.0, 0.0}},
        {"0 is ignored", {1.0, 2.0, 4.0}, 0, 0.0, {1.0, 2.0, 4.0}},
        {"scaled from x 0", {0.0, 2.0, 4.0}, 0, 3.0, {3.0, 2.0, 4.0}},
        {"scaled from y 0", {2.0, 0.0, 4.0}, 0, 3.0, {3.0, 0.0, 6.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int axis = 0; axis < 3; ++axis)
            KeyBoth(attr::XScale + axis, c.before[axis]);
        view->UpdatePages(false, nullptr);
        ASSERT_TRUE(Page()->GetValues().lockAspect);
        const int steps = canvas->GetUndoList().UndoableCount();
        const int scaleIds[] = {CXYZParamPage::kScaleX, CXYZParamPage::kScaleY, CXYZParamPage::kScaleZ};
        Spin(scaleIds[c.axis])->setValue(c.typed);
        for (int axis = 0; axis < 3; ++axis) {
            for (CNode* node : {first, second}) {
                const double value = Key(node, attr::XScale + axis);
                EXPECT_TRUE(std::isfinite(value)) << axis;
                EXPECT_DOUBLE_EQ(value, c.after[axis]) << axis;
            }
        }
        const bool changed = c.typed != 0.0;
        EXPECT_EQ(canvas->GetUndoList().UndoableCount(), steps + (changed ? 1 : 0)) << "one step per typed value";
    }
}

TEST_F(XYZParamPageTest, WithoutTheLockOnlyTheTypedScaleChanges)
{
    for (int axis = 0; axis < 3; ++axis)
        KeyBoth(attr::XScale + axis, 1.0);
    view->UpdatePages(false, nullptr);
    dynamic_cast<QCheckBox*>(Page()->Control(CXYZParamPage::kLockAspect))->click();
    EXPECT_FALSE(Page()->GetValues().lockAspect);
    EXPECT_FALSE(first->GetPrimitive()->GetBoolProperty30()) << "the switch is the primitive's flag 30";
    Spin(CXYZParamPage::kScaleY)->setValue(5.0);
    EXPECT_DOUBLE_EQ(Key(first, attr::YScale), 5.0);
    EXPECT_DOUBLE_EQ(Key(first, attr::XScale), 1.0);
    EXPECT_DOUBLE_EQ(Key(first, attr::ZScale), 1.0);
}

TEST_F(XYZParamPageTest, XYViewAdjustShiftsTheShownValuesOnly)
{
    KeyBoth(attr::YPosition, 1.0);
    KeyBoth(attr::XScale, 1.0);
    KeyBoth(attr::YScale, 1.0);
    orvia::ServiceOrDefault<CRegistryStore>().WriteProfileInt(QStringLiteral("Preference"), QStringLiteral("XY VIEW ADJUST"), 1);
    view->UpdatePages(false, nullptr);
    orvia::ServiceOrDefault<CRegistryStore>().DeleteProfileEntry(QStringLiteral("Preference"), QStringLiteral("XY VIEW ADJUST"));
    EXPECT_NEAR(Spin(CXYZParamPage::kPositionY)->value(), 1.009, 1e-9);
    EXPECT_NEAR(Spin(CXYZParamPage::kScaleX)->value(), 1.001, 1e-9);
    EXPECT_NEAR(Spin(CXYZParamPage::kScaleY)->value(), 1.002, 1e-9);
    EXPECT_DOUBLE_EQ(Page()->GetValues().position[1], 1.0) << "the members keep the node's values";
}

TEST_F(XYZParamPageTest, QuaternionSwitchesAndSpinsReportTheirCodes)
{
    scene.SetUseQuaternions(true);
    view->UpdatePages(false, nullptr);
    Spin(CXYZParamPage::kSpins)->setValue(3.0);
    EXPECT_DOUBLE_EQ(Key(first, attr::QuaternionSpins), 3.0);
    EXPECT_DOUBLE_EQ(Key(second, attr::QuaternionSpins), 3.0);
    dynamic_cast<QCheckBox*>(Page()->Control(CXYZParamPage::kShortPath))->click();
    EXPECT_TRUE(Page()->GetValues().shortPath);
    EXPECT_TRUE(HasKey(first, attr::QuaternionRotation));
}

TEST_F(XYZParamPageTest, ADepthlessPrimitiveKeepsItsZScaleAndTimelineControlsGreyTheTab)
{
    // A primitive that is neither a mesh nor 3D text, at a depth of its
    // own: its z scale does not follow the aspect.
    CNode* flat = AddNode(new orvia::test::TestPrimitive(orvia::ptype::Image2D));
    Select(flat, {flat});
    ASSERT_DOUBLE_EQ(flat->GetDefaultDepth(), -2.0);
    EXPECT_FALSE(Page()->ZFollowsAspect());
    EXPECT_FALSE(Spin(CXYZParamPage::kScaleZ)->isEnabled());
    EXPECT_FALSE(Page()->Control(CXYZParamPage::kResetScaleX + 2)->isEnabled());
    EXPECT_TRUE(Spin(CXYZParamPage::kScaleY)->isEnabled());
    EXPECT_TRUE(view->Sheet()->IsPageEnabled(Page()));
    auto* control = new orvia::test::TestPrimitive(orvia::ptype::Image2D);
    control->SetMask(orvia::ptype::kMaskTimelineControl);
    CNode* events = AddNode(control);
    Select(events, {events});
    EXPECT_FALSE(view->Sheet()->IsPageEnabled(Page()));
}

TEST_F(XYZParamPageTest, AValueThatIsNotFiniteIsNeverKeyed)
{
    KeyBoth(attr::XPosition, 1.0);
    view->OnXYZChange(attr::XPosition, INFINITY);
    view->OnXYZChange(attr::XPosition, NAN);
    EXPECT_DOUBLE_EQ(Key(first, attr::XPosition), 1.0);
}

TEST_F(XYZParamPageTest, GroupsFollowLightsCamerasAndLockedPrimitives)
{
    // A global light shines everywhere: no group, both notes.
    CNode* light = AddNode(new CGlobalLightPrimitive());
    Select(light, {light});
    for (int id : {CXYZParamPage::kRotateGroup, CXYZParamPage::kPositionGroup, CXYZParamPage::kScaleGroup,
                   CXYZParamPage::kCentreGroup, CXYZParamPage::kResetToDefault, CXYZParamPage::kPositionX}) {
        EXPECT_TRUE(Page()->Control(id)->isHidden()) << id;
    }
    EXPECT_FALSE(Spin(CXYZParamPage::kPositionX)->isEnabled());
    EXPECT_FALSE(Page()->Control(CXYZParamPage::kNoDirectionLabel)->isHidden());
    EXPECT_FALSE(Page()->Control(CXYZParamPage::kNoPositionLabel)->isHidden());

    // A camera: direction and position only.
    CNode* camera = AddNode(new CPerspectiveCameraPrimitive());
    Select(camera, {camera});
    EXPECT_FALSE(Page()->Control(CXYZParamPage::kRotateGroup)->isHidden());
    EXPECT_FALSE(Page()->Control(CXYZParamPage::kPositionGroup)->isHidden());
    EXPECT_TRUE(Page()->Control(CXYZParamPage::kScaleGroup)->isHidden());
    EXPECT_TRUE(Page()->Control(CXYZParamPage::kCentreGroup)->isHidden());
    EXPECT_TRUE(Page()->Control(CXYZParamPage::kNoDirectionLabel)->isHidden());
    EXPECT_TRUE(Page()->Control(5367)->isHidden()) << "position depth alignment is never shown";

    // A locked primitive shows every value, none editable.
    first->GetPrimitive()->SetPositionLocked(true);
    Select(first, {first});
    for (int id : {CXYZParamPage::kPositionX, CXYZParamPage::kRotationZ, CXYZParamPage::kScaleY,
                   CXYZParamPage::kCentreZ, CXYZParamPage::kSpins}) {
        EXPECT_FALSE(Spin(id)->isHidden()) << id;
        EXPECT_FALSE(Spin(id)->isEnabled()) << id;
    }
}

TEST_F(XYZParamPageTest, StepsShowTheirSettingsAndPlusTurnsEveryNode)
{
    for (int id : {CXYZParamPage::kStepX, CXYZParamPage::kStepY, CXYZParamPage::kStepZ})
        EXPECT_EQ(dynamic_cast<QLineEdit*>(Page()->Control(id))->text(), QStringLiteral("45.0"));
    KeyBoth(attr::YRotation, 10.0);
    Click(CXYZParamPage::kStepYPlus);
    EXPECT_DOUBLE_EQ(Key(first, attr::YRotation), 55.0);
    EXPECT_DOUBLE_EQ(Key(second, attr::YRotation), 55.0);
    EXPECT_DOUBLE_EQ(Page()->GetValues().rotation[1], 55.0) << "the view shows the edit once it is done";
    Click(CXYZParamPage::kStepYMinus);
    EXPECT_DOUBLE_EQ(Key(first, attr::YRotation), 10.0);

    // A typed step is stored at once.
    auto* step = dynamic_cast<QLineEdit*>(Page()->Control(CXYZParamPage::kStepX));
    step->setFocus();
    step->selectAll();
    step->insert(QStringLiteral("90"));
    EXPECT_EQ(CXYZParamPage::StepText(0), QStringLiteral("90"));
    const int steps = canvas->GetUndoList().UndoableCount();
    Click(CXYZParamPage::kStepXPlus);
    EXPECT_DOUBLE_EQ(Key(first, attr::XRotation), 90.0);
    EXPECT_EQ(canvas->GetUndoList().UndoableCount(), steps + 2) << "one step per node";
}

TEST_F(XYZParamPageTest, QuaternionStepsKeepTheSpinsAndMarkTheRotation)
{
    scene.SetUseQuaternions(true);
    KeyBoth(attr::QuaternionSpins, 2.0);
    view->UpdatePages(false, nullptr);
    EXPECT_TRUE(Spin(CXYZParamPage::kSpins)->isEnabled()) << "the spins are a quaternion scene's";

    auto* step = dynamic_cast<QLineEdit*>(Page()->Control(CXYZParamPage::kStepZ));
    step->setText(QStringLiteral("abc"));
    Click(CXYZParamPage::kStepZPlus);
    EXPECT_FALSE(HasKey(first, attr::QuaternionRotationZ)) << "a step that is no number writes nothing";

    step->setText(QStringLiteral("90"));
    Click(CXYZParamPage::kStepZPlus);
    for (CNode* node : {first, second}) {
        EXPECT_DOUBLE_EQ(Key(node, attr::QuaternionSpins), 2.0);
        EXPECT_EQ(static_cast<int>(Key(node, attr::QuaternionRotation)) & 1, 1);
        EXPECT_NEAR(Key(node, attr::QuaternionRotationZ), std::sqrt(0.5), 1e-5);
        EXPECT_NEAR(Key(node, attr::QuaternionRotationW), std::sqrt(0.5), 1e-5);
    }
    view->UpdatePages(false, nullptr);
    EXPECT_NEAR(Page()->GetValues().rotation[2], 90.0, 1e-3);
}

TEST_F(XYZParamPageTest, ResetsWriteTheDefaults)
{
    for (int axis = 0; axis < 3; ++axis)
        KeyBoth(attr::XScale + axis, 3.0);
    KeyBoth(attr::XPosition, 7.0);
    view->UpdatePages(false, nullptr);
    Click(CXYZParamPage::kResetScaleX);
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_DOUBLE_EQ(Key(first, attr::XScale + axis), 1.0) << "the lock resets all three";
    Click(CXYZParamPage::kResetPositionX);
    EXPECT_DOUBLE_EQ(Key(second, attr::XPosition), 0.0);

    const float extents[6] = {-2.0f, 4.0f, 0.0f, 10.0f, -1.0f, 1.0f};
    first->GetPrimitive()->SetExtents(extents);
    Click(CXYZParamPage::kResetCentreX + 1);
    EXPECT_DOUBLE_EQ(Key(first, attr::YCenter), 5.0) << "the middle of the extents";
}

TEST_F(XYZParamPageTest, ResetToDefaultAsksUnderGlobalKeyframesAndKeepsACamerasScale)
{
    KeyBoth(attr::XPosition, 7.0);
    canvas->SetGlobalKeyframes(true);
    {
        orvia::PromptCollector prompts; // unattended: Cancel
        Click(CXYZParamPage::kResetToDefault);
        ASSERT_EQ(prompts.Count(), 1u);
    }
    EXPECT_DOUBLE_EQ(Key(first, attr::XPosition), 7.0) << "Cancel changes nothing";
    canvas->SetGlobalKeyframes(false);

    CNode* camera = AddNode(new CPerspectiveCameraPrimitive());
    Select(camera, {camera});
    ASSERT_TRUE(camera->SetKeyFrame(attr::YRotation, 0, 30.0, -1, 1, nullptr, false));
    const bool scaleKeyed = HasKey(camera, attr::XScale);
    Click(CXYZParamPage::kResetToDefault);
    EXPECT_DOUBLE_EQ(Key(camera, attr::YRotation), 0.0);
    EXPECT_EQ(HasKey(camera, attr::XScale), scaleKeyed) << "a camera keeps its scale";

    Select(first, {first});
    Click(CXYZParamPage::kResetToDefault);
    EXPECT_DOUBLE_EQ(Key(first, attr::XPosition), 0.0);
    EXPECT_DOUBLE_EQ(Key(first, attr::ZScale), 1.0);
}

TEST_F(XYZParamPageTest, CentreAlignmentWritesAllThreeCentreValues)
{
    const float extents[6] = {-2.0f, 4.0f, 0.0f, 10.0f, -1.0f, 3.0f};
    for (CNode* node : {first, second})
        node->GetPrimitive()->SetExtents(extents);
    Page()->GetValues().centre[1] = 6.0;
    Page()->GetValues().centre[2] = 0.5;
    Click(CXYZParamPage::kAlignCentreFirst); // "L"
    for (CNode* node : {first, second}) {
        EXPECT_DOUBLE_EQ(Key(node, attr::XCenter), -2.0);
        EXPECT_DOUBLE_EQ(Key(node, attr::YCenter), 6.0);
        EXPECT_DOUBLE_EQ(Key(node, attr::ZCenter), 0.5);
    }
    Click(CXYZParamPage::kAlignCentreFirst + 8); // depth "B": the back
    EXPECT_DOUBLE_EQ(Key(second, attr::ZCenter), -1.0);
}

// "BL": a 3D template's centre goes to its baseline point, where its first
// line starts (the template's tab and button are enabled: its render-pass
// category shares bits with the timeline controls' and the text windows').
TEST_F(XYZParamPageTest, BaselineAlignmentTakesATemplatesTextStart)
{
    auto* made = new C3DTemplate;
    CNode* node = AddNode(made);
    orvia::test::TypeTemplateText(*made, QStringLiteral("Ab"));
    const CRichTextChar* first = made->GetPara() ? made->GetPara()->GetChar(0) : nullptr;
    const CRichTextGlyph* glyph = first ? made->GetPara()->GetGlyph(first->GetFirstGlyph()) : nullptr;
    CNode* glyphNode = glyph ? glyph->GetNode() : nullptr;
    ASSERT_NE(glyphNode, nullptr) << "the template made its glyph nodes";
    ASSERT_TRUE(glyphNode->SetKeyFrame(attr::XPosition, 0, 1.5, -1, 1, nullptr, true));
    ASSERT_TRUE(glyphNode->SetKeyFrame(attr::YPosition, 0, -0.25, -1, 1, nullptr, true));
    glyphNode->InvalidateStateCaches();
    Select(node, {node});
    ASSERT_TRUE(Page()->Control(CXYZParamPage::kAlignCentreBaseline)->isEnabled()) << "a 3D template's \"BL\"";
    Page()->GetValues().centre[2] = 0.5;
    Click(CXYZParamPage::kAlignCentreBaseline);
    EXPECT_DOUBLE_EQ(Key(node, attr::XCenter), 1.5);
    EXPECT_DOUBLE_EQ(Key(node, attr::YCenter), -0.25);
    EXPECT_DOUBLE_EQ(Key(node, attr::ZCenter), 0.5) << "depth unchanged";

    Select(second, {second});
    EXPECT_FALSE(Page()->Control(CXYZParamPage::kAlignCentreBaseline)->isEnabled()) << "only a 3D template's";
}

} // namespace
