#pragma once

// CMainFrame: the main frame of the program, one per process. So far it
// holds what the main frame does without its window: it owns the preference
// store (loaded at construction) and the canvas standard with the safe-title
// area, hands out asset folders, and runs the road by which a message is read
// into a frame buffer and taken to air:
//
//   read     a message named by number, name or path (from the operator, the
//            remote-control interface, a playlist or automation) is opened by
//            its kind (MessageFileKind.h) and read into the canvas of the
//            current frame buffer (MainFrameRead.cpp, MainFrameOpen.cpp);
//            read-next and read-previous search up to "READNEXTRANGE"
//            numbers, wrapping at 99,999,999;
//   transfer the canvas message is taken to the frame buffer's output, play
//            and stop act on a frame buffer, frame buffers are selected and
//            swapped (MainFrameTransfer.cpp).
//
// Other threads reach it through its message receiver (the messages of its
// table, MainFrameDispatch.cpp) with CReadRequest and CVLReadUpdateRequest
// payloads; a read request's completion event is signalled in every path
// after the read.
//
// What it calls outside itself goes through the ports in ports/: the window
// (status pane and error window), the canvas view, the frame-buffer manager's
// output control, the extended events, the macro recorder, the remote
// control and the readers of other file kinds; each has a neutral default
// while its subsystem is missing (HeadlessCanvasView.h,
// OutputControlDefaults.h, and logging for the others).
//
// It is the message file's main frame (orvia::IMessageFrame) and the main
// frame the remote-control commands reach (orvia::IRemoteMainFrame,
// MainFrameRemote.cpp), and the document's template data recorder
// (orvia::ITemplateDataRecorder, MainFrameTemplateRecord.cpp). The remote
// calls come from the connections' threads and
// are handed to the user-interface thread as messages with a time-out;
// everything else is user-interface thread only.

#include "core/preferences/Preferences.h"
#include "core/types/TimeCodeValue.h"
#include "document/commands/CommandMap.h"
#include "document/message/LastMessageRead.h"
#include "document/ports/MessageFrame.h"
#include "document/ports/SelectionStatus.h"
#include "document/ports/TemplateDataRecorder.h"
#include "gl/CS.h"
#include "mainframe/LoopingClipRecord.h"
#include "output/manager/HardwareSettingsRecord.h"
#include "output/ports/MainFrameOutputFlag.h"
#include "platform/messaging/WindowMessages.h"
#include "output/ports/OutputPreferences.h"
#include "output/ports/OutputVideoFormats.h"
#include "platform/messaging/MessageNumbers.h"
#include "platform/messaging/MessageMap.h"
#include "platform/messaging/MessageReceiver.h"
#include "remote/ports/RemoteMainFrame.h"

#include <QString>

#include <array>
#include <map>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

class CRegistryStore;
class ROVUColorGradient;
class CClipData;
class CSceneGraph;
class CPrimitive;
class CNode;
class CWindow2D;
class CTimelineDoc;
class C3DTemplate;
class CCharacterPrimitive;
class CPelmar2dCGWnd;
struct DBLinkInfo;
class CGPIPin;

namespace orvia::output {
class CPciTimecodeBoard;
}

namespace orvia {
class IProfileWindow;

struct BoardSetupExtended;
class CXkbKeymap;
class CFrameBuffer;
class CMoviePrimitive;
class CPlayItem;
class CDataLinkConnection;
class CCustomFontEditor;
class CHeadlessCanvasView;
class COutputControlDefaults;
class CReadRequest;
struct PlaylistLineTransitions;
class CVLReadUpdateRequest;
class RemoteFrameCall;
class ICanvasView;
class IBrowserFrame;
class IFrameWindow;
class IRemoteControl;
class IOutputControl;
class IFontKeys;
class LivenessToken;
struct TypedFieldCommand;

// The payload of UWM_READ_WITH_EFFECTS: a message (none: the canvas goes back to frame 0) and an effects name.
struct ReadWithEffects
{
    std::optional<std::string> message;
    std::string effects;
};

// The payload of UWM_EXTERNAL_UPDATE: the R command's text and, when known, the
// number of fields the request for external data named.
struct ExternalUpdateRequest
{
    QString text;
    std::optional<int32_t> expectedFields;
};

class CMainFrame : public IMessageFrame,
                   public IRemoteMainFrame,
                   public ISelectionStatus,
                   public ITemplateDataRecorder,
                   public IOutputPreferences,
                   public IMainFrameOutputFlag,
                   public IOutputVideoFormats
{
public:
    // ---- messages and commands served (MainFrameDispatch.cpp) ----
    // The numbers are the program's (platform/messaging/WindowMessages.def and
    // document/commands/CommandIds.def); each table names the handler of
    // each message or command it serves.
    using MessageMap = orvia::MessageMap<CMainFrame>;
    using CommandMap = cmd::CommandMap<CMainFrame>;
    static std::span<const MessageMap::Row> MessageRows();
    // The commands of the main frame's own menus and keys (OnCommand).
    static std::span<const CommandMap::CommandRow> CommandRows();
    // The commands other threads send as WM_COMMAND, each answered with 0 or
    // the remote protocol's error (RunMenuCommand).
    using RemoteCommand = int32_t (*)(CMainFrame& frame, uint32_t id);
    struct RemoteCommandRow
    {
        uint32_t id = 0;
        RemoteCommand run = nullptr;
    };
    static std::span<const RemoteCommandRow> RemoteCommandRows();
    // With wParam kMacroNameQuery the payload of UWM_RUN_MACRO is a
    // procedure name the engine is asked for, else macro code it runs.
    static constexpr uintptr_t kMacroNameQuery = 1;
    // The notification code of a command posted as an accelerator's (the
    // high word of a WM_COMMAND's wParam).
    static constexpr uint32_t kCommandFromAccelerator = 1;
    // ---- remote calls ----
    // How long a remote connection's thread waits for the user-interface
    // thread to carry out a read, a take or a query (a read and the wait for
    // the first frame on air of its transfer).
    static constexpr uint32_t kRemoteSendTimeoutMs = 30000;
    static constexpr int32_t kStopEscapeKey = 27;
    // The modes of UWM_STOP_FRAMEBUFFER: whether the buffer exists; a stop without
    // the erase of its picture (any other mode erases it).
    static constexpr int32_t kStopModeQuery = 0;
    static constexpr int32_t kStopModeWithoutErase = 2;
    // The highest frame-buffer number whose preview output an erase clears.
    static constexpr int32_t kLastErasedPreviewBuffer = 3;
    // ---- open modes ----
    static constexpr int32_t kPlainRead = 0;
    static constexpr int32_t kReadNextMode = 1;
    static constexpr int32_t kReadPreviousMode = 2;
    static constexpr int32_t kLargestMessageNumber = 99999999;
    static constexpr uint32_t kPreviousBit = 0x80000000u;
    // ---- remote replies ----
    static constexpr int32_t kReplyReadFailed = 0x40B3;
    static constexpr int32_t kReplyModalPrompt = 0x41CD;
    // ---- extended events ----
    static constexpr int32_t kEventRead = 0;
    static constexpr int32_t kEventOpenFailed = 5;

    // The title-safe share of the canvas while no percentage is set.
    static constexpr float kSafeTitlePercent = 80.0f;
    struct SafeTitleArea
    {
        float left = 0.0f;
        float top = 0.0f;
        float width = -1.0f;
        float height = -1.0f;
        // Width and height in percent of the canvas (0: not set).
        float widthPercent = 0.0f;
        float heightPercent = 0.0f;
    };

    // Builds the frame and loads the preferences from `store` (null: the
    // process's settings store).
    explicit CMainFrame(CRegistryStore* store = nullptr);
    ~CMainFrame() override;
    CMainFrame(const CMainFrame&) = delete;
    CMainFrame& operator=(const CMainFrame&) = delete;

    // The main window's receiver: other threads send and post the messages above to it.
    ReceiverRef Receiver() const { return m_receiver.Ref(); }
    intptr_t OnMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, std::unique_ptr<MessagePayload> payload);
    // The main frame's own commands; false for a command it does not serve.
    bool OnCommand(uint32_t id);

