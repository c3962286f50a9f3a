#include "ui/dialogs/PauseDlg.h"

#include "document/CurrentTime.h"
#include "document/TimelineDoc.h"
#include "events/gpi/DialogLEGpioMgr.h"
#include "events/gpi/GPI.h"
#include "events/gpi/GPIPin.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/Interpolation.h"
#include "scene/graph/SceneGraph.h"
#include "ui/controls/TimeCode.h"
#include "ui/effectdialogs/EaseDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace orvia::ui {

namespace {

// The views' hint for "the timeline's frames changed".
constexpr uint32_t kPauseHintFrames = 3;
// Animation kinds that name a row or word.
constexpr int32_t kPauseKindCrawl = 1;
constexpr int32_t kPauseKindRoll = 2;
constexpr int32_t kPauseKindTemplateTypeOn = 3;
constexpr int32_t kPauseKindTypeOn = 6;

QString PauseTimeCode(int32_t frames, float frameRate)
{
    const int32_t rate = std::max(1, static_cast<int32_t>(std::floor(frameRate + 0.5f)));
    return CTimeCode::FramesToText(std::max(0, frames), rate);
}

int32_t PauseCanvasFrame()
{
    const CCurrentTime* time = orvia::Service<CCurrentTime>();
    return time ? time->GetCurrentFrame() : 0;
}

} // namespace

