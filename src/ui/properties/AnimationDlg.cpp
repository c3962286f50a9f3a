#include "ui/properties/AnimationDlg.h"

#include "document/CurrentTime.h"
#include "document/TimelineDoc.h"
#include "platform/dispatch/Variant.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "templates3d/template/Template3D.h"
#include "text/animation/SpeedScale.h"
#include "text/window/Window2D.h"
#include "ui/controls/SpinEditBase.h"
#include "ui/controls/TimeCode.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The speed field as a speed number (0 to 10, whole steps) or as a percent
// of the clip bound (0 to 100, four decimals).
constexpr int16_t kAnimPageSpeedDecimals = 4;
constexpr int16_t kAnimPageRateDecimals = 5;
constexpr int16_t kAnimPageWholeNumbers = 1;

QString AnimPageRateUnit(bool isTemplate, int32_t kind)
{
    if (isTemplate) {
        if (kind == C3DTemplateEditor::kTypeOn)
            return QStringLiteral(" (chars/sec)");
        return QStringLiteral(" (units/frame)");
    }
    switch (kind) {
    case CWindow2D::kCrawl:
        return QStringLiteral(" (pixels/frame)");
    case CWindow2D::kRoll:
        return QStringLiteral(" (scanlines/frame)");
    case CWindow2D::kTypeOn:
        return QStringLiteral(" (chars/sec)");
    default:
        return QString();
    }
}

QString AnimPageKindWord(bool isTemplate, int32_t kind)
{
    if (isTemplate) {
        switch (kind) {
        case C3DTemplateEditor::kCrawl:
            return QStringLiteral("3D Crawl ");
        case C3DTemplateEditor::kRoll:
            return QStringLiteral("3D Roll ");
        case C3DTemplateEditor::kTypeOn:
            return QStringLiteral("3D Type On ");
        default:
            return QString();
        }
    }
    switch (kind) {
    case CWindow2D::kCrawl:
        return QStringLiteral("2D Crawl ");
    case CWindow2D::kRoll:
        return QStringLiteral("2D Roll ");
    case CWindow2D::kTypeOn:
        return QStringLiteral("2D TypeOn ");
    default:
        return QString();
    }
}

} // namespace

CAnimationDlg::CAnimationDlg(CTimelineDoc* document, QWidget* parent) : QWidget(parent), m_document(document)
{
    BuildControls();
    ConnectControls();
    float rate = kDefaultFrameRate;
    if (CCurrentTime* time = orvia::Service<CCurrentTime>()) {
        int32_t frame = 0;
        time->AddViewTimer(this, &frame, &rate);
        m_registered = true;
    }
    SetFrameRate(rate);
    ChooseEditMode(kEditStart);
    for (int32_t mode = 0; mode < kEditModeCount; ++mode)
        m_modes[mode]->setEnabled(mode < kEditSpeed);
    SelectNode(nullptr);
}

CAnimationDlg::~CAnimationDlg()
{
    if (CCurrentTime* time = orvia::Service<CCurrentTime>(); time && m_registered)
        time->RemoveViewTimer(this);
}

