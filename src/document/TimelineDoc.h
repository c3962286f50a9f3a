#pragma once

// CTimelineDoc: the canvas document, the one open graphic message. It owns
// the undo history and the frame-buffer manager (every output channel and
// the scene each one shows), keeps the selection of each scene (its current
// node and its timeline set), the selected keyframe channels, the message
// number and the modified state, and sends the change notifications (hints,
// CanvasHints.h) that keep every view in step.
//
// It is the scene's document (orvia::ISceneDocument) and the undo history's
// host (orvia::IUndoHost). The application publishes the open canvas
// document as three services: Service<CTimelineDoc>() for the folders after
// this one (views, remote control, automation, ...), and the two interfaces
// for the scene and for compound undo lists; it withdraws all three before
// the document closes.
//
// User-interface thread only, except IsUpdateSuspended. Notifications sent
// from another thread, or while updates are suspended, are dropped (the
// senders re-send them from the user-interface thread).

#include "document/EraseSelection.h"
#include "document/SceneRecords.h"
#include "document/commands/CommandMap.h"
#include "document/undo/UndoHost.h"
#include "objects2d/ports/ClockNameCounter.h"
#include "objects2d/ports/SceneBackground.h"
#include "platform/messaging/MessageMap.h"
#include "platform/messaging/MessageReceiver.h"
#include "scene/ports/CanvasViewRoles.h"
#include "scene/ports/SceneDocument.h"
#include "scene/ports/SceneEditorServices.h"
#include "text/engine2d/EngineTypes.h"
#include "text/engine2d/effectparams/EFFPAR.h"

#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

class C2DObjectPrimitive;
class CGL;
class CArchive;
class CCustomPrimitive;
class CCustomPrimitiveArray;
class CDocumentOutputLink;
class CITVElementList;
class CRecentFileList;
class CFile;
class CToggleFile;
class CException;
class CNode;
class CNodeList;
class CPrimitive;
class CSceneGraph;
class CUndoList;
class CWindow2D;
class BitmapFontRecord;

namespace orvia {
struct EraseDialogSetup;
struct RecordChoice;
struct SaveAsChoice;
class CSceneManager;
class IAllScenesView;
class IDocumentFrame;
class IDocumentView;
class IGLResource;
class IOutputChannelControl;
class CPlayItem;
class IStyleView;
class ICurrentStyle;
class IITVElement;
class LivenessToken;
class IFrameBufferManager;
class IMessageFrame;
class ISceneOutput;
struct Image;
class MessageFrameDefaults;
struct MessageEntry;
} // namespace orvia

