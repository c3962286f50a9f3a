#include "ui/properties/ClockTimerActionDlg.h"

#include "ui/ClockTimerControl.h"
#include "ui/accel/ScanCodes.h"
#include "ui/properties/ClockTimerDlg.h"

#include "events/gpi/DialogLEGpioMgr.h"
#include "events/gpi/GPI.h"
#include "events/gpi/GPIPin.h"
#include "objects2d/clocks/ClockTimer.h"
#include "platform/prompt/PromptRequest.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "scene/node/Node.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {

constexpr qlonglong kActionDlgAllTimers = -1;
constexpr int32_t kActionDlgHighestGpi = 32;

// Keys the capture lets pass: they are no binding of their own.
bool ActionDlgPassesKey(int key)
{
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Menu:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
        return true;
    default:
        return false;
    }
}

QString ActionDlgGpiText(int32_t number)
{
    return QString::asprintf("%2d", number);
}

} // namespace

CClockTimerActionDlg::CClockTimerActionDlg(CClockTimerDlg* page) : QDialog(page), m_page(page)
{
    setWindowTitle(QStringLiteral("Timer Key/GPI Assignment"));
    BuildControls();
    // The page's list, with its selection.
    QComboBox* names = page->NameBox();
    for (int index = 0; index < names->count(); ++index)
        m_timers->addItem(names->itemText(index), names->itemData(index));
    m_timers->setCurrentIndex(names->currentIndex());
    const int action = page->ActionBox()->currentIndex();
    m_actions->setCurrentIndex(action >= 0 && action < orvia::CClockTimerAction::kActionCount ? action : 0);
    OnTimerChosen();
    OnActionChosen();
    ConnectControls();
}

CClockTimerActionDlg::~CClockTimerActionDlg()
{
    SetCapture(false);
}

void CClockTimerActionDlg::BuildControls()
{
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout();
    layout->addLayout(form);
    m_timers = new QComboBox(this);
    form->addRow(QStringLiteral("Timer"), m_timers);
    m_actions = new QComboBox(this);
    for (int32_t action = 0; action < orvia::CClockTimerAction::kActionCount; ++action)
        m_actions->addItem(QString::fromStdString(orvia::CClockTimerAction::Name(action)));
    form->addRow(QStringLiteral("Action"), m_actions);
    auto* keyRow = new QHBoxLayout();
    m_key = new QLineEdit(this);
    m_key->setReadOnly(true);
    m_ctrl = new QCheckBox(QStringLiteral("Ctrl"), this);
    m_alt = new QCheckBox(QStringLiteral("Alt"), this);
    m_shift = new QCheckBox(QStringLiteral("Shift"), this);
    m_clear = new QPushButton(QStringLiteral("Clear"), this);
    keyRow->addWidget(m_key);
    for (QCheckBox* box : {m_ctrl, m_alt, m_shift}) {
        box->setEnabled(false);
        keyRow->addWidget(box);
    }
    keyRow->addWidget(m_clear);
    form->addRow(QStringLiteral("Key"), keyRow);
    m_gpi = new QComboBox(this);
    m_gpi->setEditable(true);
    m_gpi->setInsertPolicy(QComboBox::NoInsert);
    form->addRow(QStringLiteral("GPI"), m_gpi);
    auto* buttons = new QGroupBox(QStringLiteral("Assign Button"), this);
    auto* row = new QHBoxLayout(buttons);
    for (auto& button : m_assign) {
        button = new QPushButton(buttons);
        row->addWidget(button);
    }
    layout->addWidget(buttons);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(box);
    m_key->installEventFilter(this);
}

void CClockTimerActionDlg::ConnectControls()
{
    connect(m_timers, qOverload<int>(&QComboBox::activated), this, [this] {
        OnTimerChosen();
        OnActionChosen();
    });
    connect(m_actions, qOverload<int>(&QComboBox::activated), this, [this] { OnActionChosen(); });
    connect(m_gpi, qOverload<int>(&QComboBox::activated), this, [this] { OnGpiChosen(); });
    connect(m_gpi->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) { OnGpiTyped(text); });
    connect(m_clear, &QPushButton::clicked, this, [this] { OnClear(); });
    for (int button = 0; button < kButtonCount; ++button)
        connect(m_assign[static_cast<size_t>(button)], &QPushButton::clicked, this, [this, button] { OnAssignButton(button); });
}

