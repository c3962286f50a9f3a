#include "ui/sdboard/DialogVideoCapture.h"

#include "output/framebuffer/FrameBuffer.h"
#include "output/framebuffer/VideoInputCapture.h"
#include "output/FrameBufferManager.h"
#include "platform/registry/RegistryStore.h"
#include "ui/controls/SpinEditBase.h"
#include "ui/dialogs/VideoSettingsDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using orvia::CFrameBuffer;

constexpr int32_t kCaptureWindowKind = 1;
constexpr int32_t kCaptureSdBoardKind = 8;
constexpr int32_t kCaptureHdFamilyBit = 0x40;
constexpr int32_t kCaptureDefaultInterval = 5;
constexpr int32_t kCaptureIntervalDigits = 3;
constexpr double kCaptureOffsetStep = 1.0;
constexpr double kCaptureOffsetLargeStep = 10.0;
constexpr int32_t kCaptureSourceNumberMask = 0xFFFF;
constexpr int32_t kCaptureHighestSource = 4;

bool CaptureIsHdFamily(const CFrameBuffer& buffer)
{
    return (buffer.GetOutputKind() & kCaptureHdFamilyBit) != 0;
}

QPushButton* CaptureButton(QWidget* parent, const char* text)
{
    auto* button = new QPushButton(QString::fromLatin1(text), parent);
    button->setAutoDefault(false);
    return button;
}

} // namespace

CDialogVideoCapture::CDialogVideoCapture(QWidget* owner, ManagerSource managers)
    : QDialog(owner), m_owner(owner), m_managers(std::move(managers))
{
    setWindowTitle(QStringLiteral("Video Capture"));
    setModal(false);
    BuildControls();
    OnInitDialog();
}

CDialogVideoCapture::~CDialogVideoCapture() = default;

