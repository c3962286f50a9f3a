#include "ui/effectdialogs/EdgeRaysDlg.h"

#include "effects/EffectValues.h"
#include "effects/rays/EdgeRays.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "ui/effectdialogs/ColourSwatch.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr double kRaysIntensityMinimum = 0.001;
constexpr double kRaysIntensityMaximum = 1.0;
constexpr double kRaysIntensityStep = 0.01;
constexpr double kRaysIntensityCoarseStep = 0.1;
constexpr int kRaysIntensityDecimals = 3;
constexpr float kRaysIntensityTolerance = 0.0001f;
constexpr double kRaysDefaultIntensity = 1.0;

} // namespace

CEdgeRaysDlg::CEdgeRaysDlg(QWidget* parent) : CEffectDialog(parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* properties = new QGroupBox(tr("Properties"), this);
    auto* form = new QFormLayout(properties);
    m_intensity = MakeSpinEdit(kIntensityId, kRaysIntensityDecimals);
    SetParameters(*m_intensity, kRaysIntensityMinimum, kRaysIntensityMaximum, kRaysDefaultIntensity,
                  kRaysIntensityStep, kRaysIntensityCoarseStep);
    form->addRow(tr("Intensity"), m_intensity);
    layout->addWidget(properties);

    auto* colour = new QGroupBox(tr("Color"), this);
    auto* colourLayout = new QVBoxLayout(colour);
    m_colour = new CColourSwatch(colour);
    m_colour->setObjectName(QString::number(kColourId));
    m_colour->SetColourMode(true);
    m_colour->SetOnChanged([this] { OnControlChanged(); });
    colourLayout->addWidget(m_colour);
    layout->addWidget(colour);

    m_note = new QLabel(QString::fromLatin1(kLightNote), this);
    m_note->setWordWrap(true);
    layout->addWidget(m_note);
}

CEdgeRays* CEdgeRaysDlg::Rays() const
{
    return dynamic_cast<CEdgeRays*>(GetEffect());
}

bool CEdgeRaysDlg::EditableNow(const CEdgeRays& rays) const
{
    CPrimitive* owner = rays.GetOwner();
    CNode* node = rays.GetOwnerNode();
    // The start frame is a timeline frame, as the effect's keys are.
    return owner && node && (rays.GetStartFrame() < 0 || owner->GetCurrentFrame() >= rays.GetStartFrame());
}

void CEdgeRaysDlg::FillFromEffect()
{
    CEdgeRays* rays = Rays();
    if (!rays) {
        return;
    }
    m_intensity->setEnabled(EditableNow(*rays));
    m_colour->setEnabled(true);
    rays->EvaluateKeys();
    SetParameters(*m_intensity, kRaysIntensityMinimum, kRaysIntensityMaximum, rays->GetIntensity(),
                  kRaysIntensityStep, kRaysIntensityCoarseStep);
    const auto colour = rays->GetColour();
    m_colour->SetColour(CColourSwatch::FromComponents(colour[0], colour[1], colour[2]));
}

void CEdgeRaysDlg::WriteToEffect()
{
    CEdgeRays* rays = Rays();
    if (!rays || !EditableNow(*rays)) {
        return;
    }
    rays->EvaluateKeys();
    const auto current = rays->GetColour();
    const uint32_t colour = m_colour->EffectiveColour();
    int32_t group = 0;
    if (colour != CColourSwatch::FromComponents(current[0], current[1], current[2])) {
        group = CEdgeRays::kColourGroup;
    } else if (orvia::effects::EffectValuesDiffer(static_cast<float>(m_intensity->value()), rays->GetIntensity(),
                                                  kRaysIntensityDecimals, kRaysIntensityTolerance)) {
        group = CEdgeRays::kIntensityGroup;
    }
    rays->SetColour(CColourSwatch::Red(colour), CColourSwatch::Green(colour), CColourSwatch::Blue(colour));
    rays->SetIntensity(static_cast<float>(m_intensity->value()));
    if (group != 0) {
        m_changedGroup = group;
        rays->SetKey(group);
    }
}
