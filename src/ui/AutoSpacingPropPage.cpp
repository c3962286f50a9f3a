#include "ui/AutoSpacingPropPage.h"

#include "ui/controls/BalloonMessages.h"
#include "ui/controls/BalloonMsgWnd.h"
#include "ui/controls/SpinEditBase.h"

#include "gl/CS.h"
#include "objects2d/spacing/AutoSpacingPrimitive.h"
#include "objects2d/spacing/SpacingText.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "scene/ports/SceneOutput.h"
#include "scene/primitive/PrimitiveTypes.h"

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
#include <QStyle>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cfloat>
#include <initializer_list>
#include <optional>

namespace {

// Views' hints.
constexpr int32_t kHintRedraw = 0;
constexpr int32_t kHintNode = 1;
constexpr int32_t kHintGroupMade = 4;
constexpr int32_t kHintGroupChanged = 19;
constexpr int32_t kAlignmentCodes[6] = {0, 1, 2, 4, 5, 6};
constexpr uint32_t kSpacedKinds = 0x33;  // render passes whose objects may be a spacing area

QDoubleSpinBox* MakeSpin(QWidget* parent, int decimals, double low, double high, double step)
{
    auto* spin = new QDoubleSpinBox(parent);
    spin->setDecimals(decimals);
    spin->setRange(low, high);
    spin->setSingleStep(step);
    spin->setValue(0.0);
    spin->setKeyboardTracking(false);
    return spin;
}

// The spacing fields: -100 to 100 in steps of 0.01 (0.5 with the page
// keys), three decimals, set up through the spin field's own operations.
constexpr int16_t kFractionalStyle = 3;
constexpr int16_t kAccelerated = 1;
constexpr double kSpacingLimit = 100.0;
constexpr double kSpacingStep = 0.01;
constexpr double kSpacingLargeStep = 0.5;

QDoubleSpinBox* MakeSpacingSpin(QWidget* parent)
{
    auto* spin = new orvia::ui::CSpinEdit(parent);
    spin->SetShortProperty1(kFractionalStyle);
    spin->SetShortProperty2(kAccelerated);
    spin->SetBoolProperty5(false);
    spin->SetParameters(-kSpacingLimit, kSpacingLimit, 0.0, kSpacingStep, kSpacingLargeStep);
    spin->setKeyboardTracking(false);
    return spin;
}

// Whether `node` lies inside (or is) the group's node.
bool IsInside(const CNode* node, const CNode* groupNode)
{
    for (const CNode* at = node; at; at = at->GetParent()) {
        if (at == groupNode)
            return true;
        if (at->GetParent() == at)
            break;
    }
    return false;
}

} // namespace

const char* const CAutoSpacingPropPage::kDirectiveInsideGroup =
    "Selected node is already part of an auto spacing hierarchy and cannot be converted to an Auto Spacing group.";
const char* const CAutoSpacingPropPage::kDirectiveNotAGroup =
    "The selected object is not a group and cannot be converted to an Auto Spacing group.";
const char* const CAutoSpacingPropPage::kUnattached = "{Unattached}";
const char* const CAutoSpacingPropPage::kSetupHelp =
    "To space objects automatically, group them, select the parent group and check \"Enable Auto Spacing For "
    "This Group\". The group's children are then laid out one after another inside the spacing area.";
const char* const CAutoSpacingPropPage::kBalloonTipsKey = orvia::ui::kBalloonTipsKey;
const char* const CAutoSpacingPropPage::kBalloonTipsValue = orvia::ui::kBalloonTipsValue;

bool CAutoSpacingPropPage::AreBalloonTipsEnabled()
{
    return orvia::ui::IsBalloonTipsEnabled();
}

const char* const CAutoSpacingPropPage::kSpacingHelp =
    "The default offset space must be greater than the minimum offset space";

