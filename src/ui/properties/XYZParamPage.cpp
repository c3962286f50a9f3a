#include "ui/properties/XYZParamPage.h"

#include "ui/StylePropSheet.h"
#include "ui/controls/SpinEditBase.h"
#include "ui/properties/DlgControls.h"
#include "ui/properties/XYZParamPagePrivate.h"

#include "document/TimelineDoc.h"
#include "platform/registry/RegistryStore.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/LightRole.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <cstdlib>

using orvia::ui::CSpinEdit;

namespace {

// Spin ranges: minimum, maximum, step, large step.
struct XYZPageRange
{
    double minimum;
    double maximum;
    double step;
    double largeStep;
};
constexpr XYZPageRange kXYZPageLinearRange = {-9999.0, 9999.0, 0.1, 1.0};
constexpr XYZPageRange kXYZPageRotationRange = {-9720.0, 9720.0, 1.0, 45.0};
constexpr XYZPageRange kXYZPageSpinsRange = {-100.0, 100.0, 1.0, 45.0};
constexpr int16_t kXYZPageLinearDecimals = 3;
constexpr int16_t kXYZPageRotationDecimals = 2;

// "XY VIEW ADJUST": the amounts the shown values are shifted by.
constexpr double kXYZPageAdjustPositionY = 0.009;
constexpr double kXYZPageAdjustScaleY = 1.0 - 0.998;
constexpr double kXYZPageAdjustScaleX = 1.0 - 0.999;

constexpr const char* kXYZPageAxisNames[] = {"X", "Y", "Z"};
constexpr int kXYZPageRotationIds[] = {CXYZParamPage::kRotationX, CXYZParamPage::kRotationY,
                                       CXYZParamPage::kRotationZ};
constexpr int kXYZPagePositionIds[] = {CXYZParamPage::kPositionX, CXYZParamPage::kPositionY,
                                       CXYZParamPage::kPositionZ};
constexpr int kXYZPageScaleIds[] = {CXYZParamPage::kScaleX, CXYZParamPage::kScaleY, CXYZParamPage::kScaleZ};
constexpr int kXYZPageCentreIds[] = {CXYZParamPage::kCentreX, CXYZParamPage::kCentreY, CXYZParamPage::kCentreZ};
constexpr int kXYZPageStepIds[] = {CXYZParamPage::kStepX, CXYZParamPage::kStepY, CXYZParamPage::kStepZ};
constexpr int kXYZPageAlignPositionCount = 9;
constexpr int kXYZPageAlignCentreCount = 10;
constexpr const char* kXYZPageAlignNames[] = {"L", "M", "R", "T", "M", "B", "F", "M", "B", "BL"};

// The controls each group shows and hides (ended by 0).
constexpr unsigned kXYZPageRotateControls[] = {1346, 1311, 1233, 1241, 4216, 4217, 4218, 5573, 5574, 5575, 4220,
                                               4221, 4222, 4223, 4224, 4225, 1242, 5674, 4219, 0};
constexpr unsigned kXYZPagePositionControls[] = {1347, 1309, 1310, 1315, 4213, 4214, 4215, 5361,
                                                 5362, 5363, 5364, 5365, 5366, 2023, 0};
constexpr unsigned kXYZPagePositionDepthAlign[] = {5367, 5368, 5369, 0};
constexpr unsigned kXYZPageScaleControls[] = {1348, 1313, 1314, 1312, 4210, 4211, 4212, 1340, 0};
constexpr unsigned kXYZPageCentreControls[] = {1363, 1316, 1321, 1322, 5050, 5051, 5052, 1343, 5370,
                                               5371, 5372, 5373, 5374, 5375, 5376, 5377, 5378, 5379, 0};
constexpr const unsigned* kXYZPageGroupControls[] = {kXYZPageRotateControls, kXYZPagePositionControls,
                                                     kXYZPageScaleControls, kXYZPageCentreControls};
constexpr int kXYZPageResetScaleZ = CXYZParamPage::kResetScaleX + 2;

CSpinEdit* XYZPageSpin(QWidget* parent, int id, const XYZPageRange& range, int16_t decimals, double value)
{
    auto* spin = new CSpinEdit(parent);
    orvia::ui::SetDlgControlId(spin, id);
    spin->SetShortProperty1(decimals);
    spin->SetShortProperty2(1);
    spin->SetParameters(range.minimum, range.maximum, value, range.step, range.largeStep);
    return spin;
}

QPushButton* XYZPageButton(QWidget* parent, const QString& text, int id)
{
    auto* button = new QPushButton(text, parent);
    orvia::ui::SetDlgControlId(button, id);
    return button;
}

bool XYZPageHasFocus(const QWidget* control)
{
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == control || control->isAncestorOf(focus));
}

