// The lights property page on a new message's scene (its global light and
// "Light 1"): the rows it shows, converting a light to another kind through
// the row's type box, and the colour, on and visible switches, each
// reaching the light in the scene's slot and marking the document changed.

#include "ui/LightsPage.h"
#include "ui/StylePropSheet.h"
#include "ui/controls/ColorSphere.h"
#include "core/types/ColorHsv.h"

#include "EditorTestSupport.h"

#include "models3d/cameras_lights/LightPrimitive.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "platform/services/ServiceSlot.h"

#include "support/WidgetApplication.h"
#include "document/commands/CommandIds.h"
#include "document/undo/UndoEvent.h"
#include "document/undo/UndoList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <QSpinBox>

namespace {

const CS kLightsCanvas(640, 360, 1, 1, 0, 0, 25.0f);

class LightsPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        m_editor = std::make_unique<orvia::test::EditorCanvas>(kLightsCanvas);
        m_page = std::make_unique<CLightsPage>(&m_editor->Document());
        m_editor->Document().SetModified(false);
    }

    CSceneGraph& Scene() { return *m_editor->Document().GetCurrentScene(); }

    std::unique_ptr<orvia::test::EditorCanvas> m_editor;
    std::unique_ptr<CLightsPage> m_page;
};

TEST_F(LightsPage, RowsShowTheSlotsLights)
{
    ASSERT_NE(m_page->GetLight(0), nullptr) << "a new message has its global light";
    ASSERT_NE(m_page->GetLight(1), nullptr) << "and Light 1";
    EXPECT_EQ(m_page->KindBox(0)->currentData().toInt(), CLightsPage::kGlobal);
    EXPECT_FALSE(m_page->KindBox(0)->isEnabled()) << "the global light keeps its kind";
    EXPECT_TRUE(m_page->KindBox(1)->isEnabled());
    EXPECT_EQ(m_page->KindBox(1)->currentData().toInt(), m_page->GetLight(1)->GetLightKind());
    EXPECT_EQ(m_page->OnBox(1)->isChecked(), m_page->GetLight(1)->IsOn());
    EXPECT_EQ(m_page->VisibleBox(1)->isChecked(), m_page->GetLight(1)->IsVisible());
    EXPECT_EQ(m_page->ColorButton(0)->text(), QStringLiteral("#808080"));
    for (int slot = 2; slot < CLightsPage::kSlotCount; ++slot) {
        EXPECT_EQ(m_page->GetLight(slot), nullptr);
        EXPECT_FALSE(m_page->KindBox(slot)->isEnabled()) << slot;
        EXPECT_FALSE(m_page->SetLightOn(slot, true)) << slot;
    }
}

TEST_F(LightsPage, ATypeChoiceConvertsTheLightKeepingItsNodeAndSettings)
{
    CNode* node = Scene().GetLightNode(1);
    ASSERT_NE(node, nullptr);
    ASSERT_TRUE(m_page->SetLightColor(1, 0x0000FF));
    ASSERT_TRUE(m_page->SetLightOn(1, false));

    QComboBox* kind = m_page->KindBox(1);
    const int spot = kind->findData(CLightsPage::kSpot);
    ASSERT_GE(spot, 0);
    kind->activated(spot);

    CLightPrimitive* light = m_page->GetLight(1);
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->GetTypeId(), orvia::ptype::SpotLight);
    EXPECT_EQ(light->GetLightKind(), CLightsPage::kSpot);
    EXPECT_EQ(light->GetOwnerNode(), node) << "the slot's node stays";
    EXPECT_EQ(Scene().GetLightNode(1), node);
    EXPECT_EQ(light->GetLightNumber(), 1);
    EXPECT_EQ(light->GetColor(0), 0x0000FFu);
    EXPECT_FALSE(light->IsOn());
    double focus = 0.0;
    EXPECT_TRUE(node->GetAttributeAt(orvia::attr::Focus, &focus, node->GetStartFrame(), 0));
    EXPECT_EQ(focus, 45.0) << "a spot light gets its cone";
    EXPECT_TRUE(m_editor->Document().IsModified());
    EXPECT_EQ(kind->currentIndex(), spot);

    // The same kind again changes nothing; the global light and empty slots refuse.
    EXPECT_TRUE(m_page->SetLightKind(1, CLightsPage::kSpot));
    EXPECT_EQ(m_page->GetLight(1), light);
    EXPECT_FALSE(m_page->SetLightKind(0, CLightsPage::kSpot));
    EXPECT_FALSE(m_page->SetLightKind(3, CLightsPage::kSpot));
    EXPECT_FALSE(m_page->SetLightKind(1, CLightsPage::kGlobal));
    EXPECT_EQ(m_page->GetLight(1), light);
}

