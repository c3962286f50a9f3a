#include "ui/properties/CameraPropPage.h"

#include "ui/StylePropSheet.h"
#include "ui/controls/SpinEditBase.h"

#include "document/TimelineDoc.h"
#include "models3d/cameras_lights/CameraPrimitive.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

using orvia::ui::CSpinEdit;

namespace {

struct CameraPageSpin
{
    const char* label;
    double minimum;
    double maximum;
    double step;
    double largeStep;
    int16_t decimals;
};
// In the order of CCameraPropPage::Field.
constexpr CameraPageSpin kCameraPageSpins[] = {
    {"FOV", 0.0, 180.0, 0.5, 1.0, 2},
    {"Interocular\nDistance", 0.0, 2.0, 0.001, 0.005, 3},
    {"Convergence", 0.001, 10000.0, 1.0, 5.0, 3},
    {"Aspect", 0.001, 2.0, 0.05, 0.5, 3},
    {"Near Clip", 0.001, 10000.0, 0.05, 1.0, 3},
    {"Far Clip", 0.001, 10000.0, 0.05, 1.0, 3},
};
constexpr double kCameraPageConvergenceStep = 0.01;
constexpr double kCameraPageConvergenceLargeStep = 0.05;
constexpr int32_t kCameraPagePerspectiveKind = 1;

} // namespace

CCameraPropPage::CCameraPropPage(CTimelineDoc* document, QWidget* parent) : QWidget(parent), m_document(document)
{
    setWindowTitle(QStringLiteral("Camera"));
    m_values = Defaults();
    // Until a camera is shown the switches keep their construction values.
    m_values.perspective = false;
    Build();
    Show();
}

CCameraPropPage::Values CCameraPropPage::Defaults()
{
    Values values;
    values.fieldOfView = CCameraPrimitive::GetDefaultFieldOfView();
    values.interocularDistance = CCameraPrimitive::GetDefaultInterocularDistance();
    values.convergence = CCameraPrimitive::GetDefaultConvergence();
    values.perspective = true;
    return values;
}

void CCameraPropPage::Build()
{
    auto* page = new QVBoxLayout(this);
    auto* projection = new QGroupBox(QStringLiteral("Projection"), this);
    auto* projectionLayout = new QHBoxLayout(projection);
    m_orthographic = new QRadioButton(QStringLiteral("Orthographic"), projection);
    m_perspective = new QRadioButton(QStringLiteral("Perspective"), projection);
    projectionLayout->addWidget(m_orthographic);
    projectionLayout->addWidget(m_perspective);
    auto* projectionGroup = new QButtonGroup(projection);
    projectionGroup->addButton(m_orthographic);
    projectionGroup->addButton(m_perspective);
    page->addWidget(projection);

    auto* type = new QGroupBox(QStringLiteral("Type"), this);
    auto* typeLayout = new QHBoxLayout(type);
    m_freeForm = new QRadioButton(QStringLiteral("Free Form"), type);
    m_target = new QRadioButton(QStringLiteral("Target"), type);
    typeLayout->addWidget(m_freeForm);
    typeLayout->addWidget(m_target);
    auto* typeGroup = new QButtonGroup(type);
    typeGroup->addButton(m_freeForm);
    typeGroup->addButton(m_target);
    page->addWidget(type);

    auto* lens = new QFormLayout();
    auto* stereo = new QGroupBox(QStringLiteral("Stereoscopy"), this);
    auto* stereoLayout = new QFormLayout(stereo);
    const double values[] = {m_values.fieldOfView, m_values.interocularDistance, m_values.convergence,
                             m_values.aspect, m_values.nearClip, m_values.farClip};
    for (int i = 0; i < kFieldCount; ++i) {
        const CameraPageSpin& spec = kCameraPageSpins[i];
        const bool stereoscopy = i == static_cast<int>(Field::InterocularDistance) ||
                                 i == static_cast<int>(Field::Convergence);
        auto* spin = new CSpinEdit(stereoscopy ? static_cast<QWidget*>(stereo) : this);
        spin->SetShortProperty1(spec.decimals);
        spin->SetParameters(spec.minimum, spec.maximum, values[i], spec.step, spec.largeStep);
        m_spins[i] = spin;
        (stereoscopy ? stereoLayout : lens)->addRow(QString::fromLatin1(spec.label), spin);
        const auto field = static_cast<Field>(i);
        connect(spin, &QDoubleSpinBox::valueChanged, this, [this, field](double value) { OnSpin(field, value); });
    }
    page->addLayout(lens);
    page->addWidget(stereo);
    page->addStretch(1);
    for (QRadioButton* button : {m_orthographic, m_perspective, m_freeForm, m_target})
        connect(button, &QRadioButton::clicked, this, [this] { OnChoice(); });
}

