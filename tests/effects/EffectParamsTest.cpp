// Named effect parameters as automation sets them on a node's primitive,
// and the colour shift's parameters and program inputs.

#include "EffectTestSupport.h"

#include "effects/EffectParams.h"
#include "effects/colorshift/ColorShiftShader.h"
#include "platform/dispatch/Variant.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

namespace {

using orvia::Variant;
using orvia::effects::GetEffectParam;
using orvia::effects::SetEffectParam;

class EffectParams : public ::testing::Test
{
protected:
    EffectParams() : image(orvia::ptype::Image2D)
    {
        image.InsertObjectEffect(std::unique_ptr<orvia::IObjectEffect>(image.CreateObjectEffect(9)), -1);
        shift = dynamic_cast<CColorShiftShader*>(image.GetEffectAt(0));
    }

    orvia::test::effects::InstalledEffects effects;
    orvia::test::TestPrimitive image;
    CColorShiftShader* shift = nullptr;
};

struct ParamCase
{
    const char* effect;
    const char* param;
    Variant value;
    int32_t result;
    int32_t saturation; // afterwards
};

TEST_F(EffectParams, SetByEffectNameWithoutRegardToCase)
{
    ASSERT_NE(shift, nullptr);
    const ParamCase cases[] = {
        {"Glow", "Saturation", Variant::FromI4(10), 87, 0},          // no such effect
        {"color shift", "saturation", Variant::FromI4(100), 0, 100}, // names in any case
        {"Color Shift", "Saturation", Variant::FromI4(241), 87, 100},  // out of range: unchanged
        {"COLOR SHIFT", "Saturation", Variant::FromString(QStringLiteral("-240")), 0, -240},
        {"Color Shift", "Saturation", Variant::FromString(QStringLiteral("lots")), 1804, -240},
        {"Color Shift", "Hue", Variant::FromI4(3), 87, -240},          // a parameter it does not have
    };
    for (const ParamCase& c : cases) {
        EXPECT_EQ(SetEffectParam(image, QString::fromLatin1(c.effect), QString::fromLatin1(c.param), c.value),
                  c.result)
            << c.effect << "." << c.param;
        EXPECT_EQ(shift->GetSaturationBias(), c.saturation) << c.effect << "." << c.param;
    }
    EXPECT_EQ(SetEffectParam(image, QStringLiteral("Color Shift"), QStringLiteral("LUMINANCE"), Variant::FromI4(-5)),
              0);
    EXPECT_EQ(GetEffectParam(image, QStringLiteral("color shift"), QStringLiteral("Luminance")).Int64(), -5);
    EXPECT_EQ(GetEffectParam(image, QStringLiteral("Glow"), QStringLiteral("Luminance")).Type(), orvia::VT_EMPTY);
    EXPECT_EQ(GetEffectParam(image, QStringLiteral("Color Shift"), QStringLiteral("Hue")).Type(), orvia::VT_EMPTY);
}

struct UniformCase
{
    const char* name;
    float red, green, blue;
    int32_t saturationBias, luminanceBias;
    int32_t sat, hue, lum;
};

TEST_F(EffectParams, ColourShiftProgramInputs)
{
    const UniformCase cases[] = {
        {"grey: hue 160, saturation only the bias", 0.5f, 0.5f, 0.5f, 30, 0, 30, 160, 120},
        {"a bias below the saturation clamps at 0", 1.0f, 0.5f, 0.5f, -240, 0, 0, 0, 180},
        {"sums are not clamped above", 1.0f, 0.0f, 0.0f, 240, 240, 480, 0, 360},
        {"black has no lightness", 0.0f, 0.0f, 0.0f, 0, -10, 0, 160, 0},
    };
    for (const UniformCase& c : cases) {
        shift->SetSaturationBias(c.saturationBias);
        shift->SetLuminanceBias(c.luminanceBias);
        const auto values = shift->UniformsFor(c.red, c.green, c.blue);
        EXPECT_EQ(values[0], c.sat) << c.name;
        EXPECT_EQ(values[1], c.hue) << c.name;
        EXPECT_EQ(values[2], c.lum) << c.name;
    }
}

TEST(ColourShiftCurve, BendsTowardsTheLightnessAndEndsAtOne)
{
    const auto black = CColorShiftShader::ToneCurve(0.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(black[0], 0.0f);
    EXPECT_FLOAT_EQ(black[255], 1.0f);
    const auto white = CColorShiftShader::ToneCurve(1.0f, 1.0f, 1.0f);
    EXPECT_LT(black[128], 0.5f);
    EXPECT_GT(white[128], 0.5f);
    for (size_t i = 1; i < 255; ++i) {
        EXPECT_GE(white[i], white[i - 1]) << i;
    }
}

} // namespace
