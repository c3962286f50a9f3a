#include "ui/properties/Template3DBarDialog.h"

#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "document/ports/StyleViewLink.h"
#include "platform/messaging/WindowMessages.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/node/NodeList.h"
#include "objects2d/DBLinkInfo.h"
#include "ui/DbLinkRecordValues.h"
#include "platform/services/ServiceSlot.h"
#include "scene/primitive/TemplateData.h"
#include "templates3d/template/Template3D.h"
#include "text/engine2d/DefaultTextStyle.h"
#include "ui/controls/SpinEditBase.h"
#include "ui/effectdialogs/FontSample.h"
#include "ui/properties/AddRemoveNodesDlg.h"
#include "ui/properties/TemplateBarFonts.h"
#include "ui/properties/ToolWindowDocking.h"
#include "views/MfcglView.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPointer>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cfloat>

namespace orvia::ui {

namespace {

constexpr int16_t kTemplate3DBarWholeNumbers = 1;
constexpr int16_t kTemplate3DBarDecimals = 2;
constexpr int32_t kTemplate3DBarCountMaximum = 9999;
constexpr int32_t kTemplate3DBarNumberMinimum = -1;
constexpr int32_t kTemplate3DBarPercentMaximum = 100;
constexpr double kTemplate3DBarPercent = 100.0;
// The link word's low byte switches the database link on.
constexpr uint32_t kTemplate3DBarLinkOnMask = 0xFF;
// Max Rows takes the template's row count, at least 1, when checked at 0.
constexpr int32_t kTemplate3DBarRowsWithoutTemplate = 5;
// The effect record's apply mode that applies nothing: the view fills it.
constexpr int32_t kTemplate3DBarAskForFont = 0;

constexpr std::array<const char*, 4> kTemplate3DBarTypes = {"Static", "Crawl", "Roll", "Type On"};
constexpr std::array<const char*, 3> kTemplate3DBarQualities = {"1x", "4x", "8x"};
constexpr std::array<const char*, 3> kTemplate3DBarDigits = {"Context", "None", "National"};

QString Template3DBarObjectName(const char* label)
{
    return QString::fromUtf8(label).remove(QLatin1Char('&'));
}

CSpinEdit* Template3DBarSpin(QWidget* parent, const char* name, double minimum, double maximum, bool whole)
{
    auto* spin = new CSpinEdit(parent);
    spin->setObjectName(QString::fromLatin1(name));
    spin->SetShortProperty1(whole ? kTemplate3DBarWholeNumbers : kTemplate3DBarDecimals);
    spin->SetParameters(minimum, maximum, minimum < 0 ? 0 : minimum, 1.0, 10.0);
    return spin;
}

QCheckBox* Template3DBarCheck(QWidget* parent, const char* label)
{
    auto* check = new QCheckBox(QString::fromUtf8(label), parent);
    check->setObjectName(Template3DBarObjectName(label));
    return check;
}

QPushButton* Template3DBarButton(QWidget* parent, const char* label)
{
    auto* button = new QPushButton(QString::fromUtf8(label), parent);
    button->setObjectName(Template3DBarObjectName(label));
    button->setAutoDefault(false);
    return button;
}

QComboBox* Template3DBarCombo(QWidget* parent, const char* name, const auto& items)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    for (const char* item : items)
        combo->addItem(QString::fromLatin1(item));
    return combo;
}

bool Template3DOption(const C3DTemplate& t, int32_t option)
{
    return t.Editor().GetOption(option) != 0;
}

} // namespace

struct C3DTemplateBarDialog::Controls
{
    QToolButton* previous = nullptr;
    QToolButton* next = nullptr;
    QLineEdit* name = nullptr;
    CSpinEdit* number = nullptr;
    CSpinEdit* rows = nullptr;
    QCheckBox* maxRowsOn = nullptr;
    CSpinEdit* maxRows = nullptr;
    QComboBox* type = nullptr;
    QRadioButton* toLeft = nullptr;
    QRadioButton* toRight = nullptr;
    QCheckBox* soft = nullptr;
    QCheckBox* preserveRate = nullptr;
    QCheckBox* clipOnCanvas = nullptr;
    QCheckBox* justify = nullptr;
    QCheckBox* wrap = nullptr;
    QPushButton* reset = nullptr;
    CSpinEdit* width = nullptr;
    CSpinEdit* height = nullptr;
    QCheckBox* fitWidth = nullptr;
    QCheckBox* fitHeight = nullptr;
    CSpinEdit* fitMinimum = nullptr;
    QPushButton* linkSizeToFit = nullptr;
    QCheckBox* autoErase = nullptr;
    QCheckBox* numeric = nullptr;
    QCheckBox* allCaps = nullptr;
    QCheckBox* extUpdate = nullptr;
    QCheckBox* vlUpdate = nullptr;
    QCheckBox* showInAltT = nullptr;
    QCheckBox* correctOverlap = nullptr;
    QComboBox* quality = nullptr;
    QCheckBox* outlineAA = nullptr;
    QCheckBox* homogenous = nullptr;
    QCheckBox* animateElements = nullptr;
    QCheckBox* verticalTyping = nullptr;
    QComboBox* digits = nullptr;
    QPushButton* setFont = nullptr;
    QPushButton* pickup = nullptr;
    QPushButton* copy = nullptr;
    QPushButton* paste = nullptr;
    CFontSample* sample = nullptr;
    QCheckBox* dbLinkOn = nullptr;
    QPushButton* dbLinkSetup = nullptr;
};

