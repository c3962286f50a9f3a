#include "effects/cuts/CutEffectFactory.h"

#include "effects/cuts/CutEffect.h"

namespace orvia {

std::unique_ptr<IOutputCutEffect> CCutEffectFactory::CreateEffect(const QString& name, int32_t length, bool outOnTop)
{
    return CCutEffect::CreateEffect(name, length, outOnTop, nullptr);
}

} // namespace orvia