void CDialogVideoCapture::BuildControls()
{
    auto* layout = new QVBoxLayout(this);

    auto* source = new QGroupBox(QStringLiteral("Source"), this);
    auto* sourceLayout = new QHBoxLayout(source);
    m_sourceList = new QComboBox(source);
    m_viewCheck = new QCheckBox(QStringLiteral("&View"), source);
    m_configure = CaptureButton(source, "Con&figure...");
    sourceLayout->addWidget(m_sourceList);
    sourceLayout->addWidget(m_viewCheck);
    sourceLayout->addWidget(m_configure);
    layout->addWidget(source);

    auto* settings = new QGroupBox(QStringLiteral("Settings"), this);
    auto* settingsLayout = new QGridLayout(settings);
    m_sampleList = new QComboBox(settings);
    m_sampleList->addItem(QStringLiteral("Multiple"));
    for (int32_t sample = 1; sample <= kSampleChoices; ++sample)
        m_sampleList->addItem(QString::number(sample));
    m_intervalEdit = new QLineEdit(settings);
    m_intervalEdit->setMaxLength(kCaptureIntervalDigits);
    settingsLayout->addWidget(new QLabel(QStringLiteral("Sample"), settings), 0, 0);
    settingsLayout->addWidget(m_sampleList, 0, 1);
    settingsLayout->addWidget(new QLabel(QStringLiteral("Interval"), settings), 1, 0);
    settingsLayout->addWidget(m_intervalEdit, 1, 1);
    settingsLayout->addWidget(new QLabel(QStringLiteral("frames"), settings), 1, 2);
    // The picture's dimensions are always the full screen: shown nowhere.
    auto* dimensionsLabel = new QLabel(QStringLiteral("Dimensions"), settings);
    m_dimensions = new QLineEdit(settings);
    auto* modify = CaptureButton(settings, "&Modify");
    dimensionsLabel->setVisible(false);
    m_dimensions->setVisible(false);
    modify->setVisible(false);
    settingsLayout->addWidget(dimensionsLabel, 2, 0);
    settingsLayout->addWidget(m_dimensions, 2, 1);
    settingsLayout->addWidget(modify, 2, 2);
    layout->addWidget(settings);

    auto* offset = new QGroupBox(QStringLiteral("Offset Image"), this);
    auto* offsetLayout = new QHBoxLayout(offset);
    m_offsetX = new orvia::ui::CSpinEditBase(offset);
    m_offsetY = new orvia::ui::CSpinEditBase(offset);
    offsetLayout->addWidget(new QLabel(QStringLiteral("X:"), offset));
    offsetLayout->addWidget(m_offsetX);
    offsetLayout->addWidget(new QLabel(QStringLiteral("Y:"), offset));
    offsetLayout->addWidget(m_offsetY);
    layout->addWidget(offset);

    auto* operations = new QGroupBox(QStringLiteral("Operations"), this);
    auto* operationsLayout = new QGridLayout(operations);
    auto* capture = CaptureButton(operations, "&Capture");
    m_deinterlaceCheck = new QCheckBox(QStringLiteral("De-&Interlace"), operations);
    m_thumbnailsCheck = new QCheckBox(QStringLiteral("Thumb&nails"), operations);
    auto* display = CaptureButton(operations, "&Display");
    auto* clear = CaptureButton(operations, "Clea&r");
    auto* timeline = CaptureButton(operations, "&Add Timeline");
    auto* background = CaptureButton(operations, "Set &Background");
    auto* save = CaptureButton(operations, "&Save");
    auto* exitButton = CaptureButton(operations, "E&xit");
    operationsLayout->addWidget(capture, 0, 0);
    operationsLayout->addWidget(m_deinterlaceCheck, 0, 1);
    operationsLayout->addWidget(m_thumbnailsCheck, 0, 2);
    operationsLayout->addWidget(display, 1, 0);
    operationsLayout->addWidget(clear, 1, 1);
    operationsLayout->addWidget(timeline, 2, 0);
    operationsLayout->addWidget(background, 2, 1);
    operationsLayout->addWidget(save, 3, 0);
    operationsLayout->addWidget(exitButton, 3, 1);
    layout->addWidget(operations);

    connect(m_viewCheck, &QCheckBox::clicked, this, [this] { OnView(); });
    connect(m_deinterlaceCheck, &QCheckBox::clicked, this, [this] {
        ReadControls();
        if (CFrameBuffer* buffer = Bound())
            buffer->SetFeature(kFeatureDeinterlace, m_deinterlace);
    });
    connect(m_thumbnailsCheck, &QCheckBox::clicked, this, [this] {
        ReadControls();
        if (CFrameBuffer* buffer = Bound())
            buffer->SetFeature(kFeatureThumbnails, m_thumbnails);
    });
    connect(m_intervalEdit, &QLineEdit::textEdited, this, [this] { ClampInterval(); });
    connect(m_sampleList, &QComboBox::activated, this, [this] { ReadControls(); });
    connect(m_sourceList, &QComboBox::activated, this, [this] { OnSourceChanged(); });
    connect(m_configure, &QPushButton::clicked, this, [this] { OnConfigure(); });
    connect(capture, &QPushButton::clicked, this, [this] { OnCapture(); });
    connect(display, &QPushButton::clicked, this, [this] { OnDisplay(); });
    connect(clear, &QPushButton::clicked, this, [this] { OnClear(); });
    connect(background, &QPushButton::clicked, this, [this] { OnSetBackground(); });
    connect(timeline, &QPushButton::clicked, this, [this] { OnAddTimeline(); });
    connect(save, &QPushButton::clicked, this, [this] { OnSave(); });
    // Exit hides the window; it stays with its manager.
    connect(exitButton, &QPushButton::clicked, this, [this] { hide(); });
}

QPushButton* CDialogVideoCapture::Button(const QString& text) const
{
    for (QPushButton* button : findChildren<QPushButton*>()) {
        if (QString(button->text()).remove(QLatin1Char('&')) == text)
            return button;
    }
    return nullptr;
}

void CDialogVideoCapture::OnInitDialog()
{
    // The defaults first: binding the last output listed reads its own.
    m_thumbnails = true;
    m_interval = kCaptureDefaultInterval;
    WriteControls();
    FillSourceList();
    WriteControls();
    m_dimensions->setText(QStringLiteral("Full Screen"));

    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    const QString section = QString::fromLatin1(kRegistrySection);
    int32_t x = 0;
    int32_t y = 0;
    if (!store.KeyExists(section)) {
        store.WriteProfileInt(section, QStringLiteral("XOffset"), 0);
        store.WriteProfileInt(section, QStringLiteral("YOffset"), 0);
    } else {
        x = store.GetProfileInt(section, QStringLiteral("XOffset"), 0);
        y = store.GetProfileInt(section, QStringLiteral("YOffset"), 0);
    }
    m_offsetX->SetParameters(-kOffsetLimit, kOffsetLimit, x, kCaptureOffsetStep, kCaptureOffsetLargeStep);
    m_offsetY->SetParameters(-kOffsetLimit, kOffsetLimit, y, kCaptureOffsetStep, kCaptureOffsetLargeStep);
}