bool XYZPageUsable(double value)
{
    return value != 0.0 && std::isfinite(value);
}

} // namespace

CXYZParamPage::CXYZParamPage(CTimelineDoc* document, QWidget* parent)
    : QWidget(parent), m_document(document), m_controls(std::make_unique<Controls>())
{
    setWindowTitle(QStringLiteral("XYZ"));
    Build();
    ConnectEdits();
    ShowValues();
}

CXYZParamPage::~CXYZParamPage() = default;

QWidget* CXYZParamPage::Control(int id) const
{
    return orvia::ui::FindDlgControl(this, id);
}

void CXYZParamPage::Build()
{
    Controls& c = *m_controls;
    auto* page = new QVBoxLayout(this);
    const char* captions[] = {"Rotate", "Position", "Scale", "Center"};
    const int groupIds[] = {kRotateGroup, kPositionGroup, kScaleGroup, kCentreGroup};
    QGridLayout* grids[4] = {};
    for (int group = 0; group < 4; ++group) {
        c.groups[group] = new QGroupBox(QString::fromLatin1(captions[group]), this);
        orvia::ui::SetDlgControlId(c.groups[group], groupIds[group]);
        grids[group] = new QGridLayout(c.groups[group]);
        page->addWidget(c.groups[group]);
    }
    for (int axis = 0; axis < 3; ++axis) {
        const QString name = QString::fromLatin1(kXYZPageAxisNames[axis]);
        QGroupBox* rotate = c.groups[kXYZGroupRotate];
        c.rotation[axis] = XYZPageSpin(rotate, kXYZPageRotationIds[axis], kXYZPageRotationRange,
                                       kXYZPageRotationDecimals, m_values.rotation[axis]);
        grids[kXYZGroupRotate]->addWidget(c.rotation[axis], axis, 0);
        grids[kXYZGroupRotate]->addWidget(XYZPageButton(rotate, name, kResetRotationX + axis), axis, 1);
        c.steps[axis] = new QLineEdit(rotate);
        orvia::ui::SetDlgControlId(c.steps[axis], kXYZPageStepIds[axis]);
        grids[kXYZGroupRotate]->addWidget(c.steps[axis], axis, 2);
        grids[kXYZGroupRotate]->addWidget(XYZPageButton(rotate, QStringLiteral("+"), kStepXPlus + 2 * axis), axis, 3);
        grids[kXYZGroupRotate]->addWidget(XYZPageButton(rotate, QStringLiteral("-"), kStepXMinus + 2 * axis), axis, 4);

        QGroupBox* position = c.groups[kXYZGroupPosition];
        c.position[axis] = XYZPageSpin(position, kXYZPagePositionIds[axis], kXYZPageLinearRange,
                                       kXYZPageLinearDecimals, m_values.position[axis]);
        grids[kXYZGroupPosition]->addWidget(c.position[axis], axis, 0);
        grids[kXYZGroupPosition]->addWidget(XYZPageButton(position, name, kResetPositionX + axis), axis, 1);

        QGroupBox* scale = c.groups[kXYZGroupScale];
        c.scale[axis] = XYZPageSpin(scale, kXYZPageScaleIds[axis], kXYZPageLinearRange, kXYZPageLinearDecimals,
                                    m_values.scale[axis]);
        grids[kXYZGroupScale]->addWidget(c.scale[axis], axis, 0);
        grids[kXYZGroupScale]->addWidget(XYZPageButton(scale, name, kResetScaleX + axis), axis, 1);

        QGroupBox* centre = c.groups[kXYZGroupCentre];
        c.centre[axis] = XYZPageSpin(centre, kXYZPageCentreIds[axis], kXYZPageLinearRange, kXYZPageLinearDecimals,
                                     m_values.centre[axis]);
        grids[kXYZGroupCentre]->addWidget(c.centre[axis], axis, 0);
        grids[kXYZGroupCentre]->addWidget(XYZPageButton(centre, name, kResetCentreX + axis), axis, 1);
    }
    QGroupBox* rotate = c.groups[kXYZGroupRotate];
    c.spins = XYZPageSpin(rotate, kSpins, kXYZPageSpinsRange, 1, m_values.spins);
    grids[kXYZGroupRotate]->addWidget(c.spins, 3, 0);
    grids[kXYZGroupRotate]->addWidget(XYZPageButton(rotate, QStringLiteral("Spins"), kResetSpins), 3, 1);
    c.shortPath = new QCheckBox(QStringLiteral("Use Short Path"), rotate);
    orvia::ui::SetDlgControlId(c.shortPath, kShortPath);
    grids[kXYZGroupRotate]->addWidget(c.shortPath, 3, 2, 1, 3);

    for (int i = 0; i < kXYZPageAlignPositionCount; ++i) {
        QPushButton* button = XYZPageButton(c.groups[kXYZGroupPosition], QString::fromLatin1(kXYZPageAlignNames[i]),
                                            kAlignPositionFirst + i);
        grids[kXYZGroupPosition]->addWidget(button, 4 + i / 3, 2 + i % 3);
        // Depth has no screen alignment: "F", "M", "B" stay disabled.
        if (i >= 6) {
            button->setEnabled(false);
            button->hide();
        }
    }
    c.lockAspect = new QCheckBox(QStringLiteral("Lock Aspect Ratio"), c.groups[kXYZGroupScale]);
    orvia::ui::SetDlgControlId(c.lockAspect, kLockAspect);
    c.lockAspect->setToolTip(QStringLiteral("Lock aspect ratio"));
    grids[kXYZGroupScale]->addWidget(c.lockAspect, 3, 0, 1, 2);
    for (int i = 0; i < kXYZPageAlignCentreCount; ++i) {
        QPushButton* button = XYZPageButton(c.groups[kXYZGroupCentre], QString::fromLatin1(kXYZPageAlignNames[i]),
                                            kAlignCentreFirst + i);
        grids[kXYZGroupCentre]->addWidget(button, 4 + i / 3, 2 + i % 3);
    }
    c.relative = new QCheckBox(QStringLiteral("Relative to Position"), c.groups[kXYZGroupCentre]);
    orvia::ui::SetDlgControlId(c.relative, kRelative);
    grids[kXYZGroupCentre]->addWidget(c.relative, 3, 0, 1, 2);

    page->addWidget(XYZPageButton(this, QStringLiteral("Reset to Default"), kResetToDefault));
    c.noDirection = new QLabel(QStringLiteral("Light shines in all directions"), this);
    orvia::ui::SetDlgControlId(c.noDirection, kNoDirectionLabel);
    c.noPosition = new QLabel(QStringLiteral("Light has a direction but no position"), this);
    orvia::ui::SetDlgControlId(c.noPosition, kNoPositionLabel);
    page->addWidget(c.noDirection);
    page->addWidget(c.noPosition);
    c.noDirection->hide();
    c.noPosition->hide();
    page->addStretch(1);
}

