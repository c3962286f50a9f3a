#pragma once

// CStencilShadowCastDlg: the shadow caster's page, which only says that the
// node casts shadows; it edits nothing.

#include "ui/effectdialogs/EffectDialog.h"

class CStencilShadowCastDlg : public CEffectDialog
{
public:
    static constexpr const char* kText = "This node has been designated as a shadow caster";

    explicit CStencilShadowCastDlg(QWidget* parent = nullptr);

protected:
    void FillFromEffect() override {}
    void WriteToEffect() override {}
};