    // ---- preferences (MainFrame.cpp) ----
    CPreferences& Preferences() { return *m_preferences; }
    // The PCI time-code board, only while one was found at the frame's
    // making (MainFrameTimecode.cpp); null otherwise.
    orvia::output::CPciTimecodeBoard* TimecodeBoard() const;
    // The board's time code as a frame count at `framesPerSecond`; nullopt
    // while the time-code source is internal, without a board or without a
    // reading (callers then take the local clock).
    std::optional<orvia::TimeCodeValue> BoardTimeOfDay(float framesPerSecond) const;
    // The system's time-code source (kTimecodeInternal: the local clock;
    // kTimecodeExternal: the time-code board) and its drop-frame flag, as
    // the hardware sheet's "Timecode" page sets them; kept in the profile.
    static constexpr int32_t kTimecodeInternal = 0;
    static constexpr int32_t kTimecodeExternal = 1;
    int32_t GetTimecodeSource() const { return m_timecodeSource; }
    void SetTimecodeSource(int32_t source);
    bool GetDropFrame() const { return m_dropFrame; }
    void SetDropFrame(bool on);
    const CPreferences& Preferences() const { return *m_preferences; }
    // The message saved last, as automation clients ask for it (the
    // application publishes it as the document's CLastMessageRead).
    CLastMessageRead& LastMessageRead() { return m_lastMessageRead; }
    // Load (true) or store (false); true only when loading found the "Basic Windows" subkey.
    bool SerializePreferences(bool load);
    // "Modify preferences": the preference pages over the store; 0 when they
    // closed with OK (the store is then written), 1 when cancelled or not
    // built. The output windows' places are kept before the pages run;
    // after them, however they closed, the outputs take "DISPLAY ALL FB"
    // and "CLONE PREVIEW", the canvas frame its effects list (when the
    // effects folder moved) and title, and the remote interface the
    // message folder.
    int32_t ModifyPreferences();
    void SavePreferences() { SerializePreferences(false); }
    // The docking windows' basic flags, in the frame's order: the store's
    // nine ("BROWSER" to "TIMELINE", "MACROS" the shot box's) with one
    // between the scene tree and the timeline that is never stored.
    enum DockingWindow : int { kDockBrowser, kDockClipControl, kDockKeyframeGraph, kDockPlaylist, kDockProperties,
                               kDockSceneGraph, kDockSceneTree, kDockUnstored, kDockTimeline, kDockMacros,
                               kDockingWindowCount };
    // Takes the store's "Basic Windows" flags into the frame's (the unstored
    // one cleared): at the preferences' load and when the windows page saves.
    void ApplyDockingFlags();
    // Whether the docking window counts as a basic window (false out of range).
    bool IsBasicDockingWindow(int window) const;
    // ---- user profiles and saving all settings (MainFrameProfiles.cpp) ----
    // Loads a user profile: a name ending ".orp" (any case) is a registry
    // hive, any other a .reg text export. The file is read whole first and
    // the product key replaced in one write that keeps this machine's
    // "ZarnLE Config" (board setups and the renderer hardware's settings);
    // a missing file is logged, a damaged one answered "Configuration could
    // not be restored", and either changes nothing. Then the owners read
    // their settings again: preferences, manipulator, safe title, the
    // window's layouts (`window`, may be null), the remote ports (restarted
    // only when their settings changed), the frame buffers' board
    // configurations and cut effects; extended event 10 follows. True when
    // loaded.
    bool LoadUserProfile(const QString& path, IProfileWindow* window);
    // Saves all settings, then the whole product key to `path` (".orp" a
    // hive, else .reg text), written to a temporary file renamed over the
    // old one; a failure is logged and the old file kept. True when written.
    bool OnStoreConfig(const QString& path, IProfileWindow* window);
    // Writes "Version", "Build", "System" (uname) and "VGA" (the GL
    // renderer) under the product key, the preferences, the window's
    // layouts (`window`, may be null) and the manipulator settings.
    void SaveSettings(IProfileWindow* window);
    static bool IsHiveProfile(const QString& path);
    // The output windows' places go to the store (before a profile is
    // stored and when the program closes).
    void SaveOutputWindowPlaces();
    const CS& GetCanvasStandard() const { return m_canvasStandard; }
    // ---- the outputs' video formats (MainFrameVideoFormats.cpp) ----
    // Loads (or with `save` writes) the board records of the manager's
    // frame buffers (null: the canvas document's): all of them for
    // `number` -1, else frame buffer number + 1 alone. A buffer without a
    // record keeps its picture (its board's built-in standard is logged).
    void LoadVideoFormats(bool save, int32_t number, IFrameBufferManager* manager);
    // IOutputVideoFormats: the buffer at `bufferIndex` loads its record.
    void LoadVideoFormats(int32_t bufferIndex, IFrameBufferManager& manager) override;
    SafeTitleArea GetSafeTitleArea() const { return m_safeTitle; }
    void SetSafeTitleArea(const SafeTitleArea& area) { m_safeTitle = area; }
    // The "safe title" option: new text windows are placed in the safe area.
    bool IsSafeTitleEnabled() const { return m_bSafeTitle; }
    void SetSafeTitleEnabled(bool on) { m_bSafeTitle = on; }
    int32_t GetCoordinateSpace() const { return m_coordinateSpace; }
    // The manipulator's coordinate space (0 view, 1 local) the window chose.
    void SetCoordinateSpace(int32_t space) { m_coordinateSpace = space; }
    // A new canvas size taken from the window (already checked there): the
    // preference and the canvas standard, the safe-title area scaled with it.
    void SetCanvasResolution(int32_t width, int32_t height);
    // Both ignore values that are not above 0.
    void SetPixelAspectValue(double aspect);
    void SetFrameRateValue(float rate);
    // The asset folder of a kind name ("MESSAGES", "3D Objects"); an
    // unreachable folder is reported on the status bar.
    QString GetAssetDirectory(const QString& kind);
    QString GetMessageDirectory() { return GetAssetDirectory(QStringLiteral("MESSAGES")); }
    bool ResolveAssetPath(QString& path, const QString& kind);
    // The same for callers holding 8-bit (UTF-8) names.
    std::string GetAssetDirectoryA(const std::string& kind);
    bool ResolveAssetPathA(std::string& path, const QString& kind);
    // For callers that can open only 8-bit paths: `path` resolved as
    // ResolveAssetPathA does; when that fails, the path joined to the kind's
    // folder by the same rules (this system has no short forms of long
    // names: the joined path itself). True when the first resolved it.
    bool ResolveAssetPathShort(const QString& path, std::string* shortPath, const QString& kind);

    // ---- board setup, hardware settings, safe title (MainFrameBoardSetup.cpp) ----
    // The defaults of a missing record, and the empty board setup (kind 0,
    // variant 0 for every frame buffer).
    static void InitHardwareRecords(HardwareSettingsBlock& records);
    static void InitBoardSetup(BoardSetupExtended& setup);
    // Reads (`read`) or writes the board setup of the eight frame buffers and
    // their hardware records under "ZarnLE Config" (either may be null: not
    // asked for). Reading converts the older "Board Setup" and "Settings"
    // values and normalises the board kinds (4 and 5 read as kind 1 variant
    // 0, 6 as kind 1 variant 1); true when everything asked for was read.
    // Writing stores the newer values and the older "Board Setup" beside
    // them; it answers false.
    bool LoadBoardSetup(bool read, HardwareSettingsBlock* records, BoardSetupExtended* setup);
    // Start-up: defaults, the read (logged when it fell back to defaults)
    // and the write-back, so the newer values exist from then on.
    void RestoreBoardSetup(HardwareSettingsBlock* records, BoardSetupExtended* setup);
    // The safe-title area under "SafeTitle" as fractions of the canvas:
    // loaded (true when all four values were there; otherwise the area is
    // centred from its percentages) or saved. Nothing for a 1 x 1 canvas.
    bool LoadSaveSafeTitle(bool load);
    // The canvas document's default effect: the effects file of that name in
    // the "EFFECTS" folder; an empty name chooses none.
    void SetDefaultEffect(const QString& name);
    const QString& GetDefaultEffectPath() const { return m_defaultEffectPath; }

    // ---- settings automation clients change (MainFrameAutomationSettings.cpp) ----
    // The automation-open flag (1 while an open or a read an automation
    // client asked for runs; the program's open by kind then answers as an
    // unattended open) and the open-as option that client gave; each setter
    // returns the value before. Any thread may set or read them.
    int32_t SetAutomationOpen(int32_t value) { return m_automationOpen.exchange(value); }
    int32_t SetOpenAsOption(int32_t value) { return m_openAsOption.exchange(value); }
    bool IsAutomationOpen() const { return m_automationOpen.load() != 0; }
    int32_t GetOpenAsOption() const { return m_openAsOption.load(); }
    // The folder of a kind name stored (and used from now on); for
    // "MESSAGES" the remote interface takes the new message folder. False
    // for an unknown kind.
    bool SetAssetDirectory(const QString& kind, const QString& folder);
    // Named messages on (nonzero) or off.
    void SetAlphanumericMessaging(int32_t value);
    // The frame rate of the canvas standard; a new one (only above 0) for
    // the settings, the standard and every time window.
    float GetFramesPerSecond() const;
    void SetFramesPerSecond(float rate);
    // The hardware configuration sheet, modal: S_OK when it ran; E_POINTER
    // without a canvas document; kErrBusyPlaying, after the box "Cannot
    // configure hardware during animation playback!", while a frame
    // buffer plays; E_NOTIMPL when no sheet is installed.
    static constexpr int32_t kErrBusyPlaying = static_cast<int32_t>(0x800700AAu);
    int32_t ConfigureHardware(int32_t options);
    // Whether a saved message joins the asset browser ("File Save adds to
    // browser" of the preferences); the browser is looked up at each save,
    // so no window of it is kept here to forget.
    bool GetFileSaveAddsToBrowser() const;
    void SetFileSaveAddsToBrowser(bool on);
    // The Config menu's "Har&dware" (ID_CONFIGURE_HARDWARE): the sheet with options 0.
    int32_t OnConfigureHardware() { return ConfigureHardware(0); }

