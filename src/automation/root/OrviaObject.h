#pragma once

// COrviaObject: the root of the automation object model. Every client gets
// one of its own (a D-Bus client from the server's CreateObject, the macro
// engine as its named item "Orvia", each plug-in its own) and reaches
// everything else through its members, 141 of them in the order that gives
// their ids (OrviaObjectMap.cpp). The object keeps almost no state: its
// context text (who made it: "::", or a creator's name followed by "::")
// and the last XML update error; its members act on the application through
// IRootObjectHost and on the process-wide switches.
//
// Members not built yet answer their empty result (0, FALSE, an empty text,
// null or VT_EMPTY); the table names, beside each, the work that builds it.

#include "platform/dispatch/DispatchCall.h"
#include "platform/dispatch/DispatchObject.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace orvia::automation {

struct CustomFrameRequest;

// Whether a settings key stays under the application's key: no absolute
// path, no hive name, no ".." part.
bool RegistryKeyStaysInside(const QString& key);

// Whether the process `pid` runs as this process's user.
bool ProcessBelongsToThisUser(int32_t pid);

class COrviaObject : public CDispatchObject
{
public:
    COrviaObject();

    static constexpr int kMemberCount = 141;
    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "COrviaObject"; }

    // The context setter: `creator` trimmed, with "::" appended unless it
    // already ends with it.
    void SetContext(const QString& creator);
    QString GetContext() const { return m_context; }
    // The bus connection of the automation server's client this object was
    // made for (empty inside the process): the playlist lock ids it hands
    // out belong to that client.
    void SetBusClient(const QString& client) { m_busClient = client; }
    const QString& BusClient() const { return m_busClient; }

    // ---- named properties, switches and logs (OrviaObjectProperties.cpp) ----
    Variant GetProperty(const QByteArray& name);
    void SetProperty(const QByteArray& name, const Variant& value);
    bool GetUnicodeOnly();
    void SetUnicodeOnly(int32_t value);
    bool GetComplexScripting();
    void SetComplexScripting(int32_t value);
    bool GetDigitSubstitution();
    void SetDigitSubstitution(int32_t value);
    bool GetRTLMode();
    void SetRTLMode(int32_t value);
    bool GetLoggingMode();
    void SetLoggingMode(bool on);
    QString LogFile(const Variant& options);
    bool LogCaseMessage(int32_t level, const QByteArray& channel, const QByteArray& message);
    bool GetSupportEmbeddedCommands();
    void SetSupportEmbeddedCommands(int32_t value);
    int32_t GetVLOrderScheme();
    void SetVLOrderScheme(int32_t scheme);
    void SetTouchMode(bool liftOff);
    Variant GetLastCGRead();

    // ---- status, reading and the last message read (OrviaObjectReading.cpp) ----
    void SetStatus(const QString& text);
    void Read(const Variant& message, const Variant& options);
    void ReadNext();
    void ReadPrev();
    void SetLastCGRead(const Variant& value);
    // A message of the legacy format read into the active canvas view by
    // the legacy translator, the canvas cleared first; the font folder is
    // taken when it is text. FALSE (nothing cleared) without an active
    // canvas view or without a translator.
    bool ReadVaranox(const QString& message, const Variant& fontFolder);

    // ---- opening files (OrviaObjectOpening.cpp) ----
    // Opens `path` (the Open dialog when empty); a path that does not open
    // is the script error 0xA104.
    void Open(const QString& path, const Variant& openAs);
    // The file the user picks; empty when cancelled.
    QString FileSelect(const Variant& filter, const Variant& options);
    // Closes the first child window of the main window's child-window area
    // whose title is `caption` (letter case aside); nothing when none is.
    void CloseWindow(const QString& caption);

    // ---- recording and saving the canvas (OrviaObjectRecording.cpp) ----
    // The canvas of the active canvas view's document recorded as its
    // message, and under its alternate name.
    void Record();
    void AltRecord();
    // Records what the file type names ("TemplateData", "SceneTree",
    // "AllText", "Cursor", "CurrentRow", letter case and blanks aside;
    // anything else, or a value that is no text, the record dialog);
    // whether it recorded. The options are only logged.
    bool CtrlRecord(const Variant& fileType, const Variant& options);
    // The canvas saved to the path a text value names; nothing for another value.
    void SaveAs(const Variant& pathAndFile);
    // The canvas saved with the frames `start` to `end` of its current
    // scene (integers that are not negative count; each is kept within the
    // scene, the end not before the start).
    void SaveAsRange(const Variant& pathAndFile, const Variant& start, const Variant& end);

    // ---- waits (OrviaObjectWait.cpp) ----
    // Waits `frames` frames of the active canvas view (0: until the
    // application is idle for input; below 0: also while a modal dialog is
    // open); nothing without an active canvas view.
    void Wait(int16_t frames);

    // ---- frame buffers (OrviaObjectFrameBuffers.cpp) ----
    // A new frame-buffer proxy for frame buffer `number`, the caller's
    // reference; null when there is no such frame buffer.
    CDispatchObject* FrameBuffer(int32_t number);
    // A new scene proxy of the play item with the id `index`: on the
    // current frame buffer, else on frame buffers 0 to 4; null when none.
    CDispatchObject* GetScene(int32_t index);

    // ---- messages and message data (OrviaObjectMessages.cpp) ----
    // The number the message-number bar shows, and a new current number
    // (outside 0 to 99999999 it becomes 0).
    int32_t GetMessage();
    void SetMessage(int32_t number);
    // The message folder, and the folder of a kind ("messages" as "MESSAGES").
    Variant GetMessagePath();
    Variant GetDefaultPath(const QString& kind);
    // A new folder for a kind (the message folder): a value that is not
    // text, or empty text, keeps the folder; nothing without a main window.
    void SetMessagePath(const Variant& path);
    void SetDefaultPath(const QString& kind, const Variant& path);
    // The canvas document's message-reset flag; TRUE without a document.
    bool GetMessageReset();
    void SetMessageReset(bool on);
    // The type of stored message `number`: 0 own format, 5 structured
    // storage, -1 unknown, unreadable or without a canvas document.
    int32_t MessageType(int32_t number);
    QString GetMessageGUID();
    void SetMessageGUID(const QString& guid);
    // The canvas as a message data block (the cached data unless `options`
    // is a boolean True); empty without a canvas document.
    Variant GetMessageData(const Variant& options);
    // The canvas stored afresh as a block into the file; false on any failure.
    bool WriteMessageData(const QString& path);
    // Messages addressed by name: whether that is on, the name the message
    // bar shows (without ".orv"), a new current number or name, and the bar
    // moved to the next or the previous message file.
    bool GetUseAlphanumericMessaging();
    void SetUseAlphanumericMessaging(bool on);
    Variant GetAlphanumericMessage();
    void SetAlphanumericMessage(const Variant& value);
    void NextAlphanumericMessage();
    void PrevAlphanumericMessage();
    // Loads the canvas from a block; an empty value clears the output. A
    // block that is damaged or falls short of its length loads nothing.
    void SetMessageData(const Variant& messageData, const Variant& messageGuid);

    // ---- output channels (OrviaObjectOutputs.cpp, OrviaObjectDrawList.cpp) ----
    // The current frame buffer (0 without a document); a new one, 1 to 4
    // only, chosen through the main frame.
    int32_t GetActiveFrameBuffer();
    void SetActiveFrameBuffer(int32_t number);
    // Output channels: frame buffers 0 to 7 on air, 3D or 3D left (a stereo
    // pair once, a preview never).
    int32_t GetFrameBuffers();
    // A new scene proxy of the scene frame buffer `number` shows; null without one.
    CDispatchObject* FrameBufferScene(int32_t number);
    // The pause released on every output; whether any was.
    bool ReleasePause();
    // Whether the first virtual output (of frame buffers 1 up) is shown, and
    // showing or hiding it; FALSE and nothing without one.
    bool GetVirtualOutputState();
    void SetVirtualOutputState(bool shown);
    bool FrameBufferPlaying(int32_t number);
    bool FrameBufferPlayingHw(int32_t number);
    // The next frame of a buffer playing on its hardware; -1 at once otherwise.
    int32_t WaitForNextFrame(int32_t number);
    // One keyer switch ("Keyer", "KeyEnable", "ShapeEnable", "AncillaryData",
    // matched as a prefix) of channel 1 to 4; true when the buffer took it.
    bool SetupChannel(int32_t channel, const QByteArray& parameter, int32_t value);
    // GPI input 1 to 64 triggered; GPO outputs driven (the count started).
    bool TriggerGPI(int32_t number);
    int32_t TriggerGPO(const Variant& outputs, const Variant& mode);
    bool IsDeviceAvailable(const QByteArray& name);
    // The overlay drawing list of the canvas replaced by a record stream.
    void DrawList(const Variant& stream);
    // The stereo camera defaults new cameras take.
    float GetConvergence();
    void SetConvergence(float value);
    float GetInterocularDistance();
    void SetInterocularDistance(float value);
    // The alternate property manager: the current play item's of frame
    // buffer `frameBuffer`, cleared for the current frame buffer or -1.
    void SetPropertyManager(int32_t frameBuffer);
    // The active canvas view's picture to the current frame buffer (the
    // number is not used).
    void TransferView(int32_t frameBuffer);
    // The main frame's frame rate; a new one for the main frame (above 0
    // only) and for the active canvas view (any value, to 4 decimals).
    float GetFrameRate();
    void SetFrameRate(float framesPerSecond);

    // ---- boards around the outputs (OrviaObjectHardware.cpp) ----
    // The hardware configuration sheet (the options are only logged).
    void ConfigureHw(const Variant& options);
    // A command text to the older SD board `board`; true when it took it all.
    bool ExecuteLECommand(const QByteArray& command, int32_t board);
    // A new video-capture object over the system's SD board controller.
    CDispatchObject* VideoCapture();
    // A new object of the main frame's preference store.
    CDispatchObject* Preferences();
    // A new image object over no primitive; null when none can be made.
    CDispatchObject* Image();
    // A new object of the user's browser data sources.
    CDispatchObject* Browsers();

    // ---- the asset browser window (OrviaObjectBrowserWindow.cpp) ----
    // The data source names the open browser's font and message lists show;
    // empty without a main window, browser window or document.
    QString FontBrowser();
    QString MessageBrowser();
    // Makes sure the browser window shows a data source (a text, else the
    // main frame's defaults): opened by the "New browser" command when it
    // does not, its lists switched to a named one. FALSE without a main
    // window or when no browser could be opened.
    bool OpenBrowser(const Variant& dataSource);

    // ---- the HTML view (OrviaObjectHtmlBrowser.cpp) ----
    // Shows a page in the shared HTML document's window (opened when there
    // is none); nothing without a main window or for a refused address.
    void ShowInBrowser(const QString& url);

    // ---- texture sources of plug-ins (OrviaObjectTextureSources.cpp) ----
    // The source of the plug-in whose OnInitialize runs; false outside one
    // or when it has one already.
    bool CreateTextureSource(const QString& name, const Variant& parameters);
    void InputTextureNames(const QString& sourceName, const QString& input, const Variant& names);
    // One property ("MaxTextures", a flag, "DisplayName"); false for another
    // name or an unknown source.
    bool SetTextureSourceProperty(const QString& sourceName, const QString& property, const Variant& value);

    // A new active canvas proxy on the application's canvas view; null
    // without one.
    CDispatchObject* GetActiveCanvas();
    // A new OpenGL proxy for context type -1 (the thread's current type), 1
    // (the renderer hardware) or 2 (the host driver); null for another type.
    CDispatchObject* GetGL(int32_t contextType);

    // ---- serialised data records (OrviaObjectSerialized.cpp) ----
    // One record appended to the file (or to the clipboard's scene data,
    // "CLIPBOARD"); with a key the caller's array holds the enciphered bytes
    // afterwards. A key text longer than 8 characters writes nothing.
    bool SaveSerialized(const QString& fileName, const QString& guid, Variant& data, const Variant& key);
    // The last record of the GUID as a byte array into *data.
    bool GetSerialized(const QString& fileName, const QString& guid, const Variant& data, const Variant& key);
    // -1 when the file holds a record of the GUID, else 0.
    int32_t HasSerialized(const QString& fileName, const QString& guid);

    // ---- the playlist lock (OrviaObjectPlaylistLock.cpp) ----
    int32_t GetNextIDForCS();
    bool AcquirePlaylistCS(int32_t id);
    int32_t ReleasePlaylistCS();
    int32_t GetPlaylistLock();

    // ---- client, version, errors, logs, settings (OrviaObjectClient.cpp) ----
    // 0 before the main frame exists, 1 while it has no canvas view, 3 after.
    int32_t StartUpStatus();
    int32_t ServerProcess();
    // A new version object, the caller's reference.
    CDispatchObject* Version();
    // An error value's code, any other value as a 32-bit integer; 0 when it
    // cannot be converted.
    int32_t TranslateError(const Variant& value);
    // `message` on the channel of the context text without its colons
    // ("Plugin" when that leaves nothing).
    bool LogMessage(const QByteArray& message, int32_t level);
    // A value of section `key` under the application's key: an integer for
    // an integer default, else text. A key that would leave the
    // application's key (an absolute path, "..") reads the default and
    // writes nothing.
    Variant GetRegistry(const QString& key, const QString& valueName, const Variant& defaultValue);
    void SetRegistry(const QString& key, const QString& valueName, const Variant& value);

    // ---- remote commands and macros (OrviaObjectRemote.cpp) ----
    // One remote command (CR LF added) run as a command from automation: no
    // reply on any port. 0 or the protocol's error code.
    int32_t VLCommand(const QByteArray& command);
    int32_t VLCommandUnicode(const Variant& command);
    // The text sent unchanged on the port "VLTransmit Port" names; false
    // for an empty text or when no connection took it.
    bool VLTransmit(const QByteArray& text);
    // The macro run now (its result), or, while a macro runs, queued to run
    // after it (nonzero when queued).
    int32_t ExecuteMacro(const QString& macro);
    // The "onRead Macro" of the scene on air run as ExecuteMacro runs it;
    // 0xA001F20D when there is none.
    int32_t ExecuteEmbeddedMacro();

    // ---- plug-ins (OrviaObjectPlugins.cpp) ----
    // The plug-in collection; for a text, the plug-in of that name or
    // position (null when none); a reference is followed to its value.
    CDispatchObject* Plugins(const Variant& name);
    // A menu command of the plug-in whose OnInitialize runs: 0 when
    // registered (and outside an OnInitialize, where nothing happens), -1
    // when refused.
    int32_t RegisterMenuItem(const QString& name, const QString& context, const QString& method);

    // ---- the controlling client and the modes (OrviaObjectModes.cpp) ----
    bool GetAdvancedMode();
    // True switches to advanced mode; false does nothing (the user ends it).
    void SetAdvancedMode(bool on);
    bool GetAdvancedModeSave();
    // Advanced mode with the back-picture file (BackPicture.h) behind the
    // canvas when it is one; the canvas is redrawn either way.
    void RunAdvancedMode(const QString& backFile);
    void SetClientHWND(int32_t window);
    // Watches the process of this user whose id is `pid`; false for
    // another user's process or one that cannot be watched.
    bool ClientProcess(int32_t pid);
    void SetForeground();
    bool ActivateFrame(const QString& caption);
    // The window number of the custom frame titled `request.caption`, opened
    // (hosting the control `request.progId`, within the size limits) when
    // none is open; 0 when none can be opened.
    int32_t MDIFrame(const CustomFrameRequest& request);
    // The control hosted in the custom frame of window number `window`,
    // when it was opened for this object's caller (a client of the
    // automation server by its bus connection, any other by the context
    // text); null otherwise.
    CDispatchObject* MDIFrameControl(int32_t window);
    // The basic-mode canvas `width` x `height` in the canvas format
    // `formatWidth` x `formatHeight` with the pixel aspect `pixelAspect` (a
    // real number; anything else, or editing-system mode, keeps the format).
    void BasicModeSize(int32_t width, int32_t height, int32_t formatWidth, int32_t formatHeight,
                       const Variant& pixelAspect);

    // ---- the data provider's parameters (OrviaObjectParameters.cpp) ----
    // A parameter-list object over the application's list, over a new
    // empty list, and a parameter object over a new parameter; null
    // without the data-provider library (or the list it cannot make).
    CDispatchObject* GetParameterList();
    CDispatchObject* NewParameterList();
    CDispatchObject* NewParameter();

    // ---- fonts, keys and diagnostics (OrviaObjectFonts.cpp) ----
    void FontKey(const QString& key);
    // "Ctrl" and a number at the end: 1 to 9 colour keys 1 to 9; with
    // "Shift" 0 to 7 colour keys 10 to 17; anything else nothing.
    void ColorKey(const QString& key);
    // The font box's names joined by ",".
    QString FontNames();
    // The main frame's font bar and palette objects; null without them.
    CDispatchObject* FontBar();
    CDispatchObject* Palettes();
    // The faces a font file adds for this run (0 when none); nonzero when
    // a file added so was taken away again.
    int32_t InstallFont(const Variant& path);
    int32_t UninstallFont(const Variant& path);
    bool MemoryDiagnostic(const Variant& diagnostic, const Variant& argument);
    void GenerateMemoryReport();

    // ---- template update from XML (OrviaObjectXmlUpdate.cpp) ----
    // Source 1: the XML text itself, 2: a file (a local path or "file://"
    // address); any other source or a value that is no text 0x80004001. 0
    // when the update succeeded, else the parser's or the job's code.
    int32_t XMLUpdate(int32_t source, const Variant& parameter);
    int32_t XMLError();
    QString XMLErrorString();

    // ---- registrations of plug-ins (OrviaObjectRegistrations.cpp) ----
    // 0 when the class was registered, -1 when its name was taken.
    int32_t RegisterObject(const QString& name);
    int32_t RegisterObjectEventHandler(const QString& objectName, int32_t event, const QString& method);
    // A namespace without "::" is the context text's (a plug-in's "Name::"
    // gives "Name::Colors" for "Colors"). A mask that is no text or list of
    // texts raises "Unable to parse primitive mask".
    int32_t RegisterObjectProperty(const QString& nameSpace, const QString& property, int32_t type,
                                   const QString& defaultValue, const Variant& primitiveMask,
                                   const QString& valueSpecifics);
    int32_t RegisterObjectPropertyEditor(const QString& nameSpace, const QString& progId, const Variant& primitiveMask);
    void UnregisterAll();
    int32_t NamespaceCount();
    // The namespace at `index` of the registry; null without a registry or
    // past the count.
    CDispatchObject* Namespace(int32_t index);
    // A custom-properties object of a registered object class; null without
    // a registry or such a class.
    CDispatchObject* CustomProperties(const QString& objectClass);
    // A file kind of a plug-in (by its ProgID, else the one whose
    // OnInitialize runs) added to the export's table of file kinds; FALSE
    // without a plug-in or table, or when the table refused it.
    bool RegisterFileType(const QString& extension, const QString& description, const QString& progId);

    // ---- playlists (OrviaObjectPlaylists.cpp) ----
    // The open playlist of that path (letter case aside) brought forward, or
    // the file opened; null when it does not open.
    CDispatchObject* OpenPlaylist(const QString& name);
    // The first open playlist, else a new one.
    CDispatchObject* ActivePlaylist();
    // A new playlist (the open one is stopped and closed first).
    CDispatchObject* CreatePlaylist();
    // The open playlist of that moniker, else (with a definition) a new
    // custom playlist of it.
    CDispatchObject* CreateCustomPlaylist(const QString& moniker, const QString& definition, const Variant& unused);
    bool PlayListPlaying();

    // ---- what the scene uses (OrviaObjectComponents.cpp) ----
    // The current scene's texts of a component kind, each followed by a tab;
    // empty for a kind that is none of 2, 3, 4, 5, 6, 10, 15.
    QString GetComponents(int32_t kind);
    bool GetFileSaveAddsToBrowser();
    void SetFileSaveAddsToBrowser(bool on);
    void SetCGPlugin(const Variant& plugin);

    // ---- the Config menu and input languages (OrviaObjectConfigure.cpp) ----
    // A Config menu command by its text ("&" marks aside) or position: the
    // command's result; 0x80004003 without the menu, 0x80070057 for no
    // such item, a separator or a value of another kind.
    int32_t ConfigureMenu(const Variant& item);
    // 1 when the main window processed the input language change, else 0.
    int32_t InputLangChange(int32_t charSet, int32_t localeId);

protected:
    ~COrviaObject() override;
    void OnFinalRelease() override;

private:
    // Who a custom frame opened by this object belongs to (MDIFrame).
    QString FrameOwner() const;
    // The key text of a SaveSerialized or GetSerialized key argument: a
    // text, or (for a save) True for the key of the plug-in whose ProgID is
    // the context text.
    QByteArray SerializedKeyText(const Variant& key, bool pluginKeyAllowed) const;
    int32_t RunOrDeferMacro(const QString& macro);
    QString QualifiedNamespace(const QString& name) const;
    // A name given: the open playlist of that path (empty: the first);
    // null: none of the open ones. Else the name opened.
    CDispatchObject* FindOrOpenPlaylist(const QString* name);

    QString m_context;
    QString m_busClient;
    QString m_xmlErrorText;
    int32_t m_xmlErrorCode = 0;
};

} // namespace orvia::automation