void CXYZParamPage::ConnectEdits()
{
    Controls& c = *m_controls;
    CSpinEdit* const* rows[] = {c.position, c.rotation, c.scale, c.centre};
    for (CSpinEdit* const* row : rows) {
        for (int axis = 0; axis < 3; ++axis) {
            CSpinEdit* spin = row[axis];
            const int id = spin->property(orvia::ui::kControlIdProperty).toInt();
            connect(spin, &QDoubleSpinBox::valueChanged, this, [this, id](double value) { OnValueEdited(id, value); });
        }
    }
    connect(c.spins, &QDoubleSpinBox::valueChanged, this, [this](double value) { OnValueEdited(kSpins, value); });
    connect(c.shortPath, &QCheckBox::clicked, this, [this](bool checked) {
        m_values.shortPath = checked;
        Report(orvia::attr::QuaternionRotation);
    });
    for (QCheckBox* box : {c.lockAspect, c.relative}) {
        connect(box, &QCheckBox::clicked, this, [this] {
            m_values.lockAspect = m_controls->lockAspect->isChecked();
            m_values.relative = m_controls->relative->isChecked();
            Report(kSwitchesCode);
        });
    }
    for (int axis = 0; axis < 3; ++axis) {
        connect(c.steps[axis], &QLineEdit::textEdited, this, [axis](const QString& text) {
            orvia::ServiceOrDefault<CRegistryStore>().WriteProfileString(QStringLiteral("Preferences"), StepSettingName(axis), text);
        });
    }
    auto onClick = [this](int id, std::function<void()> action) {
        if (auto* button = dynamic_cast<QPushButton*>(Control(id)))
            connect(button, &QPushButton::clicked, this, [action = std::move(action)] { action(); });
    };
    for (int axis = 0; axis < 3; ++axis) {
        onClick(kStepXPlus + 2 * axis, [this, axis] { OnStepButton(axis, true); });
        onClick(kStepXMinus + 2 * axis, [this, axis] { OnStepButton(axis, false); });
        onClick(kResetPositionX + axis, [this, axis] { ResetAttribute(orvia::attr::XPosition + axis); });
        onClick(kResetRotationX + axis, [this, axis] { ResetAttribute(orvia::attr::XRotation + axis); });
        onClick(kResetCentreX + axis, [this, axis] { ResetAttribute(orvia::attr::XCenter + axis); });
        onClick(kResetScaleX + axis, [this, axis] {
            ResetAttribute(orvia::attr::XScale + axis);
            if (!m_values.lockAspect)
                return;
            for (int other = 0; other < 3; ++other) {
                if (other != axis)
                    ResetAttribute(orvia::attr::XScale + other);
            }
        });
        onClick(kAlignPositionFirst + axis, [this, axis] { AlignPositions(axis, kAlignUnchanged); });
        onClick(kAlignPositionFirst + 3 + axis, [this, axis] { AlignPositions(kAlignUnchanged, axis); });
        onClick(kAlignCentreFirst + axis, [this, axis] { AlignCentres(axis, kAlignUnchanged, kAlignUnchanged); });
        onClick(kAlignCentreFirst + 3 + axis, [this, axis] { AlignCentres(kAlignUnchanged, axis, kAlignUnchanged); });
    }
    // Centre depth: front, middle, back (mode 3).
    const int32_t depthModes[] = {0, 1, 3};
    for (int i = 0; i < 3; ++i) {
        const int32_t mode = depthModes[i];
        onClick(kAlignCentreFirst + 6 + i, [this, mode] { AlignCentres(kAlignUnchanged, kAlignUnchanged, mode); });
    }
    onClick(kAlignCentreBaseline, [this] { AlignCentres(kAlignBaseline, kAlignBaseline, kAlignUnchanged); });
    onClick(kResetSpins, [this] { ResetAttribute(orvia::attr::QuaternionSpins); });
    onClick(kResetToDefault, [this] { OnReset(); });
}

