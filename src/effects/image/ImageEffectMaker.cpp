#include "effects/image/ImageEffectMaker.h"

#include "effects/image/ImageEffect.h"

namespace orvia {

std::unique_ptr<IImageEffect> CImageEffectMaker::Create(int32_t kind)
{
    return CImageEffect::CreateEffect(kind);
}

} // namespace orvia