namespace {

// An information button that shows its help as a balloon at itself, or as
// a message box when the system has balloon tips switched off.
QToolButton* MakeHelpButton(QWidget* parent, const char* text)
{
    auto* button = new QToolButton(parent);
    QIcon information;
    orvia::ui::LoadScaledIcon(button->rect().adjusted(2, 2, -2, -2), &information);
    button->setIcon(information);
    button->setToolTip(QStringLiteral("Auto Spacing"));
    QObject::connect(button, &QToolButton::clicked, button, [button, text] {
        if (!CAutoSpacingPropPage::AreBalloonTipsEnabled()) {
            orvia::ServiceOrDefault<orvia::PromptService>().Prompt(orvia::PromptRequest::FromType(
                QString::fromLatin1(text), orvia::MB_OK | orvia::MB_ICONINFORMATION));
            return;
        }
        orvia::ui::ShowBalloonMessage(QStringLiteral("Auto Spacing"), QString::fromLatin1(text), button,
                                      orvia::ui::CBalloonMsgWnd::kIconNone);
    });
    return button;
}

} // namespace

CAutoSpacingPropPage::CAutoSpacingPropPage(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Auto Spacing"));
    m_singleTake = orvia::ServiceOrDefault<CRegistryStore>().GetProfileInt(QStringLiteral("Settings"),
                                                            QStringLiteral("Auto Follow Single Take"), 1)
        != 0;
    Build();
    Connect();
    m_vertical->setChecked(true);
    m_pixels->setChecked(true);
    m_guides->setChecked(true);
    m_overflow->setChecked(true);
    m_align[3]->setChecked(true);
    m_align[0]->setChecked(true);
    EnableDirection(true);
    SetAreaMode(true);
    UpdateVisibility();
}

void CAutoSpacingPropPage::Build()
{
    auto* layout = new QVBoxLayout(this);
    m_name = new QLineEdit(this);
    m_name->setReadOnly(true);
    layout->addWidget(new QLabel(QStringLiteral("Name"), this));
    layout->addWidget(m_name);
    m_enable = new QCheckBox(QStringLiteral("Enable Auto Spacing For This Group"), this);
    m_enable->setToolTip(QStringLiteral("Convert selected group to an auto spacing group"));
    layout->addWidget(m_enable);
    m_directive = new QLabel(this);
    m_directive->setWordWrap(true);
    auto* directive = new QHBoxLayout;
    directive->addWidget(m_directive, 1);
    m_setupHelp = MakeHelpButton(this, kSetupHelp);
    directive->addWidget(m_setupHelp);
    layout->addLayout(directive);

    auto* direction = new QHBoxLayout;
    m_horizontal = new QRadioButton(QStringLiteral("Horizontal"), this);
    m_vertical = new QRadioButton(QStringLiteral("Vertical"), this);
    direction->addWidget(m_horizontal);
    direction->addWidget(m_vertical);
    layout->addLayout(direction);

    auto* alignment = new QHBoxLayout;
    const char* const texts[6] = {"L", "M", "R", "T", "M", "B"};
    auto* horizontalGroup = new QButtonGroup(this);
    auto* verticalGroup = new QButtonGroup(this);
    for (int i = 0; i < 6; ++i) {
        m_align[static_cast<std::size_t>(i)] = new QPushButton(QString::fromLatin1(texts[i]), this);
        m_align[static_cast<std::size_t>(i)]->setCheckable(true);
        (i < 3 ? horizontalGroup : verticalGroup)->addButton(m_align[static_cast<std::size_t>(i)]);
        alignment->addWidget(m_align[static_cast<std::size_t>(i)]);
    }
    layout->addLayout(alignment);

    auto* area = new QGroupBox(QStringLiteral("Spacing Area"), this);
    auto* grid = new QGridLayout(area);
    m_pixels = new QRadioButton(QStringLiteral("Pixels"), area);
    m_object = new QRadioButton(QStringLiteral("Scene Graph Object"), area);
    m_reset = new QPushButton(QStringLiteral("Reset"), area);
    m_reset->setToolTip(QStringLiteral("Reset bounding area to default"));
    grid->addWidget(m_pixels, 0, 0);
    grid->addWidget(m_object, 0, 1);
    grid->addWidget(m_reset, 0, 2);
    const char* const sides[4] = {"Left", "Right", "Top", "Bottom"};
    for (int i = 0; i < 4; ++i) {
        m_area[static_cast<std::size_t>(i)] = MakeSpin(area, 1, 0.0, FLT_MAX, 1.0);
        grid->addWidget(new QLabel(QString::fromLatin1(sides[i]), area), 1 + i / 2, (i % 2) * 2 - (i % 2));
        grid->addWidget(m_area[static_cast<std::size_t>(i)], 1 + i / 2, 1 + (i % 2));
    }
    m_reference = new QComboBox(area);
    grid->addWidget(m_reference, 3, 0, 1, 3);
    m_guides = new QCheckBox(QStringLiteral("Show Area Guides"), area);
    grid->addWidget(m_guides, 4, 0, 1, 3);
    layout->addWidget(area);

    m_current = new QLineEdit(this);
    m_current->setReadOnly(true);
    layout->addWidget(new QLabel(QStringLiteral("Current Spacing"), this));
    layout->addWidget(m_current);
    auto* spacing = new QGridLayout;
    m_defaultZero = new QPushButton(QStringLiteral("Default Offset Space Between Items"), this);
    m_default = MakeSpacingSpin(this);
    m_default->setToolTip(QStringLiteral("Default spacing between Items"));
    m_minimumZero = new QPushButton(QStringLiteral("Minimum Offset Space Between Items"), this);
    m_minimum = MakeSpacingSpin(this);
    m_minimum->setToolTip(QStringLiteral("Minimum spacing between Items"));
    spacing->addWidget(m_defaultZero, 0, 0);
    spacing->addWidget(m_default, 0, 1);
    spacing->addWidget(m_minimumZero, 1, 0);
    spacing->addWidget(m_minimum, 1, 1);
    layout->addLayout(spacing);
    m_hide = new QRadioButton(QStringLiteral("Hide elements outside of spacing area"), this);
    m_overflow = new QRadioButton(QStringLiteral("Overflow elements outside of spacing area"), this);
    auto* excess = new QButtonGroup(this);
    excess->addButton(m_hide);
    excess->addButton(m_overflow);
    m_spacingHelp = MakeHelpButton(this, kSpacingHelp);
    spacing->addWidget(m_spacingHelp, 0, 2, 2, 1);
    layout->addWidget(m_hide);
    layout->addWidget(m_overflow);
    m_firstFrame = new QCheckBox(QStringLiteral("Evaluate First Frame Only"), this);
    layout->addWidget(m_firstFrame);
    layout->addStretch();
}

