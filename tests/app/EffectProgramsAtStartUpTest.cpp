// The object effects' shared programs in the running program (headless):
// start-up builds them in an output's drawing context and holds them for
// the program's life, so that before anything is read each kind of effect
// already has its programs, and the first read of a message with effects
// builds none between its read key and its first frame.

#include "app/OrviaApp.h"
#include "effects/colorshift/ColorShiftShader.h"
#include "effects/glow/GLGlowShader.h"
#include "effects/glow/Glow2DWnd.h"
#include "effects/shading/MetallicPaint.h"
#include "effects/shading/RefractionEffect.h"
#include "effects/shading/ToonShader.h"
#include "effects/softmask/SoftMaskEffect.h"
#include "support/ProgramArguments.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cstdint>

namespace effect_programs_at_start_up_test {

struct EffectKind
{
    const char* name;
    int32_t (*instances)();
};

TEST(EffectProgramsAtStartUp, EachEffectKindHoldsItsProgramsBeforeTheFirstRead)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    orvia::test::ProgramArguments commandLine{"--headless"};
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    const EffectKind kinds[] = {
        {"glow", CGLGlowShader::SharedInstanceCount},
        {"2D text glow", CGlow2DWnd::SharedInstanceCount},
        {"colour shift", CColorShiftShader::SharedInstanceCount},
        {"metallic paint", CMetallicPaint::SharedInstanceCount},
        {"refraction", CRefractionEffect::SharedInstanceCount},
        {"toon", CToonShader::SharedInstanceCount},
        {"soft mask", CSoftMaskEffect::SharedInstanceCount},
    };
    // No message holds an effect yet: the one instance is the program's hold.
    for (const EffectKind& kind : kinds)
        EXPECT_EQ(kind.instances(), 1) << kind.name;
    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace effect_programs_at_start_up_test
