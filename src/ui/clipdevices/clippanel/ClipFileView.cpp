// The clip control panel's form: its controls, the device list, device
// selection, enabling, the time-code fields and the position timer.

#include "ui/clipdevices/clippanel/ClipFileView.h"
#include "ui/clipdevices/clippanel/ClipFileViewPrivate.h"
#include "ui/clipdevices/clippanel/ClipPanelIcons.h"

#include "devices/AllHardware.h"
#include "devices/DeviceNames.h"
#include "devices/DeviceRegistry.h"
#include "devices/clipserver/ClipServerDdrHardware.h"
#include "devices/zarn/ZarnHardware.h"
#include "platform/prompt/PromptService.h"
#include "scene/primitive/ClipPrimitive.h"
#include "ui/clipdevices/AVIKeyDelay.h"
#include "ui/clipdevices/ClipFileDoc.h"
#include "ui/clipdevices/DeviceDialogWaitCursor.h"
#include "ui/controls/ColorButton.h"
#include "ui/controls/SpinEditBase.h"
#include "ui/controls/TimeCode.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {

constexpr int32_t kShuttleRange = 100;
constexpr float kNoMainFrameRate = 30.0f;
constexpr float kHighRateLimit = 59.0f;
constexpr float kHighRateFieldRate = 29.97f;
constexpr int32_t kBlinkFlips = 11;
// The scrub button's text while scrubbing (0x00BBGGRR: blue).
constexpr uint32_t kScrubOnTextColour = 0xFF0000;
constexpr int32_t kClipIdLimit = 256;
constexpr int32_t kDeckPortStateConnected = 2;
// The id the enabling leaves alone besides the list and "OK".
constexpr int32_t kUntouchedId = 2;

// A colour as the colour controls take it (0x00BBGGRR).
uint32_t ClipPanelBgr(const QColor& colour)
{
    return static_cast<uint32_t>(colour.red()) | static_cast<uint32_t>(colour.green()) << 8
        | static_cast<uint32_t>(colour.blue()) << 16;
}

} // namespace

CClipFileView::CClipFileView(CClipFileDoc& document, ClipPanelShared& shared,
                             orvia::devices::CDeviceRegistry* devices, orvia::devices::CClipDevicePlays* plays,
                             Host host, QWidget* parent)
    : QWidget(parent), m_document(document), m_state(std::make_unique<ClipFileViewState>())
{
    ClipFileViewState& s = *m_state;
    s.shared = &shared;
    s.devices = devices;
    s.plays = plays;
    s.host = std::move(host);
    s.selectedPort = shared.lastPort;
    s.inPoint = shared.lastInPoint;
    s.outPoint = shared.lastOutPoint;
    setWindowTitle(document.GetTitle());
    setFixedWidth(kWidth);
    BuildForm();
    ConnectControls();
    s.positionTimer.setInterval(kPositionTimerMs);
    QObject::connect(&s.positionTimer, &QTimer::timeout, this, [this] { OnTimer(); });
    document.AttachView(this);
}

CClipFileView::~CClipFileView()
{
    OnDestroy();
    if (m_document.GetView() == this)
        m_document.AttachView(nullptr);
}

QWidget* CClipFileView::Control(int32_t id) const
{
    const auto found = m_state->controls.find(id);
    return found == m_state->controls.end() ? nullptr : found->second;
}

namespace {

QPushButton* ClipPanelButton(const char* caption, QWidget* parent)
{
    return new QPushButton(QString::fromLatin1(caption), parent);
}

} // namespace