class CTimelineDoc : public orvia::ISceneDocument,
                     public orvia::IUndoHost,
                     public orvia::IClockNameCounter,
                     public orvia::ICanvasViewOwner,
                     public orvia::IStyleWindowPoster,
                     public orvia::ISceneBackgroundSource
{
public:
    static constexpr uint32_t kFileVersion = 17;
    // Serialisation states.
    static constexpr int32_t kSerialIdle = 0;
    static constexpr int32_t kSerialNew = 1;
    static constexpr int32_t kSerialReading = 2;
    static constexpr int32_t kSerialRead = 3;
    static constexpr int32_t kSerialWriting = 4;
    static constexpr int32_t kSerialDone = 5;

    // Takes the frame-buffer manager (null: one without channels).
    explicit CTimelineDoc(std::unique_ptr<orvia::IFrameBufferManager> frameBuffers = nullptr);
    ~CTimelineDoc() override;
    CTimelineDoc(const CTimelineDoc&) = delete;
    CTimelineDoc& operator=(const CTimelineDoc&) = delete;

    // Canvas documents alive in the process.
    static int LiveCount();

    // A new canvas; refused ("File open failed!\nA scene is already open.")
    // while another canvas document exists.
    bool OnNewDocument();
    // Closes the canvas: the canvas view's clock dialog closes; with its
    // context current every output's play threads stop and its scenes are
    // cleared (on air first, then the canvas; hint 17 for the current
    // output); the remote control forgets its tracked plays; every channel
    // stops; an open template-update view takes the focus again; the GL
    // resource is released, the media objects deleted and the host context
    // let go; the history is dropped and the views forgotten.
    void OnCloseDocument();
    // Every output's play threads (on air and canvas side) end, and those
    // that were still busy are waited for, so that nothing renders through
    // the views and windows that go after this; the scenes stay.
    void EndEveryOutputsPlay();

    // ---- access ----
    orvia::IFrameBufferManager* GetFrameBufferMgr() const { return m_frameBuffers.get(); }
    // The document as its outputs reach it (attached to a CFrameBufferMgr).
    CDocumentOutputLink* GetOutputLink() const { return m_outputLink.get(); }
    orvia::ISceneOutput* GetFrameBuffer() const;
    int32_t GetFrameBufferNumber() const;
    CSceneGraph* GetCurrentScene() override;
    CUndoList& GetUndoList() { return *m_undo; }
    int32_t GetSerializationState() const { return m_serialState; }
    bool IsModified() const { return m_modified; }
    // The modified flag of one scene's message (null: the current scene).
    bool IsSceneModified(CSceneGraph* scene = nullptr);
    int32_t GetMessageNumber() const { return m_messageNumber; }
    // The GUID of the scene a script last selected by its GUID.
    const QString& GetSelectedSceneGUID() const { return m_selectedSceneGuid; }
    void SetSelectedSceneGUID(const QString& guid) { m_selectedSceneGuid = guid; }
    // Numbers run 0 to 99,999,999; others store 0 and answer false. Unless
    // messages are named, the description becomes the number; the
    // message-number bar shows it.
    bool SetMessageNumber(int32_t number);
    // The operator typed into the message-number bar: a number (or, in
    // naming mode, a name) for the next record. The record command then
    // records the macro line "Orvia.Message %d" first.
    void OnMessageNumberTyped(const QString& text);
    bool WasMessageNumberTyped() const { return m_numberTyped; }
    // A script line of a read of the current message has been recorded.
    void ClearMessageNumberTyped() { m_numberTyped = false; }

    // ---- message file (TimelineDocMessageFile.cpp, docs/formats/message-file.md) ----
    // The message record of a scene (null: the current scene), made on first use.
    orvia::MessageEntry& GetMessageEntry(CSceneGraph* scene = nullptr);
    // The records kept for scenes (message records, modified flags, current
    // nodes): those of the scenes alive that the document has worked on, and
    // the message record of no scene.
    std::size_t SceneRecordCount() const;
    // The next Serialize works on this entry's scene instead of the current one.
    void SetTargetEntry(CSceneGraph* scene) { m_targetScene = scene; }
    // The whole file: the message body, then the embedded FBX scenes.
    void Serialize(CArchive& ar);
    // The message body (or the keyframe body while the timeline-only flag is set).
    void SerializeMessage(CArchive& ar);
    // The keyframe-file body (TimelineDocKeyframes.cpp).
    void SerializeTimeline(CArchive& ar);
    // The background record; 1 when a background was written or read.
    int32_t SerializeBackground(CArchive& ar);
    CCustomPrimitiveArray& GetCustomPrimitives() { return *m_customPrimitives; }
    // ---- custom objects (TimelineDocCustomObjects.cpp) ----
    // The object at the index; null out of range or for an empty slot.
    CCustomPrimitive* GetCustomPrimitive(int32_t index) const;
    // The first object of the id; null for none.
    CCustomPrimitive* FindCustomPrimitive(int32_t id) const;
    // The first object of the id is destroyed and leaves the array.
    bool RemoveCustomPrimitive(int32_t id);
    // The objects held (empty slots not counted); `slots` takes the array's size.
    std::size_t CountCustomPrimitives(std::size_t* slots = nullptr) const;
    // Appends the object under the next id and raises its created event; the id.
    int32_t AddCustomPrimitive(std::unique_ptr<CCustomPrimitive> object);
    // The canvas view updates: every object's update event.
    void UpdateCustomPrimitives();
    int32_t GetPreloadFrames() const { return m_preloadFrames; }
    // The writer version stored with every save ("%s (%s)").
    const QString& GetWriterVersion() const { return m_writerVersion; }
    void SetWriterVersion(const QString& text) { m_writerVersion = text; }
    bool IsLoadingFlagSet() const { return m_loadingFlag; }
    void SetTimelineOnly(bool on) { m_timelineOnly = on; }
    // The main frame's answers (the installed service, else the defaults).
    orvia::IMessageFrame& Frame() const;

    // ---- by path (TimelineDocFiles.cpp) ----
    // Reads / writes a message file; throw the archive's and file's
    // exceptions. Writing goes to a temporary file in the same folder that
    // is synced and renamed over the path: a failing save leaves the old
    // file as it was.
    void ReadMessageFile(const QString& path);
    void WriteMessageFile(const QString& path);
    // WriteMessageFile with the failure reported; false when it failed.
    // Program events 1 (before) and 2 (after a save that worked) go out
    // with the current channel's number.
    bool SaveMessage(const QString& path);
    // Program events of the open and save paths (to plug-ins and
    // automation clients, through the IPluginEvents service).
    static constexpr int32_t kEventSaving = 1;
    static constexpr int32_t kEventSaved = 2;
    static constexpr int32_t kEventOpening = 3;
    static constexpr int32_t kEventOpened = 4;
    static constexpr int32_t kEventOpenFailed = 5;
    static constexpr int32_t kEventNodesCopied = 19;   // the selection went to the clipboard
    static void FireProgramEvent(int32_t event, int32_t frameBuffer);
    // Opens the message into the scene (null: the current one). A file
    // that cannot be read is reported and the canvas is put back as it was.
    // Program event 3 goes out before the read, 4 after it worked, 5 after
    // it failed.
    bool OpenMessage(const QString& path, CSceneGraph* scene = nullptr);
    // The scene an open without a given scene reads into: the current one;
    // when the current channel's canvas holds none, a scene added to it.
    CSceneGraph* OpenTargetScene();
    // The error text of a failed open or save (shown by ReportLoadError).
    QString LoadErrorText(const QString& path, const CException* error, bool saving) const;
    void ReportLoadError(const QString& path, const CException* error, bool saving);
    bool CheckSavePath(const QString& path);
    bool SaveToPath(const QString& path, bool skipCheck);
    // mode 0 saved, 1 recorded, 2 no browser entry. With the preference
    // "AUTOBROWSERSAVE" on, the asset browser (a service) gets the file with
    // a thumbnail of the current frame, or of the scene's preview frame while
    // "Show Preview Frame" is on.
    void OnMessageSaved(const QString& path, int32_t mode, bool rename);
    // The thumbnail of the current message at `frame` (-1: the canvas's
    // current frame), drawn through the current frame buffer; false when it
    // cannot be drawn.
    bool RenderThumbnail(orvia::Image* thumbnail, int32_t frame = -1);
    // The browser's thumbnail of the message at `path`: unless `skipSave`,
    // the message is saved there first (with `saveFirst` after the save
    // checks; `saved` tells whether that save happened) and the document
    // named after it; then the thumbnail is drawn.
    bool SaveBrowserThumbnail(const QString& path, bool saveFirst, bool* saved, bool skipSave,
                              orvia::Image* thumbnail);
    // The canvas written as the template data message it was read from (the
    // template data recorder service) into the message file; "Template Data
    // Message did not save properly" and false when it was refused.
    bool SaveTemplateDataMessage();
    // The template the canvas message was read through; empty for none.
    QString GetTemplateName() const;
    // Flags: 8 the record dialog, 16 the alternate record.
    static constexpr uint32_t kRecordDialog = 8;
    static constexpr uint32_t kRecordAlternate = 16;
    bool Record(uint32_t flags);

    // ---- Save, Save As, the close prompt, the record dialog (TimelineDocSave.cpp) ----
    // Save: to the display name, or Save As for an untitled document.
    bool OnFileSave();
    // Save As through the dialog service: a message (".orv" added when the
    // name has none), a scene effects file, or an image or movie export of
    // the chosen frames (export/AnimationExporter.h).
    bool OnFileSaveAs();
    // The export of Save As: the current scene drawn through the current
    // frame buffer; "Cannot save animation" when it fails.
    bool ExportAnimation(const orvia::SaveAsChoice& choice);
    // With a path: saved there (and named after it with `replace`); without: Save As.
    bool DoSaveW(const QString& path, bool replace);
    // Save to the display name, or Save As when that file cannot be written.
    bool DoFileSave();
    // The close prompt: a modified document asks to be saved (Yes, No,
    // Cancel); false when cancelled or when the save failed.
    bool SaveModified();
    // The record dialog's targets.
    static constexpr int32_t kRecordKeyframes = 3;
    static constexpr int32_t kRecordEffects = 4;
    static constexpr int32_t kRecordClip = 5;
    static constexpr int32_t kRecordPlaylist = 9;
    static constexpr int32_t kRecordSceneTree = 10;
    static constexpr int32_t kRecordTemplateData = 19;
    static constexpr int32_t kRecordDefaultEffects = 20;
    static constexpr int32_t kRecordMessageWithOptions = 21;
    // Runs the record dialog for the message file `path`; true when the
    // chosen target was written.
    bool RecordSpecial(bool alternate, const QString& path);
    // The record path: the message file that automation's records name;
    // empty until one is set.
    const QString& GetRecordPath() const { return m_recordPath; }
    void SetRecordPath(const QString& path) { m_recordPath = path; }
    // The selected text window's text (0 all of it, 1 from the caret to the
    // end, 2 the caret's row) recorded as a text file named after the record
    // path with ".txt" for its extension, so that the stored message stays
    // as it was; false when nothing was recorded.
    bool RecordTextSelection(int32_t mode);
    const QString& GetMessageFile() const { return m_messageFile; }
    void SetMessageFile(const QString& path) { m_messageFile = path; }
    const QString& GetDisplayName() const { return m_displayName; }
    void SetDisplayName(const QString& name) { m_displayName = name; }
    bool IsMessageNumberValid() const { return m_messageNumberValid; }
    // Whether the saving flag is up (one SaveToPath runs).
    bool IsSaving() const { return m_saving; }

    // Reads a message from an already open file (rewound first); with
    // `erase` as a full open of this document, the canvas erased first
    // (EraseCanvas, kind 28) unless `name` is the document's display name.
    // `name`, when given, becomes the display name. False for a null file
    // or a file that cannot be read (reported).
    bool ReadFromFile(CFile* file, bool erase, const QString* name);
    // The toggle between two messages: the current message goes into a
    // fresh in-memory toggle file; with `second`, the canvas is erased and
    // the two toggle files exchange contents; then the toggle file is read
    // back into the canvas. The document keeps its path and display name.
    bool SwapWithToggleFile(CToggleFile* second);
    CToggleFile* GetToggleFile() const { return m_toggleFile.get(); }

    // ---- the erase command (TimelineDocEraseSelect.cpp) ----
    // The erase dialog's choice of the last Erase (at first the scene with
    // its objects, persistent timers and background).
    const orvia::CEraseSelection& GetEraseSelection() const { return m_eraseSelection; }

    // ---- clearing the canvas (TimelineDocCanvas.cpp) ----
    // Erase kind that empties the canvas completely (every node, the
    // flagged ones too) and forgets the message's name.
    static constexpr int32_t kEraseEverything = 28;
    // "Erasing canvas scene \"%s\"", the canvas erased with kind 28 and the
    // macro line "ActiveCanvas.Scene.Erase(EraseScene)".
    void EraseScene();
    // ClearScene with the kind, unless the current scene plays; the
    // current output's overlay is switched off.
    void EraseCanvas(int32_t kind);
    // The canvas emptied for a message read from elsewhere, unless the
    // current scene plays: ClearScene with the code (kEraseEverything also
    // forgets the message's name) and the views redraw the emptied frame
    // buffer. False, nothing cleared, while the scene plays.
    bool ClearCanvas(int32_t code);
    // The current frame buffer cleared with the code, also while its scene
    // plays (the output stops and erases first; kEraseEverything also
    // forgets the message's name); the views redraw it.
    void ClearFrameBuffer(int32_t code);
    // Scene entries (TimelineDocSceneEntries.cpp). Null: the current
    // scene's selected node is selected again. Otherwise on the entry's
    // output: with `select` its overlay-active flag follows the entry's
    // scene (set when it renders by fields) and the active scene manager
    // takes the entry as its current item; an entry whose manager plays
    // nothing holds the output's canvas playback. On the current output the
    // views hear of it, and a held entry that is its manager's active one
    // names the document and brings its modified mark, length and
    // selection.
    void SelectSceneEntry(orvia::CPlayItem* entry, bool select);
    // The current output erases with the kind and its scene is emptied as
    // the kind says (its clear flags; a full clear leaves the content of a
    // new message: camera and lights, and the message's background when
    // the kind holds 16); the undo history is reset with the kind as clear
    // mask. Kind 28 also empties the display name.
    void ClearScene(int32_t kind);
    // "Clear scene of all objects?" (unless `noPrompt`, while the erase
    // confirmation preference is on); true when the scene was cleared.
    bool ClearSceneCommand(bool noPrompt);
    // After a scene was emptied: the undo history is reset with the kind
    // as clear mask and the scene's current node is forgotten.
    void OnAfterSceneClear(int32_t kind, CSceneGraph* scene);

    // ---- embedded macros and scene events (TimelineDocMacros.cpp) ----
    // Program events the document reacts to.
    static constexpr int32_t kEventMessageRead = 11;
    static constexpr int32_t kEventTemplateUpdated = 12;
    // A program event reached the document (scene null: the current one).
    // The scene's embedded macro (its "onRead Macro" setting) runs on the
    // message-read event; a failure is shown ("Embedded macro failed!...").
    void OnSceneEvent(int32_t event, CSceneGraph* scene);
    // With `run`, the current scene's embedded macro runs; then the
    // template-update event goes out. The engine's result (0 when nothing ran).
    int32_t RunEmbeddedMacro(bool run);
    // Runs the scene's embedded macro when it has one and the preference
    // "RUNEMBEDDEDMACROS" is on; the engine's result, 0 when nothing ran.
    int32_t RunSceneMacro(CSceneGraph* scene);

    // ---- text of the selected text window (TimelineDocText.cpp) ----
    // Reads a pop-on file into the selected text window ("Read popon file
    // %s" / "Could not read popon file %s" / "Please select a 2D window
    // before reading the popon file"); true when it was read.
    bool ReadPoponFile(const QString& path);
    // Kinds of CopyWindowText.
    static constexpr int32_t kCopyAllText = 0;
    static constexpr int32_t kCopyToEnd = 1;
    static constexpr int32_t kCopyCurrentRow = 2;
    // The selected text window's text (all, from the caret to the end, or
    // the caret's row) into `text`; the window's selection and caret are
    // as they were afterwards. False without a window or for another kind.
    bool CopyWindowText(int32_t kind, QString* text);
    // The same for any text window (the caret and selection as they were).
    static bool CopyTextOf(CWindow2D& window, int32_t kind, QString* text);
    // CopyWindowText onto the clipboard as plain text.
    bool CopyWindowTextToClipboard(int32_t kind);

    // ---- scene effects file (TimelineDocEffects.cpp) ----
    // Every node's type, start frame and active transformation (".efx",
    // version 1; newer versions are refused). Read completely before any
    // node changes; the records apply to the scene's nodes in order.
    void SerializeEffects(CArchive& ar);
    bool EffectsFile(const QString& path, bool load);

    // ---- node copy and paste (TimelineDocClipboard.cpp) ----
    // The current scene's timeline set with descendants as the node stream:
    // for the clipboard without a version word, for a node file with one.
    bool WriteNodes(CArchive& ar, bool clipboard);
    // Reads nodes into the current scene; the message file stays the same.
    bool ReadNodes(CArchive& ar, bool clipboard, bool versioned);
    // A node file (".orn", its version word first) read into the current
    // scene beside what it holds; false when it could not be read (logged;
    // the nodes read before a failure stay).
    bool ImportNodeFile(const QString& path);
    // "SceneFormat" through the ISceneClipboard service; false when nothing
    // was copied or pasted.
    bool CopyNodesToClipboard();
    // The picture of the last 2D image among the selected nodes as a packed
    // DIB; empty when none is selected or it has no pixels.
    std::vector<uint8_t> CopiedPicture();
    bool PasteNodes();
    // Copy: the selected text of the selected text window as plain text;
    // without a text selection the selected nodes.
    bool CopyTextToClipboard();
    // Paste, Paste in Place (in place, no text) and Paste Special: the nodes
    // of "SceneFormat" when the clipboard holds them; else into the selected
    // text window a picture (unless text is allowed and there is text too)
    // or the clipboard's text at the caret. False when nothing was pasted.
    bool Paste(bool inPlace, bool allowText);
    // Whether Paste (special: Paste Special) has something to paste.
    bool CanPaste(bool special);
    // Delete Background applies: to the selected text window's background
    // when a text window is selected, else to the current message's.
    bool CanDeleteBackground();
    // The selected node's text window, or null.
    CWindow2D* GetSelectedTextWindow();

    // Shows a message box with the text (exclamation icon) through the prompt service.
    static void ShowMessage(const QString& text);

    // ---- keyframe and default-effect files (TimelineDocKeyframes.cpp) ----
    // Writes / reads the timeline set's keys (".kyf"). A keyframe file is read
    // completely before any node changes; versions above 2 are refused.
    bool SaveTimelineFile(const QString& path);
    bool OpenTimelineFile(const QString& path);
    // Save / Load Keyframe File: the file chosen in the dialog service's
    // file dialog, which opens in the folder used last (at first the
    // effects folder); false when cancelled or when it failed. A load reads
    // only a file whose extension is "kyf" (any case).
    bool SaveKeyframeFile();
    bool LoadKeyframeFile();
    const QString& GetKeyframeFolder() const { return m_keyframeFolder; }
    // The "CutEffects" settings as a default-effect file; loading imports
    // only keys under "CutEffects" and refuses a file that names any other,
    // and every output then takes the imported default effects.
    bool SaveDefaultEffects(const QString& path);
    bool LoadDefaultEffects(const QString& path);

    // ---- numbers and paths (TimelineDocPaths.cpp) ----
    // folder + separator + the number as 8 digits (the last 8 of a longer
    // one; unpadded in naming mode) + the extension (a dot added when missing).
    static QString BuildNumberedFileName(int32_t number, const QString& folder, const QString& extension,
                                         bool namedMode = false);
    // The path without its folders; with `strip` also from the first "." on.
    static QString GetFileTitle(const QString& path, bool strip);
    // kind: "MESSAGES", "EFFECTS", "PLAYLISTS" or "CLIP FILES".
    QString GetAssetFilePath(int32_t number, const char* kind, const QString& extension) const;
    QString GetMessageFilePath(int32_t number, const QString& extension) const;
    // The numbered message file of the current number.
    QString GetMessagePathName() const;
    // Searches the message folder from the current number for the next free
    // numbers; false when none was found ("Next message number not found").
    bool NextMessageNumber();
    void AdvanceMessageName();

    // ---- commands (TimelineDocCommands.cpp, DocumentCommands.h) ----
    using CommandMap = orvia::cmd::CommandMap<CTimelineDoc>;
    // The document's command table and its table of update handlers.
    static std::span<const CommandMap::CommandRow> CommandRows();
    static std::span<const CommandMap::UpdateRow> UpdateRows();
    // Whether the command table has a handler for `id`.
    static bool HandlesCommand(uint32_t id);
    // The notices other threads post to the document (TimelineDocContinue.cpp).
    using NoticeMap = orvia::MessageMap<CTimelineDoc>;
    static std::span<const NoticeMap::Row> NoticeRows();
    // Runs the command (the plug-ins are offered it first); false when
    // neither they nor the document handle it.
    bool OnCommand(uint32_t id);
    // The command's enabled and pressed state; false when the document has
    // no update handler for it (the state is then left as it was).
    bool OnUpdateCommand(uint32_t id, orvia::cmd::CommandState& state);

    // ---- outputs (TimelineDocOutputs.cpp) ----
    // The installed channel control of the outputs (a service); null without one.
    orvia::IOutputChannelControl* GetOutputControl() const;
    // "Activating FB%d", then the channel becomes current.
    void ActivateFrameBuffer(int32_t number, int32_t option);
    // The channel (-1: the next free one after the current, else 1) becomes
    // current; the previous current number.
    int32_t SelectNextFrameBuffer(int32_t number);
    // The channel the canvas starts on when there are no hardware outputs;
    // false (nothing chosen) with hardware outputs.
    bool SelectInitialFrameBuffer();
    // Channel commands ID_PREVIEW_CHANNEL_1 to ID_PREVIEW_CHANNEL_4 and ID_EDIT_FB1 to ID_EDIT_FB4.
    static int32_t PreviewChannelOf(uint32_t id);
    void PreviewChannel(uint32_t id);
    void UpdatePreviewChannel(uint32_t id, orvia::cmd::CommandState& state);
    void SwapOutput();
    void UpdateSwapOutput(uint32_t id, orvia::cmd::CommandState& state);
    // The message is copied onto the output `target` (-1: the next free one,
    // SelectNextFrameBuffer) through memory, program event 0 goes out with
    // that output's number, and the previous output becomes current again
    // with the document's name; false when there was no other output or
    // the copy failed (reported).
    bool TransferToNextOutput(bool forward, int32_t target);
    // The channel (-1: every output) is erased.
    void EraseOutputs(int32_t number);
    void EraseActiveOutputCommand();
    void EraseAllOutputsCommand();

    // Erases the current output and then every output from 1 on with kind
    // 28 (their canvases empty).
    void EraseAllFrameBuffers();
    // The output (-1: the current one) erases with the kind and option.
    void EraseOutputAndReport(int32_t kind, int32_t option, int32_t number);
    // Flips the re-activation toggle and selects the current output again.
    void ToggleAndReactivate();
    bool GetReactivateToggle() const { return m_reactivateToggle; }
    // Questions of the older SD board family: always no.
    bool IsBoardOptionSet(int32_t option) const;
    bool IsBoardModeSet(int32_t mode) const;

    // ---- the canvas background of a scene (null: the current one) (TimelineDocScene.cpp) ----
    // Background kinds as the primitives report them.
    static constexpr int32_t kBackgroundNone = 0;
    static constexpr int32_t kBackgroundImage = 4;
    CPrimitive* GetBackgroundPrimitive(CSceneGraph* scene = nullptr);
    // The background when it is a 2D image, else null.
    C2DObjectPrimitive* GetBackgroundImage(CSceneGraph* scene = nullptr);
    // 2 solid, 3 ramp (a colour background, stored in the message file), 4 a
    // 2D image (not stored), 0 another primitive or none.
    int32_t GetBackgroundKind(CSceneGraph* scene = nullptr);
    // The scene's background becomes the primitive (null: none); with
    // `cache` the document keeps its kind as the cached background kind.
    void SetBackgroundPrimitive(std::unique_ptr<CPrimitive> background, bool cache, CSceneGraph* scene = nullptr);
    int32_t GetCachedBackgroundKind() const { return m_backgroundKind; }
    // ISceneBackgroundSource: the raster the scene's message is made for
    // (its canvas standard), the background's kind as its number, and the
    // background picture; false without a scene.
    bool GetSceneBackground(const CSceneGraph* scene, orvia::SceneBackgroundRecord* record) const override;
    // The scene's background taken out (the scene then has none).
    std::unique_ptr<CPrimitive> TakeBackgroundPrimitive(CSceneGraph* scene = nullptr);
    // The current scene's background becomes the colour background object
    // (null: none), resp. the image (TimelineDocBackgrounds.cpp); unless
    // `noUndo`, as a background undo event in the history.
    void ReplaceBackground(std::unique_ptr<CPrimitive> colourBackground, bool noUndo);
    void SetBackground(std::unique_ptr<CPrimitive> image, bool noUndo);
    // The picture a controlling client shows behind the canvas of every
    // scene (its screen, when it switches to advanced mode); not stored
    // with the message. Null for none; a new one refreshes the views.
    void SetBackImage(std::shared_ptr<C2DObjectPrimitive> image);
    std::shared_ptr<C2DObjectPrimitive> GetBackImage() const { return m_backImage; }

    // ---- the current scene's timeline set (TimelineDocScene.cpp) ----
    // Every node of the timeline set passes the flag (property `code`, at
    // most 36) to its primitive's SetBoolProperty, under the scene's read
    // lock; how many primitives took it. Codes above 36 change nothing.
    static constexpr int32_t kLastSharedFlag = 36;
    int32_t ApplyToAllPrimitives(int32_t code, bool flag);
    // Whether two or more text windows of the timeline set are in range at
    // the canvas's current frame.
    bool HasSeveralActiveTextWindows();
    // Hands every text window of the timeline set to `apply` with `value`;
    // how many there were.
    int32_t ForEachTextWindow(const std::function<void(CWindow2D&, int32_t)>& apply, int32_t value);
    // The templates of the selected text window turned into free text, with
    // a text edit event for it and ID_DELETE_TEMPLATES_LEAVE_TEXT recorded; needs the
    // canvas view. False when nothing was converted.
    bool DeleteTemplates();
    // The same for every text window of the current scene's active
    // transform, without recording the command; how many windows were
    // converted.
    int32_t DeleteAllTemplates();
    // The selected text window erases its templates' text under a new erase
    // generation (the erase's undo event keeps what went), then the views
    // refresh; false when the selection is no text window.
    bool EraseCurrentWindowText();
    // The same for every text window of the current scene's active
    // transform, one refresh at the end; how many windows erased.
    int32_t EraseAllWindowText();
    // The canvas view clears the background of every text window of the
    // current scene's active transform, with undo events; how many events.
    int32_t EraseAllWindowBackgrounds();
    // Every text window of the current scene takes the tab spacing.
    void SetGlobalTabSpacing(int32_t spacing);

    // ---- undo history (TimelineDocCommands.cpp) ----
    // The undo (redo) list dialog; the chosen number of steps is undone (redone).
    int32_t ShowUndoList(bool redo);
    // Clears the history; an exception is logged and swallowed.
    void ClearUndoList(bool withContext);
    void ResetUndoList(int32_t clearMask);

    // ---- keys (TimelineDocKeys.cpp) ----
    // A rotation edit (attributes 3-5, 48, 53) of a scene that keeps
    // rotations as quaternions, made as quaternion keys; false (the caller
    // sets an ordinary key) in other scenes and for other attributes.
    bool SetQuaternionKey(CNode* node, int32_t attribute, int32_t frame, double value);
    // A key at the frame (-1: the canvas's current frame) for every
    // attribute 0-53 the node can key and has no key there; how many.
    int32_t AddKeysAtFrame(CNode* node, int32_t frame);
    // The nodes can be grouped: no two parents differ, and a top-level node
    // with children is not mixed with nodes that have a parent.
    static bool HaveCommonParent(const std::vector<CNode*>& nodes);

    // ---- naming (TimelineDocNaming.cpp) ----
    // The current scene's naming counter of an object kind (0 text windows,
    // 1 crawls, 2 rolls, 3 clocks, 4 and 5 timers, 6 type-on windows, 7
    // spline windows); 0 for other kinds or without a scene.
    uint16_t NextObjectNumber(int32_t kind);
    uint16_t GetObjectNumber(int32_t kind);
    void SetObjectNumber(int32_t kind, uint16_t number);
    // IClockNameCounter: the same counters, for the names clocks and timers take.
    int32_t NextNameNumber(int32_t kind) override { return NextObjectNumber(kind); }
    void SetNameCounter(int32_t kind, int32_t value) override
    {
        SetObjectNumber(kind, static_cast<uint16_t>(value));
    }
    uint16_t NextTemplateNumber();
    void SetMessageDescription(const QString& text);
    const QString& GetMessageDescription() const { return m_description; }
    // Kept in the document and in the current output's current item, where
    // the outputs find the message by its GUID.
    void SetMessageGUID(const QString& guid);
    const QString& GetMessageGUID() const { return m_messageGuid; }
    // The display name as the text the program shows for the message; with
    // `addExtension` ".orv" is added to a name whose extension is shorter
    // than two characters. The ANSI (Windows-1252) form goes to `ansi` when
    // the name has one; true when it has not (the name is then wide only).
    bool SetWideDisplayName(const QString& name, std::string* ansi, bool addExtension);
    bool IsNameWide() const { return m_nameIsWide; }
    // A non-empty path becomes the saving path and the message file, and the
    // serialisation state becomes "writing"; an empty one resets the state
    // and the saving path.
    void SetWidePathName(const QString& path);
    const QString& GetSavingPath() const { return m_savingPath; }
    // The document's path name (empty: "Untitled", or the scene's own file
    // name). A path whose folder does not exist moves once into the message
    // folder (else the documents folder) and the operator is told; with
    // `addToRecent` the path heads the recent files.
    bool SetPathNameW(const QString& path, bool addToRecent, CSceneGraph* scene = nullptr);
    CRecentFileList& RecentFiles();

    // ---- views ----
    void AddView(orvia::IDocumentView* view);
    void RemoveView(orvia::IDocumentView* view);
    // The cached canvas view, else the first view that is one; null for none.
    orvia::IDocumentView* GetMfcglView();
    // The canvas view as the transport of a scene without an output reaches it.
    orvia::ITransportView* GetCanvasTransportView() override;
    // The first view that is a View (or derived from one); null for none.
    template <class View>
    View* FindView() const
    {
        for (orvia::IDocumentView* view : m_views) {
            if (auto* found = dynamic_cast<View*>(view))
                return found;
        }
        return nullptr;
    }
    orvia::IAllScenesView* GetAllScenesView() const;
    // The frame of the first timeline view; null without one.
    orvia::IDocumentFrame* GetTimelineFrame() const;
    // The all-scenes view, when there is one, shows the node's tree item anew.
    void UpdateSceneTreeItem(CNode* node);
    // Whether the frame may close: the scene frame stays while the main
    // frame is in play-out mode; a frame that is the last one showing the
    // document closes only when the save prompt lets it (SaveModified).
    bool CanCloseFrame(orvia::IDocumentFrame& frame);

    // ---- selection (scene null: the current scene) ----
    CNode* GetSelectedNode(CSceneGraph* scene = nullptr);
    bool IsTimelineNode(const CNode* node, CSceneGraph* scene = nullptr);
    CNode* GetNextTimelineNode(const CNode* node, CSceneGraph* scene = nullptr);
    CNode* GetPrevTimelineNode(const CNode* node);
    void SelectNode(CNode* node, bool select, bool toggle, bool extend, CSceneGraph* scene = nullptr);
    bool SetSelectedNode(CNode* node, CSceneGraph* scene = nullptr);
    // The scene's current node; plug-ins get the selection event with the
    // scene's output number and the main frame's selection line shows it.
    static constexpr int32_t kEventSelectionChanged = 14;
    void SetCurrentNode(CNode* node, CSceneGraph* scene = nullptr);
    bool DeselectNode(CNode* node, CSceneGraph* scene = nullptr);
    bool ClearTimelineSelection(CSceneGraph* scene = nullptr);
    void SelectNodes(const std::vector<CNode*>& nodes, CSceneGraph* scene = nullptr);
    void ReselectCurrentNode();
    bool GetSelectionToggle() const { return m_selectionToggle; }
    void SetSelectionToggle(bool toggle) { m_selectionToggle = toggle; }
    void SetStructureEdit(bool editing) { m_structureEdit = editing; }

    // ---- grouping (TimelineDocGrouping.cpp); also the grouping undo events' steps ----
    // Every listed node becomes a child of the group, which joins the scene
    // (null: the current one) under the first parent met when it is not
    // there yet. False for a null group or an empty list.
    bool GroupNodes(CNode* group, const CNodeList& nodes, CSceneGraph* scene = nullptr);
    // The node becomes a child of the group; false when either is null or
    // the node is the group or one of its ancestors.
    bool AddNodeToGroup(CNode* group, CNode* node, CSceneGraph* scene = nullptr);
    // With `dissolve` and a node that has children: the children go to the
    // top of the scene and the emptied node leaves it. Otherwise the node
    // leaves its group for the group's own parent (or the top), and a group
    // left empty leaves the scene.
    void UngroupNode(CNode* node, bool dissolve);
    // Group (ID_GROUP): the scene's selected nodes (cameras and the global
    // light left out, and nodes whose parent is selected too) under a new
    // group node named "Group " and their names, through the history; null
    // with nothing to group. Ungroup (ID_UNGROUP): every selected node dissolved
    // (a group) or taken out of its group, each through the history.
    CNode* GroupSelection(CSceneGraph* scene);
    CNode* CreateGroup(const QString& name, const CNodeList& nodes, int32_t start, int32_t end, CSceneGraph* scene);
    void OnGroup();
    void OnUngroup();
    // Enabled when every selected node has the first one's parent.
    void OnUpdateGroup(orvia::cmd::CommandState& state);

    // Every descendant of the node (depth first, children before the
    // parent's next sibling) joins the current scene's timeline set.
    void AddNodeTreeToTimeline(CNode* node);

    // ---- text style (TimelineDocTextStyle.cpp) ----
    // The current text style that the font bar shows: picked up from the
    // selected text window; other objects leave it as it was. The pending
    // bitmap font is released.
    void PickUpTextStyle(CSceneGraph* scene = nullptr);
    // Optionally picks the style up from the current scene first, then
    // shows it in the font bar (the IFontTools service).
    void UpdateFontTools(bool pickUp);
    const LOGFONTA& GetCurrentTextFont() const { return m_textFont; }
    // Puts back a text style read before (a message emptied keeps the
    // style the operator had chosen).
    void RestoreTextStyle(const LOGFONTA& font, const EFFPAR& effects, int32_t styleNumber)
    {
        m_textFont = font;
        m_textEffects = effects;
        m_textStyleNumber = styleNumber;
    }
    const EFFPAR& GetCurrentTextEffects() const { return m_textEffects; }
    int32_t GetCurrentTextStyleNumber() const { return m_textStyleNumber; }
    // Installs a bitmap font into the current effects when it is another
    // one: the font is named after the current face and mapped by that
    // name; the pending bitmap font is released.
    void SetBitmapFont(const std::shared_ptr<BitmapFontRecord>& font);
    // The font chosen for the next edit, installed by ApplyPendingBitmapFont.
    void SetPendingBitmapFont(std::shared_ptr<BitmapFontRecord> font) { m_pendingBitmapFont = std::move(font); }
    const std::shared_ptr<BitmapFontRecord>& GetPendingBitmapFont() const { return m_pendingBitmapFont; }
    void ApplyPendingBitmapFont();
    // Releases the pending bitmap font unless it is `keep`.
    void ReleasePendingBitmapFont(const BitmapFontRecord* keep = nullptr);

    // ---- the style editor's view ----
    // While attached (null: none) every notification reaches the style
    // document's views too, and a closing canvas lets it re-apply its style.
    void SetStyleView(orvia::IStyleView* view) { m_styleView = view; }
    orvia::IStyleView* GetStyleView() const { return m_styleView; }
    // The style record of the style editor: the attached style view's when
    // it edits one, else the main frame's style editor's (the IStyleEditor
    // service); null when there is none.
    orvia::ICurrentStyle* GetCurrentStyle() const;
    // orvia::IStyleWindowPoster: the current style's window gets the message
    // with the scene and the output's number; false without a current style.
    bool PostToCurrentStyle(uint32_t message, CSceneGraph& scene, int32_t outputNumber) override;

    // ---- frame range, tracks, GL resource, modes (TimelineDocAccess.cpp) ----
    // The frames an operation covers: the first frame and the end frame,
    // one past the last frame covered; (-1, -1) the whole timeline, -1 alone
    // an open start or end. A save of the message or of the effects keeps
    // these frames only.
    void SetFrameRange(int32_t first, int32_t end);
    int32_t GetFirstFrame() const { return m_frameRange[0]; }
    int32_t GetLastFrame() const { return m_frameRange[1]; }
    // The last frame a save covers (the end frame less one), -1 open.
    int32_t GetLastSavedFrame() const { return m_frameRange[1] == -1 ? -1 : m_frameRange[1] - 1; }
    // (-1, -1), or (0, L + 1) with L the current scene's last end frame over
    // all its transform sets.
    bool IsWholeFrameRange();
    // The grey of a timeline track row: 0x808080 for -1, else 0xC0C0C0.
    static uint32_t GetTrackColor(int32_t track);
    // The document's GL resource (owned): the old one is released with the
    // canvas view's context current (made so for it, and let go again).
    void SetGLResource(orvia::IGLResource* resource);
    orvia::IGLResource* GetGLResource() const { return m_glResource; }
    // With `forView` the canvas view's render context is made current and
    // the calling thread's GL answered (null without a canvas view or when
    // its context cannot be made current); without, the host driver's GL.
    CGL* MakeGLCurrent(bool forView);
    // While on, an attribute edit shifts or scales all keys of the attribute.
    bool IsGlobalKeyframes() const { return m_globalKeyframes; }
    void SetGlobalKeyframes(bool on) { m_globalKeyframes = on; }
    void SetOptionFlag(bool on) { m_optionFlag = on; }
    bool GetOptionFlag() const { return m_optionFlag; }

    // ---- interactive-TV elements (the message's overlay shapes) ----
    CITVElementList& GetITVElementList() { return *m_itvElements; }
    // The element goes to the head of the list, which owns it.
    void AddITVElement(std::unique_ptr<orvia::IITVElement> element);

    // ---- keyframe channels (0 to 8 in three groups of three) ----
    void SelectChannel(uint32_t channel);
    const std::vector<uint32_t>& GetSelectedChannels() const { return m_channels; }

    // ---- notification ----
    void UpdateAllViews(orvia::IDocumentView* sender, uint32_t hint, void* object);
    void UpdateViews(orvia::IDocumentView* sender, void* object, uint32_t low, uint32_t high);
    void SuspendUpdates(bool suspend, bool notify);
    bool IsUpdateSuspended() const { return m_updatesSuspended.load() == 1; }
    void SetModified(bool modified, CSceneGraph* scene = nullptr);

    // ---- orvia::ISceneDocument ----
    bool IsSerializing() const override;
    void SetWindowKindFlags(bool clockWindows, bool timerWindows) override;
    void UpdateAllViews(uint32_t hint, CNode* node) override;
    void SetNodeFileName(const QString& name) override { m_nodeFileName = name; }
    // An add-node event (CUndoAddNode) for the node joins the undo history;
    // nothing off the user-interface thread (TimelineDocDelete.cpp).
    void RecordNodeAdded(CNode* node) override;
    // Any thread: the views hear of the continue (hint kSceneContinued with
    // the output's number) on the user-interface thread
    // (TimelineDocContinue.cpp).
    void PostContinue(CSceneGraph& scene, int32_t frameBuffer) override;
    // Any thread: the views hear of it on the user-interface thread
    // (IDocumentView::OnPlayStateApplied).
    void PostPlayStateApplied(CSceneGraph& scene) override;
    // User-interface thread: the all-scenes view shows the entry anew; sent
    // from another thread it is dropped, like a hint.
    void RefreshSceneEntry(CSceneGraph& scene) override;
    const QString& GetNodeFileName() const { return m_nodeFileName; }
    bool HasClockWindows() const { return m_clockWindows; }
    bool HasTimerWindows() const { return m_timerWindows; }

    // ---- orvia::IUndoHost ----
    void MarkModifiedByUndo(CSceneGraph* scene) override;
    bool MakeCanvasContextCurrent() override;

    // ---- message writes into open files, the canvas's own commands
    // (TimelineDocMessageWrite.cpp, TimelineDocCanvasCommands.cpp) ----
    // The message written into an open file from its position on (with
    // `withProperties` the archive carries the document, as a message file's
    // does), the file then cut where the message ends. Throws the archive's
    // and the file's exceptions.
    void WriteMessage(CFile& file, bool withProperties);
    // Save As by a narrow (Windows-1252) path: the guarded save (the folder
    // and read-only checks, the overwrite prompt); true when saved.
    bool SaveMessageAs(const std::string& ansiPath);
    // The display option: kept by the document and with the current
    // message; the canvas views draw again.
    void SetDisplayOption(int32_t value);
    int32_t GetDisplayOption() const { return m_displayOption; }
    // The canvas view's text edit control shown or hidden; its start-up
    // object insertion (nothing without a canvas view).
    void ShowEditControl(bool show);
    void RunViewStartupInsert();
    // The six colour words and the level of a colour record become the
    // current message's background colour record.
    void SetBackgroundColours(const std::array<uint32_t, 6>& colours, float level);
    // The scene whose embedded macro runs: the scene of the current output's
    // current canvas item, else the current scene; null without either.
    CSceneGraph* GetMacroSceneEntry();
    // A new, empty message on the current output's canvas, made its current
    // item; its scene, null without a real output.
    CSceneGraph* AddSceneToCurrentOutput();
    // The scene's canvas item becomes the current output's current item;
    // false when the output's canvas holds no item of that scene.
    bool SetCurrentOutputScene(CSceneGraph* scene);
    // The current canvas item of the current output takes the play state
    // (the pending word; with `commit` the current word too); false without
    // an item.
    bool SetCurrentItemFlags(uint32_t state, bool commit);
    // The current output switches to its alternate buffer `number` (-1: the
    // next one); true when it switched. Commands ID_NEXT_ALTERNATE_BUFFER (the next) and ID_ALTERNATE_BUFFER_FIRST
    // to ID_ALTERNATE_BUFFER_LAST (buffers 0 to 9).
    bool SwitchAlternateBuffer(int32_t number);
    // Copy and Cut: the current node's primitive can be copied; Delete: and
    // the scene does not play.
    bool CanCopySelection();
    bool CanDeleteSelection();
    // Takes the selected nodes out of the current scene; with `text`, a
    // selected text window with a text selection loses that text instead.
    // Dropped from the selection: nodes the scene no longer holds. Passed
    // over: nodes outside the active transition and nodes that cannot be
    // removed (cameras, lights). Where the active transition is not the
    // play transition, a node with several transformations loses only the
    // active one. Nothing while the scene plays. The number of nodes deleted.
    int32_t DeleteSelectedNodes(bool text);
    // Cut (ID_EDIT_CUT): the selected text of the current text window, else the
    // selected nodes, copied and then deleted. Nothing in play-out mode or
    // without a current node.
    void OnCut();
    // Undo (ID_EDIT_UNDO) and Redo (ID_EDIT_REDO): one step of the history, or the list
    // when Ctrl came with another accelerator (TimelineDocUndo.cpp).
    void OnUndo();
    void OnRedo();
    void StepUndoHistory(bool redo);
    // Delete (ID_EDIT_DELETE): the canvas view's Delete key when the view has the
    // keyboard focus, else DeleteSelectedNodes. Delete objects (ID_DELETE_OBJECTS): not in
    // play-out mode, else DeleteSelectedNodes.
    void OnDelete();
    void OnDeleteObjects();
    // Close (ID_FILE_CLOSE): the close prompt, then the document's owner closes it;
    // false when the prompt was cancelled or there is no owner.
    bool OnFileClose();
    // The canvas frame's transport: to the first frame, to the scene's last
    // end frame, or one second of frames on (back, never below frame 0).
    void GoToCanvasFrame(int32_t frame);
    void StepCanvasSecond(bool forward);
    // The canvas view's part of a command, after the document's.
    void PassToCanvasView(uint32_t id);

private:
    // ---- the handlers the command tables name (TimelineDocCommands.cpp) ----
    void OnAlternateBuffer(uint32_t id);
    void OnNextAlternateBuffer();
    // The next / previous item of the current output's active scene
    // manager, and the switch between its canvas and overlay managers.
    void OnNextSceneEntry();
    void OnPreviousSceneEntry();
    void OnToggleOverlayScenes();
    void StepSceneEntry(orvia::IOutputChannelControl& control, int32_t number, uint32_t id);
    void OnCanvasFastForward();
    void OnCanvasFastReverse();
    void OnGoToBeginning();
    void OnGoToEnd();
    void OnSelectNextOutput();
    void OnTransferToNextOutput();
    // Erase (TimelineDocEraseSelect.cpp): the erase dialog, opened with the
    // last choice, and its choice carried out and kept for the next time:
    // the scene (the current output's messages taken off, the canvas
    // emptied as the part flags say, persistent timers always), or every
    // output. A program without windows answers the dialog with its
    // default. "This Window" and "All Windows" erase the text of one or
    // every text window (an undoable erase), or turn their templates into
    // free text, and clear their backgrounds as chosen.
    void OnEraseSelect();
    // The erase dialog as the document opens it.
    orvia::EraseDialogSetup EraseSetup();
    void EraseTextWindows(const orvia::CEraseSelection& selection);
    // The templates of the text window of `node` turned into free text, the
    // engine's record of it put in the history; false when it is no text
    // window or holds no template.
    bool ConvertWindowTemplates(CNode* node);
    void EraseSceneAsSelected(uint32_t parts);
    // Erases the text of the window of `node` (its advanced-effect nodes
    // leave the current scene first); false when it is no text window.
    bool EraseWindowText(CNode* node);
    // Record message: the typed number and "Orvia.Record" go to the macro
    // being recorded, then the message is recorded under its number.
    void OnRecordMessage();
    void OnAltRecord();
    void OnRecordWithDialog();
    void OnRecordWithDialogAlternate();
    void OnUndoList();
    void OnRedoList();
    void OnEditCopy();
    void OnEditPaste();
    void OnPasteInPlace();
    void OnPasteSpecial();
    void OnPasteSpecialSpare();
    void OnUpdateSelectNextOutput(orvia::cmd::CommandState& state);
    // Enabled with more than one output.
    void OnUpdateSeveralOutputs(orvia::cmd::CommandState& state);
    void OnUpdateUndo(orvia::cmd::CommandState& state);
    void OnUpdateRedo(orvia::cmd::CommandState& state);
    void OnUpdatePaste(orvia::cmd::CommandState& state);
    void OnUpdatePasteSpecial(orvia::cmd::CommandState& state);
    void OnUpdateCopyNode(orvia::cmd::CommandState& state);
    void OnUpdateDeleteBackground(orvia::cmd::CommandState& state);
    // "Delete Templates/Leave Text": enabled while the canvas view has an
    // active text window (TimelineDocEraseSelect.cpp).
    void OnUpdateDeleteTemplates(orvia::cmd::CommandState& state);
    void OnUpdateCopy(orvia::cmd::CommandState& state);
    void OnUpdateDelete(orvia::cmd::CommandState& state);

private:
    void ChangeCanvasBackground(std::unique_ptr<CPrimitive> background, int32_t newKind, const QString& name,
                                bool noUndo);
    CSceneGraph* SceneOr(CSceneGraph* scene);
    // The style of a selected 3D character or template (the ITextStyleSource
    // service); other primitives, or none to read it, change nothing.
    void PickUpThreeDTextStyle(CPrimitive& primitive);
    // Every output, from number 0 up: its on-air play thread ends and its
    // scenes are deleted, then the same for its canvas side.
    void ClearEveryOutputsScenes();
    // The number of the output that shows the scene (the current one when
    // it is on none).
    int32_t FrameBufferNumberOf(CSceneGraph* scene) const;
    bool IsSelectable(const CNode* node) const;
    // Empties the scene's selection set; its nodes (and the current one)
    // are told they are no longer selected.
    void ClearSelectionSet(CSceneGraph* scene);
    void PlainSelect(CNode* node, bool select, CSceneGraph* scene);
    void ToggleSelect(CNode* node, CSceneGraph* scene);
    void RangeSelect(CNode* node, CSceneGraph* scene);
    // Pre-processing of one hint; false: the views are not told.
    bool PrepareHint(uint32_t hint, void*& object, CSceneGraph*& scene);
    bool RecordMessageWithOptions(const orvia::RecordChoice& choice);
    bool SaveAsChosen(const orvia::SaveAsChoice& choice);
    bool ChooseAndRunKeyframeFile(bool save);
    // A failed open: event 5, the canvas put back from `before`, the names
    // restored, the text logged and shown.
    void ReportFailedOpen(const QString& path, const QString& text, CSceneGraph* scene, const std::string& before,
                          const QString& previousFile, const QString& previousName, const QString& previousEntryFile,
                          int32_t number);
    // Record targets 0-2: the window's text as a UTF-8 text file.
    bool RecordWindowText(int32_t kind, const QString& path);
    bool RecordSceneTree(const QString& path);
    // The scene manager whose list the scene-tree target records: the
    // current output's, else its canvas's; null without a real output.
    orvia::CSceneManager* OutputSceneListManager() const;
    uint32_t EnabledRecordTargets();
    void PrepareSelectHint(uint32_t hint, void*& object);
    bool PrepareStructureHint(void* object);
    void PrepareNodesLeftHint(uint32_t hint, void* object);
    void MoveSelectionAfterRemoval(const std::vector<CNode*>& removed, CSceneGraph* scene, bool list);
    // One node of the delete walk leaves the scene through a delete event
    // (CUndoDelNode), which then joins the undo history, unless the node is
    // a 3D template's character (TimelineDocDelete.cpp).
    void DeleteNodeWithUndo(CSceneGraph& scene, CNode* node, const std::string& sceneName);
    void DeliverToViews(orvia::IDocumentView* sender, uint32_t hint, void* object);
    // Message file steps (TimelineDocMessageFile.cpp).
    void StoreMessageBody(CArchive& ar, CSceneGraph* scene, orvia::MessageEntry& entry);
    void LoadMessageBody(CArchive& ar, CSceneGraph* scene, orvia::MessageEntry& entry);
    void LoadSceneGuarded(CArchive& ar, CSceneGraph* scene, orvia::MessageEntry& entry, uint32_t version,
                          int32_t storedId);
    int32_t ExchangeBackground(CArchive& ar, orvia::MessageEntry& entry);
    void RestoreSelection(CSceneGraph* scene, int32_t storedId, uint32_t version);
    void SerializeFbxScenes(CArchive& ar, CSceneGraph* scene);
    // The plug-in host's part in opening and saving (TimelineDocPluginProperties.cpp).
    bool OpenRegisteredMessage(const QString& path, CSceneGraph* scene);
    void ReadPluginProperties(const QString& path, CSceneGraph* scene);
    void ApplyPluginProperties(CSceneGraph* scene);
    void AppendPluginProperties(const QString& path, CSceneGraph* scene);
    void WritePluginPropertyBlock(CArchive& ar, CSceneGraph* scene);
    void ReadPluginPropertyBlock(CFile& file, CSceneGraph* scene);
    // The two pastes into a text window (TimelineDocClipboard.cpp).
    bool PastePicture(CWindow2D& window);
    bool PasteText(CWindow2D& window, bool inPlace);

    // A scene's current node, checked against the scene on every read.
    struct CurrentNode
    {
        CNode* node = nullptr;
        int32_t id = 0;
    };

    std::unique_ptr<CUndoList> m_undo;
    std::unique_ptr<orvia::MessageFrameDefaults> m_frameDefaults;
    std::unique_ptr<CCustomPrimitiveArray> m_customPrimitives;
    std::unique_ptr<CITVElementList> m_itvElements;
    std::unique_ptr<CToggleFile> m_toggleFile;
    std::unique_ptr<CRecentFileList> m_recentFiles;
    QString m_description;
    QString m_messageGuid;
    // Each scene's message record.
    orvia::SceneRecords<std::unique_ptr<orvia::MessageEntry>> m_entries;
    CSceneGraph* m_targetScene = nullptr;
    QString m_writerVersion;
    QString m_messageFile;
    QString m_recordPath;
    QString m_displayName;
    // The display name has no ANSI form.
    bool m_nameIsWide = false;
    // The file a save is writing (empty between saves).
    QString m_savingPath;
    bool m_reactivateToggle = false;
    int32_t m_backgroundKind = 0;
    std::shared_ptr<C2DObjectPrimitive> m_backImage;
    int32_t m_displayOption = 0;
    int32_t m_preloadFrames = 0;
    bool m_loadingFlag = false;
    bool m_timelineOnly = false;
    bool m_messageNumberValid = false;
    bool m_saving = false;
    // A failed open is putting the previous canvas back: that read is no
    // new message (no read event, no embedded macro).
    bool m_restoringCanvas = false;
    std::unique_ptr<orvia::IFrameBufferManager> m_frameBuffers;
    std::unique_ptr<CDocumentOutputLink> m_outputLink; // goes before the manager
    std::vector<orvia::IDocumentView*> m_views;
    orvia::IDocumentView* m_canvasView = nullptr;
    orvia::SceneRecords<CurrentNode> m_currentNodes;
    std::vector<uint32_t> m_channels;
    // Each scene's modified flag.
    orvia::SceneRecords<bool> m_sceneModified;
    LOGFONTA m_textFont;
    EFFPAR m_textEffects;
    int32_t m_textStyleNumber = 0;
    std::shared_ptr<BitmapFontRecord> m_pendingBitmapFont;
    orvia::IStyleView* m_styleView = nullptr;
    orvia::IGLResource* m_glResource = nullptr;
    int32_t m_frameRange[2] = {-1, -1};
    bool m_globalKeyframes = false;
    orvia::CEraseSelection m_eraseSelection{orvia::CEraseSelection::kInitialMode,
                                            orvia::CEraseSelection::kInitialParts};
    bool m_optionFlag = false;
    QString m_nodeFileName;
    // The folder of the keyframe file used last (empty: the effects folder).
    QString m_keyframeFolder;
    std::atomic<int32_t> m_updatesSuspended{0};
    int32_t m_serialState = kSerialIdle;
    int32_t m_messageNumber = 0;
    QString m_selectedSceneGuid;
    // A number was typed into the bar since the last record.
    bool m_numberTyped = false;
    bool m_selectionToggle = false;
    bool m_structureEdit = false;
    bool m_modified = false;
    bool m_clockWindows = false;
    bool m_timerWindows = false;
    // The notices posted to the document from other threads, served on the
    // user-interface thread (TimelineDocContinue.cpp).
    std::unique_ptr<orvia::MessageReceiver> MakeNoticeReceiver();
    // The payload of UWM_SCENE_CONTINUED. The scene is only compared with
    // the ones the document shows: it may be gone when the notice arrives.
    struct SceneContinuedNotice
    {
        const CSceneGraph* scene = nullptr;
        int32_t frameBuffer = 0;
    };
    void OnSceneContinuedNotice(const SceneContinuedNotice& notice);
    void OnSceneContinued(const CSceneGraph* scene, int32_t frameBuffer);
    void OnPlayStateApplied();
    // The document's receiver of those notices. Declared last: it goes
    // first, so that no notice reaches a half-destroyed document.
    std::unique_ptr<orvia::MessageReceiver> m_notices = MakeNoticeReceiver();
};
