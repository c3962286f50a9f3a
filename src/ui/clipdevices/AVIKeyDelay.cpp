#include "ui/clipdevices/AVIKeyDelay.h"

#include "ui/clipdevices/clippanel/ClipFileView.h"

#include "mainframe/MainFrame.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "ui/controls/SpinEditBase.h"
#include "ui/controls/TimeCode.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString kAviLatencyKey = QStringLiteral("Matrox");
const QString kAviLatencyValue = QStringLiteral("Delay");
const QString kAviFormatKey = QStringLiteral("AVIFormat");
const QString kAviFormatValue = QStringLiteral("Type");
constexpr float kAviNoMainFrameRate = 30.0f;
constexpr double kAviDelayStep = 1;
constexpr double kAviDelayLargeStep = 10;
constexpr double kAviLatencyLargeStep = 100;

// The stored value of a key made with `initial` when it is new; `missing`
// when the key is there without the value.
uint32_t AviStoredValue(const QString& key, const QString& name, uint32_t initial, uint32_t missing)
{
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    if (!store.KeyExists(key)) {
        store.CreateKey(key);
        store.SetDword(key, name, initial);
        return initial;
    }
    return store.GetDword(key, name, missing);
}

} // namespace

CAVIKeyDelay::CAVIKeyDelay(int32_t keyDelay, int32_t audioDelay, int32_t loopFrame, CClipFileView* view)
    : QDialog(view, Qt::Dialog), m_keyDelay(keyDelay), m_audioDelay(audioDelay), m_loopFrame(loopFrame),
      m_startKeyDelay(keyDelay), m_startAudioDelay(audioDelay), m_startLoopFrame(loopFrame), m_view(view)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    // Without a stored latency the player's own output delay holds.
    const int32_t playerDelay = view ? view->DeviceDelay() : 0;
    m_latency = static_cast<int32_t>(
        AviStoredValue(kAviLatencyKey, kAviLatencyValue, 0, static_cast<uint32_t>(playerDelay)));
}

bool CAVIKeyDelay::OffersCodecChoice() const
{
    return m_view && m_view->DeviceLabel() == QLatin1String(CClipFileView::kInternalClipPlayer);
}

