#pragma once

// CToonDlg: the toon's settings page (186 x 95 dialog units): the toon has
// no parameters, and the page says so.

#include "ui/effectdialogs/EffectDialog.h"

class CToonDlg : public CEffectDialog
{
public:
    explicit CToonDlg(QWidget* parent = nullptr);

protected:
    void FillFromEffect() override {}
    void WriteToEffect() override {}
};