// ---- values and reports ----

double CXYZParamPage::ReportedValue(int32_t code) const
{
    if (code >= orvia::attr::XPosition && code <= orvia::attr::ZPosition)
        return m_values.position[code];
    if (code >= orvia::attr::XRotation && code <= orvia::attr::ZRotation)
        return m_values.rotation[code - orvia::attr::XRotation];
    if (code >= orvia::attr::XScale && code <= orvia::attr::ZScale)
        return m_values.scale[code - orvia::attr::XScale];
    if (code >= orvia::attr::XCenter && code <= orvia::attr::ZCenter)
        return m_values.centre[code - orvia::attr::XCenter];
    if (code == orvia::attr::QuaternionSpins)
        return m_values.spins;
    if (code == orvia::attr::QuaternionRotation)
        return m_values.shortPath ? 1.0 : 0.0;
    return 0.0;
}

void CXYZParamPage::OnValueEdited(int id, double value)
{
    if (m_showing)
        return;
    for (int axis = 0; axis < 3; ++axis) {
        if (id == kXYZPagePositionIds[axis]) {
            m_values.position[axis] = value;
            Report(orvia::attr::XPosition + axis);
        } else if (id == kXYZPageRotationIds[axis]) {
            m_values.rotation[axis] = value;
            Report(orvia::attr::XRotation + axis);
        } else if (id == kXYZPageScaleIds[axis]) {
            OnScaleEdited(axis, value);
        } else if (id == kXYZPageCentreIds[axis]) {
            m_values.centre[axis] = value;
            Report(orvia::attr::XCenter + axis);
        }
    }
    if (id == kSpins) {
        m_values.spins = static_cast<int32_t>(value);
        Report(orvia::attr::QuaternionSpins);
    }
}