void CAnimationDlg::BuildControls()
{
    auto* layout = new QVBoxLayout(this);
    auto* objectRow = new QFormLayout;
    m_objects = new QComboBox;
    objectRow->addRow(QStringLiteral("Object"), m_objects);
    layout->addLayout(objectRow);

    auto* timeline = new QGroupBox(QStringLiteral("Modify Timeline"));
    auto* grid = new QGridLayout(timeline);
    m_start = new orvia::ui::CTimeCode(nullptr);
    m_end = new orvia::ui::CTimeCode(nullptr);
    m_duration = new orvia::ui::CTimeCode(nullptr);
    m_speed = new orvia::ui::CSpinEdit;
    m_rate = new orvia::ui::CSpinEdit;
    m_speedLabel = new QLabel(QStringLiteral("Speed Number"));
    m_rateLabel = new QLabel(QStringLiteral("Rate"));
    const char* names[kEditModeCount] = {"Start Frame", "End Frame", "Duration", "", ""};
    QWidget* fields[kEditModeCount] = {m_start, m_end, m_duration, m_speed, m_rate};
    for (int32_t mode = 0; mode < kEditModeCount; ++mode) {
        m_modes[mode] = new QRadioButton(QString::fromUtf8(names[mode]));
        grid->addWidget(m_modes[mode], mode, 0);
        grid->addWidget(fields[mode], mode, 2);
    }
    grid->addWidget(m_speedLabel, kEditSpeed, 1);
    grid->addWidget(m_rateLabel, kEditRate, 1);
    m_proportional = new QCheckBox(QStringLiteral("&Proportional Scaling"));
    m_proportional->setChecked(true);
    grid->addWidget(m_proportional, kEditModeCount, 0, 1, 3);
    layout->addWidget(timeline);

    m_options = new QGroupBox(QStringLiteral("Options"));
    auto* options = new QGridLayout(m_options);
    m_pause = new QCheckBox(QStringLiteral("Pause"));
    m_pauseOptions = new QPushButton(QStringLiteral("Options..."));
    m_pauseText = new QPlainTextEdit;
    m_pauseText->setReadOnly(true);
    m_easeIn = new QCheckBox(QStringLiteral("Ease In"));
    m_easeOut = new QCheckBox(QStringLiteral("Ease Out"));
    m_soft = new QCheckBox(QStringLiteral("Soft"));
    m_random = new QCheckBox(QStringLiteral("Random"));
    options->addWidget(m_pause, 0, 0);
    options->addWidget(m_pauseOptions, 0, 1);
    options->addWidget(m_pauseText, 1, 0, 1, 2);
    options->addWidget(m_easeIn, 2, 0);
    options->addWidget(m_easeOut, 2, 1);
    options->addWidget(m_soft, 3, 0);
    options->addWidget(m_random, 3, 1);
    m_easeIn->hide();
    m_easeOut->hide();
    layout->addWidget(m_options);

    auto* buttons = new QHBoxLayout;
    m_apply = new QPushButton(QStringLiteral("Apply"));
    m_applyAll = new QPushButton(QStringLiteral("Apply All"));
    m_reset = new QPushButton(QStringLiteral("Reset"));
    buttons->addWidget(m_apply);
    buttons->addWidget(m_applyAll);
    buttons->addWidget(m_reset);
    layout->addLayout(buttons);
    layout->addStretch(1);
}

void CAnimationDlg::ConnectControls()
{
    connect(m_objects, &QComboBox::activated, this, [this] { OnObjectChanged(); });
    for (int32_t mode = 0; mode < kEditModeCount; ++mode)
        connect(m_modes[mode], &QRadioButton::clicked, this, [this, mode] { ChooseEditMode(mode); });
    connect(m_start, &QSpinBox::valueChanged, this, [this] { DurationFromEnds(); });
    connect(m_end, &QSpinBox::valueChanged, this, [this] { DurationFromEnds(); });
    connect(m_duration, &QSpinBox::valueChanged, this, [this] { OnDurationChanged(); });
    connect(m_speed, &QDoubleSpinBox::valueChanged, this, [this] { OnSpeedChanged(); });
    connect(m_rate, &QDoubleSpinBox::valueChanged, this, [this] { OnRateChanged(); });
    connect(m_apply, &QPushButton::clicked, this, [this] { Apply(false); });
    connect(m_applyAll, &QPushButton::clicked, this, [this] { Apply(true); });
    connect(m_reset, &QPushButton::clicked, this, [this] { RefreshFromNode(); });
    connect(m_pause, &QCheckBox::clicked, this, [this](bool on) { OnPause(on); });
    connect(m_pauseOptions, &QPushButton::clicked, this, [this] { OnPauseOptions(); });
    connect(m_soft, &QCheckBox::clicked, this, [this](bool on) { OnSoft(on); });
    connect(m_random, &QCheckBox::clicked, this, [this](bool on) { OnRandom(on); });
}

void CAnimationDlg::OnSetActive()
{
    RefillObjectList();
    OnObjectChanged();
}

