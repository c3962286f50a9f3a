#pragma once

// CStretchCenterService: the stretch-or-centre popup as the canvas view
// opens it (orvia::views::IStretchCenterDialog): a CStretchCenterDialog that
// lives until it closes itself. Installed by the application.

#include "views/ports/StretchCenterDialog.h"

class CStretchCenterService : public orvia::views::IStretchCenterDialog
{
public:
    void Open(QWidget* owner, intptr_t value, Chosen chosen) override;
};
