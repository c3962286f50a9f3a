#include "ui/properties/AutoFollowDlg.h"

#include "document/CanvasHints.h"
#include "document/CurrentTime.h"
#include "document/TimelineDoc.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/MacroRecording.h"
#include "scene/primitive/Primitive.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

const char* const kAutoFollowUnattached = "{Unattached}";
const char* const kAutoFollowPrevious = "{Previous Node}";
const char* const kAutoFollowNext = "{Next Node}";
const char* const kAutoFollowAxisLetters = "XYZ";
// The point buttons of each axis, in order.
const std::array<std::array<const char*, 3>, 3> kAutoFollowPointNames{{{"L", "M", "R"}, {"T", "M", "B"}, {"F", "M", "B"}}};
// Y's default point when its axis is turned on with none chosen: bottom.
constexpr int kAutoFollowYDefaultPoint = 2;
constexpr int32_t kAutoFollowZBack = 3;
// Flags bits the dialog edits.
constexpr uint32_t kAutoFollowUnlocked = 0x1;
constexpr uint32_t kAutoFollowFirstFrameOnly = 0x2;
constexpr uint32_t kAutoFollowOnDemand = 0x4;
constexpr uint32_t kAutoFollowDialogFlags = kAutoFollowUnlocked | kAutoFollowFirstFrameOnly | kAutoFollowOnDemand;
// Spin ranges: offsets and paddings, the speed in pixels per second.
constexpr double kAutoFollowSpinLimit = 100.0;
constexpr double kAutoFollowSpinStep = 0.01;
constexpr int kAutoFollowSpinDecimals = 2;
constexpr double kAutoFollowMaxSpeed = 4000.0;
constexpr int kAutoFollowMaxFrames = 24 * 60 * 60 * 60;
constexpr int32_t kAutoFollowTimingFixed = 0;
constexpr int32_t kAutoFollowTimingSpeed = 1;
// The primitive type of an auto-spacing group: its children are placed by it.
constexpr int32_t kAutoFollowSpacingGroup = orvia::ptype::AutoSpacingGroup;

QDoubleSpinBox* MakeAutoFollowSpin(QWidget* parent, double low, double high, double step)
{
    auto* spin = new QDoubleSpinBox(parent);
    spin->setRange(low, high);
    spin->setSingleStep(step);
    spin->setDecimals(kAutoFollowSpinDecimals);
    return spin;
}

} // namespace

CAutoFollowDlg::CAutoFollowDlg(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setWindowTitle(QStringLiteral("Auto Follow and Size"));
    m_singleTake = orvia::ServiceOrDefault<CRegistryStore>().GetProfileInt(QStringLiteral("Settings"),
                                                                           QStringLiteral("Auto Follow Single Take"), 1)
        != 0;
    Build();
    Connect();
    ShowSettings();
    ApplyEnableRules();
}

CAutoFollowDlg::~CAutoFollowDlg()
{
    AttachDocument(nullptr);
}

void CAutoFollowDlg::AttachDocument(CTimelineDoc* document)
{
    if (document == m_document)
        return;
    if (m_document)
        m_document->RemoveView(this);
    m_document = document;
    if (m_document)
        m_document->AddView(this);
}

void CAutoFollowDlg::OnUpdate(orvia::IDocumentView* /*sender*/, uint32_t hint, void* object)
{
    if ((hint & 0xFFFFu) != orvia::hint::kSelectNode || !m_document || !isVisible())
        return;
    // The hint names the node; the document's selection answers otherwise.
    CSceneGraph* scene = m_document->GetCurrentScene();
    auto* named = static_cast<CNode*>(object);
    CNode* node = named && scene && scene->ContainsNode(named) ? named : m_document->GetSelectedNode();
    if (node != Target())
        SetTarget(m_view, m_document, node);
}

void CAutoFollowDlg::Evaluate()
{
    if (!LiveScene())
        return;
    m_onDemand->setChecked(false);
    Apply(Changed::None);
    m_onDemand->setChecked(true);
    Apply(Changed::None);
}

int32_t CAutoFollowDlg::PointCode(int axis, int point)
{
    return axis == 2 && point == kPointsPerAxis - 1 ? kAutoFollowZBack : point;
}