    // ---- font keys, colour keys and the input language (MainFrameKeys.cpp) ----
    // Seventeen colour keys, commands ID_COLOR_KEY_FIRST to ID_COLOR_KEY_LAST:
    // key n takes entry n - 1 of the palette set's face palette for the face
    // and of its edge palette for the second colour.
    static constexpr int32_t kColorKeys = 17;
    // The macro name of a colour key: "Ctrl %d" for 1 to 9, "Ctrl+Shift %d"
    // with 0 to 7 for 10 to 17 (Ctrl+0 is key 10); empty outside 1 to 17.
    static QString ColorKeyName(int32_t key);
    // Records "Orvia.ColorKey" with the key's name, then gives the canvas
    // document's selected object the key's colours when it takes colour
    // keys (a text window or clock, a 3D template); true when applied.
    bool ApplyColorKey(int32_t key);
    // The colour-key commands (key = command - ID_COLOR_KEY_FIRST + 1).
    void OnColorKey(uint32_t command);
    // The palette set the colour keys, the font bar and the canvas share
    // (installed as the process's ROVUColorGradient while the frame lives).
    ROVUColorGradient& GetPalettes() { return *m_palettes; }
    // The name of font key `digit` (0 to 9): "Alt + %d", with Shift
    // "Alt + Shift + %d".
    static QString FontKeyName(bool shift, int32_t digit);
    // The font browser applies the named font key to the selection
    // (ports/FontKeys.h) and "Orvia.FontKey" is recorded; the browser's
    // answer, 0 without a browser (nothing recorded then).
    intptr_t ApplyFontKey(const QString& name);
    // Font key by name applied to a text's current font and effects (what
    // it types next): the browser's record is copied into `text`. Without
    // `text` the browser applies it to the selection and "Orvia.FontKey" is
    // recorded. The browser's answer; 0 without a browser or record.
    intptr_t ApplyFontKeyByName(const QString& name, IFontKeys* browser, CPelmar2dCGWnd* text);
    // Font key by number, as field strings give it: 0 restores the text's
    // default font; 1 to 9 "Alt + n", 10 "Alt + 0", 11 to 19 "Alt + Shift +
    // n - 10", 20 "Alt + Shift + 0". 0 for other numbers.
    intptr_t ApplyFontKeyNumber(int32_t number, CPelmar2dCGWnd* text);
    // The name of font key number 1 to 20 (empty otherwise).
    static QString FontKeyNameOfNumber(int32_t number);
    // A colour key by its macro name, as scripts give it: the name holds
    // "Ctrl" and ends in a digit; the number is the name's trailing digits
    // read backwards (so "...10" reads 1); with "Shift" 0 to 7 give keys 10
    // to 17, else 1 to 9 keys 1 to 9. False, changing nothing, for any other
    // name; else as ApplyColorKey (true).
    bool ApplyColorKeyByName(const QString& name);
    // Colour key 1 to 16 given to a text's current effects (what it types
    // next); 0 restores the text's default colours.
    void ApplyColorKeyToText(CPelmar2dCGWnd& text, int32_t key);
    // The font-key commands: ID_FONT_KEY_FIRST to ID_FONT_KEY_LAST are Alt+0 to Alt+9,
    // ID_SHIFT_FONT_KEY_FIRST to ID_SHIFT_FONT_KEY_LAST Alt+Shift+0 to Alt+Shift+9.
    void OnFontKey(uint32_t command);
    // A controlling client changed the input language to `locale` (a
    // language identifier in its low 16 bits). Outside basic mode the frame
    // leaves it to the text windows: 0. In basic mode the text engine's
    // complex scripts and digit substitution follow the primary language
    // (Arabic and Urdu both on; Hebrew, Thai and Farsi complex scripts on,
    // digits off; any other digits off): 1.
    int32_t OnInputLangChangeRequest(int32_t charSet, int32_t locale, bool basicMode);

    // ---- reads (MainFrameRead.cpp) ----
    int32_t OnRemoteReadRequest(uintptr_t wParam, std::unique_ptr<CReadRequest> request);
    // `request` stays the caller's.
    int32_t OnFrameBufferRead(CReadRequest* request);
    int32_t OnReadMessagePath(int32_t number, const std::optional<QString>& path);
    int32_t OnReadMessage(int32_t number, const std::optional<std::string>& path);
    int32_t OnReadMessageNumber(int32_t number);
    int32_t OnReadWithEffects(const ReadWithEffects& request);
    // The effect chosen on the read-effects bar: the effects file of that
    // name in the "EFFECTS" folder is read into the canvas now and again
    // after every canvas read; an empty name chooses none.
    void SelectEffect(const QString& name);
    const QString& GetReadEffectsPath() const { return m_readEffectsPath; }
    // wParam: the start number, bit 31 for previous; -1 the document's number without stepping.
    int32_t ReadNextMessage(uint32_t wParam, const std::optional<QString>& path);
    int32_t OnRemoteReadNext(uint32_t start, bool markControlPanel);
    int32_t OnRemoteReadPrevious(uint32_t start);
    // A key press of the main window before it is translated (the key goes
    // on to its usual translation afterwards), while the canvas view exists
    // and does not have the focus: the keypad's Enter (`extended`) reads the
    // document's current message number; the keypad's digits, minus and
    // decimal point activate the canvas view's frame (where the message
    // number is typed) unless "NUMBERPAD ENTRY" keeps them in the focused
    // control. True when the press read a message.
    bool PreTranslateKeyDown(int32_t virtualKey, bool extended);
    // A key press of the program's windows for the clocks and timers
    // (MainFrameClockKeys.cpp): `scanCode` the keyboard's set-1 code
    // (extended flag in bit 8), with the modifiers held. The clock/timer
    // control runs the actions bound to it; true when one ran (the press
    // goes no further). False without the control.
    bool OnClockTimerKey(uint16_t scanCode, bool ctrl, bool alt, bool shift);
    static constexpr int32_t kKeyReturn = 0x0D;
    static constexpr int32_t kKeyNumpad0 = 0x60;
    static constexpr int32_t kKeyNumpad9 = 0x69;
    static constexpr int32_t kKeySubtract = 0x6D;
    static constexpr int32_t kKeyDecimal = 0x6E;
    void OnReadNext() { ReadNextMessage(0, std::nullopt); }
    void OnReadPrevious() { ReadNextMessage(kPreviousBit, std::nullopt); }

    // ---- the open by kind (MainFrameOpen.cpp) ----
    // Reads the file named by `path`, or by `number` when the path is empty
    // (0 or less: the document's number); both are updated. 1 when read.
    int32_t OpenMessageFile(QString& path, int32_t& number, int32_t mode);
    // Reads a canvas message into the current frame buffer's canvas; 1 when read.
    int32_t StartMessageRead(QString& path, int32_t number, bool postReadOnly, bool append);
    // A canvas loaded from message data an automation client gave (named
    // `name`, its message GUID) ends as a read does: the template data name
    // and base message path of an earlier read are forgotten, then the named
    // message's description, the automatic play or the LIVE redraw, the
    // playlist's preview check and the focus. It has no number: the
    // message number stays, and the message-number bar does not advance.
    void FinishMessageDataRead(const QString& name);
    // 0 when the read's template data does not apply, else 1.
    int32_t UpdateAfterRead(const QString& path, CTimelineDoc* document, bool applyFileName);
    // The steps that end a post-read update: the data-link fields and the
    // after-read scene hook.
    void RunAfterReadHooks();
    // The after-read hook (MainFrameImageMetadata.cpp): every image object
    // of the scene is handed to the metadata library (its file, label and
    // name under the scene's metadata id, then its rules text) and takes the
    // scene's metadata id. The number of images whose metadata is applied
    // afterwards; -1 without a scene.
    int32_t AfterSceneRead(CSceneGraph* scene);

    // ---- database links (MainFrameDataLinks.cpp) ----
    // UpdateDataLinks modes: the argument is the scene, or an automation
    // scene proxy.
    static constexpr int32_t kDataLinkScene = 0;
    static constexpr int32_t kDataLinkSceneProxy = 1;
    // Refreshes every database-linked object of the scene (null: the canvas
    // document's current scene) from its data source: the meshes' model
    // paths and texture layers, the 2D images and every data-linked key.
    // Runs under the data-link lock; a question answered with Cancel stops
    // it. The connections are closed at its end. Returns 0.
    // Plug-ins come first: the canvas document's current scene offers the
    // command "Update DBLink Fields" to the plug-ins through the canvas
    // view, another scene the data-link event with its frame buffer's
    // number; when a plug-in takes it, no object is updated.
    int32_t UpdateDataLinks(CSceneGraph* scene, int32_t mode);
    // A message file that belongs to a plug-in (kind 0x30A, the owner's
    // ProgID in its header) read by that plug-in: 0 when it read it, -1 when
    // the file cannot be read, is no plug-in message or the plug-in's read
    // failed, -2 when no loaded plug-in has the ProgID
    // (MainFramePluginMessages.cpp).
    int32_t ReadPluginMessage(const QString& path);
    // One field's value of a data source: 1 when read, 0 when not (the link
    // is disabled, the value could not be read, the source failed before),
    // -1 when the operator stopped the update. An empty source closes every
    // connection and forgets the failed ones.
    int32_t QueryDataLink(const QString& source, const QString& table, const QString& field, int32_t record,
                          uint32_t options, QString* text);
    // 0 for a record number of 0 or less or an empty source; otherwise
    // QueryDataLink with the record's fields.
    int32_t QueryDataLinkRecord(const ::DBLinkInfo& record, QString* text);