void CAnimationDlg::SelectNode(CSceneGraph* scene)
{
    // The page's own notices come back through the view: the list stays.
    if (m_updating)
        return;
    {
        const QSignalBlocker quiet(m_objects);
        m_objects->clear();
        if (!scene && m_document)
            scene = m_document->GetCurrentScene();
        CNode* selected = (scene && m_document) ? m_document->GetSelectedNode(scene) : nullptr;
        if (selected) {
            m_objects->addItem(QString::fromStdString(selected->GetName()),
                               QVariant::fromValue(static_cast<void*>(selected)));
            m_objects->setCurrentIndex(0);
        }
    }
    const CCurrentTime* time = orvia::Service<CCurrentTime>();
    const float rate = time ? time->ViewFrameRate() : kDefaultFrameRate;
    SetFrameRate(rate > kLeastFrameRate && rate < kMostFrameRate ? rate : kDefaultFrameRate);
}

void CAnimationDlg::SetCurrentFrame(bool /*tracking*/, int32_t /*frame*/) {}

void CAnimationDlg::PostCurrentFrame(bool /*tracking*/, int32_t /*frame*/) {}

void CAnimationDlg::SetFrameRate(float framesPerSecond)
{
    m_frameRate = framesPerSecond;
    for (orvia::ui::CTimeCode* field : {m_start, m_end, m_duration}) {
        const QSignalBlocker quiet(field);
        field->SetFrameRate(framesPerSecond);
    }
    OnObjectChanged();
}

void CAnimationDlg::RefillObjectList()
{
    CSceneGraph* scene = m_document ? m_document->GetCurrentScene() : nullptr;
    CNode* chosen = CurrentNode();
    const QSignalBlocker quiet(m_objects);
    m_objects->clear();
    if (!scene)
        return;
    for (CNode* node = scene->GetNextNode(nullptr); node; node = scene->GetNextNode(node))
        m_objects->addItem(QString::fromStdString(node->GetName()), QVariant::fromValue(static_cast<void*>(node)));
    CNode* selected = m_document->GetSelectedNode(scene);
    int index = m_objects->findData(QVariant::fromValue(static_cast<void*>(selected ? selected : chosen)));
    if (index < 0)
        index = m_objects->count() - 1;
    m_objects->setCurrentIndex(index);
}

CNode* CAnimationDlg::CurrentNode() const
{
    if (m_objects->currentIndex() < 0)
        return nullptr;
    return static_cast<CNode*>(m_objects->currentData().value<void*>());
}

CWindow2D* CAnimationDlg::TextWindow() const
{
    CNode* node = CurrentNode();
    return node ? dynamic_cast<CWindow2D*>(node->GetPrimitive()) : nullptr;
}

C3DTemplate* CAnimationDlg::Template() const
{
    if (m_textWindowSelected)
        return nullptr;
    CNode* node = CurrentNode();
    return node ? dynamic_cast<C3DTemplate*>(node->GetPrimitive()) : nullptr;
}

int32_t CAnimationDlg::AnimationKind() const
{
    if (const CWindow2D* window = TextWindow())
        return window->GetKind();
    if (const C3DTemplate* templ = Template())
        return templ->GetAnimationMode();
    return 0;
}

bool CAnimationDlg::IsAnimated() const
{
    const int32_t kind = AnimationKind();
    if (m_textWindowSelected)
        return kind == CWindow2D::kCrawl || kind == CWindow2D::kRoll || kind == CWindow2D::kTypeOn;
    return m_templateSelected && kind != C3DTemplateEditor::kStatic;
}

bool CAnimationDlg::IsTypeOn() const
{
    if (m_textWindowSelected)
        return AnimationKind() == CWindow2D::kTypeOn;
    return m_templateSelected && AnimationKind() == C3DTemplateEditor::kTypeOn;
}

bool CAnimationDlg::UsesSpeedPercent() const
{
    return m_templateSelected && !IsTypeOn();
}