// What Copy keeps of a template for Paste: its layout, animation, option and
// update settings (not its number, name or text).
struct C3DTemplateBarDialog::CopiedSettings
{
    int32_t mode = 0;
    std::array<int32_t, 4> animationOptions = {};
    bool justifyClip = false;
    bool wordWrap = false;
    double width = 0.0;
    double height = 0.0;
    bool fitWidth = false;
    bool fitHeight = false;
    double fitMinimum = 0.0;
    int32_t maxRows = 0;
    uint32_t optionFlags = 0;
    bool homogenous = false;
    bool animateElements = false;
    bool verticalTyping = false;
    int32_t digits = 0;
    bool quality = false;
    int32_t qualityLevel = 0;
    int32_t remote = 0;
    int32_t external = 0;
    bool showInAltT = false;
};

namespace {

// The editor options the bar's animation switches stand for.
constexpr std::array<int32_t, 4> kTemplate3DBarAnimationOptions = {
    C3DTemplateEditor::kReverseScroll, C3DTemplateEditor::kFreezeRate, C3DTemplateEditor::kFadeIn,
    C3DTemplateEditor::kClipWhenIdle};
// The template's option bits Copy keeps.
constexpr uint32_t kTemplate3DBarCopiedFlags = C3DTemplate::kNumeric | C3DTemplate::kAllCaps |
                                               C3DTemplate::kAutoErase | C3DTemplate::kEdgeRendering |
                                               C3DTemplate::kOutlineAntialias;

} // namespace

C3DTemplateBarDialog::QualityRequest C3DTemplateBarDialog::QualityOf(int choice)
{
    switch (choice) {
    case kQuality4x:
        return {true, kFourSampleCode};
    case kQuality8x:
        return {true, kEightSampleCode};
    default:
        return {false, 0};
    }
}

C3DTemplateBarDialog::C3DTemplateBarDialog(QWidget* parent)
    : QDialog(parent, Qt::Tool), m_controls(std::make_unique<Controls>())
{
    setWindowTitle(QString::fromLatin1(kTitle));
    setObjectName(QString::fromLatin1(kTitle));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setModal(false);
    engine2d::InitDefaultTextStyle(&m_font, &m_effects, 0);
    BuildControls();
    ConnectControls();
    LoadFromTemplate();
}

C3DTemplateBarDialog::~C3DTemplateBarDialog()
{
    // The dialog hides as it goes: a control that loses the focus then must
    // not reach the controls already gone.
    for (QWidget* control : findChildren<QWidget*>())
        control->blockSignals(true);
}

