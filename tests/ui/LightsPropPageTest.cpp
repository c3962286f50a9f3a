// The "Lighting" page with the properties view on a new message's scene
// (its global light and "Light 1"): the light buttons and the page's one
// shown light, the colour sphere and the intensity keyed into the light
// with undo, Flood to Spot, the spin drags, the per-node lists, lights
// made for empty slots and slots freed by a removed light.

#include "ui/properties/LightsPropPage.h"
#include "ui/PropertiesWindow.h"
#include "ui/StylePropSheet.h"
#include "ui/controls/ColorSphere.h"
#include "ui/controls/SpinEditBase.h"
#include "ui/properties/StyleDoc.h"
#include "ui/properties/StyleView.h"
#include "core/types/ColorHsv.h"

#include "EditorTestSupport.h"

#include "document/commands/CommandIds.h"
#include "document/undo/UndoEvent.h"
#include "document/undo/UndoList.h"
#include "models3d/cameras_lights/CameraLightRegistration.h"
#include "models3d/cameras_lights/LightPrimitive.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/WidgetApplication.h"
#include "support/scene/SceneTestSupport.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

const CS kLightsPropCanvas(640, 360, 1, 1, 0, 0, 25.0f);

class LightsPropPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        m_editor = std::make_unique<orvia::test::EditorCanvas>(kLightsPropCanvas);
        m_current = std::make_unique<orvia::ScopedService<CTimelineDoc>>(&Document());
        m_view = std::make_unique<CStyleView>(m_styleDoc, &Document());
        Document().SetModified(false);
    }
    void TearDown() override
    {
        m_view.reset();
        Document().GetUndoList().Clear(true);
        m_current.reset();
        m_editor.reset();
    }

    CTimelineDoc& Document() { return m_editor->Document(); }
    CSceneGraph& Scene() { return *Document().GetCurrentScene(); }
    CLightsPropPage& Page() { return *m_view->Pages()->LightsPage(); }
    CLightPrimitive* Light(int slot)
    {
        CNode* node = Scene().GetLightNode(static_cast<uint32_t>(slot));
        return node ? dynamic_cast<CLightPrimitive*>(node->GetPrimitive()) : nullptr;
    }
    double Key(int slot, int32_t attribute)
    {
        double value = -1.0;
        CNode* node = Scene().GetLightNode(static_cast<uint32_t>(slot));
        if (!node || !node->GetKey(attribute, m_view->GetCurrentFrame(), &value, nullptr, nullptr))
            return -1.0;
        return value;
    }
    orvia::ui::CSpinEdit& SpinOf(CLightsPropPage::Spin spin) { return *Page().SpinEdit(spin); }
    void ChooseColour(uint32_t colour)
    {
        Page().ColourSphere()->SetColourChooser([colour](uint32_t, CFillButton::CustomColours*, uint32_t* chosen) {
            *chosen = colour;
            return true;
        });
        Page().ColourSphere()->click();
    }

    std::unique_ptr<orvia::test::EditorCanvas> m_editor;
    std::unique_ptr<orvia::ScopedService<CTimelineDoc>> m_current;
    CStyleDoc m_styleDoc;
    std::unique_ptr<CStyleView> m_view;
};

TEST_F(LightsPropPage, TheIntensityIsTheColoursValue)
{
    EXPECT_EQ(CLightsPropPage::Intensity(CLightsPropPage::kDefaultGrey), 85) << "grey 216";
    EXPECT_EQ(CLightsPropPage::Intensity(0x808080), 50);
    EXPECT_EQ(CLightsPropPage::Intensity(0xFFFFFF), 100);
    EXPECT_EQ(CLightsPropPage::Intensity(0), 0);
    const CLightsPropPage::Record record;
    EXPECT_EQ(record.intensity, 85);
    EXPECT_EQ(record.angle, 45);
    CLightsPropPage alone(nullptr);
    EXPECT_EQ(alone.SpinEdit(CLightsPropPage::Spin::Intensity)->value(), 85.0) << "a page without a scene";
}

