#include "effects/EffectProgramWarmUp.h"

#include "effects/colorshift/ColorShiftShader.h"
#include "effects/glow/GLGlowShader.h"
#include "effects/glow/Glow2DWnd.h"
#include "effects/shading/MetallicPaint.h"
#include "effects/shading/RefractionEffect.h"
#include "effects/shading/ToonShader.h"
#include "effects/softmask/SoftMaskEffect.h"
#include "platform/log/Logger.h"

#include <iterator>

namespace orvia::effects {

int32_t HoldEffectProgramsForProcess()
{
    using Hold = bool (*)();
    static constexpr Hold kHolds[] = {
        CGLGlowShader::HoldSharedProgramsForProcess,    CGlow2DWnd::HoldSharedProgramsForProcess,
        CColorShiftShader::HoldSharedProgramsForProcess, CMetallicPaint::HoldSharedProgramsForProcess,
        CRefractionEffect::HoldSharedProgramsForProcess, CToonShader::HoldSharedProgramsForProcess,
        CSoftMaskEffect::HoldSharedProgramsForProcess,
    };
    int32_t built = 0;
    for (const Hold hold : kHolds)
        built += hold() ? 1 : 0;
    CLogger::Instance().Log(3, "Shader", "Effect programs built at start-up: %d of %d kinds", built,
                            static_cast<int>(std::size(kHolds)));
    return built;
}

} // namespace orvia::effects
