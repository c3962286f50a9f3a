#pragma once

// CNeutralTextEffect: the text effect a text window uses while no effect
// maker is installed (see text/ports/TextEffect.h). It keeps the two blocks
// so that the window's collection can ask for their scopes, and animates
// nothing: no blur, no keys. MakeTextEffect answers the installed maker's
// effect, or this one.

#include "text/ports/TextEffect.h"

#include <array>
#include <optional>

class CNeutralTextEffect : public orvia::ITextEffect
{
public:
    using Block = std::array<uint8_t, orvia::TextFXBlockFields::kSize>;

    bool SetParams(const uint8_t* first, const uint8_t* second) override;
    void SelectPass(bool) override {}
    void SetRowCharCount(int32_t) override {}
    void SetRowCount(int32_t) override {}
    void RestartTiming(bool) override {}
    void SkipEmptyRow() override {}
    bool HasRowScope() const override { return HasScope(orvia::TextFXBlockFields::kScopeRow); }
    bool HasTemplateScope() const override { return HasScope(orvia::TextFXBlockFields::kScopeTemplate); }
    bool GetBlur(int32_t*, int32_t*) const override { return false; }
    void ApplyToNodes(CNode*, CNode*, bool) override {}

    // The installed maker's effect over the blocks, or a neutral one.
    static std::unique_ptr<orvia::ITextEffect> MakeTextEffect(const uint8_t* first, const uint8_t* second);

private:
    bool HasScope(int32_t scope) const;
    static bool Replace(std::optional<Block>& held, const uint8_t* block);

    std::optional<Block> m_first;
    std::optional<Block> m_second;
};
