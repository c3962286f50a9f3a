#include "playlist/settings/PlayListConfig.h"

#include "events/gpi/DialogLEGpioMgr.h"
#include "events/gpi/GPI.h"
#include "events/gpi/GPIPin.h"
#include "ui/accel/ScanCodes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include <cstdlib>

namespace orvia::playlist {

namespace {

constexpr int kGpiTextLimit = 2;
constexpr double kLinesPerPercent = 0.4;
constexpr double kPercentPerLine = 2.5;

QLineEdit* ReadOnlyText(const std::string& text, QWidget* parent)
{
    auto* edit = new QLineEdit(QString::fromStdString(text), parent);
    edit->setReadOnly(true);
    return edit;
}

QString NoDescription(int32_t number)
{
    return QStringLiteral("GPI %1 has no description").arg(number);
}

} // namespace

int32_t CPlayListConfig::ConvertScrollValue(int32_t value, bool toPercent)
{
    return static_cast<int32_t>(value * (toPercent ? kPercentPerLine : kLinesPerPercent));
}

CPlayListConfig::CPlayListConfig(QWidget* parent, CDialogLEGpioMgr* gpis, const CPlayListSettings& settings)
    : QDialog(parent), m_gpis(gpis), m_settings(settings)
{
    setWindowTitle(QStringLiteral("Playlist Configuration"));
    auto* layout = new QVBoxLayout(this);

    auto* gpiBox = new QGroupBox(QStringLiteral("GPIs"), this);
    auto* gpiForm = new QFormLayout(gpiBox);
    const auto makeRow = [&](GpiRow& row, const QString& caption, int32_t number) {
        row.combo = new QComboBox(gpiBox);
        row.combo->setEditable(true);
        row.combo->lineEdit()->setMaxLength(kGpiTextLimit);
        row.label = new QLabel(QStringLiteral("No GPI Chosen"), gpiBox);
        row.number = number;
        gpiForm->addRow(caption, row.combo);
        gpiForm->addRow(QString(), row.label);
    };
    makeRow(m_lineUp, QStringLiteral("Line &Up GPI:"), settings.lineUpGpi);
    makeRow(m_lineDown, QStringLiteral("Line &Down GPI:"), settings.lineDownGpi);
    makeRow(m_take, QStringLiteral("Take &GPI:"), settings.takeGpi);
    layout->addWidget(gpiBox);

    auto* keyBox = new QGroupBox(QStringLiteral("Take"), this);
    auto* keyForm = new QFormLayout(keyBox);
    m_key = new QLineEdit(keyBox);
    m_key->installEventFilter(this);
    keyForm->addRow(QStringLiteral("&Key"), m_key);
    m_ctrl = new QCheckBox(QStringLiteral("Ctrl"), keyBox);
    m_alt = new QCheckBox(QStringLiteral("Alt"), keyBox);
    m_shift = new QCheckBox(QStringLiteral("Shift"), keyBox);
    auto* clear = new QPushButton(QStringLiteral("Clea&r"), keyBox);
    keyForm->addRow(m_ctrl);
    keyForm->addRow(m_alt);
    keyForm->addRow(m_shift);
    keyForm->addRow(clear);
    layout->addWidget(keyBox);
    connect(clear, &QPushButton::clicked, this, [this] {
        m_settings.takeKey = 0;
        m_settings.takeCtrl = m_settings.takeAlt = m_settings.takeShift = false;
        ShowKey();
    });

    auto* clipBox = new QGroupBox(QStringLiteral("Clip Player Options"), this);
    m_cueClip = new QCheckBox(QStringLiteral("&Cue Clip"), clipBox);
    m_cueClip->setChecked(settings.cueClip);
    (new QVBoxLayout(clipBox))->addWidget(m_cueClip);
    layout->addWidget(clipBox);

    auto* lineBox = new QGroupBox(QStringLiteral("Default Playlist Line"), this);
    auto* lineForm = new QFormLayout(lineBox);
    lineForm->addRow(QStringLiteral("Control"), ReadOnlyText(settings.defaults.control, lineBox));
    lineForm->addRow(QStringLiteral("Parameter"), ReadOnlyText(settings.defaults.parameter, lineBox));
    lineForm->addRow(QStringLiteral("Effect"), ReadOnlyText(settings.defaults.effect, lineBox));
    lineForm->addRow(QStringLiteral("Speed"), ReadOnlyText(settings.defaults.speed, lineBox));
    lineForm->addRow(QStringLiteral("Channel"), ReadOnlyText(settings.defaults.channel, lineBox));
    layout->addWidget(lineBox);

    auto* scrollBox = new QGroupBox(QStringLiteral("&Scroll Offset"), this);
    auto* scrollLayout = new QVBoxLayout(scrollBox);
    m_lines = new QRadioButton(QStringLiteral("&Lines"), scrollBox);
    m_percent = new QRadioButton(QStringLiteral("Percen&t"), scrollBox);
    m_slider = new QSlider(Qt::Horizontal, scrollBox);
    m_scrollValue = new QLabel(scrollBox);
    scrollLayout->addWidget(m_lines);
    scrollLayout->addWidget(m_percent);
    scrollLayout->addWidget(m_slider);
    scrollLayout->addWidget(m_scrollValue);
    layout->addWidget(scrollBox);
    (settings.scrollPercent ? m_percent : m_lines)->setChecked(true);
    m_slider->setRange(0, settings.scrollPercent ? kPercentRange : kLinesRange);
    m_slider->setValue(settings.scrollOffset);
    connect(m_slider, &QSlider::valueChanged, this, [this](int value) {
        m_settings.scrollOffset = value;
        ShowScrollValue();
    });
    connect(m_lines, &QRadioButton::clicked, this, [this] { SetUnit(false); });
    connect(m_percent, &QRadioButton::clicked, this, [this] { SetUnit(true); });

    auto* previewBox = new QGroupBox(QStringLiteral("Preview Options"), this);
    auto* previewLayout = new QVBoxLayout(previewBox);
    m_enablePreview = new QCheckBox(QStringLiteral("Enable &Preview"), previewBox);
    m_autoPreview = new QCheckBox(QStringLiteral("&Auto Preview"), previewBox);
    m_enablePreview->setChecked(settings.enablePreview);
    m_autoPreview->setChecked(settings.autoPreview);
    m_autoPreview->setEnabled(settings.enablePreview);
    previewLayout->addWidget(m_enablePreview);
    previewLayout->addWidget(m_autoPreview);
    layout->addWidget(previewBox);
    connect(m_enablePreview, &QCheckBox::toggled, m_autoPreview, &QWidget::setEnabled);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Ca&ncel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    FillGpis();
    ShowKey();
    ShowScrollValue();
}

void CPlayListConfig::FillGpis()
{
    GpiRow* rows[] = {&m_take, &m_lineUp, &m_lineDown};
    for (GpiRow* row : rows)
        row->combo->addItem(QString());
    QString descriptions[3];
    int32_t listed = 0;
    for (int32_t device = 0; m_gpis && device < m_gpis->GetGPICount(); ++device) {
        CGPI* gpi = m_gpis->GetGPI(device);
        for (int32_t index = 0; gpi && index < gpi->GetPinCount(); ++index) {
            CGPIPin* pin = gpi->GetPin(index);
            if (!pin || pin->operation == kGpiGlobal)
                continue;
            const QString text = QString::number(pin->number);
            for (GpiRow* row : rows)
                row->combo->addItem(text);
            ++listed;
            const int32_t operations[] = {kGpiPlaylistTake, kGpiPlaylistLineUp, kGpiPlaylistLineDown};
            for (int n = 0; n < 3; ++n) {
                if (pin->number == rows[n]->number) {
                    pin->SetOperation(operations[n]);
                    descriptions[n] = pin->description;
                }
            }
        }
    }
    if (listed == 0) {
        for (GpiRow* row : rows) {
            row->combo->setEnabled(false);
            row->label->setText(QStringLiteral("No Valid GPIs Available"));
            row->label->setEnabled(false);
        }
        return;
    }
    for (int n = 0; n < 3; ++n) {
        GpiRow& row = *rows[n];
        if (row.number <= 0)
            continue;
        row.combo->setCurrentText(QString::number(row.number));
        row.label->setText(descriptions[n].isEmpty() ? NoDescription(row.number) : descriptions[n]);
    }
    for (GpiRow* row : rows) {
        connect(row->combo, &QComboBox::textActivated, this, [this, row](const QString& text) { GpiChanged(*row, text); });
        connect(row->combo->lineEdit(), &QLineEdit::editingFinished, this,
                [this, row] { GpiChanged(*row, row->combo->currentText()); });
    }
}

void CPlayListConfig::GpiChanged(GpiRow& row, const QString& text)
{
    if (!m_gpis || text.isEmpty())
        return;
    row.number = std::atoi(text.toLatin1().constData());
    const CGPIPin* pin = m_gpis->FindPin(row.number);
    row.label->setText(pin && !pin->description.isEmpty() ? pin->description : NoDescription(row.number));
}

void CPlayListConfig::ShowKey()
{
    m_key->setText(ui::ScanCodeName(m_settings.takeKey));
    m_ctrl->setChecked(m_settings.takeCtrl);
    m_alt->setChecked(m_settings.takeAlt);
    m_shift->setChecked(m_settings.takeShift);
}

void CPlayListConfig::SetUnit(bool percent)
{
    if (percent != m_settings.scrollPercent) {
        m_settings.scrollOffset = ConvertScrollValue(m_settings.scrollOffset, percent);
        m_settings.scrollPercent = percent;
        const QSignalBlocker quiet(m_slider);
        m_slider->setRange(0, percent ? kPercentRange : kLinesRange);
        m_slider->setValue(m_settings.scrollOffset);
    }
    ShowScrollValue();
}

void CPlayListConfig::ShowScrollValue()
{
    m_scrollValue->setText(QStringLiteral("%1%2").arg(m_settings.scrollOffset).arg(m_settings.scrollPercent ? "%" : " "));
}

bool CPlayListConfig::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_key || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->isAutoRepeat())
        return true;
    if (ui::PassesKeyCapture(key->key()))
        return false;
    const uint16_t scanCode = ui::ScanCodeOfPress(*key);
    if (scanCode == 0)
        return true;
    m_settings.takeKey = scanCode;
    m_settings.takeCtrl = (key->modifiers() & Qt::ControlModifier) != 0;
    m_settings.takeAlt = (key->modifiers() & Qt::AltModifier) != 0;
    m_settings.takeShift = (key->modifiers() & Qt::ShiftModifier) != 0;
    ShowKey();
    return true;
}

CPlayListSettings CPlayListConfig::Result() const
{
    CPlayListSettings result = m_settings;
    const auto gpiOf = [](const GpiRow& row) {
        return row.combo->isEnabled() ? std::atoi(row.combo->currentText().toLatin1().constData()) : row.number;
    };
    result.takeGpi = gpiOf(m_take);
    result.lineUpGpi = gpiOf(m_lineUp);
    result.lineDownGpi = gpiOf(m_lineDown);
    result.takeCtrl = m_ctrl->isChecked();
    result.takeAlt = m_alt->isChecked();
    result.takeShift = m_shift->isChecked();
    result.cueClip = m_cueClip->isChecked();
    result.enablePreview = m_enablePreview->isChecked();
    result.autoPreview = m_autoPreview->isChecked();
    return result;
}

} // namespace orvia::playlist
