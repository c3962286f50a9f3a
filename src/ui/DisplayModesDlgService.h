#pragma once

// CDisplayModesDlgService: the display modes dialog (CDisplayModesDlg) as
// the GPU outputs open it, the orvia::IDisplayModesDialog service. A program
// without a screen to show it on (headless, unattended) opens nothing and
// logs why.

#include "output/ports/DisplayModesDialog.h"

class CDisplayModesDlgService : public orvia::IDisplayModesDialog
{
public:
    bool Run(orvia::Output::Display& display, void* parent) override;
};
