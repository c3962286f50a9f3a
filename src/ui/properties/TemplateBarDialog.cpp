#include "ui/properties/TemplateBarDialog.h"

#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "document/undo/UndoEditText.h"
#include "platform/messaging/WindowMessages.h"
#include "text/engine2d/DefaultTextStyle.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/templates/tagTemplate0.h"
#include "ui/controls/MultiCombo.h"
#include "ui/controls/SpinEditBase.h"
#include "mainframe/ports/FontKeys.h"
#include "platform/services/ServiceSlot.h"
#include "text/window/Window2D.h"
#include "ui/KeyRouter.h"
#include "document/commands/CommandIds.h"
#include "views/menus/CanvasMenus.h"
#include "ui/MainFrameWnd.h"
#include "ui/accel/DefaultAccelerators.h"
#include "ui/accel/FrameAccelerators.h"
#include "ui/effectdialogs/FontSample.h"
#include "ui/properties/BitmapDropSample.h"
#include "ui/properties/TemplateBackgroundSample.h"
#include "ui/properties/TemplateBarFontKeys.h"
#include "ui/properties/TemplateBarFonts.h"
#include "ui/properties/ToolWindowDocking.h"
#include "ui/ports/DbLinkDialog.h"
#include "views/MfcglView.h"
#include "views/ports/DroppedPicturePlacement.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>

