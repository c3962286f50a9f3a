#pragma once

// CFlipbookRegionDialogs: the canvas view's "Flipbook Region" dialogs
// (orvia::views::IFlipbookDialog) as CFlipbookRegionDlg. It keeps the
// "Loo&p" and "&Embed Image Data On Save" boxes as the operator last left
// them, for the new flipbooks of the whole run of the program. Installed at
// start-up.

#include "views/ports/FlipbookDialog.h"

class CFlipbookRegionDialogs : public orvia::views::IFlipbookDialog
{
public:
    bool EditRegion(orvia::views::FlipbookRegion* region, bool newFlipbook, QWidget* parent) override;

private:
    bool m_loop = false;
    bool m_embedImageData = false;
};