void CAnimationDlg::ChooseEditMode(int32_t mode)
{
    if (mode < 0 || mode >= kEditModeCount)
        return;
    m_editMode = mode;
    m_modes[mode]->setChecked(true);
    m_start->SetEnabledValue(mode == kEditStart);
    m_end->SetEnabledValue(mode == kEditEnd);
    m_duration->SetEnabledValue(mode == kEditDuration);
    m_speed->Enable(mode == kEditSpeed);
    m_rate->Enable(mode == kEditRate);
}

void CAnimationDlg::ConfigureSpeedFields()
{
    const QSignalBlocker quietSpeed(m_speed);
    const QSignalBlocker quietRate(m_rate);
    const bool percent = UsesSpeedPercent();
    if (m_speedFieldKind != (percent ? 1 : 0)) {
        if (percent) {
            m_speed->SetShortProperty2(1);
            m_speed->SetShortProperty1(kAnimPageSpeedDecimals);
            m_speed->setWrapping(false);
            m_speed->SetParameters(0.0, 100.0, 1.0, 0.001, 0.1);
        } else {
            m_speed->SetShortProperty2(0);
            m_speed->SetShortProperty1(kAnimPageWholeNumbers);
            // Stepping past 10 comes round to 1, below 1 to 10 (0 is skipped).
            m_speed->setWrapping(true);
            m_speed->SetParameters(orvia::kLeastSpeedNumber, orvia::kGreatestSpeedNumber, 5.0, 1.0, 1.0);
        }
        m_speedFieldKind = percent ? 1 : 0;
    }
    m_modes[kEditSpeed]->setEnabled(false);
    m_rate->SetShortProperty2(1);
    if (m_templateSelected) {
        m_rate->SetShortProperty1(kAnimPageRateDecimals);
        m_rate->SetParameters(0.0, 100.0, 0.1, 0.001, 0.1);
    } else {
        m_rate->SetShortProperty1(kAnimPageSpeedDecimals);
        m_rate->SetParameters(0.0, 100.0, 2.0, 0.1, 1.0);
    }
    m_modes[kEditRate]->setEnabled(false);
}

void CAnimationDlg::ShowLabels()
{
    const int32_t kind = AnimationKind();
    m_rateLabel->setText(QStringLiteral("Rate") + AnimPageRateUnit(m_templateSelected, kind));
    m_speedLabel->setText(UsesSpeedPercent() && IsAnimated() ? QStringLiteral("Rate (% clip bound/frame)")
                                                             : QStringLiteral("Speed Number"));
}

void CAnimationDlg::ShowOptions()
{
    const int32_t kind = AnimationKind();
    m_options->setTitle(AnimPageKindWord(m_templateSelected, kind) + QStringLiteral("Options"));
    const bool animatedWindow = m_textWindowSelected && IsAnimated();
    const bool templateTypeOn = m_templateSelected && kind == C3DTemplateEditor::kTypeOn;
    const bool pausable = animatedWindow || templateTypeOn;
    m_options->setEnabled(pausable);
    m_pause->setEnabled(pausable);
    m_pauseText->setEnabled(pausable);
    m_pauseOptions->setEnabled(false);
    m_easeIn->hide();
    m_easeOut->hide();
    m_soft->setEnabled(pausable);
    if (const CWindow2D* window = TextWindow())
        m_soft->setChecked(window->GetTypeOnOption1());
    else if (const C3DTemplate* templ = Template())
        m_soft->setChecked(templ->GetSoftTypeOn());
    else
        m_soft->setChecked(false);
    const CWindow2D* window = TextWindow();
    m_random->setEnabled(window && kind == CWindow2D::kTypeOn);
    m_random->setChecked(window && window->GetRandomTypeOn());
    UpdatePauseText();
}

