// The soft mask's settings panel: it fills from the mask at the owner's
// frame, turns a changed parameter into a key there, stores the options at
// once, and enables the parameters only while the mask is enabled and the
// colour choice only with Average Scene Color.

#include "effects/ObjectEffectFactory.h"
#include "effects/softmask/SoftMaskEffect.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "support/scene/SceneTestSupport.h"
#include "ui/effectdialogs/SoftMaskDlg.h"

#include "support/WidgetApplication.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

class SoftMaskPanel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        node = orvia::test::MakeNode(0, QStringLiteral("Wiped"));
        node->AddRef();
        ASSERT_TRUE(node->ResizeTransformation(100.0f, 0, 0));
        CPrimitive* owner = node->GetPrimitive();
        owner->AddEffect(std::unique_ptr<orvia::IObjectEffect>(owner->CreateObjectEffect(orvia::effects::kSoftMask)));
        mask = dynamic_cast<CSoftMaskEffect*>(owner->GetEffectAt(0));
        ASSERT_NE(mask, nullptr);
    }
    void TearDown() override { node->Release(); }

    CObjectEffectFactory factory;
    orvia::ScopedService<orvia::IObjectEffectFactory> installed{&factory};
    CNode* node = nullptr;
    CSoftMaskEffect* mask = nullptr;
};

TEST_F(SoftMaskPanel, FillsFromTheMaskAndKeysWhatChanges)
{
    CSoftMaskDlg panel;
    // Without an effect the fields start at their defaults and write nowhere.
    EXPECT_DOUBLE_EQ(panel.FieldAt(CSoftMaskDlg::kCentreXField)->value(), 0.5);
    panel.FieldAt(CSoftMaskDlg::kProgressField)->setValue(10);
    panel.SetEffect(mask);
    EXPECT_DOUBLE_EQ(panel.FieldAt(CSoftMaskDlg::kProgressField)->value(), 0.0);
    EXPECT_DOUBLE_EQ(panel.FieldAt(CSoftMaskDlg::kProgressField)->maximum(), 300.0);
    EXPECT_DOUBLE_EQ(panel.FieldAt(CSoftMaskDlg::kWidthField)->maximum(), 3.0);
    EXPECT_TRUE(panel.EnabledBox()->isChecked());
    EXPECT_TRUE(panel.OptimalDepthBox()->isChecked());
    EXPECT_FALSE(panel.ColourModeCombo()->isEnabled());

    node->GetActiveTransformation()->SetCurrentFrame(40);
    ASSERT_EQ(node->GetPrimitive()->GetCurrentFrame(), 40);
    panel.FieldAt(CSoftMaskDlg::kDirectionField)->setValue(90.0);
    panel.FieldAt(CSoftMaskDlg::kProgressField)->setValue(50.0);
    mask->LoadParameters(40);
    EXPECT_FLOAT_EQ(mask->GetValues().progress, 50.0f);
    EXPECT_FLOAT_EQ(mask->GetValues().direction, 90.0f);
    const auto point = mask->GetMaskPoint();
    EXPECT_NEAR(point.y, 1.0f, 1e-5);
    // The reset button puts the default back as a key.
    panel.ResetButton(CSoftMaskDlg::kProgressField)->click();
    mask->LoadParameters(40);
    EXPECT_FLOAT_EQ(mask->GetValues().progress, 0.0f);
}

TEST_F(SoftMaskPanel, OptionsAndEnabling)
{
    CSoftMaskDlg panel;
    panel.SetEffect(mask);
    panel.AverageColourBox()->setChecked(true);
    EXPECT_TRUE(panel.ColourModeCombo()->isEnabled());
    panel.ColourModeCombo()->setCurrentIndex(2);
    EXPECT_EQ(mask->GetColourMode(), orvia::effects::softmask::kColourCompass);
    EXPECT_NE(mask->GetOptions() & orvia::effects::softmask::kOptionAverageColour, 0u);
    panel.PostRenderBox()->setChecked(true);
    EXPECT_EQ(mask->GetRenderPass(), CSoftMaskEffect::kPassAfterScene);
    panel.EnabledBox()->setChecked(false);
    EXPECT_FALSE(panel.FieldAt(CSoftMaskDlg::kBlankField)->isEnabled());
    EXPECT_FALSE(panel.MirrorBox()->isEnabled());
    mask->LoadParameters(-1);
    EXPECT_FALSE(mask->GetValues().enabled);
    // Filled again from the mask, the panel shows what it holds.
    CSoftMaskDlg again;
    again.SetEffect(mask);
    EXPECT_EQ(again.ColourModeCombo()->currentIndex(), 2);
    EXPECT_TRUE(again.PostRenderBox()->isChecked());
    EXPECT_FALSE(again.EnabledBox()->isChecked());
}

} // namespace