void CCameraPropPage::Load()
{
    CSceneGraph* scene = m_document ? m_document->GetCurrentScene() : nullptr;
    auto* camera = scene ? dynamic_cast<CCameraPrimitive*>(scene->GetCamera()) : nullptr;
    if (!camera) {
        m_values = Defaults();
        Show();
        return;
    }
    m_values.target = camera->GetTarget() != nullptr;
    m_values.fieldOfView = camera->GetFieldOfView();
    if (CNode* node = camera->GetOwnerNode()) {
        if (CAnimationState* state = node->GetCurrentAnimationState())
            m_values.fieldOfView = state->GetAttribute(orvia::attr::Focus, true);
    }
    m_values.interocularDistance = camera->GetInterocularDistance();
    m_values.convergence = camera->GetConvergence();
    m_values.aspect = camera->GetShownAspect();
    m_values.automaticAspect = camera->IsAspectAutomatic();
    m_values.nearClip = camera->GetNearPlane();
    m_values.farClip = camera->GetFarPlane();
    m_values.perspective = camera->GetProjectionKind() == kCameraPagePerspectiveKind;
    Show();
}

void CCameraPropPage::Show()
{
    m_showing = true;
    m_perspective->setChecked(m_values.perspective);
    m_orthographic->setChecked(!m_values.perspective);
    m_target->setChecked(m_values.target);
    m_freeForm->setChecked(!m_values.target);
    Spin(Field::FieldOfView)->Enable(m_values.perspective);
    // The convergence lies between the clipping planes.
    Spin(Field::Convergence)
        ->SetParameters(m_values.nearClip, m_values.farClip, m_values.convergence, kCameraPageConvergenceStep,
                        kCameraPageConvergenceLargeStep);
    const double values[] = {m_values.fieldOfView, m_values.interocularDistance, m_values.convergence,
                             m_values.aspect, m_values.nearClip, m_values.farClip};
    for (int i = 0; i < kFieldCount; ++i)
        m_spins[i]->SetValue(values[i]);
    m_showing = false;
}

void CCameraPropPage::OnSpin(Field field, double value)
{
    if (m_showing)
        return;
    switch (field) {
    case Field::FieldOfView: m_values.fieldOfView = value; break;
    case Field::InterocularDistance: m_values.interocularDistance = value; break;
    case Field::Convergence: m_values.convergence = value; break;
    case Field::Aspect:
        m_values.aspect = value;
        m_values.automaticAspect = false;
        break;
    case Field::NearClip:
        m_values.nearClip = value;
        if (value >= m_values.convergence)
            m_values.convergence = value;
        break;
    case Field::FarClip:
        m_values.farClip = value;
        if (value <= m_values.convergence)
            m_values.convergence = value;
        break;
    }
    if (field == Field::NearClip || field == Field::FarClip) {
        m_showing = true;
        Spin(Field::Convergence)
            ->SetParameters(m_values.nearClip, m_values.farClip, m_values.convergence, kCameraPageConvergenceStep,
                            kCameraPageConvergenceLargeStep);
        m_showing = false;
    }
    Report(kValueCode);
}

void CCameraPropPage::OnChoice()
{
    if (m_showing)
        return;
    m_values.perspective = m_perspective->isChecked();
    m_values.target = m_target->isChecked();
    Report(kChoiceCode);
    // The view has applied the choice: show the camera as it is now.
    Load();
}

void CCameraPropPage::Report(int32_t code)
{
    for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
        if (auto* sheet = dynamic_cast<CStylePropSheet*>(up)) {
            sheet->Report(this, code);
            return;
        }
    }
}