// A type choice and the visible box are undo steps: Undo puts the former
// light object back into the slot's node (Redo the new one), and the
// visibility as it was.
TEST_F(LightsPage, ATypeChoiceAndTheVisibleBoxAreUndoneAndRedone)
{
    CTimelineDoc& document = m_editor->Document();
    CUndoList& history = document.GetUndoList();
    const int32_t steps = history.UndoableCount();
    CNode* node = Scene().GetLightNode(1);
    ASSERT_NE(node, nullptr);
    CPrimitive* former = node->GetPrimitive();
    QComboBox* kind = m_page->KindBox(1);
    kind->activated(kind->findData(CLightsPage::kSpot));
    CPrimitive* spot = node->GetPrimitive();
    ASSERT_NE(spot, former);
    ASSERT_EQ(history.UndoableCount(), steps + 1);
    EXPECT_EQ(history.EventAt(steps)->GetName(), QStringLiteral("Replace image \"Light 1\" with \"Spot\""));
    ASSERT_TRUE(document.OnCommand(orvia::cmd::ID_EDIT_UNDO));
    EXPECT_EQ(node->GetPrimitive(), former);
    ASSERT_TRUE(document.OnCommand(orvia::cmd::ID_EDIT_REDO));
    EXPECT_EQ(node->GetPrimitive(), spot);

    CLightPrimitive* light = m_page->GetLight(1);
    const bool shown = light->IsVisible();
    m_page->VisibleBox(1)->setChecked(!shown);
    ASSERT_EQ(history.UndoableCount(), steps + 2);
    EXPECT_EQ(history.EventAt(steps + 1)->GetName(), QStringLiteral("Change visibility for Light 1"));
    ASSERT_TRUE(document.OnCommand(orvia::cmd::ID_EDIT_UNDO));
    EXPECT_EQ(light->IsVisible(), shown);
}

TEST_F(LightsPage, TheSwitchesReachTheLight)
{
    CLightPrimitive* light = m_page->GetLight(1);
    ASSERT_NE(light, nullptr);
    m_page->OnBox(1)->setChecked(!light->IsOn());
    EXPECT_EQ(light->IsOn(), m_page->OnBox(1)->isChecked());
    const bool shown = light->IsVisible();
    m_page->VisibleBox(1)->setChecked(!shown);
    EXPECT_EQ(light->IsVisible(), !shown);
    EXPECT_TRUE(m_editor->Document().IsModified());
    ASSERT_TRUE(m_page->SetLightColor(0, 0x00FF00));
    EXPECT_EQ(m_page->GetLight(0)->GetColor(0), 0x00FF00u);
    EXPECT_EQ(m_page->GetLight(0)->GetColor(2), 0x00FF00u) << "the linked colour follows";
    EXPECT_EQ(m_page->ColorButton(0)->text(), QStringLiteral("#00ff00"));
}

} // namespace

