#pragma once

// CClipFileView: the clip control panel, the operator's remote control for
// the clip devices (a narrow form in a child frame of the main window, 196
// x 570). The operator picks a device and port from its list (the audio
// device, the HD board's embedded audio per HD output, each connected Zarn
// deck port, the clip server's DDR, the board's clip player), names a clip
// and loads it, moves the device with the transport buttons, the shuttle
// and the time-code fields, marks in and out, chooses how the clip plays,
// saves and recalls these settings as a clip control file (".ccf", one clip
// record) and adds the clip to the canvas timeline or updates the clip
// object there.
//
// The panel edits one CClipData and drives the device directly through its
// CAllHardware interface. Its files:
//   ClipFileView.cpp           the form, its controls, device list and enabling
//   ClipFileViewTransport.cpp  load, transport, record, scrub, play clip
//   ClipFileViewFiles.cpp      the panel's clip, ".ccf" files, the timeline
// User-interface thread only. Waits between device steps pump the thread's
// messages, so the panel never freezes the window while a deck settles.

#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

class CArchive;
class CAVIKeyDelay;
class CClipData;
class CClipFileDoc;
class CClipPrimitive;
class CMfcglView;

namespace orvia::devices {
class CAllHardware;
class CClipDevicePlays;
class CDeviceRegistry;
} // namespace orvia::devices

struct ClipFileViewState;
struct ClipPanelShared;

class CClipFileView : public QWidget
{
public:
    // Control ids of the form.
    enum ControlId : int32_t {
        kDeviceList = 1827,
        kConfigure = 4789,
        kChannelLabel = 4788,
        kChannel = 4781,
        kPosition = 1828,
        kGoToPosition = 1844,
        kRecord = 1843,
        kRewind = 1831,
        kStepBack = 1832,
        kStop = 1833,
        kPlay = 1834,
        kStepForward = 1835,
        kFastForward = 1836,
        kShuttle = 1855,
        kScrub = 4779,
        kClipLabel = 2115,
        kClipId = 2110,
        kAviProperties = 2718,
        kLoad = 2112,
        kBrowse = 2111,
        kClear = 2116,
        kMarkIn = 1837,
        kInPoint = 1829,
        kGoToIn = 1839,
        kMarkOut = 1838,
        kOutPoint = 1830,
        kGoToOut = 1840,
        kPlayToEnd = 2026,
        kLoop = 2109,
        kSave = 1845,
        kRecall = 1846,
        kTimelineAdd = 1854,
        kTimelineUpdate = 2173,
        kPlayClip = 1959,
        kOk = 1842,
        kFileStem = 1841,
    };
    // Icons of the transport buttons.
    enum IconId : int32_t {
        kIconStop = 306,
        kIconPlay = 307,
        kIconRewind = 308,
        kIconFastForward = 309,
        kIconStepForward = 310,
        kIconStepBack = 311,
        kIconRecordOff = 312,
        kIconRecordOn = 313,
    };
    static constexpr int32_t kWidth = 196;
    static constexpr int32_t kHeight = 570;
    static constexpr int32_t kPositionTimerMs = 100;
    // What the clip devices' steps wait for a deck to settle.
    static constexpr int32_t kDeckSettleMs = 500;
    static constexpr const char* kNoDevices = "No devices connected";
    static constexpr const char* kInternalClipPlayer = "Internal Clip Player";
    static constexpr const char* kFileExtension = ".ccf";

    // The panel's own way to the canvas and the main window's status pane.
    struct Host
    {
        std::function<CMfcglView*()> canvasView;
        std::function<void(const QString& text, uint32_t colour)> statusText;
        // The main window places the panel's frame again.
        std::function<void()> placeFrame;
        // Closes every panel ("OK").
        std::function<void()> closeAll;
        // The number of outputs and whether an output is an HD board's.
        std::function<int32_t()> outputCount;
        std::function<bool(int32_t)> isHdOutput;
        // The current video standard's frames a second (none: 30).
        std::function<float()> framesPerSecond;
        // The clip object selected on the canvas, if any.
        std::function<CClipPrimitive*()> selectedClip;
    };

    // The devices and the clip-load status they share with the clip objects.
    CClipFileView(CClipFileDoc& document, ClipPanelShared& shared, orvia::devices::CDeviceRegistry* devices,
                  orvia::devices::CClipDevicePlays* plays, Host host, QWidget* parent = nullptr);
    ~CClipFileView() override;
    CClipFileView(const CClipFileView&) = delete;
    CClipFileView& operator=(const CClipFileView&) = delete;

    CClipFileDoc& GetDocument() const { return m_document; }
    // The control of an id (null for an unknown one).
    QWidget* Control(int32_t id) const;

