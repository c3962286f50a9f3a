#include "ui/effectdialogs/RefractDlg.h"

#include "effects/shading/RefractionEffect.h"

#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QVBoxLayout>

namespace {

constexpr double kCorrectionLimit = 10.0;
constexpr double kCorrectionStep = 0.01;
constexpr double kCorrectionCoarseStep = 1.0;
constexpr int kCorrectionDecimals = 2;

} // namespace

CRefractDlg::CRefractDlg(QWidget* parent) : CEffectDialog(parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(tr("Incident Vector Correction"), this);
    auto* inner = new QVBoxLayout(group);
    m_correction = MakeSpinEdit(kCorrectionId, kCorrectionDecimals);
    inner->addWidget(m_correction);
    layout->addWidget(group);
}

void CRefractDlg::FillFromEffect()
{
    if (auto* refraction = dynamic_cast<CRefractionEffect*>(GetEffect())) {
        SetParameters(*m_correction, -kCorrectionLimit, kCorrectionLimit, refraction->GetCorrection(), kCorrectionStep, kCorrectionCoarseStep);
    }
}

void CRefractDlg::WriteToEffect()
{
    if (auto* refraction = dynamic_cast<CRefractionEffect*>(GetEffect())) {
        refraction->SetCorrection(static_cast<float>(m_correction->value()));
    }
}