namespace {

TEST_F(LightsPage, ASphereClickedAndAnsweredColoursItsLight)
{
    orvia::ScopedService<CTimelineDoc> document(&m_editor->Document());
    CColorSphere* sphere = m_page->ExtraColorButton(1, 2);
    EXPECT_EQ(sphere->OwnerKind(), CFillButton::kOwnerLightColour);
    EXPECT_EQ(sphere->GetDescription(), QStringLiteral("Light Color RGB(255, 255, 255)"));
    sphere->SetColourChooser([](uint32_t, CFillButton::CustomColours*, uint32_t* chosen) {
        *chosen = 0x404040;
        return true;
    });
    sphere->click();
    CLightPrimitive* light = m_page->GetLight(1);
    EXPECT_EQ(light->GetColor(2), 0x404040u);
    EXPECT_EQ(light->GetColor(0), 0x404040u) << "linked";
    EXPECT_TRUE(m_editor->Document().IsModified());
    EXPECT_EQ(sphere->Brightness(), 25);
    sphere->SetColourChooser([](uint32_t, CFillButton::CustomColours*, uint32_t*) { return false; });
    sphere->click();
    EXPECT_EQ(light->GetColor(2), 0x404040u) << "cancelled";
    sphere->SetHue(0x0000FF);
    EXPECT_EQ(sphere->Colour(), orvia::HSVToRGB(0, 100, 25)) << "pure red at the kept brightness";
    EXPECT_EQ(sphere->Brightness(), 25);
}

TEST_F(LightsPage, ColoursOneAndTwoWithTheirLinkAndTheIntensity)
{
    CLightPrimitive* light = m_page->GetLight(1);
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(m_page->ExtraColorButton(1, 1)->text(), QStringLiteral("#000000")) << "colour 1 starts black";
    EXPECT_EQ(m_page->ExtraColorButton(1, 2)->text(), QStringLiteral("#ffffff"));
    EXPECT_TRUE(m_page->LinkBox(1)->isChecked());
    EXPECT_EQ(m_page->IntensityLabel(1)->text(), QStringLiteral("100"));
    EXPECT_EQ(m_page->IntensityLabel(0)->text(), QStringLiteral("50")) << "the global light's grey 128";

    ASSERT_TRUE(m_page->SetLightColorAt(1, 1, 0x203040));
    EXPECT_EQ(light->GetColor(1), 0x203040u);
    EXPECT_EQ(light->GetColor(0), 0xFFFFFFu) << "colour 1 stands alone";
    ASSERT_TRUE(m_page->SetLightColorAt(1, 2, 0xD8D8D8));
    EXPECT_EQ(light->GetColor(0), 0xD8D8D8u) << "linked: colour 2 sets the light's colour";
    EXPECT_EQ(m_page->IntensityLabel(1)->text(), QStringLiteral("85")) << "grey 216";
    EXPECT_EQ(m_page->ExtraColorButton(1, 2)->text(), QStringLiteral("#d8d8d8"));

    m_page->LinkBox(1)->setChecked(false);
    EXPECT_FALSE(light->GetLinkColors());
    ASSERT_TRUE(m_page->SetLightColorAt(1, 2, 0x0000FF));
    EXPECT_EQ(light->GetColor(0), 0xD8D8D8u) << "unlinked";
    EXPECT_FALSE(m_page->SetLightColorAt(1, 0, 0)) << "colour 0 has its own setter";
    EXPECT_FALSE(m_page->SetLightColorAt(1, 3, 0));
    EXPECT_FALSE(m_page->SetLightColorAt(4, 1, 0)) << "no light in the slot";
    EXPECT_FALSE(m_page->ExtraColorButton(4, 1)->isEnabled());
    EXPECT_TRUE(m_page->IntensityLabel(4)->text().isEmpty());
    EXPECT_EQ(CLightsPage::Intensity(0), 0);

    // A typed intensity keeps the colour's hue and saturation.
    ASSERT_TRUE(m_page->SetLightColor(1, 0x0000C0)); // a dark red
    EXPECT_EQ(m_page->IntensityLabel(1)->text(), QStringLiteral("75"));
    m_page->IntensityLabel(1)->setValue(40);
    Q_EMIT m_page->IntensityLabel(1)->editingFinished();
    EXPECT_EQ(light->GetColor(0), 0x000066u) << "red at 40 %";
    EXPECT_EQ(m_page->IntensityLabel(1)->text(), QStringLiteral("40"));
    EXPECT_FALSE(m_page->SetLightIntensity(4, 50)) << "no light in the slot";
}

TEST_F(LightsPage, TheSheetRefreshesThePageItMakesActive)
{
    CStylePropSheet sheet;
    auto* other = new QWidget;
    sheet.AddPage(other, QStringLiteral("Other"));
    CLightsPage* page = m_page.release();
    sheet.AddPage(page, QStringLiteral("Lighting"));
    EXPECT_EQ(sheet.FindPage(QStringLiteral("Lighting")), static_cast<QWidget*>(page));
    // A change made behind the page's back shows once the page is active.
    page->GetLight(1)->SetOn(!page->OnBox(1)->isChecked());
    ASSERT_TRUE(sheet.SetActivePage(1));
    EXPECT_EQ(page->OnBox(1)->isChecked(), page->GetLight(1)->IsOn());
    EXPECT_EQ(sheet.GetActivationCount(), 1) << "the plain page is not told";
    EXPECT_FALSE(sheet.SetActivePage(2));
}

} // namespace
