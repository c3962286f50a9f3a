#pragma once

// Named effect parameters of a primitive, as the automation's node object
// reaches them ("SetEffectParam", "GetEffectParam"): the first effect of the
// primitive's list whose name equals the effect name without regard to case
// takes the call.

#include "platform/dispatch/Variant.h"

#include <QString>

#include <cstdint>

class CPrimitive;

namespace orvia {
class IObjectEffect;
}

namespace orvia::effects {

orvia::IObjectEffect* FindEffectByName(const CPrimitive& primitive, const QString& effectName);

// The effect's SetParam result; 87 (nothing changes) when no effect has the name.
int32_t SetEffectParam(CPrimitive& primitive, const QString& effectName, const QString& param,
                       const orvia::Variant& value);
// The parameter's value; empty when no effect has the name or the effect
// does not answer the parameter.
orvia::Variant GetEffectParam(const CPrimitive& primitive, const QString& effectName, const QString& param);

} // namespace orvia::effects
