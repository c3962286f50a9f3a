#include "ui/properties/ClockTimerDlg.h"

#include "ui/ClockTimerControl.h"
#include "ui/properties/ClockTimerActionDlg.h"
#include "ui/properties/ClockTimerDownDlg.h"

#include "document/TimelineDoc.h"
#include "objects2d/clocks/ClockTimer.h"
#include "platform/prompt/PromptRequest.h"
#include "platform/prompt/PromptService.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "views/MfcglView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <atomic>

namespace {

// The "All Timers" entry's item data.
constexpr qlonglong kClockPageAllTimers = -1;
constexpr int kClockPageNameLength = 100;
// Change codes announced to the views: a node selected, a node inserted.
constexpr uint32_t kClockPageHintSelect = 1;
constexpr uint32_t kClockPageHintInserted = 13;
const char* const kClockPageFilter = "Orvia Files (*.orv);;All Files (*.*)";

// One format apply at a time in the process.
std::atomic<bool> g_clockPageApplying{false};

const QStringList& ClockPageClockFormats()
{
    static const QStringList formats{QStringLiteral("W M D hh:mm N"), QStringLiteral("M D, YY hh:mm N"),
                                     QStringLiteral("0HH:mm"),        QStringLiteral("hh:mm N"),
                                     QStringLiteral("0HH:mm:ss"),     QStringLiteral("hh:mm:ss N")};
    return formats;
}

const QStringList& ClockPageTimerFormats()
{
    static const QStringList formats{QStringLiteral("s.ff"),   QStringLiteral("ss.ff"),  QStringLiteral("m:ss"),
                                     QStringLiteral("m:ss.f"), QStringLiteral("m:ss.ff"), QStringLiteral("mm:ss"),
                                     QStringLiteral("0mm:ss"), QStringLiteral("mmm:ss")};
    return formats;
}

void ClockPageTell(QWidget* parent, const QString& text)
{
    orvia::PromptRequest request;
    request.text = text;
    request.caption = parent ? parent->windowTitle() : QString();
    request.icon = orvia::PromptIcon::Warning;
    orvia::ServiceOrDefault<orvia::PromptService>().Ask(request);
}

} // namespace

CClockTimerDlg::CClockTimerDlg(CTimelineDoc* document, orvia::CClockTimerControl* control, QWidget* parent)
    : QWidget(parent), m_document(document), m_control(control)
{
    setWindowTitle(QStringLiteral("Clock/Timer"));
    BuildControls();
    ConnectControls();
}

CClockTimerDlg::~CClockTimerDlg() = default;

