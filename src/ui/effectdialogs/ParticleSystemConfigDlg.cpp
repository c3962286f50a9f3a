#include "ui/effectdialogs/ParticleSystemConfigDlg.h"

#include "ui/dialogs/MyFileDialog.h"

#include "effects/EffectValues.h"
#include "effects/particles/ParticlePresets.h"
#include "effects/particles/ParticleSystem.h"
#include "models3d/cameras_lights/LightPrimitive.h"
#include "platform/prompt/PromptService.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "ui/controls/SpinEditBase.h"
#include "ui/effectdialogs/ColourSwatch.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

using orvia::effects::ParticleParam;

// A spin edit's range and steps.
struct ParticleFieldRange
{
    int id;
    double minimum;
    double maximum;
    double step;
    double coarseStep;
};

constexpr ParticleFieldRange kParticleFieldRanges[] = {
    {CParticleSystemConfigDlg::kSizeId, 0.001, 1.0, 0.01, 0.05},
    {CParticleSystemConfigDlg::kCountId, 0.0, 5000.0, 1.0, 5.0},
    {CParticleSystemConfigDlg::kDecayId, 0.01, 10.0, 0.01, 1.0},
    {CParticleSystemConfigDlg::kVelocityXId, -10.0, 10.0, 0.1, 1.0},
    {CParticleSystemConfigDlg::kVelocityYId, -10.0, 10.0, 0.1, 1.0},
    {CParticleSystemConfigDlg::kVelocityZId, -10.0, 10.0, 0.1, 1.0},
    {CParticleSystemConfigDlg::kHeightId, 0.0, 6.0, 0.01, 1.0},
    {CParticleSystemConfigDlg::kWidthId, 0.0, 6.0, 0.01, 1.0},
    {CParticleSystemConfigDlg::kForceXId, -1.0, 1.0, 0.01, 0.1},
    {CParticleSystemConfigDlg::kForceYId, -1.0, 1.0, 0.01, 0.1},
    {CParticleSystemConfigDlg::kForceZId, -1.0, 1.0, 0.01, 0.1},
    {CParticleSystemConfigDlg::kOffsetXId, -2.0, 2.0, 0.01, 1.0},
    {CParticleSystemConfigDlg::kOffsetYId, -2.0, 2.0, 0.01, 1.0},
    {CParticleSystemConfigDlg::kOffsetZId, -2.0, 2.0, 0.01, 1.0},
};

// The decay is shown in hundredths, the force in tenths.
constexpr double kParticleDecayShown = 100.0;
constexpr double kParticleForceShown = 10.0;
constexpr int kParticleFieldDecimals = 3;
constexpr float kParticleTolerance = 0.0001f;

bool ParticleValuesDiffer(double shown, float held)
{
    return orvia::effects::EffectValuesDiffer(static_cast<float>(shown), held, kParticleFieldDecimals,
                                              kParticleTolerance);
}

} // namespace

