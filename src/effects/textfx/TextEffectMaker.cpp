#include "effects/textfx/TextEffectMaker.h"

#include "effects/textfx/AdvncdTextFX.h"

std::unique_ptr<orvia::ITextEffect> CTextEffectMaker::MakeTextEffect(const uint8_t* first, const uint8_t* second)
{
    auto effect = std::make_unique<CAdvncdTextFX>(nullptr, nullptr, nullptr);
    effect->SetParams(first, second);
    return effect;
}