int32_t CAutoFollowDlg::KindOfText(const QString& text)
{
    if (text.isEmpty())
        return CAutoFollowSettings::kKindNone;
    if (text.contains(QLatin1String("Descrip")))
        return CAutoFollowSettings::kKindDescription;
    if (text.contains(QLatin1String("GUID")))
        return CAutoFollowSettings::kKindGuid;
    if (text.contains(QLatin1String("Previous")))
        return CAutoFollowSettings::kKindPrevious;
    if (text.contains(QLatin1String("Next")))
        return CAutoFollowSettings::kKindNext;
    return CAutoFollowSettings::kKindName;
}

void CAutoFollowDlg::Build()
{
    auto* layout = new QVBoxLayout(this);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("Adjust the position and/or size of:"), this));
    m_name = new QLineEdit(this);
    m_name->setReadOnly(true);
    nameRow->addWidget(m_name);
    layout->addLayout(nameRow);
    auto* flagsRow = new QHBoxLayout;
    m_locked = new QCheckBox(QStringLiteral("Locked"), this);
    m_locked->setToolTip(QStringLiteral("Ignore user-set transformations in parent and child nodes"));
    m_firstFrame = new QCheckBox(QStringLiteral("Evaluate First Frame Only"), this);
    m_onDemand = new QCheckBox(QStringLiteral("Evaluate On Demand"), this);
    m_evaluate = new QPushButton(QStringLiteral("Evaluate"), this);
    flagsRow->addWidget(m_locked);
    flagsRow->addWidget(m_firstFrame);
    flagsRow->addWidget(m_onDemand);
    flagsRow->addWidget(m_evaluate);
    layout->addLayout(flagsRow);

    auto* referenceBox = new QGroupBox(QStringLiteral("Reference Node"), this);
    auto* referenceLayout = new QGridLayout(referenceBox);
    m_reference = new QComboBox(referenceBox);
    m_reference->setEditable(true);
    m_nodeKind = new QComboBox(referenceBox);
    m_nodeKind->addItems({QStringLiteral("Description"), QStringLiteral("Name"), QStringLiteral("GUID"),
                          QStringLiteral("Previous"), QStringLiteral("Next")});
    m_external = new QCheckBox(QStringLiteral("From External Scene"), referenceBox);
    m_sceneName = new QLineEdit(referenceBox);
    m_sceneKind = new QComboBox(referenceBox);
    m_sceneKind->addItems({QStringLiteral("Description"), QStringLiteral("Name")});
    referenceLayout->addWidget(m_reference, 0, 0);
    referenceLayout->addWidget(m_nodeKind, 0, 1);
    referenceLayout->addWidget(m_external, 1, 0);
    referenceLayout->addWidget(m_sceneName, 2, 0);
    referenceLayout->addWidget(m_sceneKind, 2, 1);
    // The external scene is a rarely used relation: shown only for a node
    // whose relation names one (ShowSettings).
    m_external->hide();
    m_sceneName->hide();
    m_sceneKind->hide();
    layout->addWidget(referenceBox);
    layout->addWidget(BuildPosition());
    layout->addWidget(BuildScale());
    layout->addWidget(BuildTiming());

    auto* buttons = new QHBoxLayout;
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
}

