// The object effects' settings dialogs: they fill from their effect, write
// every change into it at once (nothing without an effect or before the
// fill), never close on Enter or Escape, and show what their effects show.

#include "effects/colorshift/ColorShiftShader.h"
#include "effects/shading/MetallicPaint.h"
#include "effects/shading/RefractionEffect.h"
#include "scene/primitive/Primitive.h"
#include "ui/effectdialogs/ColorShiftDlg.h"
#include "ui/effectdialogs/MetallicPaintDlg.h"
#include "ui/effectdialogs/RefractDlg.h"
#include "ui/effectdialogs/ToonDlg.h"

#include "support/WidgetApplication.h"

#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLabel>
#include <QApplication>

#include <gtest/gtest.h>

namespace {

class EffectDialogs : public ::testing::Test
{
protected:
    void SetUp() override { orvia::test::WidgetApplication(); }
    CPrimitive owner;
};

TEST_F(EffectDialogs, ColourShiftFillsWritesAndShowsTheSaturationOnly)
{
    CColorShiftShader shift(&owner);
    shift.SetSaturationBias(-30);
    CColorShiftDlg dialog;
    // Without an effect a change goes nowhere.
    dialog.SaturationField()->setValue(50);
    EXPECT_EQ(shift.GetSaturationBias(), -30);
    dialog.SetEffect(&shift);
    EXPECT_DOUBLE_EQ(dialog.SaturationField()->value(), -30);
    EXPECT_DOUBLE_EQ(dialog.SaturationField()->minimum(), -240);
    EXPECT_DOUBLE_EQ(dialog.SaturationField()->maximum(), 240);
    EXPECT_DOUBLE_EQ(dialog.SaturationField()->singleStep(), 10);
    dialog.show();
    EXPECT_TRUE(dialog.SaturationField()->isVisible());
    EXPECT_FALSE(dialog.LuminanceField()->isVisible());
    dialog.SaturationField()->setValue(120);
    EXPECT_EQ(shift.GetSaturationBias(), 120);
    // Page Up moves by the coarse step.
    dialog.SaturationField()->stepBy(10);
    EXPECT_EQ(shift.GetSaturationBias(), 130);
}

TEST_F(EffectDialogs, EnterAndEscapeDoNotCloseThem)
{
    CRefractionEffect refraction(&owner);
    CRefractDlg dialog;
    dialog.SetEffect(&refraction);
    dialog.show();
    for (const int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&dialog, &press);
        EXPECT_TRUE(dialog.isVisible()) << key;
    }
    EXPECT_EQ(dialog.result(), 0);
}

TEST_F(EffectDialogs, RefractionCorrectionInHundredths)
{
    CRefractionEffect refraction(&owner);
    refraction.SetCorrection(1.25f);
    CRefractDlg dialog;
    dialog.SetEffect(&refraction);
    EXPECT_DOUBLE_EQ(dialog.CorrectionField()->value(), 1.25);
    EXPECT_DOUBLE_EQ(dialog.CorrectionField()->minimum(), -10);
    dialog.CorrectionField()->setValue(-3.5);
    EXPECT_FLOAT_EQ(refraction.GetCorrection(), -3.5f);
    // An effect without an owner is not edited.
    CRefractionEffect loose(nullptr);
    dialog.SetEffect(&loose);
    dialog.CorrectionField()->setValue(2.0);
    EXPECT_FLOAT_EQ(loose.GetCorrection(), 0.0f);
}

struct PaintField
{
    int id;
    double maximum;
    double step;
    double value;
    float (CMetallicPaint::*read)() const;
};

TEST_F(EffectDialogs, MetallicPaintStoresRawValuesAndSendsComplements)
{
    CMetallicPaint paint(&owner);
    CMetallicPaintDlg dialog;
    dialog.SetEffect(&paint);
    const PaintField fields[] = {
        {CMetallicPaintDlg::kScaleId, 25, 0.1, 21, &CMetallicPaint::GetSpeckleScale},
        {CMetallicPaintDlg::kLocalityId, 25, 1, 15, &CMetallicPaint::GetLocality},
        {CMetallicPaintDlg::kSmoothnessId, 100, 1, 95, &CMetallicPaint::GetSmoothness},
        {CMetallicPaintDlg::kShininessId, 25, 1, 4, &CMetallicPaint::GetShininess},
    };
    for (const PaintField& field : fields) {
        QDoubleSpinBox* spin = dialog.Field(field.id);
        ASSERT_NE(spin, nullptr) << field.id;
        EXPECT_DOUBLE_EQ(spin->value(), field.value) << field.id;
        EXPECT_DOUBLE_EQ(spin->maximum(), field.maximum) << field.id;
        EXPECT_DOUBLE_EQ(spin->singleStep(), field.step) << field.id;
        spin->setValue(field.maximum);
        EXPECT_FLOAT_EQ((paint.*field.read)(), static_cast<float>(field.maximum)) << field.id;
    }
    // Smoothness at 100 sends 0.
    EXPECT_FLOAT_EQ(paint.GetUniforms().clearcoatSmoothness, 0.0f);
    EXPECT_FLOAT_EQ(paint.GetUniforms().speckleScale, 0.0f);
    EXPECT_FLOAT_EQ(paint.GetUniforms().fleckLocality, 25.0f);
}

TEST_F(EffectDialogs, ToonSaysItHasNoParameters)
{
    CToonDlg dialog;
    const QList<QLabel*> labels = dialog.findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0]->text(), QStringLiteral("No Parameters"));
}

} // namespace