TEST_F(LightsPropPage, TheLightButtonsSelectTheShownLight)
{
    ASSERT_NE(Light(0), nullptr) << "a new message has its global light";
    ASSERT_NE(Light(1), nullptr) << "and Light 1";
    Page().LightButton(0)->click();
    EXPECT_EQ(Page().GetSelectedSlot(), 0);
    EXPECT_EQ(Page().LightBox()->title(), QStringLiteral("Global Light"));
    EXPECT_FALSE(Page().KindButton(false)->isEnabled()) << "the global light keeps its kind";
    EXPECT_FALSE(Page().KindButton(true)->isEnabled());
    EXPECT_FALSE(Page().IconVisibleBox()->isEnabled());
    EXPECT_EQ(SpinOf(CLightsPropPage::Spin::Intensity).value(), 50.0) << "the global light's grey 128";
    EXPECT_EQ(Page().ColourSphere()->Colour(), 0x808080u);

    Page().LightButton(1)->click();
    EXPECT_EQ(Page().GetSelectedSlot(), 1);
    EXPECT_EQ(Page().LightBox()->title(), QStringLiteral("Light 1"));
    EXPECT_TRUE(Page().KindButton(false)->isEnabled());
    EXPECT_TRUE(Page().KindButton(false)->isChecked()) << "a positional light is a flood";
    EXPECT_FALSE(SpinOf(CLightsPropPage::Spin::Angle).isEnabled()) << "only a spot has an angle";
    EXPECT_FALSE(SpinOf(CLightsPropPage::Spin::Attenuation).isEnabled());
    EXPECT_EQ(SpinOf(CLightsPropPage::Spin::Intensity).value(), 100.0);
    EXPECT_EQ(Page().IconVisibleBox()->isChecked(), Light(1)->IsVisible());
    EXPECT_EQ(Page().SwitchButton(1)->isChecked(), Light(1)->IsOn());
    EXPECT_TRUE(Page().LightButton(1)->isChecked()) << "drawn pushed";
}

TEST_F(LightsPropPage, TheSwitchAndTheIconReachTheLight)
{
    CLightPrimitive* light = Light(1);
    ASSERT_NE(light, nullptr);
    Page().LightButton(1)->click();
    const bool on = light->IsOn();
    Page().SwitchButton(1)->click();
    EXPECT_EQ(light->IsOn(), !on);
    EXPECT_EQ(Page().SwitchButton(1)->isChecked(), !on);
    EXPECT_TRUE(Document().IsModified());

    // The icon is an undo step: Undo shows it as it was.
    CUndoList& history = Document().GetUndoList();
    const int32_t steps = history.UndoableCount();
    const bool shown = light->IsVisible();
    Page().IconVisibleBox()->click();
    EXPECT_EQ(light->IsVisible(), !shown);
    ASSERT_EQ(history.UndoableCount(), steps + 1);
    EXPECT_EQ(history.EventAt(steps)->GetName(), QStringLiteral("Change visibility for Light 1"));
    ASSERT_TRUE(Document().OnCommand(orvia::cmd::ID_EDIT_UNDO));
    EXPECT_EQ(light->IsVisible(), shown);
}

TEST_F(LightsPropPage, TheSphereColoursTheLightAsOneUndoStep)
{
    CLightPrimitive* light = Light(1);
    ASSERT_NE(light, nullptr);
    Page().LightButton(1)->click();
    EXPECT_EQ(Page().ColourSphere()->OwnerKind(), CFillButton::kOwnerLightColour);
    CUndoList& history = Document().GetUndoList();
    const int32_t steps = history.UndoableCount();
    const double before = Key(1, orvia::attr::RGBADiffuse);

    ChooseColour(0x404040);
    EXPECT_EQ(light->GetColor(0), 0x404040u);
    EXPECT_EQ(light->GetColor(2), 0x404040u) << "the linked colour follows";
    EXPECT_EQ(Key(1, orvia::attr::RGBADiffuse), static_cast<double>(0x404040));
    EXPECT_EQ(Page().GetRecord(1).baseColour, 0x404040u);
    EXPECT_EQ(SpinOf(CLightsPropPage::Spin::Intensity).value(), 25.0);
    EXPECT_EQ(history.UndoableCount(), steps + 1);
    ASSERT_TRUE(Document().OnCommand(orvia::cmd::ID_EDIT_UNDO));
    EXPECT_EQ(Key(1, orvia::attr::RGBADiffuse), before);

    // Cancelled: nothing changes.
    Page().ColourSphere()->SetColourChooser([](uint32_t, CFillButton::CustomColours*, uint32_t*) { return false; });
    const int32_t undone = history.UndoableCount();
    Page().ColourSphere()->click();
    EXPECT_EQ(history.UndoableCount(), undone);
}