void CAVIKeyDelay::Create()
{
    setWindowTitle(QStringLiteral("AVI Properties"));
    auto* column = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_keyDelayEdit = new orvia::ui::CSpinEdit(this);
    form->addRow(QStringLiteral("Key Delay"), m_keyDelayEdit);
    m_audioDelayEdit = new orvia::ui::CSpinEdit(this);
    form->addRow(QStringLiteral("Audio Delay"), m_audioDelayEdit);
    m_loopFrameEdit = new orvia::ui::CTimeCode(this);
    form->addRow(QStringLiteral("Loop Frame:"), m_loopFrameEdit);
    m_latencyEdit = new orvia::ui::CSpinEdit(this);
    m_latencyLabel = new QLabel(QStringLiteral("Latency:"), this);
    form->addRow(m_latencyLabel, m_latencyEdit);
    column->addLayout(form);
    auto* codecs = new QGroupBox(this);
    auto* codecRow = new QHBoxLayout(codecs);
    m_codecLabel = new QLabel(QStringLiteral("CODEC:"), codecs);
    m_mpeg2 = new QRadioButton(QStringLiteral("MPEG-2"), codecs);
    m_dv = new QRadioButton(QStringLiteral("DV"), codecs);
    codecRow->addWidget(m_codecLabel);
    codecRow->addWidget(m_mpeg2);
    codecRow->addWidget(m_dv);
    column->addWidget(codecs);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);

    m_keyDelayEdit->SetParameters(-kDelayLimit, kDelayLimit, m_keyDelay, kAviDelayStep, kAviDelayLargeStep);
    m_audioDelayEdit->SetParameters(-kDelayLimit, kDelayLimit, m_audioDelay, kAviDelayStep, kAviDelayLargeStep);
    m_latencyEdit->SetParameters(0, kLatencyLimit, m_latency, kAviDelayStep, kAviLatencyLargeStep);
    const orvia::CMainFrame* frame = orvia::Service<orvia::CMainFrame>();
    m_loopFrameEdit->SetFrameRate(frame ? frame->GetFramesPerSecond() : kAviNoMainFrameRate);
    m_loopFrameEdit->SetFrames(m_loopFrame);
    connect(m_keyDelayEdit, &QDoubleSpinBox::valueChanged, this, [this](double v) { OnKeyDelayChange(v); });
    connect(m_audioDelayEdit, &QDoubleSpinBox::valueChanged, this, [this](double v) { OnAudioDelayChange(v); });
    connect(m_latencyEdit, &QDoubleSpinBox::valueChanged, this, [this](double v) { OnLatencyChange(v); });
    connect(m_loopFrameEdit, &QSpinBox::valueChanged, this,
            [this] { OnLoopFrameChange(m_loopFrameEdit->GetFrames()); });

    if (m_view && m_view->IsServerDevice()) {
        for (QWidget* hidden : {static_cast<QWidget*>(codecs), static_cast<QWidget*>(m_latencyLabel),
                                static_cast<QWidget*>(m_latencyEdit)}) {
            hidden->setEnabled(false);
            hidden->setVisible(false);
        }
        setWindowTitle(QStringLiteral("Clip Properties"));
        return;
    }
    m_codecShown = OffersCodecChoice();
    m_mpeg2->setEnabled(m_codecShown);
    m_dv->setEnabled(m_codecShown);
    m_storedCodec = static_cast<int32_t>(AviStoredValue(kAviFormatKey, kAviFormatValue, kCodecMpeg2, kCodecMpeg2));
    ChooseCodec(m_storedCodec != kCodecMpeg2 ? kCodecDv : kCodecMpeg2);
}

bool CAVIKeyDelay::IsDvChosen() const
{
    return m_dv && m_dv->isChecked();
}

void CAVIKeyDelay::ChooseCodec(int32_t codec)
{
    if (m_dv)
        (codec == kCodecDv ? m_dv : m_mpeg2)->setChecked(true);
}

void CAVIKeyDelay::ApplyDelays()
{
    if (m_view)
        m_view->SetDelays(m_keyDelay, m_audioDelay, m_loopFrame);
}

void CAVIKeyDelay::OnKeyDelayChange(double value)
{
    m_keyDelay = static_cast<int32_t>(value);
    ApplyDelays();
}

void CAVIKeyDelay::OnAudioDelayChange(double value)
{
    m_audioDelay = static_cast<int32_t>(value);
    ApplyDelays();
}

void CAVIKeyDelay::OnLoopFrameChange(int32_t frames)
{
    m_loopFrame = frames;
    ApplyDelays();
}

void CAVIKeyDelay::OnLatencyChange(double value)
{
    m_latency = static_cast<int32_t>(value);
}

void CAVIKeyDelay::accept()
{
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    if (m_codecShown) {
        const bool dv = IsDvChosen();
        const bool changed = (m_storedCodec == kCodecMpeg2 && dv) || (m_storedCodec == kCodecDv && !dv);
        if (changed) {
            store.SetDword(kAviFormatKey, kAviFormatValue, dv ? kCodecDv : kCodecMpeg2);
            // The player opens the clip again with the other codec.
            QPointer<CAVIKeyDelay> alive(this);
            if (m_view)
                m_view->RestartDevice();
            if (!alive)
                return;
        }
    }
    if (store.KeyExists(kAviLatencyKey))
        store.SetDword(kAviLatencyKey, kAviLatencyValue, static_cast<uint32_t>(m_latency));
    QDialog::accept();
}

void CAVIKeyDelay::reject()
{
    if (m_view)
        m_view->SetDelays(m_startKeyDelay, m_startAudioDelay, m_startLoopFrame);
    QDialog::reject();
}