// The locked scale: the other axes follow by the old ratios. A ratio or a
// divisor of 0 is skipped, so a node scaled from 0 keeps finite scales.
void CXYZParamPage::OnScaleEdited(int axis, double value)
{
    double* scale = m_values.scale;
    if (!m_values.lockAspect) {
        scale[axis] = value;
        Report(orvia::attr::XScale + axis);
        return;
    }
    if (value == 0.0 || !std::isfinite(value))
        return;
    const double x = scale[0];
    const double y = scale[1];
    const double z = scale[2];
    auto ratio = [](double numerator, double denominator) {
        return denominator != 0.0 ? numerator / denominator : 0.0;
    };
    m_reportBatch = true;
    if (axis == 0) {
        const double xy = ratio(x, y);
        const double xz = ratio(x, z);
        if (XYZPageUsable(xy)) {
            scale[1] = value / xy;
            Report(orvia::attr::YScale);
        }
        if (m_zFollowsAspect && XYZPageUsable(xz)) {
            scale[2] = value / xz;
            Report(orvia::attr::ZScale);
        }
    } else if (axis == 1) {
        const double xy = ratio(x, y);
        const double yz = ratio(y, z);
        if (XYZPageUsable(xy)) {
            scale[0] = value * xy;
            Report(orvia::attr::XScale);
        }
        if (m_zFollowsAspect && XYZPageUsable(yz)) {
            scale[2] = value / yz;
            Report(orvia::attr::ZScale);
        }
    } else {
        const double xz = ratio(x, z);
        const double yz = ratio(y, z);
        if (XYZPageUsable(xz))
            scale[0] = value * xz;
        if (XYZPageUsable(yz))
            scale[1] = value * yz;
        Report(orvia::attr::XScale);
        Report(orvia::attr::YScale);
    }
    scale[axis] = value;
    m_showing = true;
    for (int other = 0; other < 3; ++other) {
        if (other != axis)
            m_controls->scale[other]->SetValue(scale[other]);
    }
    m_showing = false;
    m_reportBatch = false;
    Report(orvia::attr::XScale + axis);
}

