// The bevel page's change records and enabling, and the render page's
// writes into the nodes selected in the timeline and below them.

#include "ui/properties/BevelPropPage.h"
#include "ui/properties/RenderPropPage.h"

#include "ui/StylePropSheet.h"

#include "document/TimelineDoc.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/WidgetApplication.h"
#include "support/document/OneSceneFrameBuffers.h"
#include "support/scene/SceneTestSupport.h"

#include <QAbstractButton>
#include <QRadioButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QSlider>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class BevelPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        sheet = std::make_unique<CStylePropSheet>();
        page = new CBevelPropPage();
        sheet->AddPage(page, QStringLiteral("3D Font FX"));
        sheet->SetReporter([this](QWidget* from, const orvia::ui::PageReport& report) {
            ASSERT_EQ(from, page);
            records.push_back(std::get<orvia::ui::BevelChange>(report));
        });
    }
    std::unique_ptr<CStylePropSheet> sheet;
    CBevelPropPage* page = nullptr;
    std::vector<orvia::ui::BevelChange> records;
};

TEST_F(BevelPage, SlidersAtFortyGiveTheFullDepths)
{
    page->CharacterDepthSlider()->setValue(40);
    page->BevelDepthSlider()->setValue(40);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_DOUBLE_EQ(records[0].characterDepth, 2.0);
    EXPECT_EQ(records[0].mask, orvia::ui::BevelChange::kCharacterDepth) << "each record has its own bit only";
    EXPECT_DOUBLE_EQ(records[1].bevelDepth, 1.0);
    EXPECT_EQ(records[1].mask, orvia::ui::BevelChange::kBevelDepth);
    EXPECT_DOUBLE_EQ(page->BevelDepthSpin()->value(), 1.0);
    EXPECT_EQ(page->Values().mask, 0u) << "the mask clears once sent";
}

TEST_F(BevelPage, TypeZeroDisablesModeAndDepth)
{
    EXPECT_FALSE(page->ModeBox()->isEnabled());
    EXPECT_FALSE(page->DepthBox()->isEnabled());
    for (int type = 1; type < CBevelPropPage::kBevelTypes; ++type) {
        page->TypeButton(type)->click();
        EXPECT_TRUE(page->ModeBox()->isEnabled()) << type;
        EXPECT_TRUE(page->DepthBox()->isEnabled()) << type;
        ASSERT_FALSE(records.empty());
        EXPECT_EQ(records.back().bevelType, type);
        EXPECT_EQ(records.back().mask, orvia::ui::BevelChange::kBevelType);
    }
    page->TypeButton(0)->click();
    EXPECT_FALSE(page->ModeBox()->isEnabled());
    EXPECT_FALSE(page->DepthBox()->isEnabled());
    page->Load(0.5, 0.25, 2, 3, 7);
    EXPECT_TRUE(page->DepthBox()->isEnabled());
    EXPECT_EQ(page->BevelDepthSlider()->value(), 10);
    EXPECT_EQ(page->CharacterDepthSlider()->value(), 10);
    EXPECT_TRUE(page->ModeButton(2)->isChecked());
}

class RenderPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        group = AddNode(nullptr);
        child = AddNode(group);
        uncoupled = AddNode(nullptr);
        uncoupled->GetPrimitive()->SetFlagsWord(CRenderPropPage::kDepthUncoupledFlag);
        other = AddNode(nullptr);
        ASSERT_TRUE(scene.AddTimelineNode(group));
        ASSERT_TRUE(scene.AddTimelineNode(uncoupled));
        canvas = std::make_unique<CTimelineDoc>(std::make_unique<orvia::test::OneSceneFrameBuffers>(&scene));
        page = std::make_unique<CRenderPropPage>(canvas.get());
        page->SetObject(group->GetPrimitive());
    }
    void TearDown() override
    {
        page.reset();
        canvas.reset();
        scene.Clear(CSceneGraph::kClearAll);
    }
    CNode* AddNode(CNode* parent)
    {
        auto* node = new CNode(new orvia::test::TestPrimitive(0), &scene, true);
        EXPECT_GE(scene.AddLink(node, parent, -1, true), 0);
        return node;
    }
    CSceneGraph scene{false};
    CNode* group = nullptr;
    CNode* child = nullptr;
    CNode* uncoupled = nullptr;
    CNode* other = nullptr;
    std::unique_ptr<CTimelineDoc> canvas;
    std::unique_ptr<CRenderPropPage> page;
};