    // ---- template data (MainFrameTemplates.cpp) ----
    // Field update modes: the fields not marked for the external update, only
    // the marked ones, every field.
    static constexpr int32_t kFillUnmarked = 0;
    static constexpr int32_t kFillMarked = 1;
    static constexpr int32_t kFillAll = 2;
    // ParseRemoteFields' mode that parses while the remote interface is disabled.
    static constexpr int32_t kParseEvenWhenDisabled = -1;
    // Reads a template data message's description message into the canvas;
    // its values are applied after the read (UpdateAfterRead). 1 when read.
    int32_t ReadTemplateDataMessage(const QString& fullPath, int32_t number, bool append, QString* error);
    // The same while templates are not flexible (the remote interface's
    // "VL.FlexibleTemplates" off): the description is found by
    // ResolveTemplateDescription and read by its path, or by its number in
    // the message folder. `pathGiven`: the open named a path. 1 when read.
    int32_t ReadByTemplateDescription(const QString& fullPath, bool pathGiven, int32_t mode, bool append,
                                      QString* error);
    // The description of a template data message: the folder is the data
    // message's own when the open named a path, else the custom "TEMPLATES"
    // folder when one is set; there the description is the named message
    // (named messages, no number) or the numbered one; without a folder a
    // named description lies in the message folder and a numbered one is
    // opened by its number (`base` stays empty). False when the data message
    // does not read.
    bool ResolveTemplateDescription(const QString& fullPath, bool pathGiven, int32_t* number, QString* base);
    // "%s is not a template description message", with the note when a
    // custom "TEMPLATES" folder is set.
    QString NotADescriptionText(const QString& base) const;
    // Applies the template data message being read to the canvas scene; 0
    // when the message cannot be opened. `parseResult` (may be null) gets
    // the field parse's answer.
    int32_t ProcessTemplateData(int32_t* parseResult);
    // Collects the canvas scene's fields (mode 1: text windows not marked for
    // the external update left out); the number of marked fields when a
    // prompt for the external update ran, else 0.
    int32_t ParseRemoteFields(const QString& reason, int32_t mode, bool prompt);
    // Fills the collected fields from a field string; 0 or the remote error
    // code. The single-byte routine reads Windows-1252 text (its "^"
    // switches double-byte input while "UNICODE ONLY" is off); the W
    // routine UTF-16 text.
    int32_t UpdateTemplateFields(const QByteArray& text, int32_t mode);
    int32_t UpdateTemplateFieldsW(const QString& text, int32_t mode);
    // Ends the wait for the external update as its Cancel does (the operator's
    // Escape); nothing when no wait runs.
    void CancelExternalPrompt();
    bool IsExternalPromptShowing() const { return m_promptShowing.load(); }
    // How long the wait for the external update lasts before it counts as
    // cancelled (nobody may be there to cancel it).
    void SetExternalPromptLimit(uint32_t milliseconds) { m_externalPromptLimitMs = milliseconds; }
    // An image file for a 2D image object (null: only the name is checked):
    // "-" removes the image, " ", "\\" and "" change nothing; otherwise the
    // name is looked for in the "Images" folder. 0, 0x41D3 (not found) or
    // 0x41D2 (it did not load).
    int32_t UpdateImageObject(CPrimitive* image, const QString& name);
    // UWM_EXTERNAL_UPDATE, the R command: the message number and the values of the
    // fields marked for the external update; `expectedFields` null takes no
    // field count. 0 or the remote error code.
    int32_t OnExternalUpdate(const QString& text, const int32_t* expectedFields);

    // ---- remote object updates (MainFrameObjectUpdates.cpp) ----
    // UWM_SET_FIELD_TEXT, the updates by object name (UWM_UPDATE_MOVIE_BY_NAME
    // to UWM_UPDATE_TEXTURE) and UWM_UPDATE_OBJECT: the U command's update of
    // an object of a message on air or on the canvas; 0 or the remote error
    // code.
    int32_t OnObjectUpdate(uint32_t message, const RemoteTextUpdate& update);
    // UWM_EFFECT: an effect record of the V 1, V 2 and V 7 E commands.
    int32_t OnEffect(const RemoteEffectRecord& record);
    // UWM_DEVICE_VALUES: device values for a frame buffer's device (V 8),
    // handed to the plug-ins as an insert record; answers 1.
    int32_t OnDeviceValues(const RemoteDeviceValues& values);
    // UWM_REMOTE_RENDER_TO_OUTPUT: toggles the canvas view's LIVE mode by a posted "Render
    // scene to output"; the LIVE mode from before, 0 without a canvas.
    int32_t OnRemoteRenderToOutput();

    // ---- transfer, play and stop (MainFrameTransfer.cpp) ----
    int32_t OnTransfer(intptr_t lParam);
    // `request` (may be null) stays the sender's.
    int32_t OnPlay(CReadRequest* request);
    // A playlist line's cut transitions set up on the current output before
    // its take (UWM_SCENE_CUT_EFFECTS, wParam 3): 1 when one was set.
    int32_t OnApplyLineTransitions(const PlaylistLineTransitions& line);
    // A playlist line's transitions set up on `buffer` as its cut effects,
    // with the line's own parameters; 1 when either side was made.
    int32_t ApplyLineTransitions(CFrameBuffer& buffer, const PlaylistLineTransitions& line);
    // A wait for the operator (UWM_WAIT_ON_UI to UWM_WAIT_ON_UI_4): lParam 0
    // shows the key-pause dialog and answers its result (1 go on, 2 abort);
    // else lParam is the CGPIPin, whose wait the GPI manager runs here, and
    // the answer is 0.
    intptr_t ServeWaitForInput(MessageCall& call);
    int32_t OnWaitForInput(const CGPIPin* pin);
    int32_t OnPlayDone(int32_t frameBuffer, int32_t frame);
    // ---- messages the outputs give back (MainFrameSceneReturn.cpp) ----
    // Frame buffer `number` put the message of play item `itemId` back on
    // its canvas: the remote control's tracked plays are forgotten, the
    // views hear 0x10011 (current buffer), the scene event 32 goes out, the
    // canvas shows the message as its current one and the views hear 1615
    // (current buffer); from another buffer the return is logged. 1 when
    // the buffer or the message is gone.
    int32_t OnSceneReturned(int32_t itemId, int32_t number);
    // ---- the SD boards' messages (MainFrameSdBoards.cpp) ----
    // UWM_SD_BOARD_REBOOT: frame buffer `number`'s board is closed and
    // booted again (its first aid's "reboot"); 1 when it booted.
    int32_t OnSdBoardReboot(int32_t number, int32_t unused);
    // UWM_BOARD_FRAME_CHANGED: the frame an SD board plays changed (from
    // `previous`): the buffer's output view shows it.
    int32_t OnBoardFrameChanged(int32_t previous, int32_t number);
    // A message frame buffer `number` (or the current one) released, deleted
    // here with the canvas view's context current; a failing deletion is
    // logged and the handler goes on. The views hear 1615.
    int32_t OnDeleteScene(std::unique_ptr<CPlayItem> item, int32_t number);
    intptr_t ServeDeleteScene(MessageCall& call);
    int32_t OnSelectFrameBuffer(int32_t number);
    int32_t OnQueryLive();
    int32_t OnSwapFrameBuffers(int32_t first, int32_t second);
    int32_t OnRemoteReadUpdate(std::unique_ptr<CVLReadUpdateRequest> request);
    bool StopFrameBuffer(CFrameBuffer* buffer);
    void OnStop();
    // Erase (ID_ERASE_OUTPUT): the current frame buffer is cleared (its
    // messages taken off air, its picture erased) and its selection goes
    // back to its canvas; with Shift held only the canvas scene is erased
    // besides ("ActiveCanvas.Scene.Erase(EraseScene)"), otherwise the whole
    // canvas ("ActiveCanvas.Scene.Erase(EraseScenes)") and every frame buffer
    // 0 to 3 of the preview role stops with its erase.
    void OnErase();
    // The load options of the clip the canvas document has selected
    // ("Always Load Clip", "Display First Frame On Load", "Display Black On
    // Load"): the command inverts its option; a display option turned on
    // turns the other one off. Nothing without a selected clip.
    void ToggleClipOption(uint32_t id);
    // Stops the selected node's clip on its device (ID_STOP_CLIP); false
    // without a selected clip or when the device refuses.
    bool StopSelectedClip();
    // The clip each internal player channel was last given (CLoopingClipRecord::IsSame):
    // true when `clip` loops and `channel` holds it already; `update` records it there.
    // Without a clip the record of channel 0 is forgotten.
    bool IsSameLoopingClip(const CClipData* clip, int32_t channel, bool update);
    // Whether an output command is enabled: "Capture a frame of video"
    // (ID_VIDEO_CAPTURE), "Edit scene on output" (ID_EDIT_SCENE_ON_OUTPUT), "Send scene to output"
    // (ID_SEND_SCENE_TO_OUTPUT), "Swap output channels" (ID_SWAP_OUTPUT_CHANNELS) and "Edit FB1" to "Edit FB4"
    // (ID_EDIT_FB1 to ID_EDIT_FB4). On an output (kinds 2 to 256) the document's and then
    // the canvas view's update handler decide, and a command neither handles
    // is disabled; on the canvas alone it is enabled exactly while a control
    // panel is attached.
    bool OnUpdateOutputCommand(uint32_t command);
    // UWM_STOP_FRAMEBUFFER: mode 0 only tells whether the frame buffer
    // exists; mode 2 stops it, any other mode stops it with its erase; its
    // output view then shows it cleared.
    int32_t OnStopFrameBuffer(int32_t number, int32_t mode);
    // UWM_QUERY_LINE_STANDARD: the sender's record gets the canvas's line
    // standard, 486 or (for a canvas taller than 486 lines) 576; 1, and 0
    // without a record.
    struct LineStandardQuery
    {
        int32_t* lines = nullptr; // the sender's field, valid while it waits
    };
    int32_t OnQueryLineStandard(const LineStandardQuery& query);
    // UWM_REMOTE_KEY: only the escape key (27) stops the frame buffer `number`.
    int32_t OnRemoteKey(int32_t key, int32_t number);
    // UWM_REMOTE_NUMBER_REQUEST: 0x41C5 when `a` is 0 and `b` above 3; 0 when `a` is 0 and
    // `b` at most 3, or `a` is 1 and `b` 0 or 1; 0x4191 otherwise.
    static int32_t OnRemoteNumberRequest(int32_t a, int32_t b);
    // UWM_REMOTE_GOTO_FRAME: the canvas view's frame is activated and the view goes to
    // the frame the current scene finds for the code (kind 2 only; the codes
    // -5, -2 and below -6 are refused); 0, or -1 when refused.
    int32_t OnRemoteGotoFrame(int32_t kind, int32_t code);
    // "Render scene to output" and "Edit scene on output": toggle the canvas
    // view's LIVE mode (its frame activated first); refused with the remote
    // protocol's invalid-operation error unless CanRenderToOutput.
    int32_t ToggleRenderToOutput();
    // The current frame buffer can take its canvas to an output and is not
    // playing in the canvas.
    bool CanRenderToOutput();
    // A menu command sent by another thread: 0 when carried out, else the
    // remote protocol's error.
    int32_t RunMenuCommand(uint32_t id);
    // UWM_RUN_MACRO: runs the code through the macro engine (0 done, else the
    // engine's code; the engine's "no engine" code without one), or answers
    // 1 when the engine has a procedure of that name.
    intptr_t OnRunMacro(uintptr_t what, const QString& text);

