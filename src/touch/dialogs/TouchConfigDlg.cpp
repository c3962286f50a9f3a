#include "touch/dialogs/TouchConfigDlg.h"

#include "output/FrameBufferManager.h"
#include "output/framebuffer/FrameBuffer.h"
#include "platform/registry/RegistryStore.h"
#include "touch/TouchLibraries.h"
#include "touch/dialogs/CalibrateTouchBox.h"
#include "touch/layers/TouchOverlayLayer.h"
#include "touch/layers/TouchSensor.h"
#include "ui/controls/BalloonMessages.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace orvia::touch {

namespace {

constexpr int32_t kTouchConfigInfoIcon = 1;

const char* const kTouchConfigInfoText =
    "If no options appear in the touchscreen drop down, ensure the VGA/DVI/HDMI connection to the secondary "
    "monitor input and the USB connection to the touchscreen output monitor are configured properly and tightly "
    "connected.\n";

QString TouchConfigKey(int32_t number)
{
    return QStringLiteral("Touch Framebuffer %1").arg(number);
}

template <typename T> T* TouchConfigPointer(const QVariant& value)
{
    return reinterpret_cast<T*>(value.value<quintptr>());
}

} // namespace

CTouchConfigDlg::CTouchConfigDlg(CTouchLibraries& libraries, IFrameBufferManager& manager, QWidget* parent)
    : QDialog(parent)
    , m_libraries(libraries)
    , m_manager(manager)
{
    setObjectName(QStringLiteral("TouchConfigDialog"));
    setWindowTitle(QStringLiteral("Touch Config Dialog"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Frame Buffers"), this), 0, 0, 1, 2);
    m_frameBuffers = new QComboBox(this);
    m_frameBuffers->setObjectName(QStringLiteral("FrameBuffers"));
    grid->addWidget(m_frameBuffers, 1, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Serial:"), this), 2, 0);
    m_serial = new QLabel(this);
    m_serial->setObjectName(QStringLiteral("Serial"));
    grid->addWidget(m_serial, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Type:"), this), 3, 0);
    m_type = new QLabel(this);
    m_type->setObjectName(QStringLiteral("Type"));
    grid->addWidget(m_type, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Touch Screen"), this), 4, 0, 1, 2);
    m_touchScreens = new QComboBox(this);
    m_touchScreens->setObjectName(QStringLiteral("TouchScreens"));
    grid->addWidget(m_touchScreens, 5, 0);
    m_info = new QPushButton(this);
    m_info->setObjectName(QStringLiteral("Information"));
    m_info->setAutoDefault(false);
    grid->addWidget(m_info, 5, 1);
    m_calibrate = new QPushButton(QStringLiteral("Calibrate"), this);
    m_calibrate->setObjectName(QStringLiteral("Calibrate"));
    m_calibrate->setAutoDefault(false);
    grid->addWidget(m_calibrate, 6, 0);
    connect(m_calibrate, &QPushButton::clicked, this, [this] { OnCalibrate(); });
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    grid->addWidget(ok, 6, 1);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_info, &QPushButton::clicked, this, [this] { OnInformation(); });
    // The operator's choices only (a choice of the entry already shown
    // binds again); the lists' own filling changes nothing.
    connect(m_frameBuffers, &QComboBox::activated, this, [this] { OnFrameBufferChanged(); });
    connect(m_touchScreens, &QComboBox::activated, this, [this] { OnTouchScreenChanged(); });
    Fill();
}

CFrameBuffer* CTouchConfigDlg::ChosenFrameBuffer() const
{
    return m_frameBufferIndex >= 0 ? TouchConfigPointer<CFrameBuffer>(m_frameBuffers->itemData(m_frameBufferIndex))
                                   : nullptr;
}

void CTouchConfigDlg::Fill()
{
    m_filling = true;
    m_frameBufferIndex = std::max(m_frameBuffers->currentIndex(), 0);
    m_sensorIndex = 0;
    m_frameBuffers->clear();
    m_touchScreens->clear();
    m_touchScreens->addItem(QStringLiteral("None"), QVariant::fromValue(quintptr{0}));
    for (int32_t n = 1; n < m_manager.GetCount(); ++n) {
        if (auto* buffer = dynamic_cast<CFrameBuffer*>(m_manager.GetFrameBuffer(n)))
            m_frameBuffers->addItem(QStringLiteral("FrameBuffer %1").arg(buffer->GetNumber()),
                                    QVariant::fromValue(reinterpret_cast<quintptr>(buffer)));
    }
    if (m_frameBufferIndex >= m_frameBuffers->count())
        m_frameBufferIndex = m_frameBuffers->count() > 0 ? 0 : -1;
    CFrameBuffer* buffer = ChosenFrameBuffer();
    if (buffer) {
        for (const CTouchLibraries::SensorEntry& entry : m_libraries.CollectTouchSensors()) {
            if (!entry.sensor->SupportsOutputKind(buffer->GetOutputKind()))
                continue;
            m_touchScreens->addItem(QStringLiteral("%1: %2, %3")
                                        .arg(TouchSensorKindName(entry.sensor->GetKind()), entry.sensor->GetName())
                                        .arg(entry.sensor->GetNumber()),
                                    QVariant::fromValue(reinterpret_cast<quintptr>(entry.sensor)));
            if (entry.output == buffer->GetNumber())
                m_sensorIndex = m_touchScreens->count() - 1;
        }
        m_frameBuffers->setCurrentIndex(m_frameBufferIndex);
        QString serial;
        buffer->GetSerialNumber(&serial);
        m_serial->setText(serial);
        m_type->setText(buffer->GetBoardType());
        m_serial->show();
        m_type->show();
        m_touchScreens->setCurrentIndex(m_sensorIndex);
        m_touchScreens->setEnabled(true);
    } else {
        m_serial->hide();
        m_type->hide();
        m_touchScreens->setEnabled(false);
    }
    m_calibrate->setEnabled(ChosenCalibrator() != nullptr);
    QIcon icon;
    ui::LoadScaledIcon(m_info->rect().adjusted(0, 0, -2, -2), &icon);
    m_info->setIcon(icon);
    m_filling = false;
}

void CTouchConfigDlg::OnFrameBufferChanged()
{
    if (m_filling)
        return;
    Fill();
}

void CTouchConfigDlg::OnTouchScreenChanged()
{
    if (m_filling || m_frameBuffers->currentIndex() < 0 || m_touchScreens->currentIndex() < 0)
        return;
    m_frameBufferIndex = m_frameBuffers->currentIndex();
    if (CFrameBuffer* buffer = ChosenFrameBuffer()) {
        Bind(*buffer, TouchConfigPointer<CTouchSensor>(m_touchScreens->currentData()));
        m_manager.AssignTouchScreens();
    }
    Fill();
}

void CTouchConfigDlg::Bind(CFrameBuffer& buffer, CTouchSensor* sensor)
{
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    const QString section = QStringLiteral("Preferences");
    // The layer goes first: it lets its sensor go, which may be re-bound.
    buffer.SetOverlayLayer(nullptr);
    store.WriteProfileString(section, TouchConfigKey(buffer.GetNumber()), QString());
    if (!sensor)
        return;
    for (const CTouchLibraries::SensorEntry& entry : m_libraries.CollectTouchSensors()) {
        if (entry.sensor != sensor || entry.output < 0 || entry.output == buffer.GetNumber())
            continue;
        if (auto* other = dynamic_cast<CFrameBuffer*>(m_manager.GetFrameBuffer(entry.output)))
            other->SetOverlayLayer(nullptr);
        store.WriteProfileString(section, TouchConfigKey(entry.output), QString());
    }
    store.WriteProfileString(section, TouchConfigKey(buffer.GetNumber()), sensor->GetName());
    buffer.SetOverlayLayer(m_libraries.CreateOverlayLayer(buffer.GetNumber()));
}

COverlayCalibrator* CTouchConfigDlg::ChosenCalibrator() const
{
    CFrameBuffer* buffer = ChosenFrameBuffer();
    COverlayCalibrator* calibrator = nullptr;
    if (buffer) {
        // Taken out of the layer's lock: the output's rendering takes it for
        // every frame while the calibration runs. The layer changes only
        // through this dialog, which waits for the calibration.
        buffer->WithOverlayLayer([&calibrator](IOverlayLayer& layer) {
            if (auto* touchLayer = dynamic_cast<COverlayLayer*>(&layer))
                calibrator = touchLayer->GetCalibrator();
        });
    }
    return calibrator;
}

void CTouchConfigDlg::OnCalibrate()
{
    CFrameBuffer* buffer = ChosenFrameBuffer();
    COverlayCalibrator* calibrator = ChosenCalibrator();
    if (buffer && calibrator)
        RunCalibrationDialog(*calibrator, buffer->GetNumber(), this);
}

void CTouchConfigDlg::OnInformation()
{
    ui::ShowBalloonMessage(QStringLiteral("TouchScreen"), QString::fromLatin1(kTouchConfigInfoText), m_info,
                           kTouchConfigInfoIcon);
}

} // namespace orvia::touch