void CClockTimerDlg::BuildControls()
{
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout();
    layout->addLayout(form);
    m_name = new QComboBox(this);
    m_name->setEditable(true);
    m_name->setInsertPolicy(QComboBox::NoInsert);
    form->addRow(QStringLiteral("&Name"), m_name);
    m_type = new QComboBox(this);
    m_type->addItems({QStringLiteral("Clock"), QStringLiteral("Timer Up"), QStringLiteral("Timer Down")});
    form->addRow(QStringLiteral("&Type"), m_type);
    auto* addDelete = new QHBoxLayout();
    m_add = new QPushButton(QStringLiteral("&Add"), this);
    m_delete = new QPushButton(QStringLiteral("&Delete"), this);
    addDelete->addWidget(m_add);
    addDelete->addWidget(m_delete);
    form->addRow(addDelete);
    m_format = new QComboBox(this);
    m_format->setEditable(true);
    m_format->setInsertPolicy(QComboBox::NoInsert);
    form->addRow(QStringLiteral("For&mat"), m_format);
    m_reset = new QLineEdit(this);
    form->addRow(QStringLiteral("&Reset"), m_reset);
    m_baseline = new QCheckBox(QStringLiteral("Maintain Baseline on Font Changes"), this);
    layout->addWidget(m_baseline);

    m_expiryGroup = new QGroupBox(QStringLiteral("Action as Timer Expires"), this);
    auto* expiry = new QHBoxLayout(m_expiryGroup);
    m_expiry = new QLineEdit(m_expiryGroup);
    m_expiry->setReadOnly(true);
    m_modify = new QPushButton(QStringLiteral("Modify..."), m_expiryGroup);
    expiry->addWidget(m_expiry);
    expiry->addWidget(m_modify);
    layout->addWidget(m_expiryGroup);

    auto* operate = new QGridLayout();
    const std::array<QString, kButtonCount> captions{QStringLiteral("Toggle Show"), QStringLiteral("Toggle Start"),
                                                     QStringLiteral("Reset")};
    for (int button = 0; button < kButtonCount; ++button) {
        m_keyLabels[static_cast<size_t>(button)] = new QLabel(this);
        m_buttons[static_cast<size_t>(button)] = new QPushButton(captions[static_cast<size_t>(button)], this);
        operate->addWidget(m_keyLabels[static_cast<size_t>(button)], 0, button);
        operate->addWidget(m_buttons[static_cast<size_t>(button)], 1, button);
    }
    layout->addLayout(operate);

    auto* execute = new QHBoxLayout();
    m_actions = new QComboBox(this);
    for (int32_t action = 0; action < orvia::CClockTimerAction::kActionCount; ++action)
        m_actions->addItem(QString::fromStdString(orvia::CClockTimerAction::Name(action)));
    m_actions->addItem(QStringLiteral("Set Key/GPI"));
    m_execute = new QPushButton(QStringLiteral("E&xecute"), this);
    execute->addWidget(m_actions);
    execute->addWidget(m_execute);
    layout->addLayout(execute);
    auto* files = new QHBoxLayout();
    m_save = new QPushButton(QStringLiteral("Save..."), this);
    m_recall = new QPushButton(QStringLiteral("Recall..."), this);
    files->addWidget(m_save);
    files->addWidget(m_recall);
    layout->addLayout(files);
    layout->addStretch(1);
}

void CClockTimerDlg::ConnectControls()
{
    connect(m_name, qOverload<int>(&QComboBox::activated), this, [this](int index) { OnNameChosen(index); });
    connect(m_name->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) { OnNameEdited(text); });
    connect(m_type, qOverload<int>(&QComboBox::activated), this, [this](int index) { OnTypeChosen(index); });
    connect(m_add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(m_format, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        m_format->setEditText(m_format->itemText(index));
        if (ApplyFormat())
            focusNextChild();
    });
    connect(m_format->lineEdit(), &QLineEdit::textEdited, this, [this] { m_formatDirty = true; });
    m_format->lineEdit()->installEventFilter(this);
    m_reset->installEventFilter(this);
    connect(m_baseline, &QCheckBox::clicked, this, [this] { ApplyBaseline(); });
    connect(m_modify, &QPushButton::clicked, this, [this] { OnModify(); });
    for (int button = 0; button < kButtonCount; ++button)
        connect(m_buttons[static_cast<size_t>(button)], &QPushButton::clicked, this, [this, button] { OnOperate(button); });
    connect(m_execute, &QPushButton::clicked, this, [this] { OnExecute(); });
    connect(m_save, &QPushButton::clicked, this, [this] { OnSave(); });
    connect(m_recall, &QPushButton::clicked, this, [this] { OnRecall(); });
}

bool CClockTimerDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == m_format->lineEdit() && m_formatDirty) {
            ApplyFormat();
            m_formatDirty = false;
        } else if (watched == m_reset) {
            ApplyReset();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CClockTimerDlg::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Refill();
}

CSceneGraph* CClockTimerDlg::Scene() const
{
    return m_document ? m_document->GetCurrentScene() : nullptr;
}

CNode* CClockTimerDlg::SelectedNode() const
{
    if (!m_control || m_control->GetSelection() != orvia::CClockTimerControl::Selection::kOne)
        return nullptr;
    const int index = m_name->currentIndex();
    return index >= 0 ? reinterpret_cast<CNode*>(m_name->itemData(index).toLongLong()) : nullptr;
}

CClockTimer* CClockTimerDlg::SelectedClock() const
{
    CNode* node = SelectedNode();
    return node ? dynamic_cast<CClockTimer*>(node->GetPrimitive()) : nullptr;
}