void CAutoSpacingPropPage::Connect()
{
    connect(m_enable, &QCheckBox::clicked, this, [this](bool checked) { OnConvert(checked); });
    for (QRadioButton* button : {m_horizontal, m_vertical}) {
        connect(button, &QRadioButton::clicked, this, [this] {
            EnableDirection(m_vertical->isChecked());
            Apply();
        });
    }
    connect(m_pixels, &QRadioButton::clicked, this, [this] { SetAreaMode(true); });
    connect(m_object, &QRadioButton::clicked, this, [this] { SetAreaMode(false); });
    for (std::size_t i = 0; i < m_align.size(); ++i)
        connect(m_align[i], &QPushButton::clicked, this, [this, i] { OnAlignment(kAlignmentCodes[i]); });
    connect(m_reset, &QPushButton::clicked, this, [this] { OnReset(); });
    for (int side = 0; side < 4; ++side) {
        connect(m_area[static_cast<std::size_t>(side)], &QDoubleSpinBox::valueChanged, this,
                [this, side](double value) { OnAreaChanged(side, value); });
    }
    connect(m_default, &QDoubleSpinBox::valueChanged, this, [this](double value) { OnDefaultChanged(value); });
    connect(m_minimum, &QDoubleSpinBox::valueChanged, this, [this](double value) { OnMinimumChanged(value); });
    connect(m_defaultZero, &QPushButton::clicked, this, [this] { m_default->setValue(0.0); });
    connect(m_minimumZero, &QPushButton::clicked, this, [this] { m_minimum->setValue(0.0); });
    for (QRadioButton* button : {m_hide, m_overflow})
        connect(button, &QRadioButton::clicked, this, [this] { Apply(); });
    connect(m_firstFrame, &QCheckBox::clicked, this, [this] { Apply(); });
    connect(m_guides, &QCheckBox::clicked, this, [this](bool checked) {
        if (CAutoSpacingPrimitive* group = Group())
            group->SetShowGuides(checked);
        Tell(kHintRedraw, nullptr);
    });
    connect(m_reference, &QComboBox::activated, this, [this](int index) { OnReferenceChosen(index); });
}