    // ---- the form (ClipFileView.cpp) ----
    void OnInitialUpdate();
    void FillDeviceList();
    // Types the clip identifier into its field, as the operator does.
    void SetClipId(const QString& clipId);
    // Selects the list line of exactly that text; false when none has it.
    bool SelectListLine(const QString& text);
    void OnDeviceSelChange();
    void OnConfigure();
    void OnChannelChange(int32_t board);
    void OnOK();
    // The main window places the panel again (message 1198).
    void OnRepositionPanel();
    // Hint 1 with a clip object selected on the canvas.
    void OnUpdate(int32_t hint, CClipPrimitive* primitive);

    // ---- load, transport, record, play (ClipFileViewTransport.cpp) ----
    void OnLoad();
    void OnBrowse();
    void OnClear();
    void OnRewind();
    void OnStepBack();
    void OnStop();
    void OnPlay();
    void OnStepForward();
    void OnFastForward();
    void OnRecord();
    void OnGoToPosition();
    void OnMarkIn();
    void OnGoToIn();
    void OnMarkOut();
    void OnGoToOut();
    void OnScrub();
    void OnLoop();
    void OnPlayClip();
    void OnAVIProperties();
    void OnTimer();
    void OnShuttle(int32_t position, bool released);
    // The "AVI Properties" dialog's calls.
    void SetDelays(int32_t keyDelay, int32_t audioDelay, int32_t loopFrame);
    void RestartDevice();
    bool IsServerDevice() const;
    // The device's own output delay (ms), the latency the dialog starts
    // from when none is stored.
    int32_t DeviceDelay() const;
    CAVIKeyDelay* PropertiesDialog() const;

    // ---- the clip, files and timeline (ClipFileViewFiles.cpp) ----
    bool SavePanelToClip();
    QString BuildClipFilePath() const;
    void RestorePanelFromClip(bool selectDevice);
    bool LoadFromClipPrimitive(const CClipPrimitive& primitive);
    void Serialize(CArchive& ar);
    // Writes the panel's clip to `path` (a temporary file renamed over it);
    // with `prompt`, asks before replacing a file. False when nothing was
    // written.
    bool SaveToFile(const QString& path, bool prompt);
    bool RecallFromFile(const QString& path);
    // Reads a clip control file into the panel (its device chosen, nothing
    // loaded); false with a message when it cannot be read.
    bool ReadClipFile(const QString& path);
    void OnSave();
    void OnRecall();
    void OnTimelineAdd();
    void OnTimelineUpdate();

    // ---- what the panel shows ----
    const CClipData& Clip() const;
    QString DeviceLabel() const;
    QString FileStem() const;
    int32_t SelectedPort() const;
    orvia::devices::CAllHardware* SelectedDevice() const;
    int32_t InPoint() const;
    int32_t OutPoint() const;
    bool IsPlaying() const;
    bool IsRecording() const;
    bool IsRecordArmed() const;
    bool IsPositionTimerRunning() const;
    int32_t RecordIcon() const;
    int32_t KeyDelay() const;
    int32_t AudioDelay() const;
    int32_t LoopFrame() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // ---- ClipFileView.cpp ----
    void BuildForm();
    void ConnectControls();
    void SelectDevice(const QString& name);
    void SelectDeviceByLabel(const QString& label);
    void EnableControls(bool on);
    void UpdateCapabilities(bool video);
    void UpdateScrubControls();
    void UpdateRecordIcon(bool recording);
    void SetRecordIcon(int32_t icon);
    void SetTimeCodeControl(int32_t id, int32_t frames);
    int32_t GetTimeCodeControl(int32_t id);
    void ApplyFieldRate(int32_t id);
    void StartPositionTimer();
    void StopPositionTimer();
    void RefreshPosition();
    void ClearTransportFlags();
    void ReadControls();
    void ShowValues();
    void AddEmbeddedAudioLines();
    void AddDeckLines();
    // The titles of the plug-ins that serve a clip device.
    void AddPluginDeviceLines();
    int32_t PortOfLabel(const QString& label) const;
    bool IsBoardPlayer() const;
    bool IsAudio() const;
    bool IsEmbeddedAudio() const;
    void OnDestroy();

    // ---- ClipFileViewTransport.cpp ----
    void EnsureClipLoaded();
    bool LoadOnClipPlayer(const QString& clipId, bool audio, bool video, int32_t inPoint, int32_t outPoint,
                          int32_t offset, int32_t keyDelay, int32_t audioDelay);
    void RunMove(const std::function<bool(orvia::devices::CAllHardware&, int32_t)>& move);
    void GoToField(int32_t id);
    void AfterPlay(bool played);
    QString DeviceError(const QString& prefix) const;
    void LoadOnClipServer(int32_t flags);
    void LoadOnAudio();
    void LoadOnPlugin(int32_t flags);
    void LoadOnPlayer();
    void PlayClipOnce(int32_t end);
    void PlayClipLooped(int32_t flags, int32_t end);
    void WaitPumping(int32_t milliseconds);

    // ---- ClipFileViewFiles.cpp ----
    void TakeFileStem(const QString& path);
    void RestoreDeviceFromClip();

    CClipFileDoc& m_document;
    std::unique_ptr<ClipFileViewState> m_state;
};