void CDialogVideoCapture::ClampInterval()
{
    const QString text = m_intervalEdit->text().left(kCaptureIntervalDigits);
    const int32_t value = text.toInt();
    if (value < kIntervalMinimum)
        m_intervalEdit->setText(QString::number(kIntervalMinimum));
    else if (value > kIntervalMaximum)
        m_intervalEdit->setText(QString::number(kIntervalMaximum));
    m_interval = m_intervalEdit->text().toInt();
}

void CDialogVideoCapture::FillSourceList()
{
    m_sourceList->clear();
    orvia::IFrameBufferManager* manager = Manager();
    if (!m_owner || !manager)
        return;
    // The canvas buffer is 0; the outputs are numbered from 1.
    const int32_t last = manager->GetCount() - 1;
    for (int32_t n = 1; n <= last; ++n) {
        CFrameBuffer* buffer = Output(n);
        if (!buffer || buffer->GetOutputKind() == kCaptureWindowKind)
            continue;
        m_sourceList->addItem(QStringLiteral("FB%1 Vid In").arg(n), n);
        // The last one listed ends bound.
        if (buffer->GetNumber() == n) {
            m_source = n;
            BindFrameBuffer(buffer);
        }
        if (CaptureIsHdFamily(*buffer))
            m_sourceList->addItem(QStringLiteral("FB%1 PGM In").arg(n), n + kProgramInputFlag);
    }
}

orvia::IFrameBufferManager* CDialogVideoCapture::Manager() const
{
    return m_managers ? m_managers() : nullptr;
}

CFrameBuffer* CDialogVideoCapture::Output(int32_t number) const
{
    orvia::IFrameBufferManager* manager = Manager();
    return manager && number >= 0 ? dynamic_cast<CFrameBuffer*>(manager->GetFrameBuffer(number)) : nullptr;
}

CFrameBuffer* CDialogVideoCapture::Bound() const
{
    return Output(m_bound);
}

orvia::IVideoInputCapture* CDialogVideoCapture::BoundCapture() const
{
    return dynamic_cast<orvia::IVideoInputCapture*>(Bound());
}

void CDialogVideoCapture::BindFrameBuffer(CFrameBuffer* buffer)
{
    ReadControls();
    if (CFrameBuffer* previous = Bound())
        previous->SetFeature(kFeatureView, false);
    m_bound = buffer ? buffer->GetNumber() : -1;
    if (!buffer)
        return;
    m_videoWidth = 0;
    m_videoHeight = 0;
    // An output without a board standard has its own picture size.
    if (!buffer->GetVideoSize(&m_videoWidth, &m_videoHeight)) {
        m_videoWidth = buffer->GetWidth();
        m_videoHeight = buffer->GetHeight();
    }
    buffer->SetFeature(kFeatureView, m_view);
    m_hasKey = buffer->GetFeature(kFeatureHasKey) != 0;
    m_shaped = buffer->GetFeature(kFeatureShaped) != 0;
    m_thumbnails = buffer->GetFeature(kFeatureThumbnails) != 0;
    m_deinterlace = buffer->GetFeature(kFeatureDeinterlace) != 0;
    m_autoBackground = buffer->GetFeature(kFeatureAutoBackground) != 0;
    m_keyLevel709 = buffer->GetFeature(kFeatureKeyLevel709) != 0;

    orvia::IVideoInputCapture* capture = dynamic_cast<orvia::IVideoInputCapture*>(buffer);
    const int32_t samples = capture ? capture->GetSampleCount() : 1;
    m_configure->setEnabled(capture && capture->CanConfigureVideoInput() && !CaptureIsHdFamily(*buffer));
    const bool several = samples > 1;
    m_sampleList->setEnabled(several);
    m_intervalEdit->setEnabled(several);
    m_thumbnailsCheck->setEnabled(several);
    if (!several) {
        m_sample = 1;
        if (m_thumbnails) {
            buffer->SetFeature(kFeatureThumbnails, false);
            m_thumbnails = false;
        }
    }
    WriteControls();
}

