#include "ui/effectdialogs/ColorShiftDlg.h"

#include "effects/colorshift/ColorShiftShader.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>

#include <cmath>

namespace {

constexpr double kShiftBiasStep = 10.0;

} // namespace

CColorShiftDlg::CColorShiftDlg(QWidget* parent) : CEffectDialog(parent)
{
    auto* layout = new QFormLayout(this);
    m_saturation = MakeSpinEdit(kSaturationId, 0);
    m_luminance = MakeSpinEdit(kLuminanceId, 0);
    m_luminanceLabel = new QLabel(tr("Luminance bias"), this);
    layout->addRow(tr("Saturation bias"), m_saturation);
    layout->addRow(m_luminanceLabel, m_luminance);
    m_luminance->hide();
    m_luminanceLabel->hide();
}

void CColorShiftDlg::FillFromEffect()
{
    auto* shift = dynamic_cast<CColorShiftShader*>(GetEffect());
    if (!shift) {
        return;
    }
    const double limit = CColorShiftShader::kBiasLimit;
    SetParameters(*m_saturation, -limit, limit, shift->GetSaturationBias(), kShiftBiasStep, kShiftBiasStep);
    SetParameters(*m_luminance, -limit, limit, shift->GetLuminanceBias(), kShiftBiasStep, kShiftBiasStep);
}

void CColorShiftDlg::WriteToEffect()
{
    auto* shift = dynamic_cast<CColorShiftShader*>(GetEffect());
    if (!shift) {
        return;
    }
    shift->SetSaturationBias(static_cast<int32_t>(std::lround(m_saturation->value())));
    shift->SetLuminanceBias(static_cast<int32_t>(std::lround(m_luminance->value())));
}