void CClipFileView::BuildForm()
{
    ClipFileViewState& s = *m_state;
    auto keep = [&s](int32_t id, QWidget* widget) {
        widget->setObjectName(QString::number(id));
        s.controls[id] = widget;
        return widget;
    };
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(3);

    auto* control = new QGroupBox(QStringLiteral(" Control"), this);
    auto* controlGrid = new QGridLayout(control);
    s.deviceList = new QComboBox(control);
    keep(kDeviceList, s.deviceList);
    controlGrid->addWidget(s.deviceList, 0, 0, 1, 4);
    s.configure = ClipPanelButton("Con&figure", control);
    keep(kConfigure, s.configure);
    controlGrid->addWidget(s.configure, 1, 0, 1, 2);
    s.channelLabel = new QLabel(QStringLiteral("Channel"), control);
    keep(kChannelLabel, s.channelLabel);
    controlGrid->addWidget(s.channelLabel, 1, 2);
    s.channel = new orvia::ui::CSpinEdit(control);
    keep(kChannel, s.channel);
    controlGrid->addWidget(s.channel, 1, 3);
    s.position = new orvia::ui::CTimeCode(control);
    keep(kPosition, s.position);
    s.position->installEventFilter(this);
    controlGrid->addWidget(s.position, 2, 0, 1, 3);
    controlGrid->addWidget(keep(kGoToPosition, ClipPanelButton("&GoTo", control)), 2, 3);
    const int32_t transport[] = {kRecord, kRewind, kStepBack, kStop, kPlay, kStepForward, kFastForward};
    const int32_t icons[] = {kIconRecordOff, kIconRewind, kIconStepBack, kIconStop,
                             kIconPlay, kIconStepForward, kIconFastForward};
    auto* buttons = new QHBoxLayout;
    for (size_t i = 0; i < std::size(transport); ++i) {
        auto* button = new QPushButton(control);
        button->setIcon(ClipPanelIcon(icons[i]));
        button->setFixedWidth(24);
        keep(transport[i], button);
        buttons->addWidget(button);
    }
    s.record = static_cast<QPushButton*>(Control(kRecord));
    controlGrid->addLayout(buttons, 3, 0, 1, 4);
    s.shuttle = new QSlider(Qt::Horizontal, control);
    keep(kShuttle, s.shuttle);
    controlGrid->addWidget(s.shuttle, 4, 0, 1, 4);
    // Its text colour shows the scrub mode.
    s.scrub = new CColorButton(QStringLiteral("Scrub"), control);
    keep(kScrub, s.scrub);
    controlGrid->addWidget(s.scrub, 5, 0, 1, 4);
    column->addWidget(control);

    auto* clipBox = new QGroupBox(QStringLiteral(" Clip ID"), this);
    auto* clipGrid = new QGridLayout(clipBox);
    s.clipLabel = new QLabel(QStringLiteral("A&VI File:"), clipBox);
    keep(kClipLabel, s.clipLabel);
    clipGrid->addWidget(s.clipLabel, 0, 0);
    clipGrid->addWidget(keep(kAviProperties, ClipPanelButton("AVI Properties", clipBox)), 0, 1, 1, 2);
    s.clipIdEdit = new QLineEdit(clipBox);
    s.clipIdEdit->setMaxLength(kClipIdLimit);
    keep(kClipId, s.clipIdEdit);
    s.clipLabel->setBuddy(s.clipIdEdit);
    clipGrid->addWidget(s.clipIdEdit, 1, 0, 1, 3);
    s.load = ClipPanelButton("Loa&d", clipBox);
    keep(kLoad, s.load);
    clipGrid->addWidget(s.load, 2, 0);
    clipGrid->addWidget(keep(kBrowse, ClipPanelButton("&Browse", clipBox)), 2, 1);
    clipGrid->addWidget(keep(kClear, ClipPanelButton("&Clear", clipBox)), 2, 2);
    column->addWidget(clipBox);

    auto addPoint = [&](const char* title, int32_t mark, const char* markText, orvia::ui::CTimeCode** field,
                        int32_t fieldId, int32_t goTo, const char* goToText) {
        auto* box = new QGroupBox(QString::fromLatin1(title), this);
        auto* row = new QHBoxLayout(box);
        row->addWidget(keep(mark, ClipPanelButton(markText, box)));
        *field = new orvia::ui::CTimeCode(box);
        row->addWidget(keep(fieldId, *field));
        row->addWidget(keep(goTo, ClipPanelButton(goToText, box)));
        column->addWidget(box);
    };
    addPoint(" In Point", kMarkIn, "&Mark", &s.inField, kInPoint, kGoToIn, "Go&To");
    addPoint(" Out Point", kMarkOut, "Mar&k", &s.outField, kOutPoint, kGoToOut, "G&oTo");

    s.playToEndBox = new QCheckBox(QStringLiteral("Play to &End"), this);
    keep(kPlayToEnd, s.playToEndBox);
    column->addWidget(s.playToEndBox);
    s.loopBox = new QCheckBox(QStringLiteral("&Loop"), this);
    keep(kLoop, s.loopBox);
    column->addWidget(s.loopBox);

    auto* fileBox = new QGroupBox(QStringLiteral(" Clip Control File"), this);
    auto* fileGrid = new QGridLayout(fileBox);
    fileGrid->addWidget(keep(kSave, ClipPanelButton("&Save", fileBox)), 0, 0);
    fileGrid->addWidget(keep(kRecall, ClipPanelButton("&Recall", fileBox)), 0, 1);
    fileGrid->addWidget(keep(kTimelineAdd, ClipPanelButton("TLine &Add", fileBox)), 1, 0);
    fileGrid->addWidget(keep(kTimelineUpdate, ClipPanelButton("TLine &Update", fileBox)), 1, 1);
    s.fileStemEdit = new QLineEdit(fileBox);
    s.fileStemEdit->setVisible(false);
    s.fileStemEdit->setEnabled(false);
    keep(kFileStem, s.fileStemEdit);
    column->addWidget(fileBox);
    column->addWidget(keep(kPlayClip, ClipPanelButton("&Play Clip", this)));
    column->addWidget(keep(kOk, ClipPanelButton("OK", this)));
    column->addStretch(1);
}