void CClockTimerDlg::Refill()
{
    CSceneGraph* scene = Scene();
    if (!scene || !m_control)
        return;
    CNode* previous = SelectedNode();
    CNode* sceneSelected = m_document->GetSelectedNode(scene);
    m_name->clear();
    int pick = -1;
    for (CNode* node = scene->GetNextNode(nullptr); node; node = scene->GetNextNode(node)) {
        if (!dynamic_cast<CClockTimer*>(node->GetPrimitive()))
            continue;
        m_name->addItem(node->GetNodeName(), QVariant::fromValue(reinterpret_cast<qlonglong>(node)));
        if (node == sceneSelected || (pick < 0 && node == previous))
            pick = m_name->count() - 1;
    }
    m_name->addItem(QStringLiteral("All Timers"), QVariant::fromValue(kClockPageAllTimers));
    if (pick < 0)
        pick = m_name->count() - 1;
    m_name->setCurrentIndex(pick);
    const qlonglong data = m_name->itemData(pick).toLongLong();
    if (data == kClockPageAllTimers)
        m_control->SelectAllTimers();
    else
        m_control->Select(reinterpret_cast<CNode*>(data));
    ShowSelection();
}

void CClockTimerDlg::OnNameChosen(int index)
{
    if (!m_control)
        return;
    const qlonglong data = index >= 0 ? m_name->itemData(index).toLongLong() : 0;
    if (data == kClockPageAllTimers)
        m_control->SelectAllTimers();
    else if (data == 0)
        m_control->SelectNothing();
    else
        m_control->Select(reinterpret_cast<CNode*>(data));
    SelectionChanged();
}

void CClockTimerDlg::OnNameEdited(const QString& text)
{
    if (!m_control)
        return;
    int found = -1;
    for (int index = 0; index < m_name->count() && found < 0; ++index) {
        if (m_name->itemText(index).left(kClockPageNameLength) == text)
            found = index;
    }
    const auto before = m_control->GetSelection();
    CNode* beforeNode = SelectedNode();
    if (found < 0) {
        m_control->SelectNothing();
        if (before != orvia::CClockTimerControl::Selection::kNothing) {
            const QSignalBlocker block(m_name);
            const QString typed = m_name->currentText();
            m_name->setCurrentIndex(-1);
            m_name->setEditText(typed);
            SelectionChanged();
        }
        return;
    }
    const QSignalBlocker block(m_name);
    m_name->setCurrentIndex(found);
    OnNameChosen(found);
    (void)beforeNode;
}

void CClockTimerDlg::SelectionChanged()
{
    using Selection = orvia::CClockTimerControl::Selection;
    if (!m_control)
        return;
    if (m_control->GetSelection() == Selection::kAllTimers) {
        m_type->setCurrentIndex(-1);
        EnableControls(kKindAllTimers);
        FillButtons();
        return;
    }
    if (m_control->GetSelection() == Selection::kNothing) {
        m_type->setCurrentIndex(-1);
        EnableControls(kKindNothing);
        return;
    }
    CNode* node = SelectedNode();
    CSceneGraph* scene = Scene();
    if (!node || !scene)
        return;
    if (!scene->UsesFieldRendering()) {
        m_document->SetSelectedNode(node, scene);
        m_document->UpdateAllViews(nullptr, kClockPageHintSelect, node);
    } else {
        m_document->SetSelectedNode(node, scene);
    }
    ShowSelection();
}

void CClockTimerDlg::ShowSelection()
{
    using Selection = orvia::CClockTimerControl::Selection;
    if (!m_control)
        return;
    if (m_control->GetSelection() == Selection::kAllTimers) {
        m_type->setCurrentIndex(-1);
        m_expiry->clear();
        EnableControls(kKindAllTimers);
        FillButtons();
        return;
    }
    CClockTimer* clock = SelectedClock();
    if (!clock) {
        m_expiry->clear();
        EnableControls(kKindNothing);
        return;
    }
    const int32_t kind = clock->GetKind() - CWindow2D::kClock;
    m_type->setCurrentIndex(kind);
    EnableControls(kind);
    m_format->setEditText(QString::fromStdString(clock->Value().Format().GetPattern()));
    m_reset->setText(QString::fromStdString(clock->GetFieldText()));
    m_baseline->setChecked(clock->GetMaintainBaseline());
    FillButtons();
    m_expiry->setText(clock->GetKind() == CWindow2D::kTimerDown ? clock->GetAlarmText() : QString());
}