void CXYZParamPage::Report(int32_t code)
{
    // A value that is not finite is never keyed.
    if (!std::isfinite(ReportedValue(code)))
        return;
    for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
        if (auto* sheet = dynamic_cast<CStylePropSheet*>(up)) {
            sheet->Report(this, code);
            return;
        }
    }
}

// ---- showing ----

QString CXYZParamPage::StepSettingName(int axis)
{
    return QString::fromLatin1(kXYZPageAxisNames[axis]) + QStringLiteral("RotationStep");
}

QString CXYZParamPage::StepText(int axis)
{
    return orvia::ServiceOrDefault<CRegistryStore>().GetProfileString(QStringLiteral("Preferences"), StepSettingName(axis),
                                                       QStringLiteral("45.0"));
}

void CXYZParamPage::ShowValues()
{
    Controls& c = *m_controls;
    m_showing = true;
    c.lockAspect->setChecked(m_values.lockAspect);
    c.relative->setChecked(m_values.relative);
    for (int axis = 0; axis < 3; ++axis)
        c.steps[axis]->setText(StepText(axis));
    Values shown = m_values;
    if (orvia::ServiceOrDefault<CRegistryStore>().GetProfileInt(QStringLiteral("Preference"), QStringLiteral("XY VIEW ADJUST"), 0) !=
        0) {
        shown.position[1] += kXYZPageAdjustPositionY;
        shown.scale[1] += kXYZPageAdjustScaleY;
        shown.scale[0] += kXYZPageAdjustScaleX;
    }
    for (int axis = 0; axis < 3; ++axis) {
        c.position[axis]->SetValue(shown.position[axis]);
        c.rotation[axis]->SetValue(shown.rotation[axis]);
        c.centre[axis]->SetValue(shown.centre[axis]);
        // A scale being typed is left alone.
        if (axis == 2 || !XYZPageHasFocus(c.scale[axis]))
            c.scale[axis]->SetValue(shown.scale[axis]);
    }
    c.spins->SetValue(m_values.spins);
    c.shortPath->setChecked(m_values.shortPath);
    CSceneGraph* scene = m_document ? m_document->GetCurrentScene() : nullptr;
    const bool quaternions = scene && scene->UsesQuaternions();
    c.spins->Enable(quaternions);
    c.shortPath->setEnabled(quaternions);
    if (QWidget* spinsButton = Control(kResetSpins))
        spinsButton->setEnabled(quaternions);
    m_showing = false;
}

void CXYZParamPage::EnableControls(bool enable)
{
    const QList<QWidget*> children = findChildren<QWidget*>();
    for (QWidget* child : children) {
        if (!child->property(orvia::ui::kControlIdProperty).isValid() ||
            child->property(orvia::ui::kControlIdProperty).toInt() == kResetToDefault)
            continue;
        if (auto* spin = dynamic_cast<orvia::ui::CSpinEditBase*>(child))
            spin->Enable(enable);
        else
            child->setEnabled(enable);
    }
    m_controlsEnabled = enable;
}

// ---- lights, cameras and the others ----