    // ---- IRemoteMainFrame (MainFrameRemote.cpp): any thread ----
    // Each operation is handed to the user-interface thread as one queued
    // call of the handler that carries it out (UWM_REMOTE_CALL, a
    // RemoteFrameCall) and waits for it at most kRemoteSendTimeoutMs.
    bool ReadMessage(const RemoteReadRequest& request, bool post) override;
    void PostReadRequest(const RemoteReadRequest& request) override;
    // Posts UWM_SOCKET_CLOSED to the main frame (it does nothing when
    // handled: an automation wait finds it queued first).
    void AnnounceSocketClosed() override;
    // UWM_SOCKET_CLOSED, once no automation wait took it: logged, 0.
    int32_t OnSocketClosed();
    bool PlayFrameBuffer(const RemoteReadRequest& request) override;
    intptr_t ReadAndPlay(const RemotePlayRecord& record, bool post) override;
    bool RemoteReadNext(int32_t start) override;
    bool RemoteReadPrevious(int32_t start) override;
    int32_t TransferSceneToOutput() override;
    int32_t SwapOutput() override;
    int32_t PreviewOnPairedOutput() override;
    int32_t EraseAllOutputs() override;
    int32_t EraseActiveOutput() override;
    int32_t EditSceneOnOutput() override;
    intptr_t ToggleLiveRendering() override;
    bool IsOnAir() override;
    void SelectFrameBuffer(int32_t number) override;
    intptr_t StopByEscape(int32_t number) override;
    intptr_t StopFrameBuffer(int32_t number, int32_t mode) override;
    void SwapFrameBuffers(int32_t first, int32_t second) override;
    void SetRemoteBusy(bool busy) override;
    intptr_t GoToFrame(int32_t kind, int32_t code) override;
    intptr_t CheckWarningNumbers(int32_t kind, int32_t number) override;
    void SetSaveLoadLetter(char letter) override;
    bool IsKeypadMessageLoaded() override;
    bool KeypadLoadSucceeded() override;
    bool IsKeypadLoadReady() override;
    void UnloadKeypadMessage() override;
    void ClearKeypadMessage() override;
    int32_t SendEffect(const RemoteEffectRecord& record) override;
    bool SendDeviceValues(const RemoteDeviceValues& values) override;
    int32_t UpdateObjectText(const RemoteTextUpdate& update) override;
    bool ExternalUpdate(const std::u16string& text, const std::vector<int32_t>& fields, uint32_t timeoutMs,
                        intptr_t* result) override;
    uint32_t RunMacro(const std::string& code) override;
    bool HasMacro(const std::string& name) override;
    void SetKeysFromRemote(bool on) override { m_keysFromRemote.store(on); }
    // A menu command by id from another thread (WM_COMMAND): 0 when carried
    // out, else the remote protocol's error.
    int32_t RunCommand(uint32_t command);
    bool KeysFromRemote() const { return m_keysFromRemote.load(); }
    bool ModalPromptOpen() override { return IsModalPromptOpen(); }
    bool IsLoadingMessage() override { return m_messageLoads.load() > 0; }
    void ShowStatus(const std::string& text) override;
    void FireStatus(const std::string& text, int32_t level) override;

    // ---- small services (MainFrameServices.cpp) ----
    // The remembered check boxes of the graphics-import file dialog, each
    // kept twice: one for imports from the template bar (while the canvas
    // view's template bar shows), one for the rest. They last as long as
    // the main frame.
    int32_t GetImportCenter() const;
    int32_t GetImportSizeToFit() const;
    int32_t GetImportOption3() const;
    int32_t GetImportApplyToBackground() const;
    void SetImportCenter(int32_t value);
    void SetImportSizeToFit(int32_t value);
    void SetImportOption3(int32_t value);
    void SetImportApplyToBackground(int32_t value);
    // The canvas view's template bar shows (its imports keep their own options).
    void SetTemplateBarShown(bool shown) { m_templateBarShown = shown; }
    // "PREVIEW_MODE" of the preferences.
    void SetPreviewMode(int32_t value);
    // "PIXEL ASPECT FOR GRAPHICS IMPORT" and "AUTO STDS CONV" (the outputs
    // keep no settings of their own that would come first).
    int32_t GetGraphicsImportPixelAspect() const;
    int32_t GetAutoStandardsConversion() const;
    // Writes the product key ("" ) or one key under it to a .reg file;
    // false when the key is missing or the file cannot be written.
    bool ExportRegistryKey(const QString& subkey, const QString& file);
    // Merges a .reg file into the settings; false (nothing changed) for a
    // file that cannot be read or holds a syntax error.
    bool ImportRegistryFile(const QString& file);
    // The settings store the frame reads and writes (the process's unless one was given).
    CRegistryStore& GetSettingsStore() const { return m_store; }

    // ---- state others read ----
    bool IsRemoteBusy() const { return m_remoteBusy.load(); }
    bool IsReading() const { return m_reading; }
    bool IsNextPlayPending() const { return m_nextPlay.load() != 0; }

    // ---- the US layout and the input language (MainFrameKeyboardLayout.cpp) ----
    // The layout the system's shortcuts assume: "00000409", the "us" keymap.
    static constexpr const char* kEnglishLayoutName = "00000409";
    // The layout the operator types with, by its XKB name ("de", "fr", "us").
    void SetActiveKeyboardLayout(const QString& layout);
    const QString& GetActiveKeyboardLayout() const { return m_activeLayout; }
    // The XKB layout of a locale name ("de_DE" -> "de", "en_US" -> "us").
    static QString LayoutOfLocale(const QString& localeName);
    // Whether a layout's language is English.
    static bool IsEnglishLayout(const QString& layout);
    // On: false unless "FORCE ENGLISH IN UI" is on and the active layout is
    // not English; then the program types as the US layout does (inside the
    // program only: the desktop's layout stays) and true. Off: back to the
    // layout from before; true when one was remembered.
    bool SwitchToEnglishLayout(bool on);
    bool IsEnglishLayoutOn() const { return m_englishLayoutOn; }
    // A typed character under "FORCE ENGLISH IN UI": the character the US
    // layout gives the same key (its native scan code, an X key code) and
    // Shift state replaces `text`; true when it changed.
    bool TranslateCharToEnglish(uint32_t keycode, bool shift, QString* text);
    // The active layout's character(s) for the key that types `character` on
    // the US layout (with its Shift state); the character itself when no US
    // key types it. True when `output` holds a character.
    bool CharToVirtualKey(char16_t character, QString* output);
    // An Alt key under "FORCE ENGLISH IN UI" on another layout: the switch
    // to the US layout is asked for, and the character the US layout gives
    // the key (its X key code) is answered; 0 when the switch is off (the
    // preference, an English layout) or the US layout types nothing there.
    char32_t EnglishAltCharacter(uint32_t keycode, bool shift);
    // The operator's input language changed (queued to the user-interface
    // thread by the input method's watch): the active layout follows the
    // locale; 0.
    int32_t OnInputLanguageChanged(const QString& localeName);

    // ---- the font file map and narrow text (MainFrameFontMap.cpp) ----
    // Rebuilds the map from installed font names (upper case) to their
    // files: every family Fontconfig lists for a font file is a key of that
    // file; a later file of the same name replaces an earlier one.
    void BuildFontNameToFileMap();
    // One font file's families added to `map` (the rule the map is built by).
    static void AddFontFamilies(const QStringList& families, const QString& file, std::map<QString, QString>& map);
    // The file of a font name (any case); empty when unknown.
    QString GetFontFileName(const QString& fontName) const;
    const std::map<QString, QString>& GetFontNameToFileMap() const { return m_fontFiles; }
    // Text for callers that take 8-bit text: UTF-8 (the program's code page),
    // or with the exact conversion on (SetExactNarrowText) Windows-1252 when
    // the text converts to at most 259 bytes without a replaced character.
    static constexpr std::size_t kExactNarrowTextLimit = 259;
    static std::string ToNarrowText(const QString& text);
    static void SetExactNarrowText(bool on);

