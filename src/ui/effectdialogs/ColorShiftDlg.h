#pragma once

// CColorShiftDlg: the colour shift's settings (185 x 125 dialog units):
// "Saturation bias" (control 5155) and "Luminance bias" (5156, created
// hidden with its label, so the operator sees the saturation only), each
// -240..240 in steps of 10.

#include "ui/effectdialogs/EffectDialog.h"

class QDoubleSpinBox;
class QLabel;

class CColorShiftDlg : public CEffectDialog
{
public:
    static constexpr int kSaturationId = 5155;
    static constexpr int kLuminanceId = 5156;

    explicit CColorShiftDlg(QWidget* parent = nullptr);

    QDoubleSpinBox* SaturationField() const { return m_saturation; }
    QDoubleSpinBox* LuminanceField() const { return m_luminance; }

protected:
    void FillFromEffect() override;
    void WriteToEffect() override;

private:
    QDoubleSpinBox* m_saturation;
    QDoubleSpinBox* m_luminance;
    QLabel* m_luminanceLabel;
};
