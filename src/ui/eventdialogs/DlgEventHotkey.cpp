#include "ui/eventdialogs/DlgEventHotkey.h"

#include "document/transformevents/TransformEvent.h"
#include "events/gpi/DialogLEGpioMgr.h"
#include "events/gpi/GPI.h"
#include "events/gpi/GPIPin.h"
#include "platform/services/ServiceSlot.h"
#include "scene/ports/MacroRecording.h"
#include "ui/accel/ScanCodes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kNoGpiText = QStringLiteral("No GPI");
const QString kNoValidGpis = QStringLiteral("No Valid GPIs Available");

// What the description shows for a GPI number: the pin's name, or that
// it has none; "No GPI" for none or a number without a pin.
QString GpiDescriptionOf(int32_t number)
{
    const CDialogLEGpioMgr* manager = orvia::Service<CDialogLEGpioMgr>();
    for (int32_t device = 0; manager && number >= 0 && device < manager->GetGPICount(); ++device) {
        const CGPI* gpi = manager->GetGPI(device);
        for (int32_t index = 0; gpi && index < gpi->GetPinCount(); ++index) {
            const CGPIPin* pin = gpi->GetPin(index);
            if (pin && pin->number == number)
                return pin->description.isEmpty() ? QStringLiteral("GPI %1 has no description").arg(number)
                                                  : pin->description;
        }
    }
    return kNoGpiText;
}

QString TransitionLine(const QString& transition, const char* member, int64_t value)
{
    return QStringLiteral("ActiveCanvas.Scene.Transition(%1).%2 %3\r\n")
        .arg(orvia::VBScriptString(transition), QLatin1String(member))
        .arg(value);
}

} // namespace

// The key field's capture: it hears the field's focus, and while the field
// has it, every key event of the application.
class CDlgEventHotkey::KeyCapture : public QObject
{
public:
    explicit KeyCapture(CDlgEventHotkey& dialog) : m_dialog(dialog) {}
    ~KeyCapture() override { Remove(); }

    void Install()
    {
        if (!m_installed && qApp) {
            qApp->installEventFilter(this);
            m_installed = true;
        }
    }
    void Remove()
    {
        if (m_installed && qApp)
            qApp->removeEventFilter(this);
        m_installed = false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_dialog.m_keyField && event->type() == QEvent::FocusIn)
            Install();
        else if (watched == m_dialog.m_keyField && event->type() == QEvent::FocusOut)
            Remove();
        if (m_installed && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease))
            return m_dialog.OnKeyEvent(static_cast<const QKeyEvent&>(*event));
        return false;
    }

private:
    CDlgEventHotkey& m_dialog;
    bool m_installed = false;
};

CDlgEventHotkey::CDlgEventHotkey(int32_t gpi, uint32_t packedKey, const QString& transition, QWidget* parent)
    : QDialog(parent)
    , m_gpi(gpi)
    , m_keyWord(static_cast<uint16_t>(packedKey >> kKeyWordShift))
    , m_ctrl((packedKey & kCtrlBit) != 0)
    , m_alt((packedKey & kAltBit) != 0)
    , m_shift((packedKey & kShiftBit) != 0)
    , m_transition(transition)
    , m_capture(std::make_unique<KeyCapture>(*this))
{
    setWindowTitle(QStringLiteral("Transition '%1' Hotkey Configuration").arg(transition));
    auto* layout = new QVBoxLayout(this);

    auto* keys = new QGroupBox(QStringLiteral("Take Keyboard Shortcut "), this);
    auto* keyLayout = new QGridLayout(keys);
    keyLayout->addWidget(new QLabel(QStringLiteral("&Key"), keys), 0, 0);
    m_keyField = new QLineEdit(keys);
    m_keyField->setReadOnly(true);
    m_keyField->installEventFilter(m_capture.get());
    keyLayout->addWidget(m_keyField, 0, 1);
    m_clear = new QPushButton(QStringLiteral("Clea&r"), keys);
    keyLayout->addWidget(m_clear, 0, 2);
    auto* modifiers = new QHBoxLayout;
    m_ctrlBox = new QCheckBox(QStringLiteral("Ctrl"), keys);
    m_altBox = new QCheckBox(QStringLiteral("Alt"), keys);
    m_shiftBox = new QCheckBox(QStringLiteral("Shift"), keys);
    modifiers->addWidget(m_ctrlBox);
    modifiers->addWidget(m_altBox);
    modifiers->addWidget(m_shiftBox);
    keyLayout->addLayout(modifiers, 1, 0, 1, 3);
    layout->addWidget(keys);

    auto* gpis = new QGroupBox(QStringLiteral("Event GPI"), this);
    auto* gpiLayout = new QVBoxLayout(gpis);
    m_gpiCombo = new QComboBox(gpis);
    m_gpiDescription = new QLabel(gpis);
    gpiLayout->addWidget(m_gpiCombo);
    gpiLayout->addWidget(m_gpiDescription);
    layout->addWidget(gpis);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgEventHotkey::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_clear, &QPushButton::clicked, this, [this] {
        m_keyWord = 0;
        m_ctrl = m_alt = m_shift = false;
        ShowKey();
    });

    FillGpis();
    connect(m_gpiCombo, &QComboBox::currentIndexChanged, this, &CDlgEventHotkey::OnGpiChosen);
    ShowKey();
}

