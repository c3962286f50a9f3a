#pragma once

// CMetallicPaintDlg: the metallic paint's settings (185 x 308 dialog
// units): "Paint Coat Properties" with "Smoothness" (5059, 0..100) and
// "Shininess" (5060, 0..25), "Paint Speckles Properties" with "Scale"
// (5057, 0..25 in steps of 0.1) and "Locality" (5058, 0..25), and the note
// that surface textures do not show under the paint. The raw values are
// stored; the effect hands the program their complements.

#include "ui/effectdialogs/EffectDialog.h"

class QDoubleSpinBox;

class CMetallicPaintDlg : public CEffectDialog
{
public:
    static constexpr int kScaleId = 5057;
    static constexpr int kLocalityId = 5058;
    static constexpr int kSmoothnessId = 5059;
    static constexpr int kShininessId = 5060;

    explicit CMetallicPaintDlg(QWidget* parent = nullptr);

    QDoubleSpinBox* Field(int id) const;

protected:
    void FillFromEffect() override;
    void WriteToEffect() override;

private:
    QDoubleSpinBox* m_scale;
    QDoubleSpinBox* m_locality;
    QDoubleSpinBox* m_smoothness;
    QDoubleSpinBox* m_shininess;
};
