#include "ui/effectdialogs/GLSLGlowDlg.h"

#include "effects/EffectValues.h"
#include "effects/glow/GLGlowShader.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "ui/effectdialogs/ColourSwatch.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr double kGlowSoftnessMaximum = 20.0;
constexpr double kGlowStrengthMaximum = 100.0;
constexpr double kGlowBiasMaximum = 100.0;
constexpr double kGlowBiasStep = 0.1;
constexpr int kGlowBiasDecimals = 3;
constexpr double kGlowBiasTolerance = 0.0001;
constexpr int kGlowStrengthDecimals = 2;
constexpr double kGlowStrengthTolerance = 0.001;

} // namespace

CGLSLGlowDlg::CGLSLGlowDlg(QWidget* parent) : CEffectDialog(parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* properties = new QGroupBox(tr("Properties"), this);
    auto* form = new QFormLayout(properties);
    m_softness = MakeSpinEdit(kSoftnessId, 0);
    m_strength = MakeSpinEdit(kStrengthId, 0);
    m_bias = MakeSpinEdit(kBiasId, kGlowBiasDecimals);
    m_bias->hide();
    form->addRow(tr("Softness"), m_softness);
    m_softnessNote = new QLabel(tr("Softness cannot be keyframed"), properties);
    m_softnessNote->setObjectName(QStringLiteral("1504"));
    form->addRow(m_softnessNote);
    form->addRow(tr("Strength"), m_strength);
    m_gleam = new QCheckBox(tr("Gleam"), properties);
    m_gleam->setObjectName(QString::number(kGleamId));
    m_gleam->hide();
    m_gleamShown = new QCheckBox(tr("Gleam"), properties);
    m_gleamShown->setObjectName(QString::number(kGleamShownId));
    m_gleamShown->hide();
    layout->addWidget(properties);

    auto* colour = new QGroupBox(tr("Color"), this);
    auto* colourLayout = new QVBoxLayout(colour);
    m_colour = new CColourSwatch(colour);
    m_colour->setObjectName(QString::number(kColourId));
    m_colour->SetColourMode(true);
    m_colour->SetOnChanged([this] { OnControlChanged(); });
    colourLayout->addWidget(m_colour);
    layout->addWidget(colour);

    connect(m_gleam, &QCheckBox::toggled, this, [this] { OnControlChanged(); });
    EnableControls(false);
}

CGLGlowShader* CGLSLGlowDlg::Glow() const
{
    return dynamic_cast<CGLGlowShader*>(GetEffect());
}

bool CGLSLGlowDlg::EditableNow(const CGLGlowShader& glow) const
{
    CPrimitive* owner = glow.GetOwner();
    CNode* node = glow.GetOwnerNode();
    if (!owner || !node) {
        return false;
    }
    return owner->GetCurrentFrame() - node->GetStartFrame() >= glow.GetStartFrame();
}

void CGLSLGlowDlg::EnableControls(bool enabled)
{
    for (QWidget* child : findChildren<QWidget*>()) {
        child->setEnabled(enabled);
    }
}

void CGLSLGlowDlg::FillFromEffect()
{
    CGLGlowShader* glow = Glow();
    if (!glow) {
        return;
    }
    EnableControls(EditableNow(*glow));
    glow->EvaluateKeys();
    SetParameters(*m_softness, 0.0, kGlowSoftnessMaximum, glow->GetSoftness(), 1.0, 1.0);
    SetParameters(*m_bias, 0.0, kGlowBiasMaximum, glow->GetSpecBias(), kGlowBiasStep, 1.0);
    SetParameters(*m_strength, 0.0, kGlowStrengthMaximum, glow->GetStrength() / kStrengthScale, 1.0, 1.0);
    const auto colour = glow->GetColour();
    m_colour->SetColour(CColourSwatch::FromComponents(colour[0], colour[1], colour[2]));
    const QSignalBlocker quiet(m_gleam);
    m_gleam->setChecked(glow->GetNoCulling());
    m_gleamShown->setChecked(glow->GetGleam());
}

bool CGLSLGlowDlg::DetectChange(CGLGlowShader& glow)
{
    glow.EvaluateKeys();
    using orvia::effects::RoundToDecimals;
    if (std::fabs(RoundToDecimals(m_bias->value(), kGlowBiasDecimals) -
                  RoundToDecimals(glow.GetSpecBias(), kGlowBiasDecimals)) > kGlowBiasTolerance) {
        m_changedGroup = CGLGlowShader::kBiasGroup;
        return true;
    }
    const auto strength = static_cast<float>(m_strength->value() * kStrengthScale);
    if (orvia::effects::EffectValuesDiffer(strength, glow.GetStrength(), kGlowStrengthDecimals,
                                           static_cast<float>(kGlowStrengthTolerance))) {
        m_changedGroup = CGLGlowShader::kStrengthGroup;
        return true;
    }
    const auto colour = glow.GetColour();
    if (m_colour->EffectiveColour() != CColourSwatch::FromComponents(colour[0], colour[1], colour[2])) {
        m_changedGroup = CGLGlowShader::kColourGroup;
        return true;
    }
    return false;
}

void CGLSLGlowDlg::WriteToEffect()
{
    CGLGlowShader* glow = Glow();
    if (!glow || !EditableNow(*glow)) {
        return;
    }
    const bool changed = DetectChange(*glow);
    glow->SetSoftness(static_cast<int32_t>(m_softness->value()));
    glow->SetSpecBias(m_bias->value());
    glow->SetStrengthSteps(static_cast<int32_t>(m_strength->value()));
    glow->SetStrength(static_cast<float>(m_strength->value() * kStrengthScale));
    const uint32_t colour = m_colour->EffectiveColour();
    glow->SetColour(CColourSwatch::Red(colour), CColourSwatch::Green(colour), CColourSwatch::Blue(colour));
    glow->SetGleam(m_gleam->isChecked());
    glow->SetNoCulling(m_gleam->isChecked());
    if (changed) {
        // Softness and gleam never make keys.
        glow->SetKey(m_changedGroup);
    }
}