void CAnimationDlg::OnObjectChanged()
{
    m_textWindowSelected = TextWindow() != nullptr;
    m_templateSelected = !m_textWindowSelected && Template() != nullptr;
    const bool animated = IsAnimated();
    ConfigureSpeedFields();
    m_modes[kEditSpeed]->setEnabled(animated);
    m_modes[kEditRate]->setEnabled(animated);
    ShowLabels();
    ShowOptions();
    if (animated && (m_editMode == kEditSpeed || m_editMode == kEditRate)) {
        ChooseEditMode(m_editMode);
    } else if (!animated) {
        m_speed->Enable(false);
        m_rate->Enable(false);
        if (m_editMode == kEditSpeed || m_editMode == kEditRate)
            ChooseEditMode(kEditStart);
    }
    RefreshFromNode();
}

void CAnimationDlg::RefreshFromNode()
{
    CNode* node = CurrentNode();
    if (!node)
        return;
    {
        const QSignalBlocker quietStart(m_start);
        const QSignalBlocker quietEnd(m_end);
        m_start->SetFrames(node->GetStartFrame());
        m_end->SetFrames(node->GetEndFrame());
    }
    const CTransformation* active = node->GetActiveTransformation();
    SetDurationValue(active ? active->GetLength() - 1 : node->GetEndFrame());
    RateFromDuration();
    RateToSpeed();
}

// ---- field coupling ----

void CAnimationDlg::SetSpeedValue(double speed)
{
    const QSignalBlocker quiet(m_speed);
    m_speed->SetValue(speed);
    m_speedNumber = m_speed->value();
}

void CAnimationDlg::SetRateValue(double rate)
{
    const QSignalBlocker quiet(m_rate);
    m_rate->SetValue(rate);
}

void CAnimationDlg::SetDurationValue(int32_t duration)
{
    const QSignalBlocker quiet(m_duration);
    m_duration->SetFrames(duration);
}

void CAnimationDlg::SetEndValue(int32_t end)
{
    const QSignalBlocker quiet(m_end);
    m_end->SetFrames(end);
}

void CAnimationDlg::DurationFromEnds()
{
    SetDurationValue(m_end->GetFrames() - m_start->GetFrames());
    RateFromDuration();
    RateToSpeed();
}

void CAnimationDlg::OnDurationChanged()
{
    RateFromDuration();
    RateToSpeed();
    SetEndValue(m_start->GetFrames() + m_duration->GetFrames());
}

void CAnimationDlg::OnSpeedChanged()
{
    double speed = m_speed->value();
    if ((m_textWindowSelected || UsesSpeedPercent()) && speed == 0.0) {
        speed = m_speedNumber == orvia::kGreatestSpeedNumber ? 1.0 : orvia::kGreatestSpeedNumber;
        const QSignalBlocker quiet(m_speed);
        m_speed->SetValue(speed);
    }
    SpeedToRate();
    DurationFromRate();
    m_speedNumber = m_speed->value();
}

void CAnimationDlg::OnRateChanged()
{
    RateToSpeed();
    DurationFromRate();
}

void CAnimationDlg::SpeedToRate()
{
    const double speed = m_speed->value();
    if (const C3DTemplate* templ = Template(); templ && UsesSpeedPercent())
        SetRateValue(templ->RateForSpeedPercent(speed));
    else
        SetRateValue(orvia::SpeedNumberToRate(speed));
}

void CAnimationDlg::RateToSpeed()
{
    const double rate = m_rate->value();
    if (const C3DTemplate* templ = Template(); templ && UsesSpeedPercent()) {
        SetSpeedValue(templ->SpeedPercentForRate(rate));
        return;
    }
    double speed = 0.0;
    for (int32_t number = orvia::kLeastSpeedNumber; number <= orvia::kGreatestSpeedNumber; ++number) {
        if (orvia::SpeedNumberToRate(number) == rate) {
            speed = number;
            break;
        }
    }
    SetSpeedValue(speed);
}

void CAnimationDlg::RateFromDuration()
{
    const bool keepRate = m_editMode == kEditSpeed || m_editMode == kEditRate;
    const int32_t duration = m_duration->GetFrames();
    double rate = 0.0;
    if (CWindow2D* window = TextWindow()) {
        rate = keepRate ? window->GetAnimationRate(false) : window->GetRateForFrames(duration, m_frameRate);
        const double whole = std::round(rate);
        if (std::fabs(rate - whole) < kWholeRateTolerance)
            rate = whole;
    } else if (C3DTemplate* templ = Template()) {
        rate = keepRate ? templ->Editor().GetRate() : templ->GetRateForDuration(duration, m_frameRate);
    }
    SetRateValue(std::isfinite(rate) ? rate : 0.0);
}