void CClockTimerDlg::EnableControls(int32_t kind)
{
    const bool selected = m_control && m_control->GetSelection() != orvia::CClockTimerControl::Selection::kNothing;
    const bool object = kind >= 0 && kind < kKindAllTimers;
    m_type->setEnabled(kind >= kKindNothing && kind < kKindAllTimers);
    m_add->setEnabled(object && !selected);
    m_delete->setEnabled((object && selected) || kind == kKindAllTimers);
    m_format->setEnabled(object && selected);
    if (object && selected)
        FillFormats(kind == 0);
    m_reset->setEnabled((kind == 1 || kind == 2) && selected);
    const bool down = kind == 2;
    m_expiryGroup->setEnabled(down);
    m_modify->setVisible(down);
    for (QPushButton* button : m_buttons)
        button->setEnabled(kind >= 0 && selected);
    m_actions->setEnabled(kind >= 0);
    m_execute->setEnabled(kind != kKindNothing);
}

void CClockTimerDlg::FillFormats(bool clock)
{
    const QString text = m_format->currentText();
    const QSignalBlocker block(m_format);
    m_format->clear();
    m_format->addItems(clock ? ClockPageClockFormats() : ClockPageTimerFormats());
    m_format->setCurrentIndex(-1);
    m_format->setEditText(text);
}

void CClockTimerDlg::FillButtons()
{
    for (int button = 0; button < kButtonCount; ++button) {
        m_buttons[static_cast<size_t>(button)]->setText(QString());
        m_keyLabels[static_cast<size_t>(button)]->clear();
        m_buttonActions[static_cast<size_t>(button)] = -1;
    }
    CClockTimer* clock = SelectedClock();
    for (int32_t action = 0; action < orvia::CClockTimerAction::kActionCount; ++action) {
        const orvia::CClockTimerAction* binding = clock ? clock->GetAction(action) : m_control->GetGlobalAction(action);
        const int32_t button = binding ? binding->GetExtraCode() : 0;
        if (button < 1 || button > kButtonCount)
            continue;
        const auto slot = static_cast<size_t>(button - 1);
        m_buttons[slot]->setText(QString::fromStdString(binding->GetName()));
        m_keyLabels[slot]->setText(QString::fromStdString(binding->GetKeyText(orvia::CClockTimerAction::kLetters)));
        m_buttonActions[slot] = action;
    }
}

void CClockTimerDlg::OnTypeChosen(int index)
{
    CClockTimer* clock = SelectedClock();
    if (index < 0 || index >= kKindAllTimers)
        return;
    if (!clock) {
        EnableControls(index);
        return;
    }
    clock->SetValueKind(index + CWindow2D::kClock);
    if (ApplyFormat() && index != 0)
        ApplyReset();
    m_type->setCurrentIndex(index);
    EnableControls(index);
}

bool CClockTimerDlg::ApplyFormat()
{
    if (g_clockPageApplying.exchange(true))
        return false;
    bool applied = false;
    CClockTimer* clock = SelectedClock();
    if (clock) {
        const bool running = clock->IsRunning();
        if (running)
            clock->Stop(clock->TimerNow());
        if (clock->SetFormat(m_format->currentText().toStdString()) != 0) {
            ClockPageTell(this, QStringLiteral("Invalid Format"));
        } else {
            clock->UpdateText(true);
            m_reset->setText(QString::fromStdString(clock->GetFieldText()));
            if (running)
                clock->Start(0.0);
            else
                clock->Refresh();
            applied = true;
        }
    }
    g_clockPageApplying.store(false);
    return applied;
}

void CClockTimerDlg::ApplyReset()
{
    CClockTimer* clock = SelectedClock();
    if (!clock)
        return;
    if (clock->SetStartValue(m_reset->text().toStdString()) != 0) {
        ClockPageTell(this, QStringLiteral("Invalid Reset Time"));
        m_reset->setText(QString::fromStdString(clock->GetFieldText()));
    }
}