CParticleSystemConfigDlg::CParticleSystemConfigDlg(QWidget* parent) : CEffectDialog(parent)
{
    auto* layout = new QVBoxLayout(this);

    auto* properties = new QGroupBox(tr("Properties"), this);
    auto* propertiesForm = new QFormLayout(properties);
    AddField(*propertiesForm, tr("Size"), kSizeId, kParticleFieldDecimals);
    AddField(*propertiesForm, tr("Decay"), kDecayId, 2);
    AddField(*propertiesForm, tr("Count"), kCountId, 0);
    layout->addWidget(properties);

    auto* velocity = new QGroupBox(tr("Velocity"), this);
    auto* velocityForm = new QFormLayout(velocity);
    const std::pair<int, int> axes[] = {{kVelocityXId, kSignedXId}, {kVelocityYId, kSignedYId}, {kVelocityZId, kSignedZId}};
    const QString axisNames[] = {tr("X"), tr("Y"), tr("Z")};
    for (int axis = 0; axis < 3; ++axis) {
        auto* row = new QWidget(velocity);
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        QDoubleSpinBox* field = MakeField(axes[axis].first, 2);
        field->setParent(row);
        rowLayout->addWidget(field);
        rowLayout->addWidget(AddBox(tr("+/-"), axes[axis].second, row));
        velocityForm->addRow(axisNames[axis], row);
    }
    layout->addWidget(velocity);

    auto* force = new QGroupBox(tr("External Force"), this);
    auto* forceForm = new QFormLayout(force);
    AddField(*forceForm, tr("X"), kForceXId, 2);
    AddField(*forceForm, tr("Y"), kForceYId, 2);
    AddField(*forceForm, tr("Z"), kForceZId, 2);
    layout->addWidget(force);

    auto* emitter = new QGroupBox(tr("Emitter"), this);
    auto* emitterForm = new QFormLayout(emitter);
    emitterForm->addRow(AddBox(tr("Render Emitter"), kRenderEmitterId, emitter));
    AddField(*emitterForm, tr("Height"), kHeightId, 2);
    AddField(*emitterForm, tr("Width"), kWidthId, 2);
    AddField(*emitterForm, tr("XOffset"), kOffsetXId, 2);
    AddField(*emitterForm, tr("YOffset"), kOffsetYId, 2);
    AddField(*emitterForm, tr("ZOffset"), kOffsetZId, 2);
    emitterForm->addRow(AddBox(tr("Enabled"), kEnabledId, emitter));
    layout->addWidget(emitter);

    auto* appearance = new QGroupBox(tr("Appearance"), this);
    auto* appearanceForm = new QFormLayout(appearance);
    auto* sourceRow = new QWidget(appearance);
    auto* sourceLayout = new QHBoxLayout(sourceRow);
    sourceLayout->setContentsMargins(0, 0, 0, 0);
    m_source = new QLineEdit(sourceRow);
    m_source->setObjectName(QString::number(kSourceId));
    m_browse = new QPushButton(QStringLiteral("..."), sourceRow);
    m_browse->setObjectName(QString::number(kBrowseId));
    sourceLayout->addWidget(m_source);
    sourceLayout->addWidget(m_browse);
    appearanceForm->addRow(tr("Source"), sourceRow);
    m_colour = new CColourSwatch(appearance);
    m_colour->setObjectName(QString::number(kColourId));
    m_colour->SetColourMode(true);
    m_colour->SetOnChanged([this] { OnControlChanged(); });
    appearanceForm->addRow(tr("Color"), m_colour);
    appearanceForm->addRow(AddBox(tr("Auto-Adjust\nLight Color"), kAutoAdjustId, appearance));
    layout->addWidget(appearance);

    connect(m_source, &QLineEdit::editingFinished, this, [this] { OnKillFocusSource(); });
    connect(m_browse, &QPushButton::clicked, this, [this] { OnBrowseSource(); });
}

QDoubleSpinBox* CParticleSystemConfigDlg::MakeField(int id, int decimals)
{
    QDoubleSpinBox* spin = MakeSpinEdit(id, decimals);
    for (const ParticleFieldRange& range : kParticleFieldRanges) {
        if (range.id == id) {
            SetParameters(*spin, range.minimum, range.maximum, range.minimum, range.step, range.coarseStep);
        }
    }
    m_fields.emplace_back(id, spin);
    return spin;
}

QDoubleSpinBox* CParticleSystemConfigDlg::AddField(QFormLayout& form, const QString& label, int id, int decimals)
{
    QDoubleSpinBox* spin = MakeField(id, decimals);
    form.addRow(label, spin);
    return spin;
}

QCheckBox* CParticleSystemConfigDlg::AddBox(const QString& label, int id, QWidget* parent)
{
    auto* box = new QCheckBox(label, parent);
    box->setObjectName(QString::number(id));
    connect(box, &QCheckBox::toggled, this, [this] { OnControlChanged(); });
    m_boxes.emplace_back(id, box);
    return box;
}

QDoubleSpinBox* CParticleSystemConfigDlg::Field(int id) const
{
    for (const auto& [fieldId, field] : m_fields) {
        if (fieldId == id) {
            return field;
        }
    }
    return nullptr;
}

QCheckBox* CParticleSystemConfigDlg::Box(int id) const
{
    for (const auto& [boxId, box] : m_boxes) {
        if (boxId == id) {
            return box;
        }
    }
    return nullptr;
}

CParticleSystem* CParticleSystemConfigDlg::Particles() const
{
    return dynamic_cast<CParticleSystem*>(GetEffect());
}

bool CParticleSystemConfigDlg::EditableNow(const CParticleSystem& particles) const
{
    CPrimitive* owner = particles.GetOwner();
    CNode* node = particles.GetOwnerNode();
    // The start frame is a timeline frame, as the system's keys are.
    return owner && node && particles.GetStartFrame() <= owner->GetCurrentFrame();
}

