#include "ui/effectdialogs/SoftMaskDlg.h"

#include "effects/softmask/SoftMaskEffect.h"
#include "scene/primitive/Primitive.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

using namespace orvia::effects::softmask;

namespace {

struct FieldInfo
{
    const char* label;
    double minimum;
    double maximum;
    double step;
    double coarseStep;
    double resetValue;
};

constexpr FieldInfo kFieldInfo[CSoftMaskDlg::kFieldCount] = {
    {"Progress", -300, 300, 0.1, 0.5, 0.0},  {"Width", 0, 3, 0.01, 0.05, 0.0},
    {"Blank", -300, 300, 0.1, 0.5, 0.0},     {"X Center", -360, 360, 0.1, 0.5, 0.5},
    {"Y Center", -360, 360, 0.1, 0.5, 0.5},  {"Direction", -360, 360, 0.1, 0.5, 0.0},
};
constexpr int kFieldDecimals = 3;
// The control ids of the fields, in field order.
constexpr int kFieldIds[CSoftMaskDlg::kFieldCount] = {1, 2, 4, 8, 16, 32};

} // namespace

CSoftMaskDlg::CSoftMaskDlg(QWidget* parent) : CEffectDialog(parent)
{
    setWindowTitle(QStringLiteral("Soft Mask Controls"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    for (int i = 0; i < kFieldCount; ++i) {
        const FieldInfo& info = kFieldInfo[i];
        m_fields[i] = MakeSpinEdit(kFieldIds[i], kFieldDecimals);
        SetParameters(*m_fields[i], info.minimum, info.maximum, info.resetValue, info.step, info.coarseStep);
        m_resets[i] = new QPushButton(QString::fromLatin1(info.label), this);
        QDoubleSpinBox* field = m_fields[i];
        const double reset = info.resetValue;
        connect(m_resets[i], &QPushButton::clicked, this, [field, reset] { field->setValue(reset); });
        grid->addWidget(m_resets[i], i, 0);
        grid->addWidget(m_fields[i], i, 1);
    }
    layout->addLayout(grid);
    auto* smooth = new QGroupBox(QStringLiteral("Smooth"), this);
    auto* switches = new QVBoxLayout(smooth);
    m_mirror = MakeBox(QStringLiteral("Mirror"));
    m_invert = MakeBox(QStringLiteral("Invert"));
    m_enabled = MakeBox(QStringLiteral("Enabled"));
    for (QCheckBox* box : {m_mirror, m_invert, m_enabled}) {
        switches->addWidget(box);
    }
    layout->addWidget(smooth);
    m_optimalDepth = MakeBox(QStringLiteral("Force Optimal Depth"));
    m_postRender = MakeBox(QStringLiteral("Post Render"));
    m_sceneDepth = MakeBox(QStringLiteral("Composite Scene Depth"));
    m_averageColour = MakeBox(QStringLiteral("Average Scene Color"));
    m_colourMode = new QComboBox(this);
    m_colourMode->addItems({QStringLiteral("Cardinal"), QStringLiteral("Ordinal"), QStringLiteral("Compass")});
    connect(m_colourMode, &QComboBox::currentIndexChanged, this, [this] { OnControlChanged(); });
    for (QWidget* widget : std::initializer_list<QWidget*>{m_optimalDepth, m_postRender, m_sceneDepth,
                                                           m_averageColour, m_colourMode}) {
        layout->addWidget(widget);
    }
    UpdateEnabling();
}

QCheckBox* CSoftMaskDlg::MakeBox(const QString& text)
{
    auto* box = new QCheckBox(text, this);
    connect(box, &QCheckBox::toggled, this, [this] {
        UpdateEnabling();
        OnControlChanged();
    });
    return box;
}

void CSoftMaskDlg::UpdateEnabling()
{
    const bool on = m_enabled->isChecked();
    for (QDoubleSpinBox* field : m_fields) {
        field->setEnabled(on);
    }
    m_mirror->setEnabled(on);
    m_invert->setEnabled(on);
    m_colourMode->setEnabled(m_averageColour->isChecked());
}

void CSoftMaskDlg::FillFromEffect()
{
    auto* mask = dynamic_cast<CSoftMaskEffect*>(GetEffect());
    if (!mask) {
        return;
    }
    mask->LoadParameters(-1);
    const CSoftMaskEffect::Values& v = mask->GetValues();
    const double values[kFieldCount] = {v.progress, v.width, v.blank, v.centreX, v.centreY, v.direction};
    for (int i = 0; i < kFieldCount; ++i) {
        const FieldInfo& info = kFieldInfo[i];
        SetParameters(*m_fields[i], info.minimum, info.maximum, values[i], info.step, info.coarseStep);
    }
    const uint32_t options = mask->GetOptions();
    const std::pair<QCheckBox*, bool> states[] = {
        {m_mirror, v.mirror != 0},
        {m_invert, v.invert != 0},
        {m_enabled, v.enabled},
        {m_optimalDepth, (options & kOptionForceOptimalDepth) != 0},
        {m_postRender, mask->GetRenderPass() == CSoftMaskEffect::kPassAfterScene},
        {m_sceneDepth, (options & kOptionCompositeDepth) != 0},
        {m_averageColour, (options & kOptionAverageColour) != 0},
    };
    for (const auto& [box, checked] : states) {
        box->setChecked(checked);
    }
    m_colourMode->setCurrentIndex(mask->GetColourModeIndex());
    UpdateEnabling();
}

void CSoftMaskDlg::WriteToEffect()
{
    auto* mask = dynamic_cast<CSoftMaskEffect*>(GetEffect());
    if (!mask) {
        return;
    }
    mask->SetOption(kOptionForceOptimalDepth, m_optimalDepth->isChecked());
    mask->SetOption(kOptionCompositeDepth, m_sceneDepth->isChecked());
    mask->SetOption(kOptionAverageColour, m_averageColour->isChecked());
    mask->SetPostRender(m_postRender->isChecked());
    mask->SetColourModeIndex(m_colourMode->currentIndex());

    CSoftMaskEffect::Values values;
    values.progress = static_cast<float>(m_fields[kProgressField]->value());
    values.width = static_cast<float>(m_fields[kWidthField]->value());
    values.blank = static_cast<float>(m_fields[kBlankField]->value());
    values.centreX = static_cast<float>(m_fields[kCentreXField]->value());
    values.centreY = static_cast<float>(m_fields[kCentreYField]->value());
    values.direction = static_cast<float>(m_fields[kDirectionField]->value());
    values.mirror = m_mirror->isChecked() ? 1 : 0;
    values.invert = m_invert->isChecked() ? 1 : 0;
    values.enabled = m_enabled->isChecked();
    const int32_t frame = mask->GetOwner()->GetCurrentFrame();
    const int32_t changed = mask->FindChangedParameter(values, frame);
    mask->SetValues(values);
    if (changed != CSoftMaskEffect::kNoneChanged) {
        mask->SetKey(changed, frame);
    }
}
