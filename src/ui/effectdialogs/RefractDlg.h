#pragma once

// CRefractDlg: the refraction's settings (186 x 95 dialog units): the group
// "Incident Vector Correction" around control 5115, -10..10 in steps of
// 0.01 (coarse 1.0). Nothing is keyed.

#include "ui/effectdialogs/EffectDialog.h"

class QDoubleSpinBox;

class CRefractDlg : public CEffectDialog
{
public:
    static constexpr int kCorrectionId = 5115;

    explicit CRefractDlg(QWidget* parent = nullptr);

    QDoubleSpinBox* CorrectionField() const { return m_correction; }

protected:
    void FillFromEffect() override;
    void WriteToEffect() override;

private:
    QDoubleSpinBox* m_correction;
};
