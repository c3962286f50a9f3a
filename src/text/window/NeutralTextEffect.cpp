#include "text/window/NeutralTextEffect.h"

#include <cstring>

bool CNeutralTextEffect::Replace(std::optional<Block>& held, const uint8_t* block)
{
    if (!block) {
        const bool changed = held.has_value();
        held.reset();
        return changed;
    }
    if (held && std::memcmp(held->data(), block, held->size()) == 0)
        return false;
    held.emplace();
    std::memcpy(held->data(), block, held->size());
    return true;
}

bool CNeutralTextEffect::SetParams(const uint8_t* first, const uint8_t* second)
{
    const bool firstChanged = Replace(m_first, first);
    const bool secondChanged = Replace(m_second, second);
    return firstChanged || secondChanged;
}

bool CNeutralTextEffect::HasScope(int32_t scope) const
{
    using Fields = orvia::TextFXBlockFields;
    for (const std::optional<Block>* block : {&m_first, &m_second}) {
        if (*block && Fields::IsEnabled((*block)->data()) && Fields::Scope((*block)->data()) == scope)
            return true;
    }
    return false;
}

std::unique_ptr<orvia::ITextEffect> CNeutralTextEffect::MakeTextEffect(const uint8_t* first, const uint8_t* second)
{
    if (orvia::ITextEffectMaker* maker = orvia::Service<orvia::ITextEffectMaker>()) {
        if (std::unique_ptr<orvia::ITextEffect> effect = maker->MakeTextEffect(first, second))
            return effect;
    }
    auto effect = std::make_unique<CNeutralTextEffect>();
    effect->SetParams(first, second);
    return effect;
}