CPauseDlg::CPauseDlg(QWidget* owner, const Record& record) : QDialog(owner), m_record(record)
{
    setWindowTitle(QStringLiteral("Pause Options"));
    m_place = new QComboBox;
    m_in = new QRadioButton(QStringLiteral("In"));
    m_out = new QRadioButton(QStringLiteral("Out"));
    m_value = new QDoubleSpinBox;
    m_value->setRange(-kMostValue, kMostValue);
    m_value->setDecimals(3);
    m_ease = new QPushButton(QStringLiteral("&Ease"));
    const char* releases[4] = {"Keystroke", "Timeout", "GPI", "Replay"};
    auto* pauseFor = new QGroupBox(QStringLiteral("Pause For"));
    auto* forLayout = new QFormLayout(pauseFor);
    m_timeout = new CTimeCode(nullptr);
    m_gpiList = new QComboBox;
    for (int i = 0; i < 4; ++i)
        m_release[i] = new QRadioButton(QString::fromUtf8(releases[i]));
    forLayout->addRow(m_release[0]);
    forLayout->addRow(m_release[1], m_timeout);
    forLayout->addRow(m_release[2], m_gpiList);
    forLayout->addRow(m_release[3]);

    auto* pauseAt = new QGroupBox(QStringLiteral("Pause At"));
    auto* atLayout = new QVBoxLayout(pauseAt);
    atLayout->addWidget(m_place);
    auto* inOut = new QHBoxLayout;
    inOut->addWidget(m_in);
    inOut->addWidget(m_out);
    atLayout->addLayout(inOut);
    atLayout->addWidget(m_value);
    atLayout->addWidget(m_ease);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pauseAt);
    layout->addWidget(pauseFor);
    layout->addWidget(buttons);

    // The dialog follows the canvas's frame rate while it is open.
    if (CCurrentTime* time = orvia::Service<CCurrentTime>()) {
        int32_t frame = 0;
        float rate = m_record.frameRate;
        time->AddViewTimer(this, &frame, &rate);
    }
    m_timeout->SetFrameRate(m_record.frameRate);

    FillPlaces();
    FillGPIList();
    ShowPlace();
    ShowRelease();
    // Previews move nodes; they go back when the dialog is gone.
    if (CTimelineDoc* document = orvia::Service<CTimelineDoc>()) {
        m_scene = document->GetCurrentScene();
        if (m_scene)
            m_scene->SaveNodeFrames();
    }
    m_live = true;

    connect(m_place, &QComboBox::activated, this, [this](int index) { ChoosePlace(index); });
    connect(m_in, &QRadioButton::clicked, this, [this] { ChooseIn(); });
    connect(m_out, &QRadioButton::clicked, this, [this] { ChooseOut(); });
    for (int32_t release = kKeystroke; release <= kReplay; ++release)
        connect(ReleaseButton(release), &QRadioButton::clicked, this, [this, release] { ChooseRelease(release); });
    connect(m_gpiList, &QComboBox::activated, this, [this](int index) { ChooseGpi(index); });
    connect(m_value, &QDoubleSpinBox::textChanged, this, [this](const QString& text) { EditValue(text); });
    connect(m_timeout, &QSpinBox::valueChanged, this, [this] {
        m_record.frameRate = m_timeout->GetFrameRate();
        m_record.frames = m_timeout->GetFrames();
    });
    connect(m_ease, &QPushButton::clicked, this, [this] { OnEase(); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

CPauseDlg::~CPauseDlg()
{
    if (CCurrentTime* time = orvia::Service<CCurrentTime>())
        time->RemoveViewTimer(this);
    CTimelineDoc* document = orvia::Service<CTimelineDoc>();
    if (m_scene && document && document->GetCurrentScene() == m_scene && m_scene->RestoreNodeFrames())
        document->UpdateAllViews(kPauseHintFrames, nullptr);
}

void CPauseDlg::SetOwnerApply(std::function<void(const CPauseDlg&)> apply)
{
    m_ownerApply = std::move(apply);
    ShowRelease();
}

void CPauseDlg::FillPlaces()
{
    m_place->addItem(QStringLiteral("Keyframe"), kBefore);
    if (!m_record.isText)
        return;
    if (m_record.isTemplate) {
        if (m_record.kind == kPauseKindTemplateTypeOn)
            m_place->addItem(QStringLiteral("Row"), kAtWordBegin);
    } else if (m_record.kind == kPauseKindCrawl || m_record.kind == kPauseKindRoll) {
        m_place->addItem(QStringLiteral("Center Last"), kAtCenterLast);
    } else if (m_record.kind == kPauseKindTypeOn) {
        m_place->addItem(QStringLiteral("Row"), kAtWordBegin);
    }
}

void CPauseDlg::FillGPIList()
{
    m_gpiList->clear();
    const CDialogLEGpioMgr* manager = orvia::Service<CDialogLEGpioMgr>();
    for (int32_t device = 0; manager && device < manager->GetGPICount(); ++device) {
        const CGPI* gpi = manager->GetGPI(device);
        for (int32_t index = 0; gpi && index < gpi->GetPinCount(); ++index) {
            CGPIPin pin;
            if (!gpi->GetPinCopy(index, &pin) || !pin.enabled)
                continue;
            m_gpiList->addItem(QString::asprintf("%02d : ", pin.number) + pin.description, pin.number);
        }
    }
    const int chosen = m_gpiList->findData(m_record.gpi);
    if (chosen >= 0)
        m_gpiList->setCurrentIndex(chosen);
    const bool any = m_gpiList->count() > 0;
    m_release[kGpi - kKeystroke]->setEnabled(any);
    m_gpiList->setEnabled(any && m_record.release == kGpi);
}

void CPauseDlg::ShowPlace()
{
    const int32_t shown = m_record.place == kAfter ? kBefore : m_record.place;
    const int index = m_place->findData(shown);
    if (index >= 0)
        m_place->setCurrentIndex(index);
    const bool inOut = m_record.place == kBefore || m_record.place == kAfter;
    m_in->setEnabled(inOut);
    m_out->setEnabled(inOut);
    (m_record.place == kAfter ? m_out : m_in)->setChecked(true);
    const bool centre = m_record.place == kAtCenterLast;
    m_value->setEnabled(centre);
    {
        const QSignalBlocker quiet(m_value);
        m_value->setValue(m_record.value);
    }
    m_ease->setEnabled(!m_record.isText || centre);
}

void CPauseDlg::ShowRelease()
{
    for (int32_t release = kKeystroke; release <= kReplay; ++release)
        ReleaseButton(release)->setChecked(release == m_record.release);
    m_timeout->SetEnabledValue(m_record.release == kTimeout);
    if (m_record.release == kTimeout) {
        const QSignalBlocker quiet(m_timeout);
        m_timeout->SetFrameRate(m_record.frameRate);
        m_timeout->SetFrames(m_record.frames);
    }
    m_gpiList->setEnabled(m_gpiList->count() > 0 && m_record.release == kGpi);
    const bool replay = static_cast<bool>(m_ownerApply);
    m_release[kReplay - kKeystroke]->setVisible(replay);
    m_release[kReplay - kKeystroke]->setEnabled(replay);
}

void CPauseDlg::ApplyAndPreview()
{
    if (!m_live || !m_ownerApply)
        return;
    if (m_record.place == kAtCenterLast) {
        m_record.release = kReplay;
        ShowRelease();
    }
    m_ownerApply(*this);
}

void CPauseDlg::ChoosePlace(int index)
{
    if (index < 0 || index >= m_place->count())
        return;
    m_record.place = m_place->itemData(index).toInt();
    ShowPlace();
    ApplyAndPreview();
}

void CPauseDlg::ChooseIn()
{
    if (m_record.place == kAfter)
        m_record.place = kBefore;
    ShowPlace();
    ApplyAndPreview();
}

void CPauseDlg::ChooseOut()
{
    if (m_record.place == kBefore)
        m_record.place = kAfter;
    ShowPlace();
    ApplyAndPreview();
}

void CPauseDlg::ChooseRelease(int32_t release)
{
    if (release < kKeystroke || release > kReplay || !ReleaseButton(release)->isEnabled())
        return;
    m_record.release = release;
    ShowRelease();
    ApplyAndPreview();
}

void CPauseDlg::ChooseGpi(int index)
{
    if (index < 0 || index >= m_gpiList->count())
        return;
    m_record.gpi = m_gpiList->itemData(index).toInt();
    ApplyAndPreview();
}

void CPauseDlg::EditValue(const QString& text)
{
    if (!m_live)
        return;
    bool number = false;
    const double value = QLocale().toDouble(text.trimmed(), &number);
    if (!number)
        return;
    m_record.value = static_cast<float>(value);
    ApplyAndPreview();
}

void CPauseDlg::OnEase()
{
    CEaseDlg dialog(this, m_record.frameRate);
    dialog.SetEaseType(m_record.easeKind);
    dialog.SetEaseTime(m_record.easeValue);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_record.easeKind = dialog.GetEaseType();
    m_record.easeValue = IsTangentInterpolation(m_record.easeKind) ? dialog.GetEaseTime() : 0;
    ApplyAndPreview();
}

void CPauseDlg::SetCurrentFrame(bool /*tracking*/, int32_t /*frame*/) {}

void CPauseDlg::PostCurrentFrame(bool /*tracking*/, int32_t /*frame*/) {}

void CPauseDlg::SetFrameRate(float framesPerSecond)
{
    m_record.frameRate = framesPerSecond;
    m_timeout->SetFrameRate(framesPerSecond);
}

QString CPauseDlg::BuildPauseText(int32_t place, int32_t release, int32_t frames, float frameRate, int32_t kind,
                                  bool isTemplate)
{
    QString text;
    switch (release) {
    case kKeystroke:
        text = QStringLiteral("Pause for Keystroke");
        break;
    case kTimeout:
        text = QStringLiteral("Pause for ") + PauseTimeCode(frames, frameRate);
        break;
    case kGpi:
        text = QStringLiteral("Pause for ") + QString::asprintf("GPI %d", frames);
        break;
    case kReplay:
        text = QStringLiteral("Pause for Replay");
        break;
    default:
        text = QStringLiteral("No Pause");
        break;
    }
    text += QStringLiteral("\r\n");
    const QString canvasTime = PauseTimeCode(PauseCanvasFrame(), frameRate);
    const bool wordAtBegin = isTemplate ? kind != kPauseKindTemplateTypeOn : kind == kPauseKindCrawl;
    switch (place) {
    case kAtFrame:
        text += QStringLiteral("At ") + canvasTime;
        break;
    case kBefore:
        text += QStringLiteral("Before ") + canvasTime;
        break;
    case kAtWordBegin:
        text += (wordAtBegin ? QStringLiteral("At Word") : QStringLiteral("At Row")) + QStringLiteral(" Begin");
        break;
    case kAtWordEnd:
        text += (kind == kPauseKindCrawl ? QStringLiteral("At Word") : QStringLiteral("At Row")) + QStringLiteral(" End");
        break;
    case kAtWindowFull:
        text += QStringLiteral("At Window Full");
        break;
    case kAfter:
        text += QStringLiteral("After ") + canvasTime;
        break;
    case kAtCenterLast:
        text += QStringLiteral("At Center Last Char");
        break;
    default:
        break;
    }
    return text;
}

} // namespace orvia::ui