// A typed intensity keeps the base colour's hue and saturation.
TEST_F(LightsPropPage, AnIntensityKeepsTheHue)
{
    Page().LightButton(1)->click();
    ChooseColour(0x0000C0); // a dark red
    EXPECT_EQ(SpinOf(CLightsPropPage::Spin::Intensity).value(), 75.0);
    SpinOf(CLightsPropPage::Spin::Intensity).setValue(40.0);
    Page().EndSpinChange(CLightsPropPage::Spin::Intensity);
    EXPECT_EQ(Light(1)->GetColor(0), 0x000066u) << "red at 40 %";
    EXPECT_EQ(Key(1, orvia::attr::RGBADiffuse), static_cast<double>(0x000066));
    EXPECT_EQ(orvia::HSVToRGB(0, 100, 40), 0x000066u);
}

TEST_F(LightsPropPage, FloodToSpotReplacesThePrimitiveWithoutUndo)
{
    CNode* node = Scene().GetLightNode(1);
    ASSERT_NE(node, nullptr);
    Page().LightButton(1)->click();
    ChooseColour(0x0000FF);
    CPrimitive* former = node->GetPrimitive();
    CUndoList& history = Document().GetUndoList();
    const int32_t steps = history.UndoableCount();

    Page().KindButton(true)->click();
    CLightPrimitive* light = Light(1);
    ASSERT_NE(light, nullptr);
    EXPECT_NE(static_cast<CPrimitive*>(light), former);
    EXPECT_EQ(light->GetTypeId(), orvia::ptype::SpotLight);
    EXPECT_EQ(light->GetLightKind(), CLightsPropPage::kSpot);
    EXPECT_EQ(light->GetOwnerNode(), node) << "the slot's node stays";
    EXPECT_EQ(light->GetLightNumber(), 1);
    EXPECT_EQ(light->GetColor(0), 0x0000FFu);
    EXPECT_EQ(history.UndoableCount(), steps) << "the kind change itself is no undo step";
    double focus = 0.0;
    EXPECT_TRUE(node->GetAttributeAt(orvia::attr::Focus, &focus, node->GetStartFrame(), 0));
    EXPECT_EQ(focus, 45.0) << "a spot light gets its cone";
    EXPECT_TRUE(Page().KindButton(true)->isChecked());
    EXPECT_TRUE(SpinOf(CLightsPropPage::Spin::Angle).isEnabled());

    // The same kind again keeps the light.
    Page().KindButton(true)->click();
    EXPECT_EQ(Light(1), light);
}