CDlgEventHotkey::~CDlgEventHotkey()
{
    m_keyField->removeEventFilter(m_capture.get());
}

uint32_t CDlgEventHotkey::GetPackedKey() const
{
    return (uint32_t{m_keyWord} << kKeyWordShift) | (m_ctrl ? kCtrlBit : 0) | (m_alt ? kAltBit : 0) |
           (m_shift ? kShiftBit : 0);
}

void CDlgEventHotkey::FillGpis()
{
    m_gpiCombo->clear();
    m_gpiCombo->addItem(QStringLiteral("None"), kNoGpi);
    const CDialogLEGpioMgr* manager = orvia::Service<CDialogLEGpioMgr>();
    for (int32_t device = 0; manager && device < manager->GetGPICount(); ++device) {
        const CGPI* gpi = manager->GetGPI(device);
        for (int32_t index = 0; gpi && index < gpi->GetPinCount(); ++index) {
            const CGPIPin* pin = gpi->GetPin(index);
            if (!pin || pin->number == CGPIPin::kUnnumbered || pin->operation == kGpiGlobal)
                continue;
            m_gpiCombo->addItem(QString::number(pin->number), int32_t{pin->number});
            if (pin->number == m_gpi)
                m_gpiCombo->setCurrentIndex(m_gpiCombo->count() - 1);
        }
    }
    if (m_gpiCombo->count() == 1) {
        m_gpiCombo->setEnabled(false);
        m_gpiDescription->setText(kNoValidGpis);
        m_gpiDescription->setEnabled(false);
        return;
    }
    // A number without a listed pin shows "None".
    m_gpiDescription->setText(m_gpiCombo->currentIndex() > 0 ? GpiDescriptionOf(m_gpi) : kNoGpiText);
}

void CDlgEventHotkey::OnGpiChosen(int index)
{
    m_gpi = index <= 0 ? kNoGpi : m_gpiCombo->itemData(index).toInt();
    m_gpiDescription->setText(GpiDescriptionOf(m_gpi));
}

void CDlgEventHotkey::ShowKey()
{
    m_keyField->setText(orvia::ui::ScanCodeName(m_keyWord));
    m_ctrlBox->setChecked(m_ctrl);
    m_altBox->setChecked(m_alt);
    m_shiftBox->setChecked(m_shift);
}

bool CDlgEventHotkey::OnKeyEvent(const QKeyEvent& event)
{
    if (event.type() == QEvent::KeyRelease || event.isAutoRepeat())
        return true;
    if (orvia::ui::PassesKeyCapture(event.key()))
        return false;
    const Qt::KeyboardModifiers held = event.modifiers();
    m_keyWord = orvia::ui::ScanCodeOfPress(event);
    m_ctrl = held.testFlag(Qt::ControlModifier);
    m_alt = held.testFlag(Qt::AltModifier);
    m_shift = held.testFlag(Qt::ShiftModifier);
    ShowKey();
    return true;
}

void CDlgEventHotkey::accept()
{
    m_ctrl = m_ctrlBox->isChecked();
    m_alt = m_altBox->isChecked();
    m_shift = m_shiftBox->isChecked();
    m_capture->Remove();
    QDialog::accept();
}

void CDlgEventHotkey::ApplyTo(CSceneGraph* scene, CTransformEvent& transition) const
{
    const QString name = transition.GetName();
    if (transition.GetHotKey() != GetPackedKey()) {
        transition.SetHotKey(GetPackedKey());
        orvia::RecordMacroLine(TransitionLine(name, "HotKey", GetPackedKey()));
    }
    if (transition.GetGPI() != m_gpi) {
        transition.ReleaseGPI(scene);
        transition.SetGPI(m_gpi);
        transition.AssignGPI(scene);
        orvia::RecordMacroLine(TransitionLine(name, "SetGPI", m_gpi));
    }
}
