#include "effects/ObjectEffectFactory.h"

#include "effects/colorshift/ColorShiftShader.h"
#include "effects/glow/GLGlowShader.h"
#include "effects/glow/Glow2DWnd.h"
#include "effects/shading/MetallicPaint.h"
#include "effects/shading/RefractionEffect.h"
#include "effects/shading/ToonShader.h"
#include "effects/softmask/SoftMaskEffect.h"
#include "templates3d/edge/EdgeBorder.h"

std::unique_ptr<orvia::IObjectEffect> CObjectEffectFactory::Create(int32_t kind, CPrimitive* owner)
{
    using namespace orvia::effects;
    switch (kind) {
    case kGlow:
        return std::make_unique<CGLGlowShader>(owner);
    case kMetallicPaint:
        return std::make_unique<CMetallicPaint>(owner);
    case kToon:
        return std::make_unique<CToonShader>(owner);
    case kRefraction:
        return std::make_unique<CRefractionEffect>(owner);
    case kColorShift:
        return std::make_unique<CColorShiftShader>(owner);
    case kTextWindowGlow:
        return std::make_unique<CGlow2DWnd>(owner);
    case kSoftMask:
        return std::make_unique<CSoftMaskEffect>(owner);
    case kEdgeBorder3D:
        return std::make_unique<C3DEdgeBorder>(owner);
    default:
        return nullptr;
    }
}