TEST_F(RenderPage, ASettingReachesEverySelectedNodeAndTheNodesBelow)
{
    page->Button(CRenderPropPage::Setting::PolygonMode, 1)->click(); // "Wireframe"
    for (CNode* node : {group, child, uncoupled})
        EXPECT_EQ(node->GetPrimitive()->GetPolygonMode(), 0x1B01u);
    EXPECT_EQ(other->GetPrimitive()->GetPolygonMode(), 0x1B02u) << "not selected";
    page->Button(CRenderPropPage::Setting::Antialiasing, 2)->click(); // "Off"
    EXPECT_EQ(child->GetPrimitive()->GetAntiAliasMode(), 2);
}

TEST_F(RenderPage, DepthTestingOffTurnsDepthWritingOffWhereCoupled)
{
    page->Button(CRenderPropPage::Setting::DepthTesting, 1)->click(); // "Disabled"
    EXPECT_FALSE(child->GetPrimitive()->GetDepthTest());
    EXPECT_FALSE(child->GetPrimitive()->GetDepthWrite());
    EXPECT_FALSE(uncoupled->GetPrimitive()->GetDepthTest());
    EXPECT_TRUE(uncoupled->GetPrimitive()->GetDepthWrite()) << "its flag keeps the two apart";
    EXPECT_TRUE(page->Button(CRenderPropPage::Setting::DepthWriting, 1)->isChecked());
    page->Button(CRenderPropPage::Setting::DepthWriting, 0)->click(); // "Enabled"
    EXPECT_TRUE(group->GetPrimitive()->GetDepthTest());
}

TEST_F(RenderPage, BlendValuesOutsideTheListShowDefault)
{
    struct Case
    {
        int32_t value;
        const char* name;
    };
    for (const Case& c : {Case{0, "Default"}, Case{7, "Default"}, Case{2, "Default"}, Case{1, "Additive"},
                          Case{6, "Reverse Multiplicative"}}) {
        EXPECT_EQ(CRenderPropPage::BlendName(c.value), c.name) << c.value;
        group->GetPrimitive()->SetBlendMode(c.value);
        page->Refresh();
        EXPECT_EQ(page->BlendList()->currentText(), c.name) << c.value;
    }
    EXPECT_EQ(CRenderPropPage::BlendValue(QStringLiteral("Subtractive")), 3);
    EXPECT_EQ(CRenderPropPage::BlendValue(QStringLiteral("nonsense")), 2);
    page->BlendList()->setCurrentText(QStringLiteral("Multiplicative"));
    EXPECT_EQ(child->GetPrimitive()->GetBlendMode(), 5);
}

TEST_F(RenderPage, TwoPassOffTakesTheApplicationRenderMode)
{
    const int32_t saved = CSceneGraph::GetDefaultRenderingMode();
    page->Button(CRenderPropPage::Setting::TwoPass, 0)->click();
    EXPECT_TRUE(scene.GetTwoPassDepth());
    CSceneGraph::SetDefaultRenderingMode(2);
    page->Button(CRenderPropPage::Setting::TwoPass, 1)->click();
    EXPECT_TRUE(scene.GetTwoPassDepth()) << "render mode 2 keeps the flag";
    CSceneGraph::SetDefaultRenderingMode(0);
    page->Button(CRenderPropPage::Setting::TwoPass, 1)->click();
    EXPECT_FALSE(scene.GetTwoPassDepth());
    CSceneGraph::SetDefaultRenderingMode(saved);
}

} // namespace
