#include "ui/effectdialogs/MetallicPaintDlg.h"

#include "effects/shading/MetallicPaint.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr double kPaintSpeckleTop = 25.0;
constexpr double kPaintSmoothnessTop = 100.0;
constexpr double kPaintShininessTop = 25.0;
constexpr double kPaintScaleStep = 0.1;
constexpr double kPaintStep = 1.0;

} // namespace

CMetallicPaintDlg::CMetallicPaintDlg(QWidget* parent) : CEffectDialog(parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* coat = new QGroupBox(tr("Paint Coat Properties"), this);
    auto* coatRows = new QFormLayout(coat);
    m_smoothness = MakeSpinEdit(kSmoothnessId, 1);
    m_shininess = MakeSpinEdit(kShininessId, 1);
    coatRows->addRow(tr("Smoothness"), m_smoothness);
    coatRows->addRow(tr("Shininess"), m_shininess);
    auto* speckles = new QGroupBox(tr("Paint Speckles Properties"), this);
    auto* speckleRows = new QFormLayout(speckles);
    m_scale = MakeSpinEdit(kScaleId, 1);
    m_locality = MakeSpinEdit(kLocalityId, 1);
    speckleRows->addRow(tr("Scale"), m_scale);
    speckleRows->addRow(tr("Locality"), m_locality);
    layout->addWidget(coat);
    layout->addWidget(speckles);
    auto* note = new QLabel(tr("Textures set in the Surface Property Page will not be visible when Metallic Paint is "
                               "applied"),
                            this);
    note->setWordWrap(true);
    layout->addWidget(note);
}

QDoubleSpinBox* CMetallicPaintDlg::Field(int id) const
{
    switch (id) {
    case kScaleId:
        return m_scale;
    case kLocalityId:
        return m_locality;
    case kSmoothnessId:
        return m_smoothness;
    case kShininessId:
        return m_shininess;
    default:
        return nullptr;
    }
}

void CMetallicPaintDlg::FillFromEffect()
{
    auto* paint = dynamic_cast<CMetallicPaint*>(GetEffect());
    if (!paint) {
        return;
    }
    SetParameters(*m_scale, 0.0, kPaintSpeckleTop, paint->GetSpeckleScale(), kPaintScaleStep, kPaintStep);
    SetParameters(*m_locality, 0.0, kPaintSpeckleTop, paint->GetLocality(), kPaintStep, kPaintStep);
    SetParameters(*m_smoothness, 0.0, kPaintSmoothnessTop, paint->GetSmoothness(), kPaintStep, kPaintStep);
    SetParameters(*m_shininess, 0.0, kPaintShininessTop, paint->GetShininess(), kPaintStep, kPaintStep);
}

void CMetallicPaintDlg::WriteToEffect()
{
    auto* paint = dynamic_cast<CMetallicPaint*>(GetEffect());
    if (!paint) {
        return;
    }
    paint->SetSpeckleScale(static_cast<float>(m_scale->value()));
    paint->SetLocality(static_cast<float>(m_locality->value()));
    paint->SetSmoothness(static_cast<float>(m_smoothness->value()));
    paint->SetShininess(static_cast<float>(m_shininess->value()));
}