void CXYZParamPage::SetPrimitive(CPrimitive* primitive, CNode* node)
{
    m_primitive = primitive;
    m_node = node;
    Controls& c = *m_controls;
    const int32_t mask = primitive ? primitive->GetRenderPassMask() : 0;
    const auto* light = dynamic_cast<const orvia::ILightRole*>(primitive);
    const SwitchedFor switching{primitive, primitive ? primitive->GetTypeId() : -1, mask,
                                light ? light->GetLightKind() : -1,
                                primitive && primitive->IsPositionLocked(), node && node->GetDefaultDepth() == 0.0};
    if (m_controlsEnabled && m_switchedFor && *m_switchedFor == switching)
        return;
    m_switchedFor = switching;
    bool on[4] = {true, true, true, true};
    if (light && (mask & orvia::ptype::kMaskLight) != 0) {
        c.groups[kXYZGroupRotate]->setTitle(QStringLiteral("Light Direction"));
        c.groups[kXYZGroupPosition]->setTitle(QStringLiteral("Light Position"));
        const int32_t kind = light->GetLightKind();
        // Kinds: 0 global, 1 directional, 2 positional, 3 spot.
        on[kXYZGroupRotate] = kind == 1 || kind == 3;
        on[kXYZGroupPosition] = kind == 2 || kind == 3;
        on[kXYZGroupScale] = false;
        on[kXYZGroupCentre] = kind == 1 || kind == 3;
    } else if ((mask & orvia::ptype::kMaskCamera) != 0) {
        c.groups[kXYZGroupRotate]->setTitle(QStringLiteral("Camera Direction"));
        c.groups[kXYZGroupPosition]->setTitle(QStringLiteral("Camera Position"));
        on[kXYZGroupScale] = false;
        on[kXYZGroupCentre] = false;
    } else {
        c.groups[kXYZGroupRotate]->setTitle(QStringLiteral("Rotation"));
        c.groups[kXYZGroupPosition]->setTitle(QStringLiteral("Position"));
        c.groups[kXYZGroupScale]->setTitle(QStringLiteral("Scale"));
    }
    for (int group = 0; group < 4; ++group)
        SwitchGroup(group, on[group]);
    m_controlsEnabled = true;
}

void CXYZParamPage::SwitchGroup(int group, bool on)
{
    Controls& c = *m_controls;
    if (group == kXYZGroupScale) {
        m_zFollowsAspect = true;
        if (m_primitive && !m_primitive->IsMeshObject() && !m_primitive->Is3DText())
            m_zFollowsAspect = m_node && m_node->GetDefaultDepth() == 0.0;
    }
    if (m_primitive && m_primitive->IsPositionLocked()) {
        // A locked primitive: every value shown, none editable.
        CSpinEdit* const* rows[] = {c.position, c.rotation, c.scale, c.centre};
        for (CSpinEdit* const* row : rows) {
            for (int axis = 0; axis < 3; ++axis) {
                row[axis]->setVisible(true);
                row[axis]->Enable(false);
            }
        }
        c.spins->setVisible(true);
        c.spins->Enable(false);
        c.noPosition->hide();
    } else {
        orvia::ui::ShowDlgControls(this, kXYZPageGroupControls[group], on);
        if (group == kXYZGroupPosition)
            orvia::ui::ShowDlgControls(this, kXYZPagePositionDepthAlign, false);
        if (group == kXYZGroupScale && on && !m_zFollowsAspect) {
            c.scale[2]->Enable(false);
            if (QWidget* resetZ = Control(kXYZPageResetScaleZ))
                resetZ->setEnabled(false);
        }
        if (group == kXYZGroupCentre) {
            if (QWidget* baseline = Control(kAlignCentreBaseline))
                baseline->setEnabled(on && m_primitive && m_primitive->GetTypeId() == orvia::ptype::Template3D);
        }
    }
    if (group == kXYZGroupRotate)
        c.noDirection->setVisible(!on);
    else if (group == kXYZGroupPosition)
        c.noPosition->setVisible(!on);
}

void CXYZParamPage::OnStepButton(int axis, bool plus)
{
    const QString text = m_controls->steps[axis]->text();
    orvia::ServiceOrDefault<CRegistryStore>().WriteProfileString(QStringLiteral("Preferences"), StepSettingName(axis), text);
    // Read as the C library reads a number: a text that is none gives 0.
    const QByteArray latin = text.toLatin1();
    const double step = std::strtod(latin.constData(), nullptr);
    RotationStep(orvia::attr::XRotation + axis, plus ? step : -step);
}