void CClipFileView::ConnectControls()
{
    ClipFileViewState& s = *m_state;
    auto onClick = [this](int32_t id, void (CClipFileView::*handler)()) {
        auto* button = static_cast<QAbstractButton*>(Control(id));
        QObject::connect(button, &QAbstractButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    onClick(kConfigure, &CClipFileView::OnConfigure);
    onClick(kGoToPosition, &CClipFileView::OnGoToPosition);
    onClick(kMarkIn, &CClipFileView::OnMarkIn);
    onClick(kGoToIn, &CClipFileView::OnGoToIn);
    onClick(kMarkOut, &CClipFileView::OnMarkOut);
    onClick(kGoToOut, &CClipFileView::OnGoToOut);
    onClick(kRewind, &CClipFileView::OnRewind);
    onClick(kStepBack, &CClipFileView::OnStepBack);
    onClick(kStop, &CClipFileView::OnStop);
    onClick(kPlay, &CClipFileView::OnPlay);
    onClick(kStepForward, &CClipFileView::OnStepForward);
    onClick(kFastForward, &CClipFileView::OnFastForward);
    onClick(kRecord, &CClipFileView::OnRecord);
    onClick(kScrub, &CClipFileView::OnScrub);
    onClick(kLoad, &CClipFileView::OnLoad);
    onClick(kBrowse, &CClipFileView::OnBrowse);
    onClick(kClear, &CClipFileView::OnClear);
    onClick(kLoop, &CClipFileView::OnLoop);
    onClick(kAviProperties, &CClipFileView::OnAVIProperties);
    onClick(kSave, &CClipFileView::OnSave);
    onClick(kRecall, &CClipFileView::OnRecall);
    onClick(kTimelineAdd, &CClipFileView::OnTimelineAdd);
    onClick(kTimelineUpdate, &CClipFileView::OnTimelineUpdate);
    onClick(kPlayClip, &CClipFileView::OnPlayClip);
    onClick(kOk, &CClipFileView::OnOK);
    // The operator's choice only: the panel's own selections are not changes.
    QObject::connect(s.deviceList, &QComboBox::activated, this, [this] { OnDeviceSelChange(); });
    QObject::connect(s.inField, &QAbstractSpinBox::editingFinished, this,
                     [this] { m_state->inPoint = m_state->inField->GetFrames(); });
    QObject::connect(s.outField, &QAbstractSpinBox::editingFinished, this,
                     [this] { m_state->outPoint = m_state->outField->GetFrames(); });
    QObject::connect(s.channel, &QAbstractSpinBox::editingFinished, this,
                     [this] { OnChannelChange(static_cast<int32_t>(m_state->channel->GetValue())); });
    QObject::connect(s.clipIdEdit, &QLineEdit::textEdited, this, [this] { m_state->load->setDefault(true); });
    QObject::connect(s.shuttle, &QSlider::sliderMoved, this, [this](int value) { OnShuttle(value, false); });
    QObject::connect(s.shuttle, &QSlider::sliderReleased, this,
                     [this] { OnShuttle(m_state->shuttle->value(), true); });
}

bool CClipFileView::eventFilter(QObject* watched, QEvent* event)
{
    // Typing in the position field stops the timer, so that the typing is
    // not overwritten.
    if (watched == m_state->position && event->type() == QEvent::KeyPress)
        StopPositionTimer();
    return QWidget::eventFilter(watched, event);
}

void CClipFileView::OnInitialUpdate()
{
    ClipFileViewState& s = *m_state;
    // A clip control file read before the first showing selected a device.
    const bool fromFile = !s.selectedName.isEmpty();
    SelectDevice(QString::fromLatin1(orvia::devices::kZarnDeviceName));
    OnRepositionPanel();
    SetTimeCodeControl(kPosition, 0);
    SetTimeCodeControl(kInPoint, 0);
    SetTimeCodeControl(kOutPoint, 0);
    FillDeviceList();
    if (s.device && s.device->PortState(s.selectedPort) == kDeckPortStateConnected) {
        RefreshPosition();
        SetTimeCodeControl(kInPoint, s.inPoint);
        SetTimeCodeControl(kOutPoint, s.outPoint);
    }
    s.shuttle->setRange(-kShuttleRange, kShuttleRange);
    s.shuttle->setValue(0);
    constexpr int32_t kClipSelectedHint = 1;
    if (CClipPrimitive* selected = s.host.selectedClip ? s.host.selectedClip() : nullptr)
        OnUpdate(kClipSelectedHint, selected);
    if (fromFile)
        RestorePanelFromClip(true);
    s.channel->SetParameters(1, s.boardCount, s.channelValue, 1, 1);
}

void CClipFileView::OnRepositionPanel()
{
    if (m_state->host.placeFrame)
        m_state->host.placeFrame();
}

void CClipFileView::OnUpdate(int32_t hint, CClipPrimitive* primitive)
{
    constexpr int32_t kClipSelectedHint = 1;
    if (hint == kClipSelectedHint && primitive)
        LoadFromClipPrimitive(*primitive);
}

// ---- devices ----

void CClipFileView::SelectDevice(const QString& name)
{
    ClipFileViewState& s = *m_state;
    const QString previous = s.selectedName;
    s.selectedName = name;
    const std::string bytes = name.toStdString();
    const std::string lookup = orvia::devices::IsEmbeddedAudioDevice(bytes)
        ? std::string(orvia::devices::kEmbeddedAudioDeviceName)
        : bytes;
    s.device = s.devices ? s.devices->FindDevice(lookup) : nullptr;
    if (s.device && s.device->IsClipServerDdr() && previous != name)
        s.clipIdEdit->setFocus();
    s.clipLabel->setText(s.device ? s.device->ClipTitle() + QLatin1Char(':') : QStringLiteral("A&VI File:"));
    // A deck line's clip names the decks' device.
    const bool deck = s.device && s.devices && s.device == s.devices->GetDevice(orvia::devices::DeviceKind::Zarn);
    s.clip.SetDeviceName(deck ? std::string(orvia::devices::kZarnDeviceName) : lookup);
}

void CClipFileView::SelectDeviceByLabel(const QString& label)
{
    ClipFileViewState& s = *m_state;
    if (label == QLatin1String(kInternalClipPlayer)) {
        SelectDevice(QString::fromLatin1(orvia::devices::kBoardPlayerDeviceName));
        UpdateCapabilities(true);
        s.channelValue = s.device ? s.device->ActiveBoard(s.selectedPort) : 1;
    } else if (label == QLatin1String(orvia::devices::kClipServerDeviceName)) {
        if (auto* server = dynamic_cast<orvia::devices::CClipServerDdrHardware*>(
                s.devices ? s.devices->GetDevice(orvia::devices::DeviceKind::ClipServer) : nullptr))
            server->Disconnect();
        SelectDevice(label);
        UpdateCapabilities(true);
        s.channelValue = 1;
    } else {
        SelectDevice(label);
        UpdateCapabilities(false);
        s.channelValue = 1;
    }
    UpdateScrubControls();
}

int32_t CClipFileView::PortOfLabel(const QString& label) const
{
    return m_state->device ? m_state->device->PortOfLabel(label) : -1;
}

void CClipFileView::AddEmbeddedAudioLines()
{
    ClipFileViewState& s = *m_state;
    const QString name = QString::fromLatin1(orvia::devices::kEmbeddedAudioDeviceName);
    SelectDevice(name);
    if (!s.device || !s.host.outputCount || !s.host.isHdOutput)
        return;
    int32_t line = 0;
    const int32_t outputs = s.host.outputCount();
    for (int32_t number = 0; number <= outputs; ++number) {
        if (!s.host.isHdOutput(number) || !s.device->Connected(number))
            continue;
        s.selectedPort = s.device->PortOfLabel(name);
        s.deviceList->addItem(QStringLiteral("%1-%2").arg(++line).arg(name.mid(2)));
    }
}

void CClipFileView::AddDeckLines()
{
    ClipFileViewState& s = *m_state;
    SelectDevice(QString::fromLatin1(orvia::devices::kZarnDeviceName));
    if (!s.device)
        return;
    for (int32_t deck = 0; deck < orvia::devices::CZarnHardware::kBoards; ++deck) {
        for (int32_t port = 0; port < orvia::devices::CZarnHardware::kPortsPerBoard; ++port) {
            const int32_t id = deck * orvia::devices::CZarnHardware::kPortsPerBoard + port + 1;
            if (s.device->PortState(id) != kDeckPortStateConnected)
                continue;
            const QString text = s.device->PortListText(id);
            if (text.isEmpty())
                continue;
            s.deviceList->addItem(text);
            if (s.selectedPort < 0)
                s.selectedPort = id;
        }
    }
}

void CClipFileView::AddPluginDeviceLines()
{
    ClipFileViewState& s = *m_state;
    if (!s.devices)
        return;
    for (const std::string& title : s.devices->PluginDeviceTitles())
        s.deviceList->addItem(QString::fromStdString(title));
}

void CClipFileView::FillDeviceList()
{
    ClipFileViewState& s = *m_state;
    s.deviceList->clear();
    SelectDevice(QString::fromLatin1(orvia::devices::kAudioDeviceName));
    if (s.device && s.device->Connected(0))
        s.deviceList->addItem(QString::fromLatin1(orvia::devices::kAudioDeviceName));
    AddEmbeddedAudioLines();
    AddDeckLines();
    SelectDevice(QString::fromLatin1(orvia::devices::kClipServerDeviceName));
    if (s.device && s.device->Connected(0)) {
        s.deviceList->addItem(QString::fromLatin1(orvia::devices::kClipServerDeviceName));
        // The connection's channel and mode are set again; while the DDR
        // runs its play list a load stops it first and keeps the in point.
        s.device->SelectChannelAndMode();
        s.clipServerState = s.device->IsMode4();
    }
    AddPluginDeviceLines();
    SelectDevice(QString::fromLatin1(orvia::devices::kBoardPlayerDeviceName));
    if (!s.device || !s.device->Connected(0)) {
        SelectDevice(s.deviceLabel);
        s.channelValue = 1;
    } else {
        s.deviceList->addItem(QString::fromLatin1(kInternalClipPlayer));
        s.channelValue = s.device->ActiveBoard(0);
    }
    s.boardCount = s.device ? s.device->GetBoardCount(s.selectedPort) : 1;
    s.channel->SetParameters(1, s.boardCount, s.channelValue, 1, 1);
    const bool hasDevices = s.deviceList->count() > 0;
    if (!hasDevices)
        s.deviceList->addItem(QString::fromLatin1(kNoDevices));
    s.deviceList->setCurrentIndex(s.deviceList->count() - 1);
    // The line of the port chosen while filling (the first deck port),
    // when the panel had none of its own yet.
    if (hasDevices && s.deviceLabel.isEmpty() && s.selectedPort >= 0) {
        SelectDevice(QString::fromLatin1(orvia::devices::kZarnDeviceName));
        for (int line = 0; s.device && line < s.deviceList->count(); ++line) {
            if (s.device->PortOfLabel(s.deviceList->itemText(line)) == s.selectedPort) {
                s.deviceList->setCurrentIndex(line);
                s.deviceLabel = s.deviceList->itemText(line);
                break;
            }
        }
        SelectDeviceByLabel(s.deviceList->currentText());
    }
    EnableControls(hasDevices);
}

void CClipFileView::SetClipId(const QString& clipId)
{
    m_state->clipIdEdit->setText(clipId);
    m_state->clipId = clipId;
}

bool CClipFileView::SelectListLine(const QString& text)
{
    const int line = m_state->deviceList->findText(text, Qt::MatchExactly);
    if (line < 0)
        return false;
    m_state->deviceList->setCurrentIndex(line);
    OnDeviceSelChange();
    return true;
}

void CClipFileView::ClearTransportFlags()
{
    ClipFileViewState& s = *m_state;
    s.recording = false;
    s.recordArmed = false;
    s.playing = false;
    s.stopAtOut = false;
    s.watchingAudio = false;
}

void CClipFileView::OnDeviceSelChange()
{
    ClipFileViewState& s = *m_state;
    if (s.selectedPort >= 0) {
        s.shuttle->setValue(0);
        SetRecordIcon(kIconRecordOff);
        ClearTransportFlags();
    }
    const QString text = s.deviceList->currentText();
    SelectDeviceByLabel(text);
    const int32_t port = PortOfLabel(text);
    if (port >= 0 && text != QLatin1String(kNoDevices)) {
        s.deviceLabel = text;
        s.selectedPort = port;
        StartPositionTimer();
    } else {
        ClipPanelMessage(QStringLiteral("Invalid device : %1").arg(text), orvia::PromptIcon::Error);
    }
}

void CClipFileView::OnConfigure()
{
    ClipFileViewState& s = *m_state;
    if (s.device)
        s.device->Configure(s.selectedPort);
}

void CClipFileView::OnChannelChange(int32_t board)
{
    ClipFileViewState& s = *m_state;
    if (!s.device)
        return;
    {
        CDeviceDialogWaitCursor wait;
        if (!s.device->SetActiveBoard(board))
            board = s.device->ActiveBoard(s.selectedPort);
    }
    s.channelValue = board;
    s.channel->SetValue(board);
}

void CClipFileView::OnOK()
{
    ClipFileViewState& s = *m_state;
    if (s.selectedPort >= 0 && s.device) {
        s.device->Stop(s.selectedPort);
        s.shuttle->setValue(0);
        SetRecordIcon(kIconRecordOff);
        ClearTransportFlags();
    }
    if (s.host.closeAll)
        s.host.closeAll();
}

// ---- enabling ----

bool CClipFileView::IsBoardPlayer() const
{
    return m_state->device && m_state->device->IsBoardClipPlayer();
}

bool CClipFileView::IsAudio() const
{
    return m_state->device && m_state->device->IsAudioDevice();
}

bool CClipFileView::IsEmbeddedAudio() const
{
    return m_state->device && m_state->device->IsEmbeddedAudio();
}

void CClipFileView::EnableControls(bool on)
{
    for (const auto& [id, widget] : m_state->controls) {
        if (id == kDeviceList || id == kOk || id == kUntouchedId)
            continue;
        widget->setEnabled(on && id != kFileStem);
    }
    if (!on)
        return;
    const QString& label = m_state->deviceLabel;
    UpdateCapabilities(label == QLatin1String(kInternalClipPlayer)
                       || label == QLatin1String(orvia::devices::kClipServerDeviceName));
    UpdateScrubControls();
}

void CClipFileView::UpdateCapabilities(bool video)
{
    ClipFileViewState& s = *m_state;
    orvia::devices::CAllHardware* device = s.device;
    if (!device)
        return;
    const bool fileLoad = video || device->IsAudioDevice() || device->IsPlugin();
    s.load->setEnabled(fileLoad);
    s.clipIdEdit->setEnabled(fileLoad);
    s.clipLabel->setEnabled(fileLoad);
    Control(kBrowse)->setEnabled(device->CanBrowse());
    s.configure->setEnabled(device->CanConfigure());
    s.loopBox->setEnabled(device->CanLoop());
    s.playToEndBox->setEnabled(device->CanPlayToEnd());
    if (device->IsAudioDevice())
        s.playToEndBox->setChecked(true);
    Control(kAviProperties)->setEnabled(!device->IsClipServerDdr() && fileLoad);
    const bool timeCodes = device->CanUseTimecodeFields();
    s.position->SetEnabledValue(timeCodes);
    s.inField->SetEnabledValue(timeCodes);
    s.outField->SetEnabledValue(timeCodes);
    Control(kClear)->setEnabled(device->CanClear());
    s.audio = video || device->IsAudioDevice();
    s.video = video;
    s.clip.SetFlags(CClipData::kAudio, s.audio);
    s.clip.SetFlags(CClipData::kVideo, s.video);
}

void CClipFileView::UpdateScrubControls()
{
    ClipFileViewState& s = *m_state;
    if (!s.device)
        return;
    const int32_t transportIds[] = {kRewind, kStepBack, kStepForward, kFastForward, kShuttle,
                                    kGoToPosition, kGoToIn, kGoToOut};
    bool transport = true;
    const uint32_t face = ClipPanelBgr(QApplication::palette().button().color());
    if (IsBoardPlayer()) {
        s.channelLabel->setEnabled(true);
        s.channel->setEnabled(true);
        transport = s.shared->scrubMode;
        const uint32_t text = transport ? kScrubOnTextColour
                                        : ClipPanelBgr(QApplication::palette().buttonText().color());
        s.scrub->SetColors(text, face, text, face);
        s.scrub->setEnabled(true);
    } else {
        s.channelLabel->setEnabled(false);
        s.channel->setEnabled(false);
        const uint32_t grey =
            ClipPanelBgr(QApplication::palette().color(QPalette::Disabled, QPalette::ButtonText));
        s.scrub->SetDisabledColors(grey, face);
        s.scrub->setEnabled(false);
        transport = !IsEmbeddedAudio();
    }
    for (int32_t id : transportIds)
        Control(id)->setEnabled(transport);
}

void CClipFileView::SetRecordIcon(int32_t icon)
{
    m_state->recordIcon = icon;
    m_state->record->setIcon(ClipPanelIcon(icon));
}

void CClipFileView::UpdateRecordIcon(bool recording)
{
    ClipPanelShared& shared = *m_state->shared;
    if (!recording) {
        SetRecordIcon(kIconRecordOff);
        return;
    }
    if (++shared.blinkCounter < kBlinkFlips)
        return;
    shared.blinkPhase = !shared.blinkPhase;
    shared.blinkCounter = 0;
    SetRecordIcon(shared.blinkPhase ? kIconRecordOn : kIconRecordOff);
}

// ---- time-code fields and the position timer ----

void CClipFileView::ApplyFieldRate(int32_t id)
{
    ClipFileViewState& s = *m_state;
    if (s.device)
        s.device->UpdateFrameRate();
    float rate = s.host.framesPerSecond ? s.host.framesPerSecond() : kNoMainFrameRate;
    if (rate > kHighRateLimit)
        rate = kHighRateFieldRate;
    static_cast<orvia::ui::CTimeCode*>(Control(id))->SetFrameRate(rate);
}

void CClipFileView::SetTimeCodeControl(int32_t id, int32_t frames)
{
    const bool wasRunning = m_state->timerRunning;
    ApplyFieldRate(id);
    static_cast<orvia::ui::CTimeCode*>(Control(id))->SetFrames(frames);
    if (wasRunning && !m_state->timerRunning)
        StartPositionTimer();
}

int32_t CClipFileView::GetTimeCodeControl(int32_t id)
{
    const bool wasRunning = m_state->timerRunning;
    ApplyFieldRate(id);
    const int32_t frames = static_cast<orvia::ui::CTimeCode*>(Control(id))->GetFrames();
    if (wasRunning && !m_state->timerRunning)
        StartPositionTimer();
    return frames;
}

void CClipFileView::StartPositionTimer()
{
    if (m_state->timerRunning)
        return;
    m_state->timerRunning = true;
    m_state->positionTimer.start();
}

void CClipFileView::StopPositionTimer()
{
    m_state->timerRunning = false;
    m_state->positionTimer.stop();
}

void CClipFileView::RefreshPosition()
{
    ClipFileViewState& s = *m_state;
    if (!s.device)
        return;
    const int32_t shown = GetTimeCodeControl(kPosition);
    const int32_t frame = s.device->GetTimeCode(s.selectedPort);
    if (frame != -1 && frame != shown)
        SetTimeCodeControl(kPosition, frame);
}

void CClipFileView::ReadControls()
{
    ClipFileViewState& s = *m_state;
    s.clipId = s.clipIdEdit->text();
    s.playToEnd = s.playToEndBox->isChecked();
    s.loop = s.loopBox->isChecked();
    s.shuttlePosition = s.shuttle->value();
    s.deviceLabel = s.deviceList->currentText() == QLatin1String(kNoDevices) ? s.deviceLabel
                                                                              : s.deviceList->currentText();
}

void CClipFileView::ShowValues()
{
    ClipFileViewState& s = *m_state;
    s.clipIdEdit->setText(s.clipId);
    s.playToEndBox->setChecked(s.playToEnd);
    s.loopBox->setChecked(s.loop);
    s.shuttle->setValue(s.shuttlePosition);
}

void ClipPanelMessage(const QString& text, orvia::PromptIcon icon)
{
    orvia::PromptRequest request;
    request.text = text;
    request.icon = icon;
    orvia::ServiceOrDefault<orvia::PromptService>().Prompt(request);
}

// ---- closing ----

void CClipFileView::closeEvent(QCloseEvent* event)
{
    OnDestroy();
    QWidget::closeEvent(event);
}

void CClipFileView::OnDestroy()
{
    ClipFileViewState& s = *m_state;
    if (s.destroyed)
        return;
    s.destroyed = true;
    StopPositionTimer();
    if (s.properties)
        delete s.properties.data();
    ClipPanelShared& shared = *m_state->shared;
    shared.lastPort = s.selectedPort;
    shared.lastInPoint = s.inPoint;
    shared.lastOutPoint = s.outPoint;
}

// ---- what the panel shows ----

const CClipData& CClipFileView::Clip() const { return m_state->clip; }
QString CClipFileView::DeviceLabel() const { return m_state->deviceLabel; }
QString CClipFileView::FileStem() const { return m_state->fileStem; }
int32_t CClipFileView::SelectedPort() const { return m_state->selectedPort; }
orvia::devices::CAllHardware* CClipFileView::SelectedDevice() const { return m_state->device; }
int32_t CClipFileView::InPoint() const { return m_state->inPoint; }
int32_t CClipFileView::OutPoint() const { return m_state->outPoint; }
bool CClipFileView::IsPlaying() const { return m_state->playing; }
bool CClipFileView::IsRecording() const { return m_state->recording; }
bool CClipFileView::IsRecordArmed() const { return m_state->recordArmed; }
bool CClipFileView::IsPositionTimerRunning() const { return m_state->timerRunning; }
int32_t CClipFileView::RecordIcon() const { return m_state->recordIcon; }
int32_t CClipFileView::KeyDelay() const { return m_state->keyDelay; }
int32_t CClipFileView::AudioDelay() const { return m_state->audioDelay; }
int32_t CClipFileView::LoopFrame() const { return m_state->loopFrame; }
CAVIKeyDelay* CClipFileView::PropertiesDialog() const { return m_state->properties.data(); }
