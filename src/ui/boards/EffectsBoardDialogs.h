#pragma once

// CEffectsBoardDialogs: the board settings dialogs as the board outputs
// open them (orvia::IBoardSettingsDialogs). A program without a screen to
// show them on (headless, unattended) opens nothing and logs why.

#include "output/ports/BoardSettingsDialogs.h"

class CEffectsBoardDialogs : public orvia::IBoardSettingsDialogs
{
public:
    bool EditEffectsBoardSettings(void* parent, orvia::EffectsBoardAdvancedSettings* settings) override;
};
