#pragma once

// CTextEffectMaker: the text windows' maker of advanced text effects (the
// text subsystem's orvia::ITextEffectMaker service, installed at start-up):
// a CAdvncdTextFX over the window's two records.

#include "text/ports/TextEffect.h"

class CTextEffectMaker : public orvia::ITextEffectMaker
{
public:
    std::unique_ptr<orvia::ITextEffect> MakeTextEffect(const uint8_t* first, const uint8_t* second) override;
};