void CClockTimerActionDlg::SetCapture(bool on)
{
    if (on == m_capturing || !qApp)
        return;
    m_capturing = on;
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool CClockTimerActionDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_key && event->type() == QEvent::FocusIn)
        SetCapture(true);
    else if (watched == m_key && event->type() == QEvent::FocusOut)
        SetCapture(false);
    else if (m_capturing && event->type() == QEvent::KeyPress && CaptureKey(static_cast<const QKeyEvent&>(*event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

orvia::CClockTimerAction* CClockTimerActionDlg::BindingOf(int32_t action) const
{
    if (m_global)
        return m_page->Control() ? m_page->Control()->GetGlobalAction(action) : nullptr;
    return m_clock ? m_clock->GetAction(action) : nullptr;
}

void CClockTimerActionDlg::OnTimerChosen()
{
    m_binding = nullptr;
    m_global = false;
    m_clock = nullptr;
    const int index = m_timers->currentIndex();
    const qlonglong data = index >= 0 ? m_timers->itemData(index).toLongLong() : 0;
    if (data == kActionDlgAllTimers) {
        m_global = true;
    } else if (auto* node = reinterpret_cast<CNode*>(data)) {
        m_clock = dynamic_cast<CClockTimer*>(node->GetPrimitive());
    }
    if (!m_global && !m_clock)
        return;
    for (int button = 0; button < kButtonCount; ++button) {
        m_assign[static_cast<size_t>(button)]->setText(QString());
        m_onButton[static_cast<size_t>(button)] = nullptr;
    }
    for (int32_t action = 0; action < orvia::CClockTimerAction::kActionCount; ++action) {
        orvia::CClockTimerAction* binding = BindingOf(action);
        const int32_t button = binding ? binding->GetExtraCode() : 0;
        if (button >= 1 && button <= kButtonCount)
            PutOnButton(button - 1, binding);
    }
}

void CClockTimerActionDlg::OnActionChosen()
{
    m_binding = (m_global || m_clock) ? BindingOf(m_actions->currentIndex()) : nullptr;
    ShowBinding();
    FillGpis();
}

void CClockTimerActionDlg::ShowBinding()
{
    m_key->setText(m_binding ? QString::fromStdString(m_binding->GetKeyText(orvia::CClockTimerAction::kKeyOnly))
                             : QString());
    m_ctrl->setChecked(m_binding && m_binding->HasCtrl());
    m_alt->setChecked(m_binding && m_binding->HasAlt());
    m_shift->setChecked(m_binding && m_binding->HasShift());
}

bool CClockTimerActionDlg::CaptureKey(const QKeyEvent& event)
{
    if (event.isAutoRepeat() || ActionDlgPassesKey(event.key()))
        return false;
    if (!m_binding)
        return true;
    const uint16_t key = orvia::ui::ScanCodeOfPress(event);
    const Qt::KeyboardModifiers held = event.modifiers();
    const bool ctrl = held.testFlag(Qt::ControlModifier);
    const bool alt = held.testFlag(Qt::AltModifier);
    const bool shift = held.testFlag(Qt::ShiftModifier);
    for (int32_t action = 0; action < orvia::CClockTimerAction::kActionCount; ++action) {
        orvia::CClockTimerAction* other = BindingOf(action);
        if (!other || other == m_binding || !other->IsKey(key, ctrl, alt, shift))
            continue;
        orvia::PromptRequest request;
        request.text = QStringLiteral("%1 is already assigned to %2. Clear?")
                           .arg(QString::fromStdString(other->GetKeyText(orvia::CClockTimerAction::kWords)),
                                QString::fromStdString(other->GetName()));
        request.caption = QStringLiteral("Set Clock/Timer Key");
        request.buttons = orvia::PromptButtons::YesNo;
        if (orvia::ServiceOrDefault<orvia::PromptService>().Ask(request).answer != orvia::IDYES) {
            ShowBinding();
            return true;
        }
        other->SetKey(0, false, false, false);
    }
    m_binding->SetKey(key, ctrl, alt, shift);
    ShowBinding();
    return true;
}

void CClockTimerActionDlg::PutOnButton(int button, orvia::CClockTimerAction* binding)
{
    const auto slot = static_cast<size_t>(button);
    m_assign[slot]->setText(binding ? QString::fromStdString(binding->GetName()) : QString());
    orvia::CClockTimerAction* before = m_onButton[slot];
    if (before && before != binding)
        before->SetExtraCode(0);
    m_onButton[slot] = binding;
    if (!binding)
        return;
    binding->SetExtraCode(button + 1);
    for (size_t other = 0; other < m_onButton.size(); ++other) {
        if (other != slot && m_onButton[other] == binding) {
            m_onButton[other] = nullptr;
            m_assign[other]->setText(QString());
        }
    }
}

void CClockTimerActionDlg::OnAssignButton(int button)
{
    if (m_binding)
        PutOnButton(button, m_binding);
}

void CClockTimerActionDlg::OnClear()
{
    if (!m_binding)
        return;
    m_binding->Clear();
    ShowBinding();
    FillGpis();
}

void CClockTimerActionDlg::AddManagerGpis()
{
    const CDialogLEGpioMgr* manager = orvia::Service<CDialogLEGpioMgr>();
    for (int32_t device = 0; manager && device < manager->GetGPICount(); ++device) {
        const CGPI* gpi = manager->GetGPI(device);
        for (int32_t index = 0; gpi && index < gpi->GetPinCount(); ++index) {
            const CGPIPin* pin = gpi->GetPin(index);
            if (pin && pin->number != CGPIPin::kUnnumbered
                && (pin->operation == kGpiUnassigned || pin->operation == kGpiClockTimerAction))
                m_gpi->addItem(ActionDlgGpiText(pin->number), 0);
        }
    }
}

void CClockTimerActionDlg::AddBoardGpis()
{
    for (int32_t number = 1; number <= kActionDlgHighestGpi; ++number) {
        if (const uintptr_t input = orvia::CClockTimerAction::RegisterClockTimerGpi(number))
            m_gpi->addItem(ActionDlgGpiText(number), QVariant::fromValue(static_cast<qulonglong>(input)));
    }
}

void CClockTimerActionDlg::FillGpis()
{
    const QSignalBlocker block(m_gpi);
    m_gpi->clear();
    if (orvia::Service<CDialogLEGpioMgr>())
        AddManagerGpis();
    else
        AddBoardGpis();
    // Inputs the timer's other actions use are not offered.
    for (int32_t action = 0; action < orvia::CClockTimerAction::kActionCount; ++action) {
        const orvia::CClockTimerAction* other = BindingOf(action);
        if (!other || other == m_binding || other->GetGpi() < 0)
            continue;
        const int used = m_gpi->findText(ActionDlgGpiText(other->GetGpi()));
        if (used >= 0)
            m_gpi->removeItem(used);
    }
    m_gpi->model()->sort(0);
    const int chosen = m_binding && m_binding->GetGpi() >= 0 ? m_gpi->findText(ActionDlgGpiText(m_binding->GetGpi())) : -1;
    m_gpi->setCurrentIndex(chosen);
    if (chosen < 0)
        m_gpi->setEditText(QString());
}

void CClockTimerActionDlg::OnGpiChosen()
{
    if (!m_binding)
        return;
    const int index = m_gpi->currentIndex();
    bool ok = false;
    const int32_t number = index >= 0 ? m_gpi->itemText(index).trimmed().toInt(&ok, 10) : -1;
    m_binding->SetGpi(ok ? number : -1);
    CDialogLEGpioMgr* manager = orvia::Service<CDialogLEGpioMgr>();
    if (!manager || !ok || (!m_global && !m_clock))
        return;
    auto action = std::make_shared<GpiClockAction>();
    action->action = m_binding->GetAction();
    action->allClocks = m_global;
    if (!m_global) {
        action->node = m_clock->GetOwnerNode();
        if (action->node)
            action->nodeAlive = action->node->GetLivenessToken();
    }
    // A refused assignment keeps the number and registers nothing.
    manager->AssignPin(kGpiClockTimerAction, number, action, true);
}

void CClockTimerActionDlg::OnGpiTyped(const QString& text)
{
    if (!m_binding)
        return;
    bool ok = false;
    const int32_t number = text.trimmed().toInt(&ok, 10);
    const int found = ok ? m_gpi->findText(ActionDlgGpiText(number)) : -1;
    if (found < 0) {
        m_binding->SetGpi(-1);
        return;
    }
    const QSignalBlocker block(m_gpi);
    m_gpi->setCurrentIndex(found);
    m_gpi->setEditText(text);
    OnGpiChosen();
}
