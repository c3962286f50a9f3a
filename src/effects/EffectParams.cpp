#include "effects/EffectParams.h"

#include "scene/ports/ObjectEffectHooks.h"
#include "scene/primitive/Primitive.h"

namespace orvia::effects {

orvia::IObjectEffect* FindEffectByName(const CPrimitive& primitive, const QString& effectName)
{
    for (int32_t position = 0; position < primitive.GetEffectCount(); ++position) {
        orvia::IObjectEffect* effect = primitive.GetEffectAt(position);
        if (effect && effect->GetName().compare(effectName, Qt::CaseInsensitive) == 0) {
            return effect;
        }
    }
    return nullptr;
}

int32_t SetEffectParam(CPrimitive& primitive, const QString& effectName, const QString& param,
                       const orvia::Variant& value)
{
    orvia::IObjectEffect* effect = FindEffectByName(primitive, effectName);
    if (!effect) {
        return orvia::IObjectEffect::kParamInvalid;
    }
    return effect->SetParam(param.toLatin1().constData(), value);
}

orvia::Variant GetEffectParam(const CPrimitive& primitive, const QString& effectName, const QString& param)
{
    orvia::Variant value;
    if (const orvia::IObjectEffect* effect = FindEffectByName(primitive, effectName)) {
        effect->GetParam(param.toLatin1().constData(), &value);
    }
    return value;
}

} // namespace orvia::effects
