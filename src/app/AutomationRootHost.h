#pragma once

// CAutomationRootHost: the application as the automation root object sees
// it (orvia::automation::IRootObjectHost): the main frame's preferences,
// status bar and reads, the canvas document's message, the modal-dialog
// suppressor, the remote control's flags and the touch trigger; and as the
// frame-buffer proxies see it (orvia::automation::IFrameBufferHost,
// AutomationRootHostFrameBuffers.cpp): the document's frame buffers and the
// main frame's frame-buffer reads and plays; and as the message members see
// it (orvia::automation::IMessageHost, AutomationRootHostMessages.cpp): the
// canvas as message data and its cache; and as the output-channel members
// see it (orvia::automation::IOutputChannelHost, AutomationRootHostOutputs.cpp);
// and as the automation server tells it of its clients
// (orvia::automation::IServerLifetime: Shutdown, the last object given back).
// Installed as these services
// at the start-up step that registers the automation classes, withdrawn
// when they are revoked.

#include "automation/ports/FrameBufferHost.h"
#include "automation/ports/MessageHost.h"
#include "automation/ports/OutputChannelHost.h"
#include "automation/ports/RootObjectHost.h"
#include "automation/ports/ServerLifetime.h"

#include "app/ActiveCanvasViewControl.h"
#include "automation/appproxies/ActiveCanvasProxyList.h"
#include "ui/ports/AdvancedModeClose.h"

#include <array>
#include <memory>

class COrviaApp;
class CMfcglView;