QAbstractButton* CAutoSpacingPropPage::AlignmentButton(int32_t code) const
{
    for (std::size_t i = 0; i < m_align.size(); ++i) {
        if (kAlignmentCodes[i] == code)
            return m_align[i];
    }
    return nullptr;
}

CAutoSpacingPrimitive* CAutoSpacingPropPage::Group() const
{
    if (!m_scene || !m_selected || !m_scene->ContainsNode(m_selected))
        return nullptr;
    return dynamic_cast<CAutoSpacingPrimitive*>(m_scene->FindAutoSpacingAncestor(m_selected));
}

void CAutoSpacingPropPage::Tell(int32_t hint, CNode* node)
{
    if (!m_notify)
        return;
    const bool telling = m_telling;
    m_telling = true;
    m_notify(hint, node);
    m_telling = telling;
}

void CAutoSpacingPropPage::ShowArea(const std::array<double, 4>& area)
{
    const bool loading = m_loading;
    m_loading = true;
    for (std::size_t i = 0; i < 4; ++i)
        m_area[i]->setValue(area[i]);
    m_loading = loading;
}

void CAutoSpacingPropPage::LoadFrom(CSceneGraph* scene, CNode* selected)
{
    if (m_telling && scene == m_scene && selected == m_selected)
        return;
    m_scene = scene;
    m_selected = selected;
    m_loading = true;
    m_name->setText(selected ? selected->GetNodeName() : QString());
    if (CAutoSpacingPrimitive* group = Group()) {
        const bool vertical = group->IsVertical();
        (vertical ? m_vertical : m_horizontal)->setChecked(true);
        if (QAbstractButton* button = AlignmentButton(group->GetAlignment()))
            button->setChecked(true);
        ShowArea(group->GetRegionBounds());
        const double sign = vertical ? -1.0 : 1.0;
        m_default->setValue(sign * group->GetDefaultSpacing());
        m_minimum->setValue(sign * group->GetMinimumSpacing());
        m_default->setMinimum(std::min(m_minimum->value(), m_default->value()));
        m_minimum->setMaximum(std::max(m_default->value(), m_minimum->value()));
        m_referenceName = group->GetReferenceNode();
        (group->GetAllowOverflow() ? m_overflow : m_hide)->setChecked(true);
        m_firstFrame->setChecked(group->GetOption8());
        m_guides->setChecked(group->GetShowGuides());
        if (!m_referenceName.isEmpty())
            m_object->setChecked(true);
        if (m_object->isChecked())
            FillReferenceList();
        EnableDirection(vertical);
        m_reference->setEnabled(m_object->isChecked());
    }
    m_loading = false;
    ShowCurrentSpacing();
    UpdateVisibility();
}

void CAutoSpacingPropPage::UpdateVisibility()
{
    CAutoSpacingPrimitive* group = Group();
    const bool isGroup = group && group->GetOwnerNode() == m_selected;
    bool canConvert = false;
    QString directive;
    if (group && !isGroup) {
        directive = QString::fromLatin1(kDirectiveInsideGroup);
    } else {
        CPrimitive* primitive = m_selected ? m_selected->GetPrimitive() : nullptr;
        canConvert = isGroup
            || (m_selected && m_selected->GetChildCount() > 0 && !(primitive && primitive->Is3DText()));
        if (!canConvert)
            directive = QString::fromLatin1(kDirectiveNotAGroup);
    }
    m_enable->setVisible(canConvert);
    m_enable->setEnabled(canConvert);
    m_enable->setChecked(isGroup);
    m_directive->setVisible(!canConvert);
    m_directive->setText(directive);
    for (QWidget* widget :
         std::initializer_list<QWidget*>{m_horizontal, m_vertical, m_pixels, m_object, m_reset, m_reference, m_guides,
                                         m_current, m_defaultZero, m_default, m_minimumZero, m_minimum, m_hide,
                                         m_overflow, m_spacingHelp}) {
        widget->setVisible(isGroup);
    }
    for (QPushButton* button : m_align)
        button->setVisible(isGroup);
    for (QDoubleSpinBox* field : m_area)
        field->setVisible(isGroup);
    m_firstFrame->setVisible(isGroup && m_singleTake);
}

void CAutoSpacingPropPage::ShowCurrentSpacing()
{
    CAutoSpacingPrimitive* group = Group();
    m_current->setText(group ? orvia::ShownSpacingText(group->GetCurrentSpacing(), group->IsVertical()) : QString());
}