    // ---- small commands (MainFrameCommands.cpp) ----
    // F6: the canvas view's frame activated and the view focused; records
    // "Orvia.ActivateFrame \"Canvas\"". Nothing without a canvas view.
    void OnActivateCanvas();
    // Ctrl+Alt+U: the legacy rows' all-caps override switched, the new
    // state in the status pane in green.
    void OnAllCapsOverride();

    // ---- the custom font editors (MainFrameFontEditors.cpp) ----
    // Opens a custom font editor (CustomFontEditor.h) on `source` and
    // `record`, after the editors the operator has closed since leave the
    // list; true when the new one is open (it joins the list), false when
    // none could be opened (nothing is kept).
    bool OpenFontEditor(const QString& source, int32_t record);
    // The command "Pop up Font Editor" (the Font Editor button): an empty editor.
    void OnPopUpFontEditor();
    // The editors open, in the order they were opened.
    std::size_t FontEditorCount() const { return m_fontEditors.size(); }
    const CCustomFontEditor* FontEditor(std::size_t index) const
    {
        return index < m_fontEditors.size() ? m_fontEditors[index].get() : nullptr;
    }

    // ---- warnings and prompts (MainFrameWarnings.cpp) ----
    // UWM_SHOW_WARNING's mode that ties the box's check box to the frame's
    // own skip flag.
    static constexpr int32_t kWarningOwnSkipFlag = 1;
    // UWM_SHOW_WARNING: the warning box with "Skip Warnings" (OK only). 0
    // without a text, with prompts suppressed or without a canvas view; 1
    // when the skip flag was already set or the box ended with OK.
    int32_t ShowWarning(int32_t mode, const QString& text);
    intptr_t ServeShowWarning(MessageCall& call);
    // A message that could not be read: a status event of kind 2 for the
    // plug-ins, the log ("MessageBox") and, unless prompts are suppressed,
    // the modeless "Message Reading Error" window.
    void ShowMessageWarning(const QString& text);
    // Automation's prompt suppression: no warning box shows while it is on.
    void SetSuppressWarnings(bool on) { m_suppressWarnings = on; }
    bool GetSuppressWarnings() const { return m_suppressWarnings; }
    // "In&vert Alpha" as the next movie import's "Media Properties" first
    // show it: the state the operator last left it in.
    bool GetMovieInvertAlphaDefault() const { return m_movieInvertAlphaDefault; }
    void SetMovieInvertAlphaDefault(bool on) { m_movieInvertAlphaDefault = on; }
    // The frame's own skip flag (kWarningOwnSkipFlag).
    bool GetSkipWarnings() const { return m_skipWarnings != 0; }
    // The path the next store of the canvas message goes to, after the
    // overwrite question ("CONFIRMONOVERWRITE"); ".." when the store must
    // not go on. The message number then advances unless the preferences
    // say otherwise.
    QString ConfirmStorePath();
    // A new rendering mode (3 counts as 0): modes 0 and 4 tell the operator
    // what the canvas view's OpenGL driver makes of them.
    void CheckRenderModeSupport(int32_t newMode, int32_t oldMode);
    // The help file (a local HTML file) at its default page (data 0, 100,
    // 145) or a topic; what cannot be shown is explained in a box.
    void SetHelpFile(const QString& file) { m_helpFile = file; }
    void WinHelp(uint32_t data, uint32_t command);
    // "Help Topics" and the tool bar's help: the help file's default page.
    void OnHelpTopics() { WinHelp(0, kHelpFinder); }
    static constexpr uint32_t kHelpFinder = 11;
    // A legacy message was imported: "Imported Varanox! msg - <folder>\<name>"
    // in the status bar's message pane; 1.
    int32_t ShowImportedMessage(const QString& folder, const QString& name);
    // Runs macro code; a failure's text (line breaks as blanks) shows in
    // red in the status bar's message pane. The engine's result;
    // kNoFrameWindow without a main window.
    static constexpr uint32_t kNoFrameWindow = 0xA001F104u;
    static constexpr uint32_t kMacroAlreadyRunning = 0xA001F20Eu;
    uint32_t RunMacroText(const QString& text);

    // ---- the output views of the frame buffers (MainFrameOutputViews.cpp) ----
    // Kinds of a change PostFBViewUpdate reports: the canvas message was
    // read again, a scene went to the output, the output was cleared.
    static constexpr int32_t kFBViewCanvas = 0;
    static constexpr int32_t kFBViewOutput = 1;
    static constexpr int32_t kFBViewCleared = 2;
    // A message is being read into a frame buffer (the read itself, or a
    // read-next waiting for the scene on air).
    bool IsReadingIntoFrameBuffer() const { return m_reading || m_readNextBusy; }
    // A read-next waits for the message on air to play out.
    bool IsReadNextBusy() const { return m_readNextBusy; }
    // Shows a change of a buffer in its output view (IFrameBufferStatusView):
    // at once on the user-interface thread, else posted there as
    // UWM_FRAMEBUFFER_VIEW_UPDATE (buffer number, kind). False without the view, for a null
    // buffer, or when the view or the post did not take it.
    bool PostFBViewUpdate(CFrameBuffer* buffer, int32_t kind);
    // UWM_FRAMEBUFFER_VIEW_UPDATE: the numbered buffer's change shown in its view.
    intptr_t OnFBViewUpdate(int32_t number, int32_t kind);
    // 0x363: an output's status text (lParam 1) or error text (0) changed;
    // the window redraws its status panes. Posted from any thread; a post
    // still waiting takes the next one in.
    void PostIdleUpdate(bool statusText);
    intptr_t OnIdleUpdateCmdUI(bool statusText);
    // The output flag the main frame shares with the control panel: stored,
    // handed to an attached panel and to the current frame buffer (its own
    // copy), and the current frame buffer's view drawn again. Every open clears it; the frame-buffer manager clears it after a
    // switch of buffers while it is set.
    void InvalidateCurrentFB(bool live);
    // ---- IMainFrameOutputFlag ----
    bool GetOutputFlag() const override { return m_outputFlag; }
    void ClearOutputFlag() override { InvalidateCurrentFB(false); }
    void SetOutputFlag(bool on) override { InvalidateCurrentFB(on); }
    // The reply port of the remote read-update running now (kNoReplyTarget
    // outside one): the remote's status replies of the command go there.
    static constexpr int32_t kNoReplyTarget = -1;
    int32_t GetRemoteReplyTarget() const { return m_remoteReplyTarget; }
    // Sets "append on the next read" as a playlist's shift-read does.
    void RequestAppendRead(bool append);
    // Withdraws that request once the read it was for has been answered, so
    // that a read which never reached the open leaves no choice behind for
    // the operator's next one.
    void WithdrawAppendRead();
    // The program runs under an automation client: a playlist's read then
    // never advances the message-number bar. Switched on, it also sets the
    // discard flag, which stays when the client lets go: the close of a
    // program that ran for a client neither asks to save its canvas nor
    // stores the settings (the client's changes are not the operator's).
    void SetAutomated(bool automated)
    {
        m_automated = automated;
        m_discardOnClose = m_discardOnClose || automated;
    }
    bool DiscardsChangesOnClose() const { return m_discardOnClose; }

    // ---- ITemplateDataRecorder (MainFrameTemplateRecord.cpp) ----
    // The template description the canvas message was read through, while
    // the canvas still holds that message (the document's file is the
    // template data message read).
    QString GetTemplateName() const override;
    // The fields of the canvas scene (the "VL ORDER" walk) with the text of
    // each text window field (other fields keep theirs: an empty value) as a
    // template data message. A value with a backslash, CR or LF would forge
    // fields or commands and is refused (kBadFormat); kFileExists when the
    // file cannot be written.
    int32_t SaveTemplateData(const QString& templateName, const QString& file) override;

    // ---- IMessageFrame ----
    CS GetCanvasCS() const override { return m_canvasStandard; }
    bool GetOutputCS(CS* standard) const override;
    bool IsAutoStandardsConversion() const override;
    bool IsEventLogging() const override { return false; }
    bool GetShowPreviewFrame() const override { return false; }
    bool IsNamedMessageMode() const override;
    int GetMessageSearchCount() const override { return 10; }
    bool GetAdvanceAfterSave() const override;
    bool ConfirmOnOverwrite() const override;
    // The window's play-out mode; off without a window.
    bool IsPlayoutMode() const override;
    void ShowStatusText(const QString& text) override;
    // ---- the legacy character generator's RGB still (MainFrameRgbStill.cpp) ----
    // The canvas rendered at the still raster (RgbaStillRaster) and written
    // to `path` as an RGBA still named by `description`. False, with the
    // reason shown, when the view cannot draw it or the file is not written
    // whole.
    bool ExportRgbStill(const QString& path, const QString& description);
    // The "Save Animation" dialog's legacy RGBA kind: the still of the canvas
    // under `path`, named by the file's base name.
    bool ExportLegacyRgba(const QString& path) override;
    // ---- node-object files (MainFrameExports.cpp) ----
    // The canvas scene's nodes written to `path` as a node-object file (the
    // version word 2, then the nodes), with every transformation when the
    // "EXPORT ALL TRANSITIONS" preference is on. The file is written beside
    // its destination and moved over it only once whole: a failed write
    // leaves an older file as it was. False for an empty path, without a
    // canvas scene, or when the file could not be written.
    bool ExportNodesToFile(const QString& path);
    // A node-object file's nodes merged into the canvas scene; false when
    // the file is not a node-object file or could not be read.
    bool ImportNodeObjects(const QString& path);
    // The safe-title area as "Save Animation"'s Clip to Safe Title reads it.
    std::optional<SafeTitleRect> GetSafeTitleRect() const override;
    // While set (the legacy exchange's batch export and fetch), its
    // warnings open no dialogs.
    void SetQuietMode(bool quiet) { m_quietMode = quiet; }
    // UWM_LEGACY_FETCH_REQUEST: the request (a VnxFetchRequest payload) to the
    // legacy fetch service; 0 without one.
    intptr_t ServeLegacyFetch(MessageCall& call);
    bool IsQuietMode() const { return m_quietMode; }
    // Pane 0's text in a colour (0x00BBGGRR), also on channel "StatusText".
    void ShowColouredStatusText(const QString& text, uint32_t colour) { SetStatusText(text, colour); }
    // ---- ISelectionStatus (MainFrameSelection.cpp) ----
    // The selection line in pane 0: "<type> '<name>' selected", empty when
    // nothing is selected.
    void ShowSelectionStatus(const CNode* node) override;
    static QString SelectionText(const CNode* node);