TEST_F(LightsPropPage, ASpotAngleIsShownRoundedAndADragKeysItAfterOneReport)
{
    Page().LightButton(1)->click();
    Page().KindButton(true)->click();
    CNode* node = Scene().GetLightNode(1);
    ASSERT_NE(node, nullptr);
    const int32_t frame = m_view->GetCurrentFrame();
    ASSERT_TRUE(node->SetKeyFrame(orvia::attr::Focus, frame, 44.6, -1, 1, nullptr, false));
    m_view->UpdatePages(false, nullptr);
    EXPECT_EQ(Page().GetRecord(1).angle, 45);
    EXPECT_EQ(SpinOf(CLightsPropPage::Spin::Angle).value(), 45.0);

    std::vector<int32_t> codes;
    m_view->Sheet()->SetReporter([&codes, this](QWidget* page, const orvia::ui::PageReport& report) {
        if (const auto* code = std::get_if<int32_t>(&report))
            codes.push_back(*code);
        m_view->OnPageNotify(page, report);
    });
    CUndoList& history = Document().GetUndoList();
    const int32_t steps = history.UndoableCount();
    for (double angle : {50.0, 51.0, 52.0})
        SpinOf(CLightsPropPage::Spin::Angle).setValue(angle);
    EXPECT_EQ(codes, std::vector<int32_t>{CLightsPropPage::kAngleChanged}) << "reported once";
    EXPECT_EQ(history.UndoableCount(), steps + 1) << "the first change is the undo step";
    EXPECT_EQ(Key(1, orvia::attr::Focus), 52.0) << "the others key the light";
    Page().EndSpinChange(CLightsPropPage::Spin::Angle);
    SpinOf(CLightsPropPage::Spin::Angle).setValue(30.0);
    EXPECT_EQ(codes.size(), 2u) << "a new drag reports again";
    EXPECT_EQ(Key(1, orvia::attr::Focus), 30.0);
}

TEST_F(LightsPropPage, PerNodeListsFollowTheLightMasks)
{
    Page().LightButton(1)->click();
    EXPECT_FALSE(Scene().GetSelectiveLighting());
    EXPECT_FALSE(Page().PerNodeBox()->isChecked());
    EXPECT_EQ(Page().AvailableList()->count(), 0) << "per-node lighting off: empty";
    EXPECT_TRUE(Page().AvailableList()->isHidden());
    EXPECT_TRUE(Page().MoveButton(0)->isHidden());

    // A 3D template with two characters, a group with a child, a plain node.
    auto* templ = new CNode(new orvia::test::TestPrimitive(orvia::ptype::Template3D), &Scene(), true);
    ASSERT_GE(Scene().AddLink(templ, nullptr, -1, true), 0);
    CNode* characters[2] = {};
    for (CNode*& character : characters) {
        character = new CNode(new orvia::test::TestPrimitive(orvia::ptype::Template3D + 1), &Scene(), true);
        ASSERT_GE(Scene().AddLink(character, templ, -1, true), 0);
    }
    auto* group = new CNode(new orvia::test::TestPrimitive(orvia::ptype::Template3D + 2), &Scene(), true);
    ASSERT_GE(Scene().AddLink(group, nullptr, -1, true), 0);
    auto* member = new CNode(new orvia::test::TestPrimitive(orvia::ptype::Template3D + 1), &Scene(), true);
    ASSERT_GE(Scene().AddLink(member, group, -1, true), 0);
    templ->SetName(QStringLiteral("Title"));
    group->SetName(QStringLiteral("Group"));

    const int32_t groupMask = group->GetLightMask();
    Page().PerNodeBox()->click();
    EXPECT_TRUE(Scene().GetSelectiveLighting());
    EXPECT_FALSE(Page().AvailableList()->isHidden());
    EXPECT_FALSE(Page().IncludedList()->findItems(QStringLiteral("Title"), Qt::MatchExactly).isEmpty())
        << "every light shines on a new node";
    Page().MoveButton(1)->click(); // "<<"
    const QList<QListWidgetItem*> titles = Page().AvailableList()->findItems(QStringLiteral("Title"), Qt::MatchExactly);
    ASSERT_EQ(titles.size(), 1);
    EXPECT_TRUE(Page().AvailableList()->findItems(QStringLiteral("Group"), Qt::MatchExactly).isEmpty())
        << "a node with children that is no template is never listed";
    EXPECT_EQ(Page().IncludedList()->count(), 0);
    EXPECT_EQ(characters[0]->GetLightMask() & 2, 0);

    titles.front()->setSelected(true);
    Page().MoveButton(2)->click(); // ">"
    EXPECT_EQ(Page().IncludedList()->findItems(QStringLiteral("Title"), Qt::MatchExactly).size(), 1);
    for (CNode* character : characters)
        EXPECT_EQ(character->GetLightMask() & 2, 2) << "the template's characters follow";
    EXPECT_EQ(member->GetLightMask() & 2, 0);

    Page().MoveButton(0)->click(); // ">>"
    EXPECT_EQ(Page().AvailableList()->count(), 0);
    EXPECT_EQ(member->GetLightMask() & 2, 2);
    EXPECT_EQ(group->GetLightMask(), groupMask) << "a group is no lit node: its mask stays";

    Page().PerNodeBox()->click();
    EXPECT_FALSE(Scene().GetSelectiveLighting());
    EXPECT_TRUE(Page().IncludedList()->isHidden());
}