namespace orvia::ui {

namespace {

constexpr int kTemplateBarWholeNumbers = 1;
constexpr double kTemplateBarStep = 1.0;
constexpr double kTemplateBarLargeStep = 10.0;
// The effect record's apply mode that applies nothing: the view fills it.
constexpr int32_t kTemplateBarAskForFont = 0;
// The stretch-or-centre answers.
constexpr int32_t kTemplateBarStretchToFit = 0;
constexpr int32_t kTemplateBarCentred = 1;

// The radio labels, in the order of their values; the Placeholder is hidden.
constexpr std::array<const char*, 5> kTemplateBarRadioLabels = {"N&one", "&Center", "&Left", "Placeholder", "&Right"};

CSpinEdit* TemplateBarSpin(QWidget* parent, const char* name, int32_t minimum, int32_t maximum)
{
    auto* spin = new CSpinEdit(parent);
    spin->setObjectName(QString::fromLatin1(name));
    spin->SetShortProperty1(kTemplateBarWholeNumbers);
    spin->SetParameters(minimum, maximum, minimum, kTemplateBarStep, kTemplateBarLargeStep);
    return spin;
}

QCheckBox* TemplateBarCheck(QWidget* parent, const char* label)
{
    auto* check = new QCheckBox(QString::fromUtf8(label), parent);
    QString name = QString::fromUtf8(label);
    check->setObjectName(name.remove(QLatin1Char('&')));
    return check;
}

QPushButton* TemplateBarButton(QWidget* parent, const char* label)
{
    auto* button = new QPushButton(QString::fromUtf8(label), parent);
    QString name = QString::fromUtf8(label);
    button->setObjectName(name.remove(QLatin1Char('&')));
    button->setAutoDefault(false);
    return button;
}

} // namespace

struct CTemplateBarDialog::Controls
{
    QLineEdit* name = nullptr;
    CSpinEdit* number = nullptr;
    CSpinEdit* priority = nullptr;
    CSpinEdit* textLines = nullptr;
    QComboBox* defaultContent = nullptr;
    QPushButton* add = nullptr;
    QPushButton* del = nullptr;
    QPushButton* reset = nullptr;
    QPushButton* copy = nullptr;
    QPushButton* paste = nullptr;
    QCheckBox* dbLink = nullptr;
    QCheckBox* autoErase = nullptr;
    QCheckBox* wordWrap = nullptr;
    QCheckBox* numeric = nullptr;
    QCheckBox* sizeToFit = nullptr;
    QCheckBox* vlUpdate = nullptr;
    QCheckBox* extUpdate = nullptr;
    QCheckBox* allCaps = nullptr;
    QCheckBox* autoFollow = nullptr;
    QLabel* spacingLabel = nullptr;
    CSpinEdit* spacing = nullptr;
    QButtonGroup* justification = nullptr;
    QCheckBox* pageCentre = nullptr;
    QPushButton* setFont = nullptr;
    QPushButton* pickup = nullptr;
    QPushButton* setBackground = nullptr;
    QPushButton* clearBackground = nullptr;
    CFontSample* sample = nullptr;
    CTemplateBackgroundSample* backgroundSample = nullptr;
};

// What Copy keeps for Paste.
struct CTemplateBarDialog::CopyBuffer
{
    CTemplateBarValues values;
    QStringList items;
    LOGFONTA font;
    EFFPAR effects;
};

CTemplateBarDialog::CTemplateBarDialog(QWidget* parent)
    : QDialog(parent, Qt::Tool), m_controls(std::make_unique<Controls>()), m_font(engine2d::DefaultLogFont())
{
    setWindowTitle(QString::fromLatin1(kTitle));
    setObjectName(QString::fromLatin1(kTitle));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setModal(false);
    engine2d::InitDefaultTextStyle(&m_font, &m_effects, 0);
    m_values.maximumLength = CTemplateBarValues::kMaximumLength;
    BuildControls();
    ConnectControls();
    FillControls();
    for (QWidget* control : findChildren<QWidget*>())
        control->installEventFilter(this);
    // The program's key routing lets the bar see its font keys before the canvas.
    setProperty(kKeysBeforeCanvas, true);
}

CTemplateBarDialog::~CTemplateBarDialog()
{
    // The dialog hides as it goes: a control that loses the focus then must
    // not reach the controls already gone.
    for (QWidget* control : findChildren<QWidget*>())
        control->blockSignals(true);
}

void CTemplateBarDialog::BuildControls()
{
    Controls& c = *m_controls;
    auto* grid = new QGridLayout;
    c.name = new QLineEdit(this);
    c.name->setObjectName(QStringLiteral("Name"));
    grid->addWidget(new QLabel(QStringLiteral("Name"), this), 0, 0);
    grid->addWidget(c.name, 0, 1, 1, 3);
    c.number = TemplateBarSpin(this, "Number", CTemplateBarValues::kNumberMinimum, CTemplateBarValues::kNumberMaximum);
    c.priority = TemplateBarSpin(this, "Priority", CTemplateBarValues::kCountMinimum, CTemplateBarValues::kCountMaximum);
    c.textLines =
        TemplateBarSpin(this, "Text Lines", CTemplateBarValues::kCountMinimum, CTemplateBarValues::kCountMaximum);
    grid->addWidget(new QLabel(QStringLiteral("Number"), this), 1, 0);
    grid->addWidget(c.number, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Priority"), this), 1, 2);
    grid->addWidget(c.priority, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Text Lines"), this), 2, 0);
    grid->addWidget(c.textLines, 2, 1);

    // Pasted lines and a dropped text file become default-content items.
    auto* multiCombo = new orvia::ui::CMultiCombo(this);
    multiCombo->SetOnEntriesAdded([this] { TakeDefaultItemsFromList(); });
    c.defaultContent = multiCombo;
    c.defaultContent->setObjectName(QStringLiteral("Default Content"));
    c.add = TemplateBarButton(this, "Add");
    c.del = TemplateBarButton(this, "Del");
    grid->addWidget(new QLabel(QStringLiteral("Default Content"), this), 3, 0);
    grid->addWidget(c.defaultContent, 3, 1, 1, 2);
    auto* itemButtons = new QHBoxLayout;
    itemButtons->addWidget(c.add);
    itemButtons->addWidget(c.del);
    grid->addLayout(itemButtons, 3, 3);

    auto* options = new QGridLayout;
    c.autoErase = TemplateBarCheck(this, "&Auto Erase");
    c.wordWrap = TemplateBarCheck(this, "&Word Wrap");
    c.numeric = TemplateBarCheck(this, "&Numeric");
    c.sizeToFit = TemplateBarCheck(this, "&Size To Fit");
    c.vlUpdate = TemplateBarCheck(this, "&VL Update");
    c.extUpdate = TemplateBarCheck(this, "&Ext. Update");
    c.allCaps = TemplateBarCheck(this, "All Caps");
    c.autoFollow = TemplateBarCheck(this, "Auto Follow");
    c.dbLink = TemplateBarCheck(this, "DB Link");
    const std::array<QCheckBox*, 9> checks = {c.autoErase, c.wordWrap, c.numeric, c.sizeToFit, c.vlUpdate,
                                              c.extUpdate, c.allCaps, c.autoFollow, c.dbLink};
    for (size_t i = 0; i < checks.size(); ++i)
        options->addWidget(checks[i], static_cast<int>(i / 3), static_cast<int>(i % 3));
    // The database link dialog, in apply mode on the field's link.
    auto* dbLinkButton = TemplateBarButton(this, "DB Link");
    dbLinkButton->setObjectName(QStringLiteral("DB Link Button"));
    dbLinkButton->setEnabled(Service<IDbLinkDialog>() != nullptr);
    connect(dbLinkButton, &QPushButton::clicked, this, [this] { RunDbLinkDialog(); });
    options->addWidget(dbLinkButton, 3, 2);
    c.spacingLabel = new QLabel(QStringLiteral("by"), this);
    c.spacing = TemplateBarSpin(this, "Spacing", 0, CTemplateBarValues::kSpacingMaximum);
    options->addWidget(c.spacingLabel, 3, 0);
    options->addWidget(c.spacing, 3, 1);

    auto* justify = new QHBoxLayout;
    c.justification = new QButtonGroup(this);
    for (size_t i = 0; i < kTemplateBarRadioLabels.size(); ++i) {
        auto* radio = new QRadioButton(QString::fromLatin1(kTemplateBarRadioLabels[i]), this);
        QString name = radio->text();
        radio->setObjectName(name.remove(QLatin1Char('&')));
        c.justification->addButton(radio, static_cast<int>(i));
        justify->addWidget(radio);
        if (static_cast<int32_t>(i) == CTemplateBarValues::kRadioPlaceholder)
            radio->hide();
    }
    c.pageCentre = TemplateBarCheck(this, "&Page Center");
    justify->addWidget(c.pageCentre);

    auto* actions = new QHBoxLayout;
    c.reset = TemplateBarButton(this, "Reset to Default");
    c.copy = TemplateBarButton(this, "Copy");
    c.paste = TemplateBarButton(this, "Paste");
    c.paste->setEnabled(false);
    c.setFont = TemplateBarButton(this, "Set");
    c.pickup = TemplateBarButton(this, "Pickup");
    c.setBackground = TemplateBarButton(this, "Set &Bkg");
    c.clearBackground = TemplateBarButton(this, "Clear");
    for (QPushButton* button : {c.reset, c.copy, c.paste, c.setFont, c.pickup, c.setBackground, c.clearBackground})
        actions->addWidget(button);

    c.sample = new CFontSample(this);
    c.sample->setObjectName(QStringLiteral("Font Sample"));
    m_fontDrop = std::make_unique<CTemplateBarFontDrop>(
        *c.sample, [this](const LOGFONTA& font, const EFFPAR& effects) { TakeFont(font, effects); });
    c.backgroundSample = new CTemplateBackgroundSample(this);
    c.backgroundSample->setObjectName(QStringLiteral("Background Sample"));
    c.backgroundSample->SetOnFileDropped([this](const QString& file) { DropBackgroundFile(file); });
    // The browser's pictures and the clip server's stills dropped on the
    // background sample become the field's background like a file.
    auto* browserDrops = new CBitmapDropSample(c.backgroundSample);
    browserDrops->SetOnDropped([this](const DroppedAsset& asset) {
        const QString file = CBitmapDropSample::PictureFile(asset);
        if (!file.isEmpty())
            DropBackgroundFile(file);
    });
    auto* samples = new QHBoxLayout;
    samples->addWidget(c.sample, 1);
    samples->addWidget(BuildLanguageButton(), 0, Qt::AlignTop);
    samples->addWidget(c.backgroundSample);

    auto* column = new QVBoxLayout(this);
    column->addLayout(grid);
    column->addLayout(options);
    column->addLayout(justify);
    column->addLayout(actions);
    column->addLayout(samples);
}

void CTemplateBarDialog::ConnectControls()
{
    Controls& c = *m_controls;
    // A control's change applies unless the bar is filling its controls.
    auto applied = [this](auto rule) {
        return [this, rule](auto... arguments) {
            if (m_filling)
                return;
            rule(arguments...);
            Apply();
        };
    };
    auto onValue = [this, applied](CSpinEdit* spin) {
        connect(spin, &QDoubleSpinBox::editingFinished, this, applied([] {}));
    };
    onValue(c.number);
    onValue(c.priority);
    onValue(c.textLines);
    onValue(c.spacing);
    connect(c.name, &QLineEdit::editingFinished, this, [this, applied] {
        if (m_controls->name->isModified()) {
            m_controls->name->setModified(false);
            applied([] {})();
        }
    });
    // The rules work on the values; the controls then show them.
    auto ruled = [this, applied](QCheckBox* check, void (CTemplateBarValues::*rule)(bool)) {
        connect(check, &QCheckBox::clicked, this, applied([this, rule](bool on) {
                    SaveValues();
                    (m_values.*rule)(on);
                    FillControls();
                }));
    };
    ruled(c.numeric, &CTemplateBarValues::ClickNumeric);
    ruled(c.wordWrap, &CTemplateBarValues::ClickWordWrap);
    ruled(c.sizeToFit, &CTemplateBarValues::ClickSizeToFit);
    ruled(c.extUpdate, &CTemplateBarValues::ClickExtUpdate);
    ruled(c.vlUpdate, &CTemplateBarValues::ClickVlUpdate);
    for (QCheckBox* plain : {c.autoErase, c.allCaps, c.pageCentre})
        connect(plain, &QCheckBox::clicked, this, applied([](bool) {}));
    connect(c.autoFollow, &QCheckBox::clicked, this, applied([this](bool on) {
                const int32_t fieldSpacing = m_values.spacing;
                SaveValues();
                m_values.ClickAutoFollow(on, fieldSpacing);
                FillControls();
            }));
    connect(c.justification, &QButtonGroup::idClicked, this, applied([](int) {}));
    connect(c.dbLink, &QCheckBox::clicked, this, [this](bool on) {
        if (!m_filling)
            ClickDbLink(on);
    });
    connect(c.add, &QPushButton::clicked, this, [this] { AddDefaultItem(); });
    connect(c.del, &QPushButton::clicked, this, [this] { DeleteDefaultItem(); });
    connect(c.defaultContent, qOverload<int>(&QComboBox::activated), this,
            [this](int index) { ChooseDefaultContent(index); });
    connect(c.reset, &QPushButton::clicked, this, [this] { ResetToDefault(); });
    connect(c.copy, &QPushButton::clicked, this, [this] { CopySettings(); });
    connect(c.paste, &QPushButton::clicked, this, [this] { PasteSettings(); });
    connect(c.setFont, &QPushButton::clicked, this, [this] { SetFontFromDocument(); });
    connect(c.pickup, &QPushButton::clicked, this, [this] { PickupFont(); });
    connect(c.setBackground, &QPushButton::clicked, this, [this] {
        QPushButton* button = m_controls->setBackground;
        if (QMenu* menu = BackgroundMenu())
            menu->popup(button->mapToGlobal(QPoint(button->width(), 0)));
    });
    connect(c.clearBackground, &QPushButton::clicked, this,
            [this] { RunBackgroundCommand(orvia::cmd::ID_DELETE_BACKGROUND); });
}

void CTemplateBarDialog::FillControls()
{
    Controls& c = *m_controls;
    m_filling = true;
    RefreshLanguageLabel();
    c.name->setText(m_values.name);
    c.name->setModified(false);
    c.number->SetValue(m_values.number);
    c.priority->SetValue(m_values.priority);
    c.textLines->SetValue(m_values.textLines);
    c.autoErase->setChecked(m_values.autoErase);
    c.wordWrap->setChecked(m_values.wordWrap);
    c.numeric->setChecked(m_values.numeric);
    c.sizeToFit->setChecked(m_values.sizeToFit);
    c.vlUpdate->setChecked(m_values.vlUpdate);
    c.extUpdate->setChecked(m_values.extUpdate);
    c.allCaps->setChecked(m_values.allCaps);
    c.autoFollow->setChecked(m_values.autoFollow);
    c.dbLink->setChecked(m_values.IsLinkOn());
    c.pageCentre->setChecked(m_values.pageCentre);
    if (QAbstractButton* radio = c.justification->button(m_values.radio))
        radio->setChecked(true);
    const QString edited = c.defaultContent->currentText();
    c.defaultContent->clear();
    c.defaultContent->addItems(m_items);
    c.defaultContent->setEditText(edited);
    c.paste->setEnabled(m_copy != nullptr);
    c.clearBackground->setEnabled(CanClearBackground());
    c.sample->SetFontSample(m_font, m_effects);
    c.backgroundSample->SetBackground(FieldBackground());
    ShowSpacing();
    m_filling = false;
}

void CTemplateBarDialog::ShowSpacing()
{
    Controls& c = *m_controls;
    c.spacing->SetValue(m_values.spacing < 0 ? 0 : m_values.spacing);
    c.spacing->setVisible(m_values.autoFollow);
    c.spacingLabel->setVisible(m_values.autoFollow);
}

bool CTemplateBarDialog::SaveValues()
{
    Controls& c = *m_controls;
    m_values.name = c.name->text();
    m_values.number = static_cast<int32_t>(c.number->GetValue());
    m_values.priority = static_cast<int32_t>(c.priority->GetValue());
    m_values.textLines = static_cast<int32_t>(c.textLines->GetValue());
    m_values.autoErase = c.autoErase->isChecked();
    m_values.wordWrap = c.wordWrap->isChecked();
    m_values.numeric = c.numeric->isChecked();
    m_values.sizeToFit = c.sizeToFit->isChecked();
    m_values.vlUpdate = c.vlUpdate->isChecked();
    m_values.extUpdate = c.extUpdate->isChecked();
    m_values.allCaps = c.allCaps->isChecked();
    m_values.autoFollow = c.autoFollow->isChecked();
    m_values.spacing =
        m_values.autoFollow ? static_cast<int32_t>(c.spacing->GetValue()) : CTemplateBarValues::kNoSpacing;
    m_values.pageCentre = c.pageCentre->isChecked();
    const int radio = c.justification->checkedId();
    if (radio >= 0)
        m_values.radio = radio;
    m_values.CorrectNumbers();
    m_values.RebuildJustification();
    return true;
}

void CTemplateBarDialog::Apply()
{
    if (!SaveValues()) {
        FillControls();
        return;
    }
    // The corrected numbers show as they were saved.
    FillControls();
    if (m_view)
        m_view->OnViewMessage(orvia::msg::UWM_SET_FIELD_TEXT, 0, 0, nullptr);
}

void CTemplateBarDialog::LoadRecord(const tagTemplate0& record, int32_t horizontal, bool pageCentre)
{
    m_values.FromRecord(record);
    if (horizontal >= 0 && horizontal != CTemplateBarValues::kRadioPlaceholder &&
        horizontal <= CTemplateBarValues::kRadioRight) {
        m_values.radio = horizontal;
        m_values.pageCentre = pageCentre;
    }
    m_font = record.font;
    m_effects = record.effects;
    m_items.clear();
    if (!record.text.isEmpty())
        m_items.push_back(record.text);
    m_defaultChosen = false;
    FillControls();
}

bool CTemplateBarDialog::GetFieldSettings(tagTemplate0* record)
{
    if (!record || !SaveValues())
        return false;
    record->font = m_font;
    record->effects = m_effects;
    m_values.IntoRecord(*record);
    if (m_defaultChosen)
        record->text = m_defaultContent;
    m_defaultChosen = false;
    m_controls->sample->SetFontSample(m_font, m_effects);
    return true;
}

void CTemplateBarDialog::ShowBar(bool interfaceHidden)
{
    if (interfaceHidden)
        return;
    show();
    if (!m_placed) {
        DockAboveStatusBar();
        m_placed = true;
    }
}

void CTemplateBarDialog::HideBar()
{
    // A hidden widget keeps its geometry: the next show is where it was.
    hide();
}

void CTemplateBarDialog::DockAboveStatusBar()
{
    orvia::ui::DockAboveStatusBar(*this);
}

void CTemplateBarDialog::closeEvent(QCloseEvent* event)
{
    if (m_onClosed)
        m_onClosed();
    HideBar();
    event->ignore();
}

void CTemplateBarDialog::reject()
{
    // Escape (Cancel) applies what is in the controls, then closes.
    Apply();
    if (m_onClosed)
        m_onClosed();
    HideBar();
}

void CTemplateBarDialog::accept()
{
    Apply();
}

void CTemplateBarDialog::AddDefaultItem()
{
    const QString text = m_controls->defaultContent->currentText();
    if (text.isEmpty())
        return;
    m_items.push_back(text);
    FillControls();
    Apply();
}

void CTemplateBarDialog::TakeDefaultItemsFromList()
{
    QComboBox* list = m_controls->defaultContent;
    m_items.clear();
    for (int index = 0; index < list->count(); ++index)
        m_items.push_back(list->itemText(index));
    FillControls();
    Apply();
}

void CTemplateBarDialog::DeleteDefaultItem()
{
    const int index = m_controls->defaultContent->currentIndex();
    if (index < 0 || index >= m_items.size())
        return;
    m_items.removeAt(index);
    FillControls();
    m_controls->defaultContent->setCurrentIndex(index < m_items.size() ? index : (m_items.isEmpty() ? -1 : 0));
    Apply();
}

void CTemplateBarDialog::ChooseDefaultContent(int index)
{
    if (m_filling || index < 0 || index >= m_items.size())
        return;
    m_defaultContent = m_items[index];
    m_defaultChosen = true;
    Apply();
}

void CTemplateBarDialog::ClickDbLink(bool on)
{
    SaveValues();
    m_values.SetLinkOn(on);
    FillControls();
    // A link switched on that names no source, table and field yet asks
    // for them.
    if (on && !m_values.HasLinkTexts() && Service<IDbLinkDialog>()) {
        RunDbLinkDialog();
        return;
    }
    Apply();
}

void CTemplateBarDialog::RunDbLinkDialog()
{
    IDbLinkDialog* links = Service<IDbLinkDialog>();
    if (!links)
        return;
    SaveValues();
    DbLinkValues link = CurrentDbLink();
    QPointer<CTemplateBarDialog> bar(this);
    DbLinkApplyMode mode;
    mode.templateNumber = m_values.number;
    mode.applied = [bar](const DbLinkValues& applied) {
        if (bar)
            bar->TakeDbLink(applied);
    };
    // The dialog's stepper moves the view to the previous or next field,
    // which the bar then shows.
    mode.stepped = [bar](bool forwards, DbLinkValues* next, int32_t* number) {
        if (!bar || !bar->m_view || !bar->m_view->StepTemplateField(!forwards))
            return false;
        *next = bar->CurrentDbLink();
        *number = bar->m_values.number;
        return true;
    };
    if (links->RunApplying(this, link, mode))
        TakeDbLink(link);
}

DbLinkValues CTemplateBarDialog::CurrentDbLink() const
{
    return DbLinkValues{QString::fromStdString(m_values.dataSource), QString::fromStdString(m_values.table),
                        QString::fromStdString(m_values.column), m_values.linkValue2,
                        static_cast<uint32_t>(m_values.linkWord)};
}

void CTemplateBarDialog::TakeDbLink(const DbLinkValues& link)
{
    m_values.dataSource = link.dataSource.toStdString();
    m_values.table = link.table.toStdString();
    m_values.column = link.field.toStdString();
    m_values.linkValue2 = link.recordNumber;
    m_values.linkWord = static_cast<int32_t>(link.linkFlags);
    FillControls();
    Apply();
}

void CTemplateBarDialog::ResetToDefault()
{
    SaveValues();
    m_values.Reset(QGuiApplication::isRightToLeft());
    FillControls();
    Apply();
}

void CTemplateBarDialog::CopySettings()
{
    SaveValues();
    auto copy = std::make_unique<CopyBuffer>();
    copy->values = m_values;
    copy->items = m_items;
    copy->font = m_font;
    copy->effects = m_effects;
    m_copy = std::move(copy);
    m_controls->paste->setEnabled(true);
}

void CTemplateBarDialog::PasteSettings()
{
    if (!m_copy)
        return;
    m_values = m_copy->values;
    m_items = m_copy->items;
    FillControls();
    Apply();
}

void CTemplateBarDialog::ClearLinks(bool updates)
{
    SaveValues();
    for (CTemplateBarValues* values : {&m_values, m_copy ? &m_copy->values : nullptr}) {
        if (!values)
            continue;
        if (updates) {
            values->vlUpdate = false;
            values->extUpdate = false;
        } else {
            values->SetLinkOn(false);
            values->dataSource.clear();
            values->table.clear();
            values->column.clear();
        }
    }
    FillControls();
}

void CTemplateBarDialog::SetFontFromDocument()
{
    LOGFONTA font = m_font;
    EFFPAR effects = m_effects;
    TemplateBarSetFont(m_view, font, effects);
    TakeFont(font, effects);
}

void CTemplateBarDialog::TakeFont(const LOGFONTA& font, const EFFPAR& effects)
{
    m_font = font;
    m_effects = effects;
    FillControls();
    Apply();
    ResetWindowTextToFieldFont();
}

void CTemplateBarDialog::ResetWindowTextToFieldFont()
{
    auto* window = m_view ? dynamic_cast<CWindow2D*>(m_view->GetActiveTextWindow(false)) : nullptr;
    if (!window)
        return;
    CPelmar2dCGWnd& engine = window->LegacyWindow();
    if (!engine.SetAllTextWithFieldColorFont(engine.GetLegacyPtr()))
        return;
    window->MarkContentChanged();
    m_view->RecordTextUndo(window, CUndoEditText::kEditChangeFont);
    m_view->update();
}

views::CBrowserDropTarget* CTemplateBarDialog::FontDropTarget() const
{
    return m_fontDrop ? m_fontDrop->Target() : nullptr;
}

bool CTemplateBarDialog::PickupFont()
{
    if (!m_view)
        return false;
    LOGFONTA font = m_font;
    EFFPAR effects = m_effects;
    // The record asks the view for the font rather than giving it one.
    effects.applyMode = kTemplateBarAskForFont;
    if (m_view->OnViewMessage(orvia::msg::UWM_APPLY_FONT, reinterpret_cast<uintptr_t>(&font),
                              reinterpret_cast<intptr_t>(&effects), nullptr) == 0)
        return false;
    m_font = font;
    m_effects = effects;
    FillControls();
    if (CTimelineDoc* document = m_view->GetDocument())
        document->UpdateAllViews(m_view, orvia::hint::kFontChosen, nullptr);
    return true;
}

QMenu* CTemplateBarDialog::BackgroundMenu()
{
    if (m_backgroundMenu)
        return m_backgroundMenu;
    QMenu bar;
    if (!views::menus::LoadMenu(views::menus::kBackgroundMenu, bar))
        return nullptr;
    QMenu* loaded = views::menus::FirstSubmenu(bar);
    if (!loaded)
        return nullptr;
    m_backgroundMenu = new QMenu(QStringLiteral("Background"), this);
    for (QAction* item : loaded->actions()) {
        if (item->isSeparator())
            continue;
        const uint32_t command = item->data().toUInt();
        QAction* action = m_backgroundMenu->addAction(item->text());
        action->setData(command);
        connect(action, &QAction::triggered, this, [this, command] { RunBackgroundCommand(command); });
    }
    return m_backgroundMenu;
}

CPrimitive* CTemplateBarDialog::FieldBackground() const
{
    const auto* window = m_view ? dynamic_cast<const CWindow2D*>(m_view->GetActiveTextWindow(false)) : nullptr;
    if (!window)
        return nullptr;
    CPrimitive* field = window->GetActiveTemplateBkg();
    return field ? field : window->GetBackgroundPrimitive();
}

void CTemplateBarDialog::DropBackgroundFile(const QString& file)
{
    auto* ask = Service<views::IStretchCenterDialog>();
    if (!ask) {
        PlaceBackground(file, kTemplateBarStretchToFit);
        return;
    }
    QPointer<CTemplateBarDialog> bar(this);
    ask->Open(m_controls->backgroundSample, 0, [bar, file](int32_t placement, intptr_t) {
        if (bar)
            bar->PlaceBackground(file, placement);
    });
}

bool CTemplateBarDialog::PlaceBackground(const QString& file, int32_t placement)
{
    if (!m_view)
        return false;
    const int32_t kind = placement == kTemplateBarCentred ? CMfcglView::kImportFileBackgroundCentred
                                                          : CMfcglView::kImportFileBackgroundFitted;
    const bool placed = m_view->ImportFileByName(file.toUtf8().constData(), kind, 0) != 0;
    m_controls->clearBackground->setEnabled(CanClearBackground());
    m_controls->backgroundSample->SetBackground(FieldBackground());
    return placed;
}

bool CTemplateBarDialog::CanClearBackground() const
{
    const auto* window = m_view ? dynamic_cast<const CWindow2D*>(m_view->GetActiveTextWindow(false)) : nullptr;
    return window && window->HasBackground();
}

void CTemplateBarDialog::RunBackgroundCommand(uint32_t command)
{
    if (m_view)
        m_view->OnCommand(command);
    m_controls->clearBackground->setEnabled(CanClearBackground());
    m_controls->backgroundSample->SetBackground(FieldBackground());
}

bool CTemplateBarDialog::ApplyFontKeyPress(const QKeyEvent& event)
{
    // The main window's shortcut table, else the built-in one.
    std::vector<AccelTableEntry> table;
    const auto* frame = dynamic_cast<const CMainFrameWnd*>(parentWidget());
    if (const CFrameAccelerators* accelerators = frame ? frame->GetAccelerators() : nullptr)
        table = accelerators->GetAcceleratorTable();
    else
        table = DefaultAcceleratorTable();
    const QString name = FontKeyOfPress(event, table);
    IFontKeys* keys = Service<IFontKeys>();
    if (name.isEmpty() || !keys)
        return false;
    LOGFONTA font = m_font;
    EFFPAR effects = m_effects;
    if (keys->GetFontKeyRecord(name, &font, &effects) == 0)
        return false;
    TakeFont(font, effects);
    return true;
}

bool CTemplateBarDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && ApplyFontKeyPress(*static_cast<QKeyEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void CTemplateBarDialog::keyPressEvent(QKeyEvent* event)
{
    if (ApplyFontKeyPress(*event)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace orvia::ui