void CAutoSpacingPropPage::EnableDirection(bool vertical)
{
    for (std::size_t i = 0; i < m_align.size(); ++i)
        m_align[i]->setEnabled((i >= 3) == vertical);
    const bool pixels = m_pixels->isChecked();
    m_area[0]->setEnabled(pixels && !vertical);
    m_area[1]->setEnabled(pixels && !vertical);
    m_area[2]->setEnabled(pixels && vertical);
    m_area[3]->setEnabled(pixels && vertical);
}

void CAutoSpacingPropPage::SetAreaMode(bool pixels)
{
    (pixels ? m_pixels : m_object)->setChecked(true);
    m_reference->setEnabled(!pixels);
    EnableDirection(m_vertical->isChecked());
    if (!pixels) {
        FillReferenceList();
        return;
    }
    if (!m_referenceName.isEmpty()) {
        m_referenceName.clear();
        if (CAutoSpacingPrimitive* group = Group())
            group->SetReferenceNode(QString());
        FillReferenceList();
    }
}

int32_t CAutoSpacingPropPage::ChosenAlignment() const
{
    const std::size_t first = m_vertical->isChecked() ? 3 : 0;
    for (std::size_t i = first; i < first + 3; ++i) {
        if (m_align[i]->isChecked())
            return kAlignmentCodes[i];
    }
    return kAlignmentCodes[first];
}

void CAutoSpacingPropPage::Apply()
{
    ApplyToGroup(false);
}

void CAutoSpacingPropPage::ApplyToGroup(bool madeNow)
{
    if (m_loading || !m_scene || !m_selected)
        return;
    CAutoSpacingPrimitive* group = Group();
    const bool existed = group != nullptr && !madeNow;
    CNode* parent = m_selected->GetParent();
    if (!group) {
        group = dynamic_cast<CAutoSpacingPrimitive*>(m_scene->CreateAutoSpacingGroup(m_selected->GetPrimitive()));
        if (!group)
            return;
    }
    const bool vertical = m_vertical->isChecked();
    group->SetVertical(vertical);
    EnableDirection(vertical);
    group->SetAlignment(ChosenAlignment());
    const double sign = vertical ? -1.0 : 1.0;
    group->SetDefaultSpacing(sign * m_default->value());
    group->SetMinimumSpacing(sign * m_minimum->value());
    if (m_pixels->isChecked()) {
        m_referenceName.clear();
        group->SetRegionBounds(m_area[0]->value(), m_area[1]->value(), m_area[2]->value(), m_area[3]->value());
    }
    group->SetReferenceNode(m_referenceName);
    group->SetAllowOverflow(m_overflow->isChecked());
    uint32_t flags = group->GetGroupFlags() & ~CAutoSpacingPrimitive::kKeyFirstFrame;
    if (m_firstFrame->isChecked())
        flags |= CAutoSpacingPrimitive::kKeyFirstFrame;
    group->SetGroupFlags(flags);
    m_scene->BuildAutoFollowList(nullptr, nullptr);
    if (m_object->isChecked() && !m_referenceName.isEmpty())
        ShowArea(group->GetRegionBounds());
    ShowCurrentSpacing();
    CNode* groupNode = group->GetOwnerNode();
    Tell(existed ? kHintGroupChanged : kHintGroupMade, groupNode);
    CNode* selected = m_scene->ContainsNode(m_selected) ? m_selected : parent;
    if (selected && selected != groupNode && m_scene->ContainsNode(selected))
        Tell(kHintNode, selected);
    UpdateVisibility();
}

void CAutoSpacingPropPage::OnConvert(bool checked)
{
    if (!m_scene || !m_selected)
        return;
    CAutoSpacingPrimitive* group = Group();
    if (!checked && group) {
        CNode* node = group->GetOwnerNode();
        m_scene->RemoveAutoSpacingGroup(group);
        Tell(kHintGroupChanged, node);
        ShowCurrentSpacing();
        UpdateVisibility();
        return;
    }
    if (!checked || group)
        return;
    group = dynamic_cast<CAutoSpacingPrimitive*>(m_scene->CreateAutoSpacingGroup(m_selected->GetPrimitive()));
    if (!group) {
        UpdateVisibility();
        return;
    }
    m_loading = true;
    m_default->setMinimum(-100.0);
    m_minimum->setMaximum(100.0);
    m_default->setValue(0.0);
    m_minimum->setValue(0.0);
    m_loading = false;
    ShowArea(group->GetRegionBounds());
    if (group->GetReferenceNode().isEmpty())
        SetAreaMode(true);
    ApplyToGroup(true);
}