void CClockTimerDlg::ApplyBaseline()
{
    const bool maintain = m_baseline->isChecked();
    if (m_control && m_control->GetSelection() == orvia::CClockTimerControl::Selection::kAllTimers) {
        for (int index = 0; index + 1 < m_name->count(); ++index) {
            auto* node = reinterpret_cast<CNode*>(m_name->itemData(index).toLongLong());
            if (auto* clock = node ? dynamic_cast<CClockTimer*>(node->GetPrimitive()) : nullptr)
                clock->SetMaintainBaseline(maintain);
        }
    } else if (CClockTimer* clock = SelectedClock()) {
        clock->SetMaintainBaseline(maintain);
    }
}

void CClockTimerDlg::OnAdd()
{
    const int32_t kind = m_type->currentIndex();
    CMfcglView* view = m_document ? m_document->FindView<CMfcglView>() : nullptr;
    if (!view || !m_control || kind < 0 || kind >= kKindAllTimers)
        return;
    const QString name = m_name->currentText();
    CPrimitive* primitive = view->InsertObject(kind + CWindow2D::kClock, nullptr, nullptr, 0);
    CNode* node = primitive ? primitive->GetOwnerNode() : nullptr;
    if (!node)
        return;
    if (!name.isEmpty())
        node->SetName(name);
    m_document->UpdateAllViews(nullptr, kClockPageHintInserted, node);
    m_control->Select(node);
    Refill();
    SelectionChanged();
}

void CClockTimerDlg::OnDelete()
{
    CSceneGraph* scene = Scene();
    if (!scene || !m_control)
        return;
    if (m_control->GetSelection() == orvia::CClockTimerControl::Selection::kAllTimers) {
        for (int index = 0; index + 1 < m_name->count(); ++index) {
            if (auto* node = reinterpret_cast<CNode*>(m_name->itemData(index).toLongLong()))
                m_document->SelectNode(node, true, false, true, scene);
        }
        m_document->DeleteSelectedNodes(false);
    } else if (CNode* node = SelectedNode()) {
        m_document->SelectNode(node, true, false, false, scene);
        if (m_document->GetSelectedNode(scene) == node)
            m_document->DeleteSelectedNodes(false);
    }
    Refill();
}

void CClockTimerDlg::OnExecute()
{
    const int index = m_actions->currentIndex();
    if (!m_control || index < 0)
        return;
    if (index == kSetKeyGpiEntry) {
        CClockTimerActionDlg dialog(this);
        if (dialog.exec() == QDialog::Accepted)
            ShowSelection();
        return;
    }
    m_control->PerformAction(index, nullptr);
}

void CClockTimerDlg::OnModify()
{
    CClockTimer* clock = SelectedClock();
    if (!clock)
        return;
    CClockTimerDownDlg dialog(clock, this);
    if (dialog.exec() == QDialog::Accepted)
        m_expiry->setText(clock->GetAlarmText());
}

void CClockTimerDlg::OnOperate(int button)
{
    const int32_t action = m_buttonActions[static_cast<size_t>(button)];
    if (m_control && action >= 0)
        m_control->PerformAction(action, nullptr);
}

QString CClockTimerDlg::ChooseFile(bool saving)
{
    if (m_chooseFile)
        return m_chooseFile(saving);
    QFileDialog dialog(this, saving ? QStringLiteral("Save Orvia Clock/Timer Message")
                                    : QStringLiteral("Recall Orvia Clock/Timer Message"),
                       QString(), QString::fromLatin1(kClockPageFilter));
    dialog.setDefaultSuffix(QStringLiteral("orv"));
    dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().front();
}

void CClockTimerDlg::OnSave()
{
    if (!m_control)
        return;
    const QString path = ChooseFile(true);
    if (path.isEmpty())
        return;
    if (m_control->WriteClockTimerMessage(path) != 0)
        ClockPageTell(this, QStringLiteral("Error saving message %1").arg(path));
}

void CClockTimerDlg::OnRecall()
{
    if (!m_control)
        return;
    const QString path = ChooseFile(false);
    if (path.isEmpty())
        return;
    if (m_control->ReadClockTimerMessage(path) != 0)
        ClockPageTell(this, QStringLiteral("Error reading message %1").arg(path));
    Refill();
}