    // ---- IOutputPreferences (MainFrameOutputPreferences.cpp) ----
    // The play preferences the outputs read: "OSG SEND CANVAS", "KOR
    // PRELOAD FRAMES" and "STATUS UPDATES DURING PLAY" from the preference
    // store. No stored value keeps message numbers' leading zeros or sets
    // the inverting option; both stay off.
    bool SendLeavingToCanvas() const override;
    int32_t GetDefaultPreloadFrames() const override;
    bool StatusUpdatesDuringPlay() const override;
    bool KeepMessageNumbers() const override { return false; }

private:
    // The collaborators: the installed service, else the neutral default.
    ICanvasView& View() const;
    // A message handed on to the active canvas view unchanged (its frame
    // brought forward first, except for UWM_UPDATE_OBJECT and
    // UWM_TEMPLATE_UPDATE_ENTRY), the view's result answered; 0 without a
    // canvas view.
    static intptr_t PassToCanvasView(MessageCall& call);

    // ---- the handlers the tables name that only unpack a message (MainFrameDispatch.cpp) ----
    intptr_t ServeRemoteRead(MessageCall& call);
    intptr_t ServeReadMessagePath(MessageCall& call);
    intptr_t ServeReadMessage(MessageCall& call);
    intptr_t ServeReadNext(MessageCall& call);
    intptr_t ServeRemoteReadNext(MessageCall& call);
    intptr_t ServeRemoteReadPrevious(MessageCall& call);
    intptr_t ServeExternalUpdate(const ExternalUpdateRequest& update);
    // The sender's record is the main frame's: freed with the payload after the play.
    intptr_t ServePlayRequest(CReadRequest* request);
    // The low word is the command; the high word says where it came from.
    intptr_t ServeCommand(MessageCall& call);
    // The remote interface's update record applies to the object it names;
    // without one the message goes on to the canvas view.
    intptr_t ServeObjectUpdate(MessageCall& call);
    intptr_t ServeSceneCutEffects(MessageCall& call); // MainFrameSceneEffects.cpp
    intptr_t ServeRunMacro(MessageCall& call);
    // The remote take raises it before and lowers it after the take.
    void OnRemoteBusy(bool busy);
    // The new frame rate for every registered time window.
    void OnAnnounceFrameRate(float framesPerSecond);
    // The recall keypad's load steps: this main frame keeps no message
    // loaded beside the canvas, so each answers 0.
    static intptr_t NoKeypadLoad();
    // The keypad's clear sends the frame ID_KEYPAD_CLEAR, which nothing
    // serves; 0.
    intptr_t OnKeypadClear();
    // The save or load letter ('S' or 'L') of V 5 17: nothing is saved or
    // loaded by it; 0.
    static intptr_t OnSaveLoadLetter(int32_t letter);
    // UWM_COLOR_PICKER_DONE and UWM_CANVAS_BACKGROUND_COLOUR, for the colour
    // picker (FrameColourPicker.h).
    void OnColourPickerDone();
    void OnCanvasBackgroundColour(int32_t bgr);
    // The commands other threads send (RemoteCommandRows).
    int32_t RemoteTransferSceneToOutput();
    int32_t RemoteSwapOutput();
    int32_t RemoteOwnCommand(uint32_t id);
    // A command of the canvas document from a remote call: the plug-ins are
    // offered it first, then `run` (null: the document has no part of its
    // own) carries it out; 0, or the protocol's error without a document or
    // a taker.
    int32_t RemoteDocumentCommand(uint32_t id, void (CTimelineDoc::*run)());
    // UWM_REMOTE_CALL: runs the remote call's work; its answer.
    static intptr_t ServeRemoteCall(RemoteFrameCall* call);
    IOutputControl& Output() const;
    // After a profile load (MainFrameProfiles.cpp).
    void ReloadProfileSettings(IProfileWindow* window);
    void ReloadProfilePorts();
    static CTimelineDoc* Document();
    static CFrameBuffer* CurrentFrameBuffer();
    static CFrameBuffer* FrameBufferByNumber(int32_t number);
    static int32_t CurrentFrameBufferNumber();
    // The frame buffer a stop names: the numbered one, else the current one.
    static CFrameBuffer* StopTarget(int32_t number);
    // Whether `message` may run while a message load turns the loop (status
    // texts, flags and queries that change no message; a remote call says
    // so itself).
    static bool IsServedDuringLoad(uint32_t message, MessagePayload* payload);
    // Answers a message that arrived in the middle of a message load without
    // running it: logged, a waiting read request released, the busy answer
    // (0, or the protocol's busy code for a command; a remote call's own).
    static intptr_t RefuseDuringLoad(uint32_t message, MessagePayload* payload);

    // Window texts: through the window, or logged.
    void ShowStatusMessage(const QString& text);
    void SetStatusText(const QString& text, uint32_t colour);
    void ShowErrorMessage(const QString& text);
    void CloseErrorMessage();
    bool IsModalPromptOpen() const;
    void FireEventEx(int32_t id, int32_t frameBuffer);
    void RecordMacroLine(const QString& line);
    bool IsMacroExecuting() const;

    // Preference loading steps.
    bool AcceptResolution(int32_t width, int32_t height);
    void TakeResolution(int32_t oldWidth, int32_t oldHeight, int32_t width, int32_t height);
    void ApplyLoadedPreferences();
    // The window shows or hides the performance meter when
    // "SHOW_PERFORMANCE_METER" is no longer `before`.
    void FollowPerformanceMeter(int32_t before);
    static void ApplyProcessWidePreferences(const CPreferences& prefs);
    void ApplyMigratedRenderMode();

    // Open steps (MainFrameOpen.cpp).
    QString MessagePathFor(const QString& path) const;
    bool ResolveOpenPath(QString& path, int32_t& number, QString& fullPath, bool& numberInvalid);
    bool IsBusyForRead(CFrameBuffer* buffer, int32_t kind, bool hasOverlay);
    void RecordReadLine(const QString& path, const QString& fullPath, int32_t number, bool numberInvalid,
                        int32_t mode, bool append);
    // 1 read, 0 not; `error` receives a failure text to report.
    int32_t DispatchByKind(int32_t kind, int fileError, const QString& fullPath, bool pathGiven, int32_t number,
                           int32_t mode, bool append, QString* error, bool* macro);
    int32_t ReadMacroFile(const QString& fullPath);
    // The failure text of a file that could not be opened or is too short.
    static QString UnreadableText(int error, int32_t mode, const QString& path);
    void FinishRead(const QString& fullPath, int32_t& number, bool numberInvalid, int32_t mode, bool macro,
                    bool autoAdvance);
    // Whether the read appends to the play map, and whether a named read
    // advances the message-number bar (auto-advance, "AUTOINCREMENTONSAVE"
    // at first): a playlist's shift-read decides appending once (and under
    // automation never advances); otherwise Shift held appends, and with Shift
    // up a buffer with an overlay whose canvas scene manager is in its
    // add-scene mode appends without advancing.
    void DecideAppend(CFrameBuffer* buffer, bool hasOverlay, bool* append, bool* autoAdvance);
    void ReportOpenFailure(const QString& text);
    // After a read: the canvas's bitmap font is put back and, when there is
    // one, told to the open browser, the canvas view's text editing and the
    // document's views.
    void TellMessageFont(CTimelineDoc& document, IBrowserFrame* browser);
    static int32_t StepNumber(int32_t number, bool previous);
    bool MessageFolderLists(const QString& path, int32_t number) const;