void CParticleSystemConfigDlg::ShowSource(const QString& source)
{
    m_shownSource = source.isEmpty() || source == CParticleSystem::kBuiltInSource ? QString::fromLatin1(kDefaultSource)
                                                                                   : source;
    const QSignalBlocker quiet(m_source);
    m_source->setText(m_shownSource);
}

void CParticleSystemConfigDlg::FillFromEffect()
{
    CParticleSystem* particles = Particles();
    if (!particles) {
        return;
    }
    const bool editable = EditableNow(*particles);
    for (QWidget* child : findChildren<QWidget*>()) {
        child->setEnabled(editable);
    }
    // The swatch stays usable, with the groups that hold it.
    for (QWidget* widget = m_colour; widget && widget != this; widget = widget->parentWidget()) {
        widget->setEnabled(true);
    }
    particles->InterpolateKeys();
    const auto speed = particles->GetSpeed();
    const auto offset = particles->GetOffset();
    const auto push = particles->GetForce();
    const std::pair<int, double> values[] = {
        {kSizeId, particles->GetSize()},
        {kCountId, particles->GetCount()},
        {kDecayId, particles->GetDecay() * kParticleDecayShown},
        {kVelocityXId, speed[0]},
        {kVelocityYId, speed[1]},
        {kVelocityZId, speed[2]},
        {kHeightId, particles->GetEmitterHeight()},
        {kWidthId, particles->GetEmitterWidth()},
        {kForceXId, push[0] * kParticleForceShown},
        {kForceYId, push[1] * kParticleForceShown},
        {kForceZId, push[2] * kParticleForceShown},
        {kOffsetXId, offset[0]},
        {kOffsetYId, offset[1]},
        {kOffsetZId, offset[2]},
    };
    for (const auto& [id, value] : values) {
        for (const ParticleFieldRange& range : kParticleFieldRanges) {
            if (range.id == id) {
                // Every field but the count steps faster while its arrow is held.
                if (auto* spin = dynamic_cast<orvia::ui::CSpinEditBase*>(Field(id))) {
                    spin->SetShortProperty2(id == kCountId ? 0 : 1);
                }
                SetParameters(*Field(id), range.minimum, range.maximum, value, range.step, range.coarseStep);
            }
        }
    }
    const auto sign = particles->GetSigned();
    const std::pair<int, bool> flags[] = {
        {kSignedXId, sign[0]},
        {kSignedYId, sign[1]},
        {kSignedZId, sign[2]},
        {kRenderEmitterId, particles->GetDrawObjectFlag()},
        {kAutoAdjustId, particles->GetAutoAdjust()},
        {kEnabledId, particles->GetRegenerate()},
    };
    for (const auto& [id, on] : flags) {
        const QSignalBlocker quiet(Box(id));
        Box(id)->setChecked(on);
    }
    const auto colour = particles->GetColour();
    m_colour->SetColour(CColourSwatch::FromComponents(colour[0], colour[1], colour[2]));
    Box(kAutoAdjustId)->setVisible(dynamic_cast<CLightPrimitive*>(particles->GetOwner()) != nullptr);
    ShowSource(particles->GetTextureSource());
}

std::vector<int32_t> CParticleSystemConfigDlg::DetectChangedParameters(CParticleSystem& particles) const
{
    using namespace orvia::effects;
    particles.InterpolateKeys();
    std::vector<int32_t> changed;
    const auto speed = particles.GetSpeed();
    const auto offset = particles.GetOffset();
    const auto push = particles.GetForce();
    const auto colour = particles.GetColour();
    auto check = [&](int32_t param, int id, float held) {
        if (ParticleValuesDiffer(Field(id)->value(), held)) {
            changed.push_back(param);
        }
    };
    check(kParticleSize, kSizeId, particles.GetSize());
    check(kParticleSpeedX, kVelocityXId, speed[0]);
    check(kParticleSpeedY, kVelocityYId, speed[1]);
    check(kParticleSpeedZ, kVelocityZId, speed[2]);
    check(kParticleOffsetX, kOffsetXId, offset[0]);
    check(kParticleOffsetY, kOffsetYId, offset[1]);
    check(kParticleOffsetZ, kOffsetZId, offset[2]);
    if (m_colour->EffectiveColour() != CColourSwatch::FromComponents(colour[0], colour[1], colour[2])) {
        changed.push_back(kParticleColour);
    }
    check(kParticleEmitterHeight, kHeightId, particles.GetEmitterHeight());
    check(kParticleEmitterWidth, kWidthId, particles.GetEmitterWidth());
    if (Box(kEnabledId)->isChecked() != particles.GetRegenerate()) {
        changed.push_back(kParticleRegenerate);
    }
    check(kParticleForceX, kForceXId, static_cast<float>(push[0] * kParticleForceShown));
    check(kParticleForceY, kForceYId, static_cast<float>(push[1] * kParticleForceShown));
    check(kParticleForceZ, kForceZId, static_cast<float>(push[2] * kParticleForceShown));
    return changed;
}