namespace orvia {

class CAutomationRootHost final : public automation::IRootObjectHost,
                                  public automation::IFrameBufferHost,
                                  public automation::IMessageHost,
                                  public automation::IOutputChannelHost,
                                  public automation::IServerLifetime,
                                  public ui::IAdvancedModeClose
{
public:
    explicit CAutomationRootHost(COrviaApp& app) : m_app(app) {}

    CPreferences* MainWindowPreferences() override;
    void SetStatusText(const QString& text) override;
    void ToggleLogging() override;
    void ShutdownRequested() override;
    void LastObjectReleased() override;
    bool IsModalSuppressorOn() const override;
    void EnableModalSuppressor(bool on) override;
    bool FlexibleTemplates() const override;
    void SetFlexibleTemplates(bool on) override;
    bool EmbeddedCommands() const override;
    void SetEmbeddedCommands(bool on) override;
    void SetTouchLiftoff(bool liftOff) override;
    bool HasCanvasDocument() const override;
    bool IsAlphanumericMessaging() const override;
    void SetMessageNumber(int32_t number) override;
    void SetMessageDescription(const QString& text) override;
    bool ReadCurrentMessage(bool openAs) override;
    void ReadNextMessage(bool previous) override;
    void NameCanvas(const QString& name) override;
    bool ActiveCanvasFrameRate(float* rate) const override;
    bool CanvasHasCurrentScene() const override;
    bool SetActiveCanvasFrameRate(double rate) override;
    void SetAlphanumericMessaging(bool on) override;
    bool MainFrameFramesPerSecond(float* rate) const override;
    void SetMainFrameFramesPerSecond(float rate) override;
    bool ConfigureHardware(int32_t* result) override;
    bool SafeTitle(std::array<float, 4>* area) const override;
    void SetSafeTitle(const std::array<float, 4>& area) override;
    void SetPixelAspect(double aspect) override;
    bool IsOverstrike() const override;
    void ToggleOverstrike() override;
    bool IsModalDialogOpen() const override;
    bool OpenFile(const QString& path, bool openAs) override;
    void PromptAndOpenFile() override;
    QString ChooseFile(const automation::FileChoice& choice) override;
    bool CloseChildWindow(const QString& caption) override;
    void SetMessageCounterTextColour(int32_t colour) override;
    // Font and colour keys, the font box, the Config menu and the input
    // language (AutomationRootHostFonts.cpp).
    void ApplyFontKey(const QString& key) override;
    bool ApplyColorKeyByName(const QString& name) override;
    QStringList FontBoxNames() const override;
    CDispatchObject* FontBarObject() override;
    int32_t FindFaceSwatchColor(uint32_t color) const override;
    bool ConfigMenuItems(std::vector<ConfigMenuItem>* items) const override;
    int32_t RunConfigureCommand(uint32_t command) override;
    void InputLocaleNames(int32_t localeId, QString* country, QString* language) const override;
    bool ActivateInputLocale(int32_t localeId) override;
    bool OfferInputLanguageChange(int32_t charSet, int32_t localeId) override;
    // Records and saves of the canvas (AutomationRootHostRecording.cpp).
    bool RecordMessage(uint32_t options) override;
    bool SetRecordPathToMessage() override;
    bool RecordTemplateData() override;
    bool RecordTextSelection(int32_t mode) override;
    bool ShowRecordDialog() override;
    bool CurrentSceneEndFrame(int32_t* end) const override;
    bool SaveCanvas(const QString& path, int32_t first, int32_t end) override;
    // The controlling client's view of the program.
    QString VersionPrefix() const override;
    bool IsServerMode() const override;
    bool MainFrameExists() const override;
    bool HasActiveCanvasView() const override;
    bool ClearActiveCanvas(int32_t code) override;
    bool IsAdvancedMode() const override { return m_advancedMode; }
    void SwitchToAdvancedMode() override;
    void RedrawActiveCanvas() override;
    void WatchClientWindow(uint64_t window) override;
    bool WatchClientProcess(int32_t pid) override;
    void BringToFront() override;
    void AnnounceFontChange() override;
    bool WriteHeapReport() override;
    bool WriteHandleReport() override;
    // Basic mode (AutomationRootHostBasicMode.cpp).
    bool IsEditingSystemMode() const override;
    int32_t BasicModeFlags() const override { return m_basicModeFlags; }
    void SetBasicModeFlags(int32_t flags) override { m_basicModeFlags = flags; }
    void ApplyCanvasFormat(int32_t width, int32_t height, double pixelAspect) override;
    void UpdateActiveCanvasWindow() override;
    void SizeCanvasFrameToClient(int32_t width, int32_t height) override;
    QString EmbeddedMacroOnAir() const override;
    bool DeferMacro(const QString& macro) override;
    // Windows, basic-mode sizes, scene components, the browser switch and
    // the playlist's GPIs (AutomationRootHostModes.cpp).
    bool ActivateFrameByCaption(const QString& caption) override;
    void ShowBackPicture(const QString& path, const automation::BackPicture& picture) override;
    bool AdvancedModeSaveChosen() const override { return m_advancedModeSave; }
    // The user's close of the main window ends advanced mode (ui::IAdvancedModeClose).
    bool TakeMainWindowClose() override;
    void SetBasicModeCanvasSize(int32_t width, int32_t height) override;
    void SetBasicModeClientSize(int32_t width, int32_t height) override;
    QStringList SceneComponents(int32_t kind) const override;
    bool FileSaveAddsToBrowser() const override;
    void SetFileSaveAddsToBrowser(bool on) override;
    bool CanResolvePlaylistGpis() const override;
    void ResolvePlaylistGpis() override;

    // ---- IFrameBufferHost ----
    CFrameBuffer* FindFrameBuffer(int32_t number) const override;
    int32_t CurrentFrameBufferNumber() const override;
    bool HasMainFrame() const override;
    QString MessageFilePath(int32_t number) const override;
    int32_t ReadIntoFrameBuffer(int32_t number, const QString& message, bool append) override;
    int32_t PlayFrameBuffer(int32_t number, std::shared_ptr<ThreadEvent> done) override;
    bool IgnoreEvent24() const override;
    int32_t GraphicsImportPixelAspect() const override;
    void SetGraphicsImportPixelAspect(int32_t value) override;
    void RequestStopCurrentFrameBuffer() override;

    // ---- IMessageHost ----
    bool StoreMessageData(QByteArray* bytes) override;
    bool LoadMessageData(const QByteArray& bytes, const QString& guid) override;
    void ClearForNoMessageData(const QString& guid) override;
    void FinishMessageDataRead() override;
    void ActivateStoredTransition() override;
    std::optional<QByteArray>* MessageDataCache() override;
    QString MessageGUID() const override;
    void SetMessageGUID(const QString& guid) override;
    int32_t ShownMessageNumber() const override;
    QString MessageFilePath(int32_t number, const QString& extension) const override;
    QString AssetDirectory(const QString& kind) const override;
    bool SetAssetDirectory(const QString& kind, const QString& folder) override;
    bool MessageReset() const override;
    void SetMessageReset(bool on) override;

    // The application made its canvas view, or lost it (null): every active
    // canvas proxy now acts on it.
    void CanvasViewChanged(CMfcglView* view);
    automation::CActiveCanvasProxyList& CanvasProxies() { return m_canvasProxies; }

    // ---- IOutputChannelHost ----
    int32_t FrameBufferRole(int32_t number) const override;
    int32_t HighestFrameBufferNumber() const override;
    bool ReleaseAllPauses() override;
    bool SelectFrameBuffer(int32_t number) override;
    bool IsHardwarePlaying(int32_t number) const override;
    int32_t WaitForNextFrame(int32_t number) override;
    bool LoadChannelSetup(int32_t channel, automation::ChannelSetup* setup) override;
    void StoreChannelSetup(int32_t channel, const automation::ChannelSetup& setup) override;
    CITVElementList* ActiveCanvasOverlay(int32_t* clientWidth, int32_t* clientHeight) override;
    void RepaintActiveCanvas() override;
    bool TransferActiveCanvasView() override;

private:
    // The delay and loop questions on the canvas's scene before an advanced
    // mode save: false when the operator cancels them.
    bool AskDelaysAndLoops(CMfcglView* view);
    // The message data and flag belong to `document` from now on.
    void FollowMessageDocument(const void* document);

    COrviaApp& m_app;
    // Set once a controlling client switched the program to its full user
    // interface (advanced mode); nothing here ends it.
    bool m_advancedMode = false;
    // Whether the user chose to save when advanced mode last ended.
    bool m_advancedModeSave = false;
    // The basic-mode flag word (0: the full user interface).
    int32_t m_basicModeFlags = 0;
    // The keyer set-up of channels 1 to 4 for this run (the main frame keeps
    // no board set-up of its own yet).
    std::array<automation::ChannelSetup, 4> m_channelSetups{};
    // The live active canvas proxies and the canvas view they drive.
    automation::CActiveCanvasProxyList m_canvasProxies;
    std::unique_ptr<CActiveCanvasViewControl> m_canvasControl;
    // The canvas document's last message data stored or received, and the
    // document it belongs to (a new document starts without one).
    std::optional<QByteArray> m_messageDataCache;
    const void* m_messageDataDocument = nullptr;
    // That document's message-reset flag (recording sets it).
    bool m_messageReset = false;
};

} // namespace orvia
