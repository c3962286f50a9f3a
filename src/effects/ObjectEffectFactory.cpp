#include "effects/ObjectEffectFactory.h"

#include "effects/colorshift/ColorShiftShader.h"
#include "effects/glow/GLGlowShader.h"
#include "effects/glow/Glow2DWnd.h"
#include "effects/particles/ParticleSystem.h"
#include "effects/rays/EdgeRays.h"
#include "effects/rays/SketchEffect.h"
#include "effects/shadow/StencilShadowCaster.h"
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
    case kParticleSystem:
        return std::make_unique<CParticleSystem>(owner, nullptr);
    case kEdgeRays:
        return std::make_unique<CEdgeRays>(owner);
    case kSketch:
        return std::make_unique<CSketchEffect>(owner);
    case kShadowCaster:
        return std::make_unique<CStencilShadowCaster>(owner);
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