void CParticleSystemConfigDlg::WriteToEffect()
{
    CParticleSystem* particles = Particles();
    if (!particles || !EditableNow(*particles)) {
        return;
    }
    // Every parameter that changed is keyed: two changes before one apply
    // both reach the keys.
    m_keyed = DetectChangedParameters(*particles);
    particles->SetSize(static_cast<float>(Field(kSizeId)->value()));
    particles->SetDecay(static_cast<float>(Field(kDecayId)->value() / kParticleDecayShown));
    particles->SetSpeed(static_cast<float>(Field(kVelocityXId)->value()),
                        static_cast<float>(Field(kVelocityYId)->value()),
                        static_cast<float>(Field(kVelocityZId)->value()));
    particles->SetEmitterHeight(static_cast<float>(Field(kHeightId)->value()));
    particles->SetEmitterWidth(static_cast<float>(Field(kWidthId)->value()));
    particles->SetForce(static_cast<float>(Field(kForceXId)->value() / kParticleForceShown),
                        static_cast<float>(Field(kForceYId)->value() / kParticleForceShown),
                        static_cast<float>(Field(kForceZId)->value() / kParticleForceShown));
    particles->SetOffset(static_cast<float>(Field(kOffsetXId)->value()),
                         static_cast<float>(Field(kOffsetYId)->value()),
                         static_cast<float>(Field(kOffsetZId)->value()));
    particles->SetSigned(Box(kSignedXId)->isChecked(), Box(kSignedYId)->isChecked(), Box(kSignedZId)->isChecked());
    particles->SetDrawObjectFlag(Box(kRenderEmitterId)->isChecked());
    particles->SetAutoAdjust(Box(kAutoAdjustId)->isChecked());
    particles->SetRegenerate(Box(kEnabledId)->isChecked());
    const uint32_t colour = m_colour->EffectiveColour();
    particles->SetColour(CColourSwatch::Red(colour), CColourSwatch::Green(colour), CColourSwatch::Blue(colour));
    const auto count = static_cast<int32_t>(Field(kCountId)->value());
    if (count != particles->GetCount()) {
        particles->SetCount(count);
        particles->ResetParticles(false);
    }
    for (const int32_t param : m_keyed) {
        particles->SetKey(param);
    }
}

void CParticleSystemConfigDlg::OnKillFocusSource()
{
    CParticleSystem* particles = Particles();
    if (!particles || m_source->text() == m_shownSource) {
        return;
    }
    const QString text = m_source->text();
    if (text.isEmpty()) {
        particles->SetTextureSource(orvia::effects::DefaultParticleSource(particles->GetPreset()));
        particles->LoadTexture(particles->GetTextureSource());
        ShowSource(particles->GetTextureSource());
        return;
    }
    QFile test(text);
    if (!test.open(QIODevice::ReadOnly)) {
        orvia::ServiceOrDefault<orvia::PromptService>().Prompt(orvia::PromptRequest::FromType(
            QString::fromLatin1(kTextureNotFound).replace(QStringLiteral("%s"), text),
            orvia::MB_OK | orvia::MB_ICONEXCLAMATION));
        ShowSource(particles->GetTextureSource());
        return;
    }
    test.close();
    particles->SetTextureSource(text);
    particles->LoadTexture(text);
    ShowSource(text);
}

void CParticleSystemConfigDlg::OnBrowseSource()
{
    const QString current = m_source->text();
    const QString chosen =
        m_chooser ? m_chooser(current)
                  : CMyFileDialog::ChooseFile(this, CMyFileDialog::kKindGraphic, current, QString(), tr(kBrowseTitle));
    if (chosen.isEmpty()) {
        return;
    }
    m_source->setText(chosen);
    OnKillFocusSource();
}