void C3DTemplateBarDialog::BuildControls()
{
    Controls& c = *m_controls;
    auto* grid = new QGridLayout;
    c.previous = new QToolButton(this);
    c.previous->setObjectName(QStringLiteral("Prev"));
    c.previous->setArrowType(Qt::LeftArrow);
    c.next = new QToolButton(this);
    c.next->setObjectName(QStringLiteral("Next"));
    c.next->setArrowType(Qt::RightArrow);
    c.name = new QLineEdit(this);
    c.name->setObjectName(QStringLiteral("Name"));
    c.name->setMaxLength(kNameLength);
    auto* stepping = new QHBoxLayout;
    stepping->addWidget(c.previous);
    stepping->addWidget(c.next);
    grid->addLayout(stepping, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Name"), this), 0, 1);
    grid->addWidget(c.name, 0, 2, 1, 3);
    c.number = Template3DBarSpin(this, "Number", kTemplate3DBarNumberMinimum, kTemplate3DBarCountMaximum, true);
    c.rows = Template3DBarSpin(this, "Rows", 0, kTemplate3DBarCountMaximum, true);
    c.rows->setEnabled(false);
    c.maxRowsOn = Template3DBarCheck(this, "Max Rows");
    c.maxRows = Template3DBarSpin(this, "Max Rows Value", 0, kTemplate3DBarCountMaximum, true);
    grid->addWidget(new QLabel(QStringLiteral("Number"), this), 1, 0);
    grid->addWidget(c.number, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Rows"), this), 1, 2);
    grid->addWidget(c.rows, 1, 3);
    grid->addWidget(c.maxRowsOn, 2, 0);
    grid->addWidget(c.maxRows, 2, 1);
    auto* column = new QVBoxLayout(this);
    column->addLayout(grid);
    BuildAnimationControls();
    BuildOptionControls();
}

void C3DTemplateBarDialog::BuildAnimationControls()
{
    Controls& c = *m_controls;
    auto* animation = new QGridLayout;
    c.type = Template3DBarCombo(this, "Type", kTemplate3DBarTypes);
    c.toLeft = new QRadioButton(QStringLiteral("To Left"), this);
    c.toLeft->setObjectName(QStringLiteral("Direction Forward"));
    c.toRight = new QRadioButton(QStringLiteral("To Right"), this);
    c.toRight->setObjectName(QStringLiteral("Direction Reverse"));
    c.soft = Template3DBarCheck(this, "Soft");
    c.preserveRate = Template3DBarCheck(this, "Preserve Rate");
    c.clipOnCanvas = Template3DBarCheck(this, "Clip On Canvas");
    animation->addWidget(new QLabel(QStringLiteral("Type"), this), 0, 0);
    animation->addWidget(c.type, 0, 1);
    animation->addWidget(c.toLeft, 0, 2);
    animation->addWidget(c.toRight, 0, 3);
    animation->addWidget(c.soft, 0, 4);
    animation->addWidget(c.preserveRate, 1, 0);
    animation->addWidget(c.clipOnCanvas, 1, 1);

    c.justify = Template3DBarCheck(this, "Justify");
    c.wrap = Template3DBarCheck(this, "Wrap");
    c.reset = Template3DBarButton(this, "Reset");
    c.width = Template3DBarSpin(this, "Width", 0, FLT_MAX, false);
    c.height = Template3DBarSpin(this, "Height", 0, FLT_MAX, false);
    c.fitWidth = Template3DBarCheck(this, "&W");
    c.fitHeight = Template3DBarCheck(this, "&H");
    c.fitMinimum = Template3DBarSpin(this, "Min. Size to Fit %", 0, kTemplate3DBarPercentMaximum, false);
    c.linkSizeToFit = Template3DBarButton(this, "Link Size To Fit >>");
    animation->addWidget(c.justify, 2, 0);
    animation->addWidget(c.wrap, 2, 1);
    animation->addWidget(c.reset, 2, 2);
    animation->addWidget(new QLabel(QStringLiteral("Width"), this), 3, 0);
    animation->addWidget(c.width, 3, 1);
    animation->addWidget(new QLabel(QStringLiteral("Height"), this), 3, 2);
    animation->addWidget(c.height, 3, 3);
    animation->addWidget(c.fitWidth, 4, 0);
    animation->addWidget(c.fitHeight, 4, 1);
    animation->addWidget(new QLabel(QStringLiteral("Min. Size to Fit %"), this), 4, 2);
    animation->addWidget(c.fitMinimum, 4, 3);
    animation->addWidget(c.linkSizeToFit, 4, 4);
    static_cast<QVBoxLayout*>(layout())->addLayout(animation);
}

void C3DTemplateBarDialog::BuildOptionControls()
{
    Controls& c = *m_controls;
    auto* options = new QGridLayout;
    c.autoErase = Template3DBarCheck(this, "&Auto Erase");
    c.numeric = Template3DBarCheck(this, "Numeric");
    c.allCaps = Template3DBarCheck(this, "All Caps");
    c.extUpdate = Template3DBarCheck(this, "Ext. Update");
    c.vlUpdate = Template3DBarCheck(this, "VL Update");
    c.showInAltT = Template3DBarCheck(this, "Show in Alt+T");
    c.correctOverlap = Template3DBarCheck(this, "Correct for overlap");
    c.outlineAA = Template3DBarCheck(this, "Use Outline AA");
    c.homogenous = Template3DBarCheck(this, "Homogenous Mat.");
    c.animateElements = Template3DBarCheck(this, "&Animate Elements");
    c.verticalTyping = Template3DBarCheck(this, "Vertical Typing");
    const std::array<QCheckBox*, 11> checks = {c.autoErase,      c.numeric,    c.allCaps,         c.extUpdate,
                                               c.vlUpdate,       c.showInAltT, c.correctOverlap,  c.outlineAA,
                                               c.homogenous,     c.animateElements, c.verticalTyping};
    for (size_t i = 0; i < checks.size(); ++i)
        options->addWidget(checks[i], static_cast<int>(i / 4), static_cast<int>(i % 4));
    c.quality = Template3DBarCombo(this, "Quality:", kTemplate3DBarQualities);
    c.digits = Template3DBarCombo(this, "Digit Substitution", kTemplate3DBarDigits);
    options->addWidget(new QLabel(QStringLiteral("Quality:"), this), 3, 0);
    options->addWidget(c.quality, 3, 1);
    options->addWidget(new QLabel(QStringLiteral("Digit Substitution"), this), 3, 2);
    options->addWidget(c.digits, 3, 3);

    auto* actions = new QHBoxLayout;
    c.setFont = Template3DBarButton(this, "Set");
    c.pickup = Template3DBarButton(this, "Pickup");
    c.copy = Template3DBarButton(this, "Copy");
    c.paste = Template3DBarButton(this, "Paste");
    c.paste->setEnabled(false);
    for (QPushButton* button : {c.setFont, c.pickup, c.copy, c.paste})
        actions->addWidget(button);
    c.sample = new CFontSample(this);
    c.sample->setObjectName(QStringLiteral("Font Sample"));
    m_fontDrop = std::make_unique<CTemplateBarFontDrop>(
        *c.sample, [this](const LOGFONTA& font, const EFFPAR& effects) { TakeFont(font, effects); });
    auto* column = static_cast<QVBoxLayout*>(layout());
    column->addLayout(options);
    column->addLayout(actions);
    auto* sampleRow = new QHBoxLayout;
    sampleRow->addWidget(c.sample, 1);
    sampleRow->addWidget(BuildLanguageButton(), 0, Qt::AlignTop);
    column->addLayout(sampleRow);
    BuildDbLinkControls();
}

void C3DTemplateBarDialog::BuildDbLinkControls()
{
    Controls& c = *m_controls;
    auto* group = new QGroupBox(QStringLiteral("DB Link"), this);
    auto* row = new QHBoxLayout(group);
    c.dbLinkOn = new QCheckBox(QStringLiteral("Enable"), group);
    c.dbLinkOn->setObjectName(QStringLiteral("DB Link Enable"));
    c.dbLinkSetup = Template3DBarButton(group, "Setup");
    c.dbLinkSetup->setObjectName(QStringLiteral("DB Link Setup"));
    c.dbLinkSetup->setEnabled(Service<IDbLinkDialog>() != nullptr);
    row->addWidget(c.dbLinkOn);
    row->addWidget(c.dbLinkSetup);
    static_cast<QVBoxLayout*>(layout())->addWidget(group);
    connect(c.dbLinkOn, &QCheckBox::clicked, this, [this](bool on) { ClickDbLink(on); });
    connect(c.dbLinkSetup, &QPushButton::clicked, this, [this] { RunDbLinkDialog(); });
}

// ---- loading ----

void C3DTemplateBarDialog::SetTemplate(C3DTemplate* textTemplate)
{
    m_template = textTemplate;
    LoadFromTemplate();
}

CSceneGraph* C3DTemplateBarDialog::Scene() const
{
    CNode* node = m_template ? m_template->GetOwnerNode() : nullptr;
    if (node && node->GetScene())
        return node->GetScene();
    return m_view ? m_view->GetCurrentScene() : nullptr;
}

void C3DTemplateBarDialog::LoadFromTemplate()
{
    Controls& c = *m_controls;
    m_loading = true;
    C3DTemplate* t = m_template;
    CNode* node = t ? t->GetOwnerNode() : nullptr;
    c.name->setText(node ? node->GetNodeName().left(kNameLength) : QString());
    RefreshLanguageLabel();
    c.number->SetValue(t ? t->GetTemplateId() : 0);
    c.rows->SetValue(t ? t->GetRowCount() : 0);
    const int32_t maxRows = t ? t->GetMaxRows() : 0;
    c.maxRowsOn->setChecked(maxRows > 0);
    c.maxRows->SetValue(maxRows);
    c.maxRows->setEnabled(maxRows > 0);
    c.type->setCurrentIndex(t ? t->GetAnimationMode() : 0);
    const bool reverse = t && Template3DOption(*t, C3DTemplateEditor::kReverseScroll);
    c.toLeft->setChecked(!reverse);
    c.toRight->setChecked(reverse);
    c.soft->setChecked(t && Template3DOption(*t, C3DTemplateEditor::kFadeIn));
    c.preserveRate->setChecked(t && Template3DOption(*t, C3DTemplateEditor::kFreezeRate));
    c.clipOnCanvas->setChecked(t && Template3DOption(*t, C3DTemplateEditor::kClipWhenIdle));
    c.justify->setChecked(t && t->GetJustifyClip());
    c.wrap->setChecked(t && t->GetWordWrap());
    c.fitWidth->setChecked(t && t->GetSizeToFitWidth());
    c.fitHeight->setChecked(t && t->GetSizeToFitHeight());
    c.fitMinimum->SetValue(t ? t->GetSizeToFitMinimum() * kTemplate3DBarPercent : 0.0);
    c.autoErase->setChecked(t && t->TestFlag(C3DTemplate::kAutoErase));
    c.numeric->setChecked(t && t->TestFlag(C3DTemplate::kNumeric));
    c.allCaps->setChecked(t && t->TestFlag(C3DTemplate::kAllCaps));
    c.correctOverlap->setChecked(t && t->TestFlag(C3DTemplate::kEdgeRendering));
    c.extUpdate->setChecked(t && t->GetExternalUpdate() != 0);
    c.vlUpdate->setChecked(t && t->GetRemoteUpdate() != 0);
    c.showInAltT->setChecked(t && t->GetShowInAltT());
    c.outlineAA->setChecked(t && t->TestFlag(C3DTemplate::kOutlineAntialias));
    c.homogenous->setChecked(t && t->IsHomogeneous());
    c.animateElements->setChecked(t && t->IsAnimateElements());
    c.verticalTyping->setChecked(t && t->IsVerticalTyping());
    c.digits->setCurrentIndex(t ? t->GetDigitSubstitution() : 0);
    const int32_t level = t && t->IsQualityMode() ? t->GetQualityLevel() : 0;
    c.quality->setCurrentIndex(level == 1 ? kQuality4x : (level == 2 ? kQuality8x : kQuality1x));
    if (t) {
        m_font = t->GetDefaultFont();
        m_effects = t->GetEffectRecord();
    }
    c.sample->SetFontSample(m_font, m_effects);
    c.paste->setEnabled(CanPaste());
    ::DBLinkInfo link;
    if (t)
        t->GetDataLinkRecord(&link);
    m_link = DbLinkValues{QString::fromStdString(::DBLinkInfo::TextOf(link.szDataSource)),
                          QString::fromStdString(::DBLinkInfo::TextOf(link.szTable)),
                          QString::fromStdString(::DBLinkInfo::TextOf(link.szField)), link.nRecord,
                          static_cast<uint32_t>(link.nOption)};
    c.dbLinkOn->setChecked((m_link.linkFlags & kTemplate3DBarLinkOnMask) != 0);
    c.dbLinkOn->setEnabled(t != nullptr);
    c.dbLinkSetup->setEnabled(t && Service<IDbLinkDialog>());
    RefreshBounds();
    ShowDirection();
    EnableOptionControls();
    m_loading = false;
}

void C3DTemplateBarDialog::RefreshBounds()
{
    Controls& c = *m_controls;
    const bool loading = m_loading;
    m_loading = true;
    double width = 0.0;
    double height = 0.0;
    if (m_template)
        m_template->GetBoxSize(&width, &height);
    c.width->SetValue(width);
    c.height->SetValue(height);
    const bool justify = m_template && m_template->GetJustifyClip();
    c.width->setEnabled(justify);
    c.height->setEnabled(justify);
    m_loading = loading;
}

void C3DTemplateBarDialog::ShowDirection()
{
    Controls& c = *m_controls;
    const int type = c.type->currentIndex();
    const bool roll = type == C3DTemplateEditor::kRoll;
    const bool typeOn = type == C3DTemplateEditor::kTypeOn;
    c.toLeft->setText(roll ? QStringLiteral("To Top") : QStringLiteral("To Left"));
    c.toRight->setText(roll ? QStringLiteral("To Bottom") : QStringLiteral("To Right"));
    c.toLeft->setVisible(!typeOn);
    c.toRight->setVisible(!typeOn);
    c.soft->setVisible(typeOn);
}

void C3DTemplateBarDialog::EnableOptionControls()
{
    Controls& c = *m_controls;
    c.justify->setEnabled(!c.wrap->isChecked());
    const bool quality = c.quality->currentIndex() != kQuality1x;
    c.animateElements->setEnabled(!quality && !c.homogenous->isChecked());
    c.quality->setEnabled(!c.animateElements->isChecked());
    c.homogenous->setEnabled(!c.animateElements->isChecked());
}

void C3DTemplateBarDialog::StoreToTemplate()
{
    if (!m_template)
        return;
    Controls& c = *m_controls;
    m_template->SetUpdateWords(c.vlUpdate->isChecked() ? 1 : 0, c.extUpdate->isChecked() ? 1 : 0,
                               m_template->GetWordAfterUpdateFlags());
    m_template->SetShowInAltT(c.showInAltT->isChecked());
    // The link is written only when it changed, so that texts the template
    // keeps longer than the link record's fields stay as they are.
    ::DBLinkInfo stored;
    m_template->GetDataLinkRecord(&stored);
    const bool unchanged = m_link.dataSource.toStdString() == ::DBLinkInfo::TextOf(stored.szDataSource) &&
                           m_link.table.toStdString() == ::DBLinkInfo::TextOf(stored.szTable) &&
                           m_link.field.toStdString() == ::DBLinkInfo::TextOf(stored.szField) &&
                           m_link.recordNumber == stored.nRecord &&
                           static_cast<int32_t>(m_link.linkFlags) == stored.nOption;
    if (unchanged)
        return;
    ::DBLinkInfo link = orvia::ui::DbLinkRecordOf(m_link);
    m_template->SetDataLink(0, &link);
}

// ---- database link ----

void C3DTemplateBarDialog::ClickDbLink(bool on)
{
    if (!m_template)
        return;
    m_link.linkFlags = (m_link.linkFlags & ~kTemplate3DBarLinkOnMask) | (on ? 1u : 0u);
    m_controls->dbLinkOn->setChecked(on);
    // A link switched on that names no source, table and field yet asks
    // for them.
    const bool named = !m_link.dataSource.isEmpty() && !m_link.table.isEmpty() && !m_link.field.isEmpty();
    if (on && !named && Service<IDbLinkDialog>()) {
        RunDbLinkDialog();
        return;
    }
    StoreToTemplate();
}

void C3DTemplateBarDialog::RunDbLinkDialog()
{
    IDbLinkDialog* links = Service<IDbLinkDialog>();
    if (!links || !m_template)
        return;
    DbLinkValues link = m_link;
    QPointer<C3DTemplateBarDialog> bar(this);
    DbLinkApplyMode mode;
    mode.templateNumber = m_template->GetTemplateId();
    mode.applied = [bar](const DbLinkValues& applied) {
        if (bar)
            bar->TakeDbLink(applied);
    };
    // The dialog's stepper: the bar moves to the next 3D template of the
    // scene, whose link the dialog then edits.
    mode.stepped = [bar](bool, DbLinkValues* next, int32_t* number) {
        if (!bar || !bar->StepToNextTemplate() || !bar->m_template)
            return false;
        *next = bar->m_link;
        *number = bar->m_template->GetTemplateId();
        return true;
    };
    if (links->RunApplying(this, link, mode) && bar)
        TakeDbLink(link);
}

void C3DTemplateBarDialog::TakeDbLink(const DbLinkValues& link)
{
    m_link = link;
    m_controls->dbLinkOn->setChecked((m_link.linkFlags & kTemplate3DBarLinkOnMask) != 0);
    StoreToTemplate();
}

// ---- changes ----

void C3DTemplateBarDialog::Repaint()
{
    if (m_view)
        m_view->Invalidate();
}

void C3DTemplateBarDialog::NotifyDocument(uint32_t hint, void* subject)
{
    if (CTimelineDoc* document = m_view ? m_view->GetDocument() : nullptr)
        document->UpdateAllViews(m_view, hint, subject);
}

void C3DTemplateBarDialog::NotifyStyleDocument()
{
    CTimelineDoc* document = m_view ? m_view->GetDocument() : nullptr;
    orvia::IStyleView* style = document ? document->GetStyleView() : nullptr;
    if (style && m_template && !m_loading)
        style->OnCanvasUpdate(m_view, orvia::hint::kTextSelectionChanged, m_template);
}

void C3DTemplateBarDialog::Change(const std::function<void(C3DTemplate&)>& change, bool repaint)
{
    if (m_loading || !m_template)
        return;
    change(*m_template);
    if (repaint)
        Repaint();
}

void C3DTemplateBarDialog::ConnectControls()
{
    Controls& c = *m_controls;
    connect(c.name, &QLineEdit::textEdited, this, [this](const QString& text) {
        CNode* node = m_template ? m_template->GetOwnerNode() : nullptr;
        if (m_loading || !node)
            return;
        node->SetName(text.left(kNameLength));
        NotifyDocument(orvia::hint::kContentReplaced, node);
        Repaint();
    });
    connect(c.number, &QDoubleSpinBox::editingFinished, this, [this] {
        Change([this](C3DTemplate& t) { t.SetTemplateId(static_cast<int32_t>(m_controls->number->GetValue())); });
    });
    connect(c.maxRowsOn, &QCheckBox::clicked, this, [this](bool on) {
        Controls& k = *m_controls;
        if (on && k.maxRows->GetValue() < 1) {
            const int32_t rows = m_template ? std::max(m_template->GetRowCount(), 1) : kTemplate3DBarRowsWithoutTemplate;
            k.maxRows->SetValue(rows);
        } else if (!on && k.maxRows->GetValue() >= 1) {
            k.maxRows->SetValue(0);
        }
        k.maxRows->setEnabled(on);
        Change([this](C3DTemplate& t) { t.SetMaxRows(static_cast<int32_t>(m_controls->maxRows->GetValue())); });
    });
    connect(c.maxRows, &QDoubleSpinBox::editingFinished, this, [this] {
        Change([this](C3DTemplate& t) { t.SetMaxRows(static_cast<int32_t>(m_controls->maxRows->GetValue())); });
    });
    connect(c.previous, &QToolButton::clicked, this, [this] { StepField(true); });
    connect(c.next, &QToolButton::clicked, this, [this] { StepField(false); });
    ConnectAnimation();
    ConnectOptions();
}

void C3DTemplateBarDialog::ConnectAnimation()
{
    Controls& c = *m_controls;
    connect(c.type, qOverload<int>(&QComboBox::activated), this, [this](int type) {
        Change([type](C3DTemplate& t) { t.SetAnimationMode(type); });
        // Direction and Soft as the template has them now.
        if (m_template && !m_loading)
            LoadFromTemplate();
        else
            ShowDirection();
    });
    auto option = [this](QAbstractButton* button, int32_t number, bool repaint) {
        connect(button, &QAbstractButton::clicked, this, [this, button, number, repaint] {
            Change([button, number](C3DTemplate& t) { t.Editor().SetOption(number, button->isChecked() ? 1 : 0); },
                   repaint);
        });
    };
    option(c.toRight, C3DTemplateEditor::kReverseScroll, true);
    option(c.soft, C3DTemplateEditor::kFadeIn, true);
    option(c.preserveRate, C3DTemplateEditor::kFreezeRate, false);
    option(c.clipOnCanvas, C3DTemplateEditor::kClipWhenIdle, true);
    connect(c.toLeft, &QRadioButton::clicked, this, [this] {
        Change([](C3DTemplate& t) { t.Editor().SetOption(C3DTemplateEditor::kReverseScroll, 0); });
    });
    connect(c.justify, &QCheckBox::clicked, this, [this](bool on) {
        Change([on](C3DTemplate& t) { t.SetJustifyClip(on); });
        LoadFromTemplate();
    });
    connect(c.wrap, &QCheckBox::clicked, this, [this](bool on) {
        Change([on](C3DTemplate& t) { t.SetWordWrap(on); });
        LoadFromTemplate();
    });
    connect(c.reset, &QPushButton::clicked, this, [this] {
        Change([](C3DTemplate& t) { t.ResetClipBounds(); });
        RefreshBounds();
    });
    auto bound = [this](CSpinEdit* spin, bool isWidth) {
        connect(spin, &QDoubleSpinBox::editingFinished, this, [this, spin, isWidth] {
            double width = 0.0;
            double height = 0.0;
            if (!m_template || m_loading)
                return;
            m_template->GetBoxSize(&width, &height);
            const double value = spin->GetValue();
            // The same value again changes nothing.
            if (value == (isWidth ? width : height))
                return;
            Change([value, isWidth](C3DTemplate& t) {
                t.SetBoxSize(isWidth ? value : 0.0, isWidth ? 0.0 : value);
                t.Rewrap(false);
            });
            RefreshBounds();
        });
    };
    bound(c.width, true);
    bound(c.height, false);
    auto fit = [this](QCheckBox* check, bool isWidth) {
        connect(check, &QCheckBox::clicked, this, [this, isWidth](bool on) {
            Change([on, isWidth](C3DTemplate& t) {
                if (isWidth)
                    t.SetSizeToFitWidth(on);
                else
                    t.SetSizeToFitHeight(on);
                t.UpdateLayout();
            });
            LoadFromTemplate();
        });
    };
    fit(c.fitWidth, true);
    fit(c.fitHeight, false);
    connect(c.fitMinimum, &QDoubleSpinBox::editingFinished, this, [this] {
        Change([this](C3DTemplate& t) {
            t.SetSizeToFitMinimum(m_controls->fitMinimum->GetValue() / kTemplate3DBarPercent, true);
        });
    });
    connect(c.linkSizeToFit, &QPushButton::clicked, this, [this] { LinkSizeToFit(); });
}

void C3DTemplateBarDialog::ConnectOptions()
{
    Controls& c = *m_controls;
    auto flag = [this](QCheckBox* check, uint32_t mask, bool repaint) {
        connect(check, &QCheckBox::clicked, this, [this, mask, repaint](bool on) {
            Change([mask, on](C3DTemplate& t) {
                if (mask == C3DTemplate::kAllCaps)
                    t.SetAllCaps(on);
                else
                    t.SetFlag(mask, on);
            }, repaint);
        });
    };
    flag(c.autoErase, C3DTemplate::kAutoErase, false);
    flag(c.numeric, C3DTemplate::kNumeric, false);
    flag(c.allCaps, C3DTemplate::kAllCaps, false);
    // The text edit page shows these two: the style document hears of them.
    for (QCheckBox* shown : {c.numeric, c.allCaps})
        connect(shown, &QCheckBox::clicked, this, [this] { NotifyStyleDocument(); });
    flag(c.outlineAA, C3DTemplate::kOutlineAntialias, true);
    connect(c.correctOverlap, &QCheckBox::clicked, this,
            [this](bool on) { Change([on](C3DTemplate& t) { t.SetCorrectForOverlap(on); }); });
    // External update needs remote update; no remote update, no external.
    connect(c.extUpdate, &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            m_controls->vlUpdate->setChecked(true);
        if (!m_loading)
            StoreToTemplate();
    });
    connect(c.vlUpdate, &QCheckBox::clicked, this, [this](bool on) {
        if (!on)
            m_controls->extUpdate->setChecked(false);
        if (!m_loading)
            StoreToTemplate();
    });
    connect(c.showInAltT, &QCheckBox::clicked, this, [this] {
        if (!m_loading)
            StoreToTemplate();
    });
    connect(c.homogenous, &QCheckBox::clicked, this, [this](bool on) {
        Change([on](C3DTemplate& t) { t.SetHomogenous(on); });
        LoadFromTemplate();
    });
    connect(c.animateElements, &QCheckBox::clicked, this, [this](bool on) {
        Change([on](C3DTemplate& t) {
            if (!on || (!t.IsHomogeneous() && !t.IsQualityMode()))
                t.SetAnimateElements(on);
        });
        LoadFromTemplate();
    });
    connect(c.verticalTyping, &QCheckBox::clicked, this, [this](bool on) {
        Change([on](C3DTemplate& t) { t.SetVerticalTyping(on); });
        RefreshBounds();
    });
    connect(c.digits, qOverload<int>(&QComboBox::activated), this, [this](int mode) {
        Change([mode](C3DTemplate& t) {
            t.SetDigitSubstitution(mode);
            t.RefreshPlainText();
        });
    });
    connect(c.quality, qOverload<int>(&QComboBox::activated), this, [this](int choice) {
        const QualityRequest request = QualityOf(choice);
        Change([request](C3DTemplate& t) { t.SetQualityMode(request.on, request.sampleCode); });
        LoadFromTemplate();
    });
    connect(c.setFont, &QPushButton::clicked, this, [this] { SetFontFromDocument(); });
    connect(c.pickup, &QPushButton::clicked, this, [this] { PickupFont(); });
    connect(c.copy, &QPushButton::clicked, this, [this] { CopySettings(); });
    connect(c.paste, &QPushButton::clicked, this, [this] { PasteSettings(); });
}

// ---- stepping ----

bool C3DTemplateBarDialog::StepField(bool backwards)
{
    // The pending settings go with the template they were made on.
    StoreToTemplate();
    if (m_view)
        return m_view->StepTemplateField(backwards);
    return StepToNextTemplate();
}

bool C3DTemplateBarDialog::StepToNextTemplate()
{
    CSceneGraph* scene = Scene();
    CNode* current = m_template ? m_template->GetOwnerNode() : nullptr;
    if (!scene)
        return false;
    auto templateOf = [](CNode* node) { return node ? dynamic_cast<C3DTemplate*>(node->GetPrimitive()) : nullptr; };
    C3DTemplate* found = nullptr;
    for (CNode* node = current ? scene->GetNextNode(current) : nullptr; node && !found; node = scene->GetNextNode(node))
        found = templateOf(node);
    for (CNode* node = scene->GetNextNode(nullptr); node && !found && node != current; node = scene->GetNextNode(node))
        found = templateOf(node);
    if (!found || found == m_template)
        return false;
    StoreToTemplate();
    SetTemplate(found);
    return true;
}

// ---- copy and paste ----

bool C3DTemplateBarDialog::CopySettings()
{
    m_copy.reset();
    if (!m_template)
        return false;
    const C3DTemplate& t = *m_template;
    auto copy = std::make_unique<CopiedSettings>();
    copy->mode = t.GetAnimationMode();
    for (size_t i = 0; i < kTemplate3DBarAnimationOptions.size(); ++i)
        copy->animationOptions[i] = t.Editor().GetOption(kTemplate3DBarAnimationOptions[i]);
    copy->justifyClip = t.GetJustifyClip();
    copy->wordWrap = t.GetWordWrap();
    t.GetBoxSize(&copy->width, &copy->height);
    copy->fitWidth = t.GetSizeToFitWidth();
    copy->fitHeight = t.GetSizeToFitHeight();
    copy->fitMinimum = t.GetSizeToFitMinimum();
    copy->maxRows = t.GetMaxRows();
    copy->optionFlags = t.GetTemplateFlags() & kTemplate3DBarCopiedFlags;
    copy->homogenous = t.IsHomogeneous();
    copy->animateElements = t.IsAnimateElements();
    copy->verticalTyping = t.IsVerticalTyping();
    copy->digits = t.GetDigitSubstitution();
    copy->quality = t.IsQualityMode();
    copy->qualityLevel = t.GetQualityLevel();
    copy->remote = t.GetRemoteUpdate();
    copy->external = t.GetExternalUpdate();
    copy->showInAltT = t.GetShowInAltT();
    m_copy = std::move(copy);
    m_controls->paste->setEnabled(true);
    return true;
}

namespace {

void ApplyCopiedTemplateSettings(C3DTemplate& t, const auto& copy)
{
    t.SetAnimationMode(copy.mode);
    for (size_t i = 0; i < kTemplate3DBarAnimationOptions.size(); ++i)
        t.Editor().SetOption(kTemplate3DBarAnimationOptions[i], copy.animationOptions[i]);
    t.SetWordWrap(copy.wordWrap);
    t.SetJustifyClip(copy.justifyClip);
    if (copy.justifyClip)
        t.SetBoxSize(copy.width, copy.height);
    t.SetSizeToFitWidth(copy.fitWidth);
    t.SetSizeToFitHeight(copy.fitHeight);
    t.SetSizeToFitMinimum(copy.fitMinimum, false);
    t.SetMaxRows(copy.maxRows);
    for (uint32_t bit = 1; bit != 0; bit <<= 1)
        if ((kTemplate3DBarCopiedFlags & bit) != 0 && bit != C3DTemplate::kAllCaps)
            t.SetFlag(bit, (copy.optionFlags & bit) != 0);
    t.SetAllCaps((copy.optionFlags & C3DTemplate::kAllCaps) != 0);
    t.SetVerticalTyping(copy.verticalTyping);
    t.SetDigitSubstitution(copy.digits);
    if (!copy.animateElements)
        t.SetAnimateElements(false);
    t.SetHomogenous(copy.homogenous);
    const int32_t code = copy.qualityLevel == 1 ? C3DTemplate::kQualityFourSamples : C3DTemplate::kQualityEightSamples;
    if (copy.quality != t.IsQualityMode() || (copy.quality && copy.qualityLevel != t.GetQualityLevel()))
        t.SetQualityMode(copy.quality, code);
    if (copy.animateElements && !t.IsHomogeneous() && !t.IsQualityMode())
        t.SetAnimateElements(true);
    t.SetUpdateWords(copy.remote, copy.external, t.GetWordAfterUpdateFlags());
    t.SetShowInAltT(copy.showInAltT);
    t.Rewrap(false);
}

} // namespace

bool C3DTemplateBarDialog::PasteSettings()
{
    if (!m_copy || !m_template)
        return false;
    if (CSceneGraph* scene = Scene()) {
        for (CNode* node = scene->GetNextTimelineNode(nullptr); node; node = scene->GetNextTimelineNode(node)) {
            auto* other = dynamic_cast<C3DTemplate*>(node->GetPrimitive());
            if (other && other != m_template)
                ApplyCopiedTemplateSettings(*other, *m_copy);
        }
    }
    ApplyCopiedTemplateSettings(*m_template, *m_copy);
    LoadFromTemplate();
    Repaint();
    return true;
}

// ---- font ----

void C3DTemplateBarDialog::SetFontFromDocument()
{
    LOGFONTA font = m_font;
    EFFPAR effects = m_effects;
    TemplateBarSetFont(m_view, font, effects);
    TakeFont(font, effects);
}

void C3DTemplateBarDialog::TakeFont(const LOGFONTA& font, const EFFPAR& effects)
{
    m_font = font;
    m_effects = effects;
    if (m_template) {
        // The template's text keeps its characters and takes the font; the
        // view then gives the template that text again, as a field update
        // (its name queued for the output).
        const QString kept = m_template->GetUntrimmedText();
        m_template->ApplyDefaultFont(m_font);
        if (m_view) {
            CMfcglView::TemplateFieldList field;
            field.push_back(std::make_unique<CTemplateData>(m_template->GetOwnerNode(), m_template, nullptr, 0));
            m_view->SetTemplateFieldValue(0, kept, true, &field, false);
        }
        Repaint();
    }
    m_controls->sample->SetFontSample(m_font, m_effects);
}

views::CBrowserDropTarget* C3DTemplateBarDialog::FontDropTarget() const
{
    return m_fontDrop ? m_fontDrop->Target() : nullptr;
}

bool C3DTemplateBarDialog::PickupFont()
{
    if (!m_view)
        return false;
    LOGFONTA font = m_font;
    EFFPAR effects = m_effects;
    // The record asks the view for the font rather than giving it one.
    effects.applyMode = kTemplate3DBarAskForFont;
    if (m_view->OnViewMessage(orvia::msg::UWM_APPLY_FONT, reinterpret_cast<uintptr_t>(&font),
                              reinterpret_cast<intptr_t>(&effects), nullptr) == 0)
        return false;
    m_font = font;
    m_effects = effects;
    m_controls->sample->SetFontSample(m_font, m_effects);
    NotifyDocument(orvia::hint::kFontChosen, nullptr);
    return true;
}

// ---- link size to fit ----

void C3DTemplateBarDialog::LinkSizeToFit(const std::function<bool(CAddRemoveNodesDlg&)>& run)
{
    CSceneGraph* scene = Scene();
    if (!scene || !m_template)
        return;
    CNodeList templates;
    scene->CollectNodes(templates, CSceneGraph::kTemplates, true, nullptr);
    // The template's own link set, else the first one a template of the scene has.
    const CWideNameList* links = m_template->GetFitLinks();
    for (auto at = templates.Nodes().begin(); !links && at != templates.Nodes().end(); ++at)
        if (auto* t = dynamic_cast<C3DTemplate*>((*at)->GetPrimitive()))
            links = t->GetFitLinks();

    CAddRemoveNodesDlg dialog(this);
    // Every template is available; the linked ones are listed as linked too.
    for (CNode* node : templates.Nodes()) {
        dialog.Available().Insert(node->GetId(), node);
        if (links && links->Contains(node->GetNodeName()))
            dialog.Active().Insert(node->GetId(), node);
    }
    dialog.SetTitle(QStringLiteral("Link Size To Fit"));
    dialog.SetHeaders(QStringLiteral("Available"), QStringLiteral("Linked"));
    dialog.SetOwner(scene, CAddRemoveNodesDlg::kCallerFills);
    dialog.Prepare();
    const bool accepted = run ? run(dialog) : dialog.exec() == QDialog::Accepted;
    if (!accepted)
        return;

    CWideNameList linked(true);
    for (CNode* node = dialog.Active().First(); node; node = dialog.Active().Next(node))
        linked.Add(node->GetNodeName());
    for (CNode* node : templates.Nodes()) {
        if (auto* t = dynamic_cast<C3DTemplate*>(node->GetPrimitive()))
            t->SetFitLinks(dialog.Active().Holds(node) ? &linked : nullptr);
    }
    bool changed = false;
    scene->BuildAutoFollowList(&changed, nullptr);
    Repaint();
    if (changed)
        NotifyDocument(orvia::hint::kTransformActivated, nullptr);
}

// ---- showing ----

void C3DTemplateBarDialog::ShowBar(bool interfaceHidden)
{
    if (interfaceHidden)
        return;
    show();
    if (!m_placed) {
        DockAboveStatusBar();
        m_placed = true;
    }
    RefreshLanguageLabel();
    // Shown again with the font it shows: only repainted.
    if (m_controls->sample->FontDiffers(m_font, m_effects))
        m_controls->sample->SetFontSample(m_font, m_effects);
    else
        m_controls->sample->update();
}

void C3DTemplateBarDialog::HideBar()
{
    hide();
}

void C3DTemplateBarDialog::DockAboveStatusBar()
{
    orvia::ui::DockAboveStatusBar(*this);
}

void C3DTemplateBarDialog::closeEvent(QCloseEvent* event)
{
    HideBar();
    if (m_onClosed)
        m_onClosed();
    event->ignore();
}

void C3DTemplateBarDialog::reject()
{
    HideBar();
    if (m_onClosed)
        m_onClosed();
}

void C3DTemplateBarDialog::accept()
{
    StoreToTemplate();
    HideBar();
    if (m_onClosed)
        m_onClosed();
}

} // namespace orvia::ui