void CAnimationDlg::DurationFromRate()
{
    const double rate = m_rate->value();
    int32_t duration = m_duration->GetFrames();
    if (CWindow2D* window = TextWindow())
        duration = window->GetFramesForRate(rate, m_frameRate);
    else if (const C3DTemplate* templ = Template())
        duration = templ->GetDurationForRate(rate, m_frameRate);
    SetDurationValue(duration);
    SetEndValue(m_start->GetFrames() + m_duration->GetFrames());
}

// ---- Apply ----

void CAnimationDlg::ReadFields()
{
    m_startFrame = m_start->GetFrames();
    m_endFrame = m_end->GetFrames();
    m_durationFrames = m_duration->GetFrames();
    m_speedNumber = m_speed->value();
    m_rateValue = m_rate->value();
}

void CAnimationDlg::Apply(bool all)
{
    CNode* current = CurrentNode();
    if (!current)
        return;
    ReadFields();
    CNode* last = current;
    if (!all) {
        ApplyToNode(*current, false);
    } else if (CSceneGraph* scene = current->GetScene()) {
        for (CNode* node = scene->GetNextNode(nullptr); node; node = scene->GetNextNode(node)) {
            ApplyToNode(*node, node->GetParent() != nullptr);
            last = node;
        }
    }
    NotifyDocument(kHintFramesChanged, last);
}

void CAnimationDlg::ApplyToNode(CNode& node, bool keepTiming)
{
    auto* window = dynamic_cast<CWindow2D*>(node.GetPrimitive());
    auto* templ = window ? nullptr : dynamic_cast<C3DTemplate*>(node.GetPrimitive());
    if (!keepTiming) {
        node.SetStartFrame(m_startFrame, true);
        const bool soft = m_soft->isChecked();
        const int32_t previousEnd = node.GetEndFrame();
        if (soft)
            SetSoftEaseKey(node, previousEnd, false);
        node.SetEndFrame(m_endFrame, m_proportional->isChecked(), false);
        if (soft)
            SetSoftEaseKey(node, node.GetEndFrame(), true);
    }
    const bool keepRate = m_editMode == kEditSpeed || m_editMode == kEditRate;
    if (window) {
        window->SetInternalProperty(QString::fromLatin1(CWindow2D::kAnimationRateProperty),
                                    orvia::Variant::FromR8(keepRate ? m_rateValue : 0.0), 0);
    } else if (templ) {
        templ->SetAnimationSpeed(m_rateValue, m_frameRate);
    }
}

void CAnimationDlg::SetSoftEaseKey(CNode& node, int32_t end, bool set)
{
    const auto* window = dynamic_cast<const CWindow2D*>(node.GetPrimitive());
    const int32_t frame = end - kSoftEaseFrames;
    if (!window || window->GetKind() != CWindow2D::kTypeOn || frame < 0)
        return;
    constexpr double kFullReveal = 100.0;
    constexpr int32_t kKeepInterpolation = -1;
    constexpr uint32_t kSoftKeyFlags = 1;
    if (set) {
        node.SetKeyFrame(orvia::attr::EffectPct, frame, kFullReveal, kKeepInterpolation, kSoftKeyFlags, nullptr,
                         false);
        return;
    }
    double value = 0.0;
    int32_t interpolation = 0;
    if (node.GetKey(orvia::attr::EffectPct, frame, &value, &interpolation, nullptr))
        node.DeleteKey(orvia::attr::EffectPct, frame, nullptr);
}

void CAnimationDlg::NotifyDocument(uint32_t hint, CNode* node)
{
    if (!m_document)
        return;
    m_updating = true;
    m_document->UpdateAllViews(hint, node);
    m_updating = false;
}