QGroupBox* CAutoFollowDlg::BuildPosition()
{
    auto* box = new QGroupBox(QStringLiteral("Position"), this);
    auto* grid = new QGridLayout(box);
    grid->addWidget(new QLabel(QStringLiteral("Connection Point"), box), 0, 1, 1, kPointsPerAxis);
    grid->addWidget(new QLabel(QStringLiteral("Offset"), box), 0, 4, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Reference Anchor Point"), box), 0, 6, 1, kPointsPerAxis);
    for (int axis = 0; axis < kAxes; ++axis) {
        const int row = axis + 1;
        m_axisCheck[axis] = new QCheckBox(QString(QLatin1Char(kAutoFollowAxisLetters[axis])), box);
        grid->addWidget(m_axisCheck[axis], row, 0);
        // Each axis' two rows of buttons are exclusive among themselves.
        auto* connectGroup = new QButtonGroup(box);
        auto* anchorGroup = new QButtonGroup(box);
        for (int point = 0; point < kPointsPerAxis; ++point) {
            const QString name = QString::fromLatin1(kAutoFollowPointNames[axis][point]);
            m_connect[axis][point] = new QRadioButton(name, box);
            m_anchor[axis][point] = new QRadioButton(name, box);
            connectGroup->addButton(m_connect[axis][point]);
            anchorGroup->addButton(m_anchor[axis][point]);
            grid->addWidget(m_connect[axis][point], row, 1 + point);
            grid->addWidget(m_anchor[axis][point], row, 6 + point);
        }
        m_offset[axis] = MakeAutoFollowSpin(box, -kAutoFollowSpinLimit, kAutoFollowSpinLimit, kAutoFollowSpinStep);
        m_offsetReset[axis] = new QPushButton(QString(QLatin1Char(kAutoFollowAxisLetters[axis])), box);
        grid->addWidget(m_offset[axis], row, 4);
        grid->addWidget(m_offsetReset[axis], row, 5);
    }
    return box;
}

QGroupBox* CAutoFollowDlg::BuildScale()
{
    static const char* const kPaddingLetters = "WHD";
    auto* box = new QGroupBox(QStringLiteral("Scale"), this);
    auto* grid = new QGridLayout(box);
    grid->addWidget(new QLabel(QStringLiteral("Padding"), box), 0, 1, 1, 2);
    for (int axis = 0; axis < kAxes; ++axis) {
        m_scaleCheck[axis] = new QCheckBox(QString(QLatin1Char(kAutoFollowAxisLetters[axis])), box);
        m_padding[axis] = MakeAutoFollowSpin(box, -kAutoFollowSpinLimit, kAutoFollowSpinLimit, kAutoFollowSpinStep);
        m_paddingReset[axis] = new QPushButton(QString(QLatin1Char(kPaddingLetters[axis])), box);
        grid->addWidget(m_scaleCheck[axis], axis + 1, 0);
        grid->addWidget(m_padding[axis], axis + 1, 1);
        grid->addWidget(m_paddingReset[axis], axis + 1, 2);
    }
    return box;
}

QGroupBox* CAutoFollowDlg::BuildTiming()
{
    auto* box = new QGroupBox(QStringLiteral("Timing"), this);
    auto* grid = new QGridLayout(box);
    m_fixed = new QRadioButton(QStringLiteral("Fixed"), box);
    m_pixels = new QRadioButton(QStringLiteral("Pixels Per Second"), box);
    m_frames = new QSpinBox(box);
    m_frames->setRange(0, kAutoFollowMaxFrames);
    m_frames->setSuffix(QStringLiteral(" frames"));
    m_timeCode = new QLabel(box);
    m_pixelsSpin = MakeAutoFollowSpin(box, 0.0, kAutoFollowMaxSpeed, 1.0);
    grid->addWidget(m_fixed, 0, 0);
    grid->addWidget(m_frames, 0, 1);
    grid->addWidget(m_timeCode, 0, 2);
    grid->addWidget(m_pixels, 1, 0);
    grid->addWidget(m_pixelsSpin, 1, 1);
    return box;
}

void CAutoFollowDlg::Connect()
{
    connect(m_ok, &QPushButton::clicked, this, &QWidget::hide);
    connect(m_cancel, &QPushButton::clicked, this, &QWidget::hide);
    connect(m_reference, QOverload<int>::of(&QComboBox::activated), this, [this](int index) { OnReferenceChosen(index); });
    connect(m_locked, &QCheckBox::clicked, this, [this] { Apply(Changed::None); });
    connect(m_firstFrame, &QCheckBox::clicked, this, [this] {
        Apply(Changed::None);
        ApplyEnableRules();
    });
    connect(m_evaluate, &QPushButton::clicked, this, [this] { Evaluate(); });
    connect(m_external, &QCheckBox::toggled, this, [this](bool on) {
        m_sceneName->setVisible(on);
        m_sceneName->setEnabled(on);
        m_sceneKind->setVisible(on);
        m_sceneKind->setEnabled(on);
        // The operator's check empties the list; a stored relation keeps it.
        if (on && !m_showing)
            m_reference->clear();
    });
    for (int axis = 0; axis < kAxes; ++axis) {
        connect(m_axisCheck[axis], &QCheckBox::clicked, this, [this, axis] { Apply(Changed::AxisCheck, axis); });
        for (int point = 0; point < kPointsPerAxis; ++point) {
            connect(m_connect[axis][point], &QRadioButton::clicked, this, [this, axis] { Apply(Changed::Connect, axis); });
            connect(m_anchor[axis][point], &QRadioButton::clicked, this, [this, axis] { Apply(Changed::Anchor, axis); });
        }
        connect(m_offset[axis], QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
                [this, axis] { Apply(Changed::Offset, axis); });
        connect(m_offsetReset[axis], &QPushButton::clicked, this, [this, axis] {
            m_offset[axis]->setValue(0.0);
            Apply(Changed::Offset, axis);
        });
        connect(m_scaleCheck[axis], &QCheckBox::clicked, this, [this, axis] { Apply(Changed::Scale, axis); });
        connect(m_padding[axis], QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
                [this, axis] { Apply(Changed::Padding, axis); });
        connect(m_paddingReset[axis], &QPushButton::clicked, this, [this, axis] {
            m_padding[axis]->setValue(0.0);
            Apply(Changed::Padding, axis);
        });
    }
    connect(m_fixed, &QRadioButton::clicked, this, [this] { Apply(Changed::TimingMode); });
    connect(m_pixels, &QRadioButton::clicked, this, [this] { Apply(Changed::TimingMode); });
    connect(m_frames, QOverload<int>::of(&QSpinBox::valueChanged), this, [this] {
        ShowTimeCode();
        Apply(Changed::Frames);
    });
    connect(m_pixelsSpin, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, [this] { Apply(Changed::Pixels); });
}

CSceneGraph* CAutoFollowDlg::LiveScene() const
{
    if (!m_target || !m_view || !m_document)
        return nullptr;
    CSceneGraph* scene = m_document->GetCurrentScene();
    return scene && scene->ContainsNode(m_target) ? scene : nullptr;
}

CNode* CAutoFollowDlg::Target() const
{
    return LiveScene() ? m_target : nullptr;
}

bool CAutoFollowDlg::SetTarget(QWidget* view, CTimelineDoc* document, CNode* node)
{
    if (node && !node->CanAutoFollow(nullptr, nullptr))
        return false;
    if (node != m_target)
        m_preambleRecorded = false;
    m_view = view;
    AttachDocument(document);
    m_target = node;
    const CAutoFollowSettings* stored = node ? node->GetAutoFollowSettings() : nullptr;
    m_settings = stored ? *stored : CAutoFollowSettings{};
    const CNode* parent = node ? node->GetParent() : nullptr;
    const CPrimitive* parentPrimitive = parent ? parent->GetPrimitive() : nullptr;
    m_enable = !parentPrimitive || parentPrimitive->GetTypeId() != kAutoFollowSpacingGroup;
    FillReferences();
    m_name->setText(node ? node->GetNodeName() : QString());
    ShowSettings();
    ApplyEnableRules();
    return true;
}

void CAutoFollowDlg::SetFrameRate(double framesPerSecond)
{
    if (framesPerSecond > 0.0)
        m_frameRate = framesPerSecond;
    ShowTimeCode();
}

void CAutoFollowDlg::ShowTimeCode()
{
    const int rate = std::max(1, static_cast<int>(std::lround(m_frameRate)));
    const int frames = m_frames->value();
    const int seconds = frames / rate;
    m_timeCode->setText(QStringLiteral("%1:%2:%3:%4")
                            .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
                            .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
                            .arg(seconds % 60, 2, 10, QLatin1Char('0'))
                            .arg(frames % rate, 2, 10, QLatin1Char('0')));
}

void CAutoFollowDlg::FillReferences()
{
    m_reference->clear();
    m_reference->addItem(QString::fromLatin1(kAutoFollowUnattached));
    m_reference->setCurrentIndex(0);
    CSceneGraph* scene = LiveScene();
    if (!scene)
        return;
    CNode* previous = m_target->GetPrevSibling();
    CNode* next = m_target->GetNextSibling();
    const int previousIndex = !previous || previous->CanAutoFollow(m_target, nullptr) ? m_reference->count() : -1;
    if (previousIndex >= 0)
        m_reference->addItem(QString::fromLatin1(kAutoFollowPrevious));
    const int nextIndex = !next || next->CanAutoFollow(m_target, nullptr) ? m_reference->count() : -1;
    if (nextIndex >= 0)
        m_reference->addItem(QString::fromLatin1(kAutoFollowNext));
    for (CNode* node = scene->GetNextNode(nullptr); node; node = scene->GetNextNode(node)) {
        if (node != m_target && node->CanAutoFollow(m_target, nullptr))
            m_reference->addItem(node->GetNodeName(), QVariant::fromValue(static_cast<void*>(node)));
    }
    if (m_settings.referenceName.isEmpty())
        return;
    const int32_t kind = m_settings.referenceKind;
    if (kind == CAutoFollowSettings::kKindPrevious || kind == CAutoFollowSettings::kKindNext) {
        const int special = kind == CAutoFollowSettings::kKindPrevious ? previousIndex : nextIndex;
        if (special > 0)
            m_reference->setCurrentIndex(special);
        return;
    }
    CNode* resolved = m_target->GetAutoFollowTarget(&m_settings);
    const int byNode = resolved ? m_reference->findData(QVariant::fromValue(static_cast<void*>(resolved))) : -1;
    const int index = byNode > 0 ? byNode : m_reference->findText(m_settings.referenceName);
    if (index > 0)
        m_reference->setCurrentIndex(index);
    else
        m_reference->setEditText(m_settings.referenceName);
}

void CAutoFollowDlg::OnReferenceChosen(int index)
{
    if (!LiveScene())
        return;
    const QString text = m_reference->itemText(index);
    auto* node = static_cast<CNode*>(m_reference->itemData(index).value<void*>());
    if (index > 0 && (text == QLatin1String(kAutoFollowPrevious) || text == QLatin1String(kAutoFollowNext))) {
        m_settings.referenceName = text;
        m_settings.referenceKind = text == QLatin1String(kAutoFollowPrevious) ? CAutoFollowSettings::kKindPrevious
                                                                              : CAutoFollowSettings::kKindNext;
        if (!m_target->GetAutoFollowTarget(&m_settings))
            m_settings.referenceName.clear();
    } else if (node && node->CanAutoFollow(m_target, nullptr)) {
        // Followed by its label, the identifier a "GUID" reference matches.
        m_settings.referenceName = QString::fromStdString(node->GetDescription(false));
        m_settings.referenceKind = CAutoFollowSettings::kKindGuid;
    } else {
        m_settings = CAutoFollowSettings{};
    }
    ShowSettings();
    Apply(Changed::Reference);
    ApplyEnableRules();
}

void CAutoFollowDlg::ShowKind(QComboBox* combo, int32_t kind)
{
    switch (kind) {
    case CAutoFollowSettings::kKindDescription:
        combo->setCurrentText(QStringLiteral("Description"));
        break;
    case CAutoFollowSettings::kKindName:
        combo->setCurrentText(QStringLiteral("Name"));
        break;
    case CAutoFollowSettings::kKindGuid:
        combo->setCurrentText(QStringLiteral("GUID"));
        break;
    case CAutoFollowSettings::kKindPrevious:
        combo->setCurrentText(QStringLiteral("Previous"));
        break;
    case CAutoFollowSettings::kKindNext:
        combo->setCurrentText(QStringLiteral("Next"));
        break;
    default:
        combo->setCurrentIndex(-1);
        break;
    }
}

void CAutoFollowDlg::ShowSettings()
{
    m_showing = true;
    for (int axis = 0; axis < kAxes; ++axis) {
        m_axisCheck[axis]->setChecked(m_settings.anchor[axis] != -1);
        for (int point = 0; point < kPointsPerAxis; ++point) {
            const int32_t code = PointCode(axis, point);
            // Exclusive groups refuse to clear their checked button.
            m_connect[axis][point]->group()->setExclusive(false);
            m_anchor[axis][point]->group()->setExclusive(false);
            m_connect[axis][point]->setChecked(m_settings.connect[axis] == code);
            m_anchor[axis][point]->setChecked(m_settings.anchor[axis] == code);
            m_connect[axis][point]->group()->setExclusive(true);
            m_anchor[axis][point]->group()->setExclusive(true);
        }
        m_offset[axis]->setValue(m_settings.offset[axis]);
        m_scaleCheck[axis]->setChecked(m_settings.scale[axis]);
        m_padding[axis]->setValue(m_settings.scalePadding[axis]);
    }
    m_locked->setChecked((m_settings.flags & kAutoFollowUnlocked) == 0);
    m_firstFrame->setChecked((m_settings.flags & kAutoFollowFirstFrameOnly) != 0);
    m_onDemand->setChecked((m_settings.flags & kAutoFollowOnDemand) != 0);
    const bool speed = m_settings.updateTimingMode == kAutoFollowTimingSpeed;
    m_pixels->setChecked(speed);
    m_fixed->setChecked(!speed);
    m_pixelsSpin->setValue(speed ? m_settings.updateTiming : 0.0);
    m_frames->setValue(speed ? 0 : static_cast<int>(m_settings.updateTiming));
    ShowTimeCode();
    ShowKind(m_nodeKind, m_settings.referenceKind);
    ShowKind(m_sceneKind, m_settings.externalReferenceKind);
    const bool external = m_settings.externalReferenceKind != CAutoFollowSettings::kKindNone;
    m_external->setVisible(external);
    m_external->setChecked(external);
    m_sceneName->setText(m_settings.externalReference);
    m_showing = false;
}

void CAutoFollowDlg::ReadControls()
{
    for (int axis = 0; axis < kAxes; ++axis) {
        m_settings.offset[axis] = m_offset[axis]->value();
        m_settings.scalePadding[axis] = m_padding[axis]->value();
        m_settings.scale[axis] = m_scaleCheck[axis]->isChecked();
        if (!m_axisCheck[axis]->isChecked()) {
            m_settings.anchor[axis] = -1;
            m_settings.connect[axis] = -1;
            continue;
        }
        // An axis turned on with no point chosen: Y bottom, X and Z first.
        const int fallback = axis == 1 ? kAutoFollowYDefaultPoint : 0;
        for (auto* buttons : {&m_anchor[axis], &m_connect[axis]}) {
            const auto chosen = std::find_if(buttons->begin(), buttons->end(), [](QRadioButton* b) { return b->isChecked(); });
            int point = chosen == buttons->end() ? fallback : static_cast<int>(chosen - buttons->begin());
            if (chosen == buttons->end())
                (*buttons)[point]->setChecked(true);
            (buttons == &m_anchor[axis] ? m_settings.anchor : m_settings.connect)[axis] = PointCode(axis, point);
        }
    }
    const bool speed = m_pixels->isChecked();
    m_settings.updateTimingMode = speed ? kAutoFollowTimingSpeed : kAutoFollowTimingFixed;
    m_settings.updateTiming = speed ? m_pixelsSpin->value() : static_cast<double>(m_frames->value());
    uint32_t flags = m_settings.flags & ~kAutoFollowDialogFlags;
    if (!m_locked->isChecked())
        flags |= kAutoFollowUnlocked;
    if (m_firstFrame->isChecked())
        flags |= kAutoFollowFirstFrameOnly;
    if (m_onDemand->isChecked())
        flags |= kAutoFollowOnDemand;
    m_settings.flags = flags;
    m_settings.referenceKind = KindOfText(m_nodeKind->currentText());
    m_settings.externalReferenceKind = m_external->isChecked() ? KindOfText(m_sceneKind->currentText())
                                                               : CAutoFollowSettings::kKindNone;
    m_settings.externalReference = m_sceneName->text();
}

void CAutoFollowDlg::Apply(Changed changed, int axis)
{
    CSceneGraph* scene = LiveScene();
    if (m_showing || !scene)
        return;
    ReadControls();
    const bool had = m_target->HasAutoFollow();
    bool goOn = false;
    if (m_target->SetAutoFollow(&m_settings)) {
        bool listChanged = false;
        const CCurrentTime* time = orvia::Service<CCurrentTime>();
        goOn = scene->BuildAutoFollowList(&listChanged, nullptr)
            && scene->ApplyAutoFollow(time ? time->GetCurrentFrame() : 0, nullptr, false);
    } else {
        goOn = m_target->HasAutoFollow() != had;
    }
    if (!goOn)
        return;
    Record(changed, axis);
    m_document->UpdateAllViews(nullptr, kHintAutoFollowChanged, m_target);
    if (m_view)
        m_view->update();
}

void CAutoFollowDlg::Record(Changed changed, int axis)
{
    if (!orvia::IsMacroRecording()) {
        m_preambleRecorded = false;
        return;
    }
    if (!m_preambleRecorded) {
        orvia::RecordMacroLine(
            QStringLiteral("set tgt = Activecanvas.Scene.Element(%1)").arg(orvia::VBScriptString(m_target->GetNodeName())));
        orvia::RecordMacroLine(QStringLiteral("set af = tgt.GetAutoFollowSettings"));
        m_preambleRecorded = true;
    }
    const QChar letter = QLatin1Char(kAutoFollowAxisLetters[axis]);
    switch (changed) {
    case Changed::AxisCheck:
        orvia::RecordMacroLine(QStringLiteral("af.Connect%1 %2").arg(letter).arg(m_settings.connect[axis]));
        orvia::RecordMacroLine(QStringLiteral("af.ReferenceAnchor%1 %2").arg(letter).arg(m_settings.anchor[axis]));
        break;
    case Changed::Connect:
        orvia::RecordMacroLine(QStringLiteral("af.Connect%1 %2").arg(letter).arg(m_settings.connect[axis]));
        break;
    case Changed::Anchor:
        orvia::RecordMacroLine(QStringLiteral("af.ReferenceAnchor%1 %2").arg(letter).arg(m_settings.anchor[axis]));
        break;
    case Changed::Reference:
        orvia::RecordMacroLine(
            QStringLiteral("af.ReferenceNode = %1").arg(orvia::VBScriptString(m_settings.referenceName)));
        break;
    case Changed::Offset:
        orvia::RecordMacroLine(QStringLiteral("af.PositionOffset%1 %2").arg(letter).arg(m_settings.offset[axis], 0, 'f', 6));
        break;
    case Changed::Scale:
        orvia::RecordMacroLine(QStringLiteral("af.Scale%1 %2").arg(letter).arg(m_settings.scale[axis] ? 1 : 0));
        break;
    case Changed::Padding:
        orvia::RecordMacroLine(
            QStringLiteral("af.ScalePadding%1 %2").arg(letter).arg(m_settings.scalePadding[axis], 0, 'f', 6));
        break;
    case Changed::Frames:
        orvia::RecordMacroLine(QStringLiteral("af.UpdateTimingValue %1").arg(m_frames->value()));
        break;
    case Changed::Pixels:
        orvia::RecordMacroLine(QStringLiteral("af.UpdateTimingValue %1").arg(m_pixelsSpin->value(), 0, 'f', 6));
        break;
    case Changed::TimingMode:
        orvia::RecordMacroLine(QStringLiteral("af.UpdateTimingMode %1").arg(m_pixels->isChecked() ? 1 : 0));
        break;
    case Changed::None:
        break;
    }
}

void CAutoFollowDlg::ApplyEnableRules()
{
    const bool enable = m_enable && Target() != nullptr;
    for (QWidget* child : findChildren<QWidget*>()) {
        if (child != m_ok && child != m_cancel)
            child->setEnabled(enable);
    }
    m_locked->setVisible(m_singleTake);
    m_firstFrame->setVisible(m_singleTake);
    m_locked->setEnabled(m_singleTake && enable && m_reference->currentIndex() > 0);
    m_firstFrame->setEnabled(m_singleTake && enable);
    // Evaluating on demand is not offered to the operator.
    m_onDemand->hide();
    m_onDemand->setEnabled(false);
    m_evaluate->hide();
    m_evaluate->setEnabled(false);
    const bool timing = enable && !m_firstFrame->isChecked();
    for (QWidget* control : std::initializer_list<QWidget*>{m_fixed, m_pixels, m_frames, m_pixelsSpin})
        control->setEnabled(timing);
    // The external scene's controls follow their check box.
    m_sceneName->setEnabled(enable && m_external->isChecked());
    m_sceneKind->setEnabled(enable && m_external->isChecked());
}