void CAutoSpacingPropPage::OnAlignment(int32_t code)
{
    if (CAutoSpacingPrimitive* group = Group()) {
        group->SetAlignment(code);
        ShowCurrentSpacing();
        Tell(kHintRedraw, nullptr);
    }
}

void CAutoSpacingPropPage::AfterSpinChange(CAutoSpacingPrimitive& group)
{
    group.UpdateLayout(nullptr);
    ShowCurrentSpacing();
    Tell(kHintGroupChanged, group.GetOwnerNode());
}

void CAutoSpacingPropPage::OnAreaChanged(int, double)
{
    CAutoSpacingPrimitive* group = m_loading ? nullptr : Group();
    if (!group)
        return;
    group->SetRegionBounds(m_area[0]->value(), m_area[1]->value(), m_area[2]->value(), m_area[3]->value());
    AfterSpinChange(*group);
}

void CAutoSpacingPropPage::OnDefaultChanged(double value)
{
    CAutoSpacingPrimitive* group = m_loading ? nullptr : Group();
    if (!group)
        return;
    m_minimum->setMaximum(value);
    group->SetDefaultSpacing(group->IsVertical() ? -value : value);
    AfterSpinChange(*group);
}

void CAutoSpacingPropPage::OnMinimumChanged(double value)
{
    CAutoSpacingPrimitive* group = m_loading ? nullptr : Group();
    if (!group)
        return;
    m_default->setMinimum(value);
    group->SetMinimumSpacing(group->IsVertical() ? -value : value);
    AfterSpinChange(*group);
}

void CAutoSpacingPropPage::OnReset()
{
    CS standard;
    orvia::ISceneOutput* output = m_scene ? m_scene->GetDefaultFrameBuffer() : nullptr;
    if (!output || !output->GetCanvasStandard(*m_scene, &standard))
        return;
    ShowArea(CAutoSpacingPrimitive::GetDefaultRegion(m_scene, true));
    if (Group())
        Apply();
}

void CAutoSpacingPropPage::FillReferenceList()
{
    m_reference->clear();
    m_reference->addItem(QString::fromLatin1(kUnattached), QVariant::fromValue<qulonglong>(0));
    m_reference->setCurrentIndex(0);
    if (!m_scene)
        return;
    CAutoSpacingPrimitive* group = Group();
    const CNode* groupNode = group ? group->GetOwnerNode() : nullptr;
    if (group)
        m_referenceName = group->GetReferenceNode();
    for (CNode* node = m_scene->GetNextNodeInSet(nullptr, nullptr); node;
         node = m_scene->GetNextNodeInSet(node, nullptr)) {
        CPrimitive* primitive = node->GetPrimitive();
        if (!primitive || (groupNode && IsInside(node, groupNode))
            || (static_cast<uint32_t>(primitive->GetRenderPassMask()) & kSpacedKinds) == 0
            || (groupNode && !node->CanAutoFollow(const_cast<CNode*>(groupNode), nullptr))) {
            continue;
        }
        m_reference->addItem(node->GetNodeName(), QVariant::fromValue(reinterpret_cast<qulonglong>(node)));
        if (node->GetNodeName() == m_referenceName)
            m_reference->setCurrentIndex(m_reference->count() - 1);
    }
    if (!m_referenceName.isEmpty() && m_reference->currentIndex() <= 0)
        m_reference->setEditText(m_referenceName);
}

void CAutoSpacingPropPage::OnReferenceChosen(int index)
{
    const qulonglong data = m_reference->itemData(index).toULongLong();
    m_referenceName = data == 0 ? QString() : m_reference->itemText(index);
    if (data == 0) {
        // Unattached: the area is the one given in pixels on the page.
        SetAreaMode(true);
    }
    if (CAutoSpacingPrimitive* group = Group()) {
        group->SetReferenceNode(m_referenceName);
        Apply();
    }
}