void CDialogVideoCapture::Refresh()
{
    BindFrameBuffer(Bound());
}

void CDialogVideoCapture::ReadControls()
{
    m_view = m_viewCheck->isChecked();
    m_thumbnails = m_thumbnailsCheck->isChecked();
    m_deinterlace = m_deinterlaceCheck->isChecked();
    m_sample = m_sampleList->currentIndex();
    m_interval = m_intervalEdit->text().toInt();
    const int32_t position = m_sourceList->currentIndex();
    m_source = position >= 0 ? m_sourceList->itemData(position).toInt() : 0;
}

void CDialogVideoCapture::WriteControls()
{
    m_viewCheck->setChecked(m_view);
    m_thumbnailsCheck->setChecked(m_thumbnails);
    m_deinterlaceCheck->setChecked(m_deinterlace);
    m_sampleList->setCurrentIndex(m_sample);
    m_intervalEdit->setText(QString::number(m_interval));
    const int32_t position = m_sourceList->findData(m_source);
    if (position >= 0)
        m_sourceList->setCurrentIndex(position);
}

void CDialogVideoCapture::OnView()
{
    ReadControls();
    if (CFrameBuffer* buffer = Bound())
        buffer->SetFeature(kFeatureView, m_view);
}

void CDialogVideoCapture::OnSourceChanged()
{
    ReadControls();
    const int32_t number = m_source & kCaptureSourceNumberMask;
    if (number > kCaptureHighestSource)
        return;
    BindFrameBuffer(Output(number));
}

void CDialogVideoCapture::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    OnShow();
}

void CDialogVideoCapture::OnShow()
{
    orvia::IFrameBufferManager* manager = m_owner ? Manager() : nullptr;
    if (!manager)
        return;
    CFrameBuffer* buffer = Output(manager->GetCurrentNumber());
    if (buffer && buffer->GetOutputKind() != kCaptureWindowKind) {
        m_source = buffer->GetNumber();
        WriteControls();
    }
    BindFrameBuffer(buffer);
}

void CDialogVideoCapture::OnConfigure()
{
    CFrameBuffer* buffer = Bound();
    if (!buffer)
        return;
    CVideoSettingsDlg settings(this);
    settings.m_use = CVideoSettingsDlg::kUseCapture;
    settings.m_frameBuffer = buffer;
    settings.m_hasKey = m_hasKey ? 1 : 0;
    settings.m_shaped = m_shaped ? 1 : 0;
    settings.m_keyLevel = m_keyLevel709 ? 1 : 0;
    settings.exec();
    // The three values come back whichever way the dialog closed.
    m_hasKey = settings.m_hasKey != 0;
    m_shaped = settings.m_shaped != 0;
    m_keyLevel709 = settings.m_keyLevel != 0;
    buffer->SetFeature(kFeatureHasKey, m_hasKey);
    buffer->SetFeature(kFeatureShaped, m_shaped);
    buffer->SetFeature(kFeatureKeyLevel709, m_keyLevel709);
}

bool CDialogVideoCapture::Grab(CFrameBuffer& buffer)
{
    auto* capture = dynamic_cast<orvia::IVideoInputCapture*>(&buffer);
    if (!capture)
        return false;
    const int32_t sample = std::max(m_sample, 0);
    const bool grabbed = CaptureIsHdFamily(buffer)
                             ? capture->CaptureSampleFrom(sample, (m_source & kProgramInputFlag) != 0)
                             : capture->CaptureSample(sample);
    if (capture->GetSampleCount() > 1 && buffer.GetOutputKind() != kCaptureSdBoardKind)
        capture->DisplaySample(m_sample);
    return grabbed;
}

void CDialogVideoCapture::OnCapture()
{
    ReadControls();
    CFrameBuffer* buffer = Bound();
    if (!buffer)
        return;
    Grab(*buffer);
    if (m_autoBackground)
        OnSetBackground();
}

void CDialogVideoCapture::OnDisplay()
{
    ReadControls();
    if (orvia::IVideoInputCapture* capture = BoundCapture())
        capture->DisplaySample(m_sample < 1 ? 0 : m_sample);
}

void CDialogVideoCapture::OnClear()
{
    ReadControls();
    if (orvia::IVideoInputCapture* capture = BoundCapture())
        capture->ClearSample(m_sample);
}