TEST_F(LightsPropPage, AnEmptySlotGetsALightAsAnUndoStepAndARemovedLightFreesIt)
{
    ASSERT_EQ(Scene().GetLightNode(3), nullptr);
    CUndoList& history = Document().GetUndoList();
    const int32_t steps = history.UndoableCount();
    Page().LightButton(3)->click();
    CNode* node = Scene().GetLightNode(3);
    ASSERT_NE(node, nullptr) << "the button makes the slot's light";
    EXPECT_EQ(node->GetNodeName(), QStringLiteral("Light 3"));
    EXPECT_EQ(Page().LightBox()->title(), QStringLiteral("Light 3"));
    EXPECT_EQ(history.UndoableCount(), steps + 1);
    ASSERT_TRUE(Document().OnCommand(orvia::cmd::ID_EDIT_UNDO));
    EXPECT_EQ(Scene().GetLightNode(3), nullptr);

    // A light node leaving the scene clears its record.
    Page().LightButton(1)->click();
    ASSERT_TRUE(Page().GetRecord(1).colour != 0u);
    m_view->OnUpdate(nullptr, 5, Scene().GetLightNode(1));
    EXPECT_EQ(Page().GetRecord(1).colour, 0u);
    EXPECT_FALSE(Page().GetRecord(1).on);
}

// A slot the scene can give no light (it makes none: a full scene, or a
// light it cannot build) clears the button's record and changes nothing.
TEST_F(LightsPropPage, ASlotTheSceneGivesNoLightIsCleared)
{
    ASSERT_EQ(Scene().GetLightNode(6), nullptr);
    Page().GetRecord(6).colour = 0x808080u;
    Page().GetRecord(6).intensity = 50;
    CUndoList& history = Document().GetUndoList();
    const int32_t steps = history.UndoableCount();
    orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Register(orvia::ptype::PositionalLight, nullptr);
    Page().LightButton(6)->click();
    orvia::RegisterCameraAndLightPrimitives();
    EXPECT_EQ(Scene().GetLightNode(6), nullptr) << "no light was made";
    EXPECT_EQ(Page().GetRecord(6).colour, 0u);
    EXPECT_EQ(Page().GetRecord(6).intensity, 0);
    EXPECT_FALSE(Page().GetRecord(6).on);
    EXPECT_EQ(history.UndoableCount(), steps);
}

TEST_F(LightsPropPage, ASelectedLightBecomesThePagesLight)
{
    Page().LightButton(0)->click();
    CNode* node = Scene().GetLightNode(1);
    ASSERT_NE(node, nullptr);
    Document().SelectNode(node, true, false, false, &Scene());
    m_view->OnUpdate(nullptr, 1, node);
    EXPECT_EQ(Page().GetSelectedSlot(), 1);
    EXPECT_EQ(Page().LightBox()->title(), QStringLiteral("Light 1"));
}

TEST_F(LightsPropPage, ActivatingThePageShowsTheLightsAndAddsNone)
{
    Page().SetSelectedSlot(5);
    // A switch changed behind the page's back shows once the page is active.
    const bool on = Light(1)->IsOn();
    Light(1)->SetOn(!on);
    ASSERT_TRUE(m_view->Sheet()->SetActivePage(static_cast<QWidget*>(&Page())));
    EXPECT_EQ(Page().SwitchButton(1)->isChecked(), !on);
    EXPECT_EQ(Scene().GetLightNode(5), nullptr);
    EXPECT_NE(Page().GetSelectedSlot(), 5) << "the page shows a light the scene has";
}

} // namespace