    // Template steps (MainFrameTemplates.cpp).
    // The description message a template data message names: a name
    // without a folder is looked for in the custom "TEMPLATES" folder (when
    // one is set), then beside the data message, then in the message folder.
    QString TemplateDescriptionPath(const QString& name, const QString& dataPath) const;
    // The field parse's request for external data: armed on the first
    // marked field (false when the reason names no message), then each
    // marked field is added.
    bool ArmExternalRequest(IRemoteControl& remote, const CSceneGraph& scene, const QString& reason);
    // Sends the armed request and waits, serving messages, until the
    // external update arrives, another command ends the wait, it is
    // cancelled or the limit passes. True unless cancelled.
    bool RunExternalPrompt(IRemoteControl& remote);
    // One entry of the template-field list: a field object and, for an
    // object whose texture layers are linked one by one, one of them (the
    // handle its texture enumeration gives; null: the whole object). The
    // object is reached only while its node lives and still holds it.
    struct TemplateFieldEntry
    {
        CPrimitive* object = nullptr;
        CNode* node = nullptr;
        std::weak_ptr<LivenessToken> alive;
        void* handle = nullptr;
        // As the parse found them, for a field that is gone by the fill: it
        // still takes its value, so that the fields after it take theirs.
        bool marked = false;
        bool textWindow = false;
    };
    // How a fill types text: a single-byte field string, and whether
    // printable characters become what their keys type on the active
    // keyboard layout ("UNICODE ONLY" on a layout that is not English).
    struct FieldTyping
    {
        bool singleByte = false;
        bool keyStrokes = false;
    };
    void AddTemplateField(CPrimitive& field);
    // A field's name as the request for external data carries it: its
    // layer's link name, else its node's name.
    static QString TemplateFieldName(const TemplateFieldEntry& entry);
    bool IsTemplateFieldAlive(const TemplateFieldEntry& entry) const;
    // One field's value (MainFrameFieldValues.cpp): 0 or the remote error code.
    int32_t FillTemplateFields(const QString& text, int32_t mode, bool singleByte);
    int32_t ApplyFieldValue(const TemplateFieldEntry& entry, const QString& value, const FieldTyping& typing);
    int32_t ApplyTypedValue(CWindow2D& window, const QString& value, const FieldTyping& typing);
    // The characters typed for one character of a value: itself, or with
    // keyStrokes what its US key types on the active layout.
    QString TypedCharacters(char16_t character, const FieldTyping& typing);
    // One embedded command of a typed value: a colour or font key for what
    // is typed next, or the window's background image.
    int32_t RunTypedCommand(CWindow2D& window, const TypedFieldCommand& command);
    int32_t ApplyMediaValue(CPrimitive& media, const QString& value);
    int32_t ApplyTextureValue(CPrimitive& object, void* handle, const QString& value);

    // Data-link update steps (MainFrameDataLinks.cpp).
    intptr_t ServeUpdateDataLinks(MessageCall& call);
    void UpdateDataLinksCommand();
    CDataLinkConnection& DataLinks();
    // Whether a plug-in took the data-link update of `scene`.
    bool PluginsTakeDataLinkUpdate(CSceneGraph& scene);
    int32_t UpdatePrimitiveDataLinks(CPrimitive& primitive, const QString& nodeName);
    int32_t UpdateOwnDataLink(CPrimitive& primitive, const QString& nodeName);
    // A text window's linked regions, a movie's file, a 3D template's text.
    int32_t UpdateTextRegionLinks(CWindow2D& window);
    int32_t UpdateMovieLink(CMoviePrimitive& movie);
    int32_t UpdateTemplateLink(C3DTemplate& textTemplate, const QString& nodeName);
    // The scene of the play item with that id on any frame buffer; null when none holds it.
    static CSceneGraph* SceneOfPlayItem(int32_t itemId);
    int32_t UpdateTextureDataLinks(CPrimitive& primitive, const QString& nodeName);
    // The linked texture layers of a 3D character's three surfaces.
    int32_t UpdateCharacterTextureLinks(CCharacterPrimitive& character);

    // Object update steps (MainFrameObjectUpdates.cpp).
    // The scene an update names: "@name" a play item by file name, then by
    // name; "@" a frame buffer's active item; "*" or empty its current
    // scene; frame buffers are searched from the current one.
    static CSceneGraph* FindUpdateScene(const std::string& target);
    CPrimitive* UpdateField(CSceneGraph& scene, int32_t number) const;
    int32_t UpdateBitmap(CPrimitive& field, const QString& file);
    int32_t UpdateTexture(CPrimitive& field, const QString& file);
    int32_t UpdateObject(CPrimitive& field, const RemoteTextUpdate& update);

    // Transfer steps (MainFrameTransfer.cpp).
    // False when the output showed no frame of the take within the
    // transfer's time limit.
    bool WaitForSceneEnd(CSceneGraph* scene, CFrameBuffer& buffer, int64_t framesBefore);
    // Read-next in LIVE mode: the scene on air is played out and waited for.
    void WaitForScenePlayedOut(CFrameBuffer& buffer, CSceneGraph& scene);
    void LogEvent24Ignored(int32_t number);
    // The safe-title area centred on the canvas from its percentages.
    void CentreSafeTitle();
    // Loads and probes the time-code board the settings choose.
    void MakeTimecodeBoard();

    std::unique_ptr<CPreferences> m_preferences;
    std::unique_ptr<orvia::output::CPciTimecodeBoard> m_timecodeBoard;
    int32_t m_timecodeSource = kTimecodeInternal;
    bool m_dropFrame = false;
    std::unique_ptr<ROVUColorGradient> m_palettes;
    CLastMessageRead m_lastMessageRead;
    CRegistryStore& m_store;
    CS m_canvasStandard;
    SafeTitleArea m_safeTitle;
    bool m_bSafeTitle = false;
    bool m_quietMode = false;   // the legacy exchange's batch: no warning dialogs
    std::array<float, 2> m_safeTitleDefaultSize{};
    int32_t m_coordinateSpace = 0;
    std::array<bool, kDockingWindowCount> m_dockingFlags{};
    // The import dialog's options: centre, size to fit, the third box,
    // apply to background; [0] plain, [1] from the template bar.
    struct ImportOptions
    {
        int32_t center = 0;
        int32_t sizeToFit = 1;
        int32_t option3 = 0;
        int32_t applyToBackground = 0;
    };
    std::array<ImportOptions, 2> m_importOptions{};
    bool m_templateBarShown = false;
    std::unique_ptr<CHeadlessCanvasView> m_headlessView;
    std::unique_ptr<COutputControlDefaults> m_outputDefaults;

    // Read state.
    QString m_templateDataName;
    QString m_baseMessagePath;
    // The effects file of the read-effects bar (empty: none).
    QString m_readEffectsPath;
    // The font file map (BuildFontNameToFileMap).
    std::map<QString, QString> m_fontFiles;
    // The keyboard layouts: the active one, the US one once loaded, the
    // one from before the switch to English.
    QString m_activeLayout = QStringLiteral("us");
    QString m_layoutBeforeEnglish;
    bool m_englishLayoutOn = false;
    bool m_switchingLayout = false;
    std::unique_ptr<CXkbKeymap> m_englishKeymap;
    std::unique_ptr<CXkbKeymap> m_activeKeymap;
    // Warnings: automation's suppression and the frame's own skip flag.
    bool m_suppressWarnings = false;
    bool m_movieInvertAlphaDefault = false;
    uint8_t m_skipWarnings = 0;
    QString m_helpFile;
    // The default effect SetDefaultEffect chose (empty: none).
    QString m_defaultEffectPath;
    // The template description's name as the template data message gives it.
    QString m_templateDescriptionName;
    // The template-field list of the last field parse (the canvas scene's
    // fields, not owned); the field update walks it right after the parse.
    std::vector<TemplateFieldEntry> m_templateFields;
    // The mode remote field data is applied in after a read.
    int32_t m_remoteFieldMode = kFillAll;
    bool m_reading = false;
    bool m_outputFlag = false;
    std::atomic<bool> m_idleUpdatePending{false}; // a 0x363 post not yet handled
    int32_t m_remoteReplyTarget = kNoReplyTarget;
    bool m_inSentMessage = false;
    // Message loads running on the user-interface thread (MainFrameOpen.cpp);
    // OnMessage refuses what a turn of the loop in their middle would run.
    std::atomic<int32_t> m_messageLoads{0};
    std::atomic<int32_t> m_automationOpen{0}; // an automation open or read runs
    std::atomic<int32_t> m_openAsOption{0};   // that open's open-as option
    bool m_browserNoticeSuppressed = false;
    bool m_autoPlay = false;
    bool m_readNextBusy = false;
    int32_t m_readMarker = 0;
    std::atomic<int32_t> m_pendingAppend{0};
    bool m_automated = false;
    bool m_discardOnClose = false;
    std::atomic<int32_t> m_pending{0};
    std::atomic<int32_t> m_nextPlay{0};
    std::atomic<bool> m_remoteBusy{false};
    std::atomic<bool> m_keysFromRemote{false};
    // The wait for the external update: running, and its end asked for by a
    // cancel (true) or by the update's arrival (the remote side's state).
    std::atomic<bool> m_promptShowing{false};
    std::atomic<bool> m_promptCancelled{false};
    // The external update filled the marked fields: the wait ends as its OK.
    std::atomic<bool> m_externalUpdateArrived{false};
    uint32_t m_externalPromptLimitMs = kRemoteSendTimeoutMs;
    // The message folder's file names for one read-next search (lower case).
    mutable std::optional<std::vector<QString>> m_folderListing;
    mutable QString m_listedFolder;

    // The data-link update's connections, made at the first query; used
    // only under m_dataLinkLock, which an update holds throughout (an update
    // asked from another thread waits for the running one).
    std::unique_ptr<CDataLinkConnection> m_dataLinks;
    std::recursive_mutex m_dataLinkLock;

    // The custom font editors opened, in opening order.
    std::vector<std::unique_ptr<CCustomFontEditor>> m_fontEditors;

    // The clip each internal player channel was last given by a clip's load.
    CLoopingClipRecord m_loopingClips;

    // Last: destroyed first, so that no message reaches a half-destroyed frame.
    MessageReceiver m_receiver;
};

} // namespace orvia
