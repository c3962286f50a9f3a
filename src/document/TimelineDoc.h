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
// This header is what callers may use; each call's contract stands above its
// definition (a section names its main file; plain getters and setters are
// in TimelineDocState.cpp). The state is in TimelineDocPrivate.h, which only
// this folder reads.
//
// User-interface thread only, except IsUpdateSuspended. Notifications sent
// from another thread, or while updates are suspended, are dropped (the
// senders re-send them from the user-interface thread).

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
class CUndoEvent;
class CUndoList;
class CWindow2D;
class BitmapFontRecord;

namespace orvia {
class CEraseSelection;
struct EraseDialogSetup;
struct RecordChoice;
struct SaveAsChoice;
struct SaveAsSetup;
class CSceneManager;
class IAllScenesView;
class IDocumentFrame;
class IDocumentView;
class IWindowEdges;
class IWindowPlacement;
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

    // A group to make (CreateGroupFromRecord): its name, members, frames
    // and scene (null: the current one).
    struct GroupDescription
    {
        std::string name;
        const CNodeList* nodes = nullptr;
        int32_t start = 0;
        int32_t end = 0;
        CSceneGraph* scene = nullptr;
    };

    // Takes the frame-buffer manager (null: one without channels).
    explicit CTimelineDoc(std::unique_ptr<orvia::IFrameBufferManager> frameBuffers = nullptr);
    ~CTimelineDoc() override;
    CTimelineDoc(const CTimelineDoc&) = delete;
    CTimelineDoc& operator=(const CTimelineDoc&) = delete;

    static int LiveCount();

    bool OnNewDocument();
    void OnCloseDocument();
    void EndEveryOutputsPlay();

    // ---- access ----
    orvia::IFrameBufferManager* GetFrameBufferMgr() const;
    // The document as its outputs reach it (attached to a CFrameBufferMgr).
    CDocumentOutputLink* GetOutputLink() const;
    orvia::ISceneOutput* GetFrameBuffer() const;
    int32_t GetFrameBufferNumber() const;
    CSceneGraph* GetCurrentScene() override;
    CUndoList& GetUndoList();
    int32_t GetSerializationState() const;
    bool IsModified() const;
    bool IsSceneModified(CSceneGraph* scene = nullptr);
    int32_t GetMessageNumber() const;
    // The GUID of the scene a script last selected by its GUID.
    const QString& GetSelectedSceneGUID() const;
    void SetSelectedSceneGUID(const QString& guid);
    bool SetMessageNumber(int32_t number);
    void OnMessageNumberTyped(const QString& text);
    bool WasMessageNumberTyped() const;
    // A script line of a read of the current message has been recorded.
    void ClearMessageNumberTyped();
    // The keypad typed the number while a macro was recorded (or not).
    void SetMessageNumberTyped(bool typed);
    // The next digit the keypad types starts a new number (set when a typed
    // number was read).
    bool IsNumberEntryRestart() const;
    void SetNumberEntryRestart(bool restart);

    // ---- message file (TimelineDocMessageFile.cpp, docs/formats/message-file.md) ----
    orvia::MessageEntry& GetMessageEntry(CSceneGraph* scene = nullptr);
    std::size_t SceneRecordCount() const;
    // The next Serialize works on this entry's scene instead of the current one.
    void SetTargetEntry(CSceneGraph* scene);
    void Serialize(CArchive& ar);
    void SerializeMessage(CArchive& ar);
    void SerializeTimeline(CArchive& ar);
    int32_t SerializeBackground(CArchive& ar);
    CCustomPrimitiveArray& GetCustomPrimitives();
    // ---- custom objects (TimelineDocCustomObjects.cpp) ----
    CCustomPrimitive* GetCustomPrimitive(int32_t index) const;
    CCustomPrimitive* FindCustomPrimitive(int32_t id) const;
    bool RemoveCustomPrimitive(int32_t id);
    std::size_t CountCustomPrimitives(std::size_t* slots = nullptr) const;
    int32_t AddCustomPrimitive(std::unique_ptr<CCustomPrimitive> object);
    void UpdateCustomPrimitives();
    int32_t GetPreloadFrames() const;
    // The writer version stored with every save ("%s (%s)").
    const QString& GetWriterVersion() const;
    void SetWriterVersion(const QString& text);
    bool IsLoadingFlagSet() const;
    void SetTimelineOnly(bool on);
    orvia::IMessageFrame& Frame() const;

    // ---- by path (TimelineDocFiles.cpp) ----
    void ReadMessageFile(const QString& path);
    void WriteMessageFile(const QString& path);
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
    bool OpenMessage(const QString& path, CSceneGraph* scene = nullptr);
    CSceneGraph* OpenTargetScene();
    QString LoadErrorText(const QString& path, const CException* error, bool saving) const;
    void ReportLoadError(const QString& path, const CException* error, bool saving);
    bool CheckSavePath(const QString& path);
    bool SaveToPath(const QString& path, bool skipCheck);
    void OnMessageSaved(const QString& path, int32_t mode, bool rename);
    bool RenderThumbnail(orvia::Image* thumbnail, int32_t frame = -1);
    bool SaveBrowserThumbnail(const QString& path, bool saveFirst, bool* saved, bool skipSave,
                              orvia::Image* thumbnail);
    bool SaveTemplateDataMessage();
    QString GetTemplateName() const;
    // Flags: 8 the record dialog, 16 the alternate record.
    static constexpr uint32_t kRecordDialog = 8;
    static constexpr uint32_t kRecordAlternate = 16;
    bool Record(uint32_t flags);

    // ---- Save, Save As, the close prompt, the record dialog (TimelineDocSave.cpp) ----
    bool OnFileSave();
    bool OnFileSaveAs();
    bool ExportAnimation(const orvia::SaveAsChoice& choice);
    bool DoSaveW(const QString& path, bool replace);
    bool DoFileSave();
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
    bool RecordSpecial(bool alternate, const QString& path);
    // The record path: the message file that automation's records name;
    // empty until one is set.
    const QString& GetRecordPath() const;
    void SetRecordPath(const QString& path);
    bool RecordTextSelection(int32_t mode);
    const QString& GetMessageFile() const;
    void SetMessageFile(const QString& path);
    const QString& GetDisplayName() const;
    void SetDisplayName(const QString& name);
    bool IsMessageNumberValid() const;
    // Whether the saving flag is up (one SaveToPath runs).
    bool IsSaving() const;

    bool ReadFromFile(CFile* file, bool erase, const QString* name);
    bool SwapWithToggleFile(CToggleFile* second);
    CToggleFile* GetToggleFile() const;

    // ---- the erase command (TimelineDocEraseSelect.cpp) ----
    // The erase dialog's choice of the last Erase (at first the scene with
    // its objects, persistent timers and background).
    const orvia::CEraseSelection& GetEraseSelection() const;

    // ---- clearing the canvas (TimelineDocCanvas.cpp) ----
    // Erase kind that empties the canvas completely (every node, the
    // flagged ones too) and forgets the message's name.
    static constexpr int32_t kEraseEverything = 28;
    void EraseScene();
    void EraseCanvas(int32_t kind);
    bool ClearCanvas(int32_t code);
    void ClearFrameBuffer(int32_t code);
    void SelectSceneEntry(orvia::CPlayItem* entry, bool select);
    void ClearScene(int32_t kind);
    bool ClearSceneCommand(bool noPrompt);
    void OnAfterSceneClear(int32_t kind, CSceneGraph* scene);

    // ---- embedded macros and scene events (TimelineDocMacros.cpp) ----
    // Program events the document reacts to.
    static constexpr int32_t kEventMessageRead = 11;
    static constexpr int32_t kEventTemplateUpdated = 12;
    void OnSceneEvent(int32_t event, CSceneGraph* scene);
    int32_t RunEmbeddedMacro(bool run);
    // The conditional-transition rules of a message read into the canvas
    // (the scene's rules, Read trigger), and at the end of a template
    // update (the rules of every scene on every output, Update trigger,
    // then the canvas scene's template texts become its previous ones).
    void EvaluateReadRules(CSceneGraph* scene);
    void EvaluateUpdateRules();
    // While held, a read into the canvas leaves its rules to the caller
    // (a remote read-update evaluates them once its field data is in).
    void HoldReadRules(bool held);
    int32_t RunSceneMacro(CSceneGraph* scene);

    // ---- text of the selected text window (TimelineDocText.cpp) ----
    bool ReadPoponFile(const QString& path);
    // Kinds of CopyWindowText.
    static constexpr int32_t kCopyAllText = 0;
    static constexpr int32_t kCopyToEnd = 1;
    static constexpr int32_t kCopyCurrentRow = 2;
    bool CopyWindowText(int32_t kind, QString* text);
    static bool CopyTextOf(CWindow2D& window, int32_t kind, QString* text);

    // ---- scene effects file (TimelineDocEffects.cpp) ----
    void SerializeEffects(CArchive& ar);
    bool EffectsFile(const QString& path, bool load);

    // ---- node copy and paste (TimelineDocClipboard.cpp) ----
    bool WriteNodes(CArchive& ar, bool clipboard);
    bool ReadNodes(CArchive& ar, bool clipboard, bool versioned);
    bool ImportNodeFile(const QString& path);
    bool CopyNodesToClipboard();
    std::vector<uint8_t> CopiedPicture();
    bool PasteNodes();
    bool CopyTextToClipboard();
    bool Paste(bool inPlace, bool allowText);
    bool CanPaste(bool special);
    bool CanDeleteBackground();
    CWindow2D* GetSelectedTextWindow();

    static void ShowMessage(const QString& text);

    // ---- keyframe and default-effect files (TimelineDocKeyframes.cpp) ----
    bool SaveTimelineFile(const QString& path);
    bool OpenTimelineFile(const QString& path);
    bool SaveKeyframeFile();
    bool LoadKeyframeFile();
    const QString& GetKeyframeFolder() const;
    bool SaveDefaultEffects(const QString& path);
    bool LoadDefaultEffects(const QString& path);

    // ---- numbers and paths (TimelineDocPaths.cpp) ----
    static QString BuildNumberedFileName(int32_t number, const QString& folder, const QString& extension,
                                         bool namedMode = false);
    static QString GetFileTitle(const QString& path, bool strip);
    QString GetAssetFilePath(int32_t number, const char* kind, const QString& extension) const;
    QString GetMessageFilePath(int32_t number, const QString& extension) const;
    QString GetMessagePathName() const;
    bool NextMessageNumber();
    void AdvanceMessageName();

    // ---- commands (TimelineDocCommands.cpp, DocumentCommands.h) ----
    using CommandMap = orvia::cmd::CommandMap<CTimelineDoc>;
    static std::span<const CommandMap::CommandRow> CommandRows();
    static std::span<const CommandMap::UpdateRow> UpdateRows();
    static bool HandlesCommand(uint32_t id);
    // The notices other threads post to the document (TimelineDocContinue.cpp).
    using NoticeMap = orvia::MessageMap<CTimelineDoc>;
    static std::span<const NoticeMap::Row> NoticeRows();
    bool OnCommand(uint32_t id);
    bool OnUpdateCommand(uint32_t id, orvia::cmd::CommandState& state);

    // ---- outputs (TimelineDocOutputs.cpp) ----
    orvia::IOutputChannelControl* GetOutputControl() const;
    void ActivateFrameBuffer(int32_t number, int32_t option);
    int32_t SelectNextFrameBuffer(int32_t number);
    bool SelectInitialFrameBuffer();
    static int32_t PreviewChannelOf(uint32_t id);
    void PreviewChannel(uint32_t id);
    void UpdatePreviewChannel(uint32_t id, orvia::cmd::CommandState& state);
    void SwapOutput();
    // SwapOutput taken outside the command routing (the remote swap key):
    // the plug-ins are offered it first, as every command of the document.
    void TakeSwapOutput();
    void UpdateSwapOutput(uint32_t id, orvia::cmd::CommandState& state);
    bool TransferToNextOutput(bool forward, int32_t target);
    void EraseOutputs(int32_t number);
    void EraseActiveOutputCommand();
    void EraseAllOutputsCommand();

    void EraseAllFrameBuffers();
    void EraseOutputAndReport(int32_t kind, int32_t option, int32_t number);
    void ToggleAndReactivate();
    bool GetReactivateToggle() const;
    bool IsBoardOptionSet(int32_t option) const;
    bool IsBoardModeSet(int32_t mode) const;

    // ---- the canvas background of a scene (null: the current one) (TimelineDocScene.cpp) ----
    // Background kinds as the primitives report them.
    static constexpr int32_t kBackgroundNone = 0;
    static constexpr int32_t kBackgroundImage = 4;
    CPrimitive* GetBackgroundPrimitive(CSceneGraph* scene = nullptr);
    C2DObjectPrimitive* GetBackgroundImage(CSceneGraph* scene = nullptr);
    int32_t GetBackgroundKind(CSceneGraph* scene = nullptr);
    void SetBackgroundPrimitive(std::unique_ptr<CPrimitive> background, bool cache, CSceneGraph* scene = nullptr);
    int32_t GetCachedBackgroundKind() const;
    bool GetSceneBackground(const CSceneGraph* scene, orvia::SceneBackgroundRecord* record) const override;
    std::unique_ptr<CPrimitive> TakeBackgroundPrimitive(CSceneGraph* scene = nullptr);
    void ReplaceBackground(std::unique_ptr<CPrimitive> colourBackground, bool noUndo);
    void SetBackground(std::unique_ptr<CPrimitive> image, bool noUndo);
    void SetBackImage(std::shared_ptr<C2DObjectPrimitive> image);
    std::shared_ptr<C2DObjectPrimitive> GetBackImage() const;

    // ---- the current scene's timeline set (TimelineDocScene.cpp) ----
    // Every node of the timeline set passes the flag (property `code`, at
    // most 36) to its primitive's SetBoolProperty, under the scene's read
    // lock; how many primitives took it. Codes above 36 change nothing.
    static constexpr int32_t kLastSharedFlag = 36;
    int32_t ApplyToAllPrimitives(int32_t code, bool flag);
    bool HasSeveralActiveTextWindows();
    int32_t ForEachTextWindow(const std::function<void(CWindow2D&, int32_t)>& apply, int32_t value);
    bool DeleteTemplates();
    int32_t DeleteAllTemplates();
    bool EraseCurrentWindowText();
    int32_t EraseAllWindowText();
    int32_t EraseAllWindowBackgrounds();
    void SetGlobalTabSpacing(int32_t spacing);

    // ---- undo history (TimelineDocCommands.cpp) ----
    int32_t ShowUndoList(bool redo);
    void ClearUndoList(bool withContext);
    void ResetUndoList(int32_t clearMask);

    // ---- keys (TimelineDocKeys.cpp) ----
    bool SetQuaternionKey(CNode* node, int32_t attribute, int32_t frame, double value);
    int32_t AddKeysAtFrame(CNode* node, int32_t frame);
    static bool HaveCommonParent(const std::vector<CNode*>& nodes);

    // ---- key commands and the selected text windows' keys (TimelineDocKeyCommands.cpp) ----
    bool SetAttributeKey(CNode* node, int32_t attribute, int32_t frame, double value, orvia::IDocumentView* sender);
    void SetAttributeKeyForSelection(int32_t attribute, int32_t frame, double value, orvia::IDocumentView* sender);
    // A primitive flag of every node selected in the timeline (no undo);
    // the views hear of it. How many primitives took it (TimelineDocNodeFlags.cpp).
    int32_t SetNodesBoolProperty(int32_t property, bool value);
    void SetSelectedWindowsKey(int32_t attribute, int32_t frame, double value, orvia::IDocumentView* sender);
    void AlignSelectedWindowsVertically(int32_t attribute, int32_t frame, double value, double reference,
                                        orvia::IWindowEdges& edges, orvia::IDocumentView* sender);
    void AlignSelectedWindowsHorizontally(int32_t attribute, int32_t frame, double value, double reference,
                                          orvia::IWindowEdges& edges, orvia::IDocumentView* sender);
    // Every selected 2D text window placed by the view from the two values
    // (no key is set; `frame` is the view's); the number of windows the
    // view changed.
    int32_t PlaceSelectedWindows(int32_t attribute, int32_t frame, double first, double second,
                                 orvia::IWindowPlacement& view, orvia::IDocumentView* sender);
    void OnReverseKeyFrames();
    void OnAddKeysAll();
    void OnAddKeysSelected();
    // Finishes an edit's event and files it in the history; an event whose
    // Finish finds nothing changed is deleted. False when it was deleted.
    bool RecordUndoEvent(std::unique_ptr<CUndoEvent> event);

    // ---- naming (TimelineDocNaming.cpp) ----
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
    const QString& GetMessageDescription() const;
    void SetMessageGUID(const QString& guid);
    const QString& GetMessageGUID() const;
    bool SetWideDisplayName(const QString& name, std::string* ansi, bool addExtension);
    bool IsNameWide() const;
    void SetWidePathName(const QString& path);
    const QString& GetSavingPath() const;
    bool SetPathNameW(const QString& path, bool addToRecent, CSceneGraph* scene = nullptr);
    CRecentFileList& RecentFiles();

    // ---- views ----
    void AddView(orvia::IDocumentView* view);
    void RemoveView(orvia::IDocumentView* view);
    orvia::IDocumentView* GetMfcglView();
    orvia::ITransportView* GetCanvasTransportView() override;
    // The first view that is a View (or derived from one); null for none.
    template <class View>
    View* FindView() const
    {
        for (orvia::IDocumentView* view : Views()) {
            if (auto* found = dynamic_cast<View*>(view))
                return found;
        }
        return nullptr;
    }
    orvia::IAllScenesView* GetAllScenesView() const;
    orvia::IDocumentFrame* GetTimelineFrame() const;
    void UpdateSceneTreeItem(CNode* node);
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
    bool GetSelectionToggle() const;
    void SetSelectionToggle(bool toggle);

    // ---- grouping (TimelineDocGrouping.cpp); also the grouping undo events' steps ----
    bool GroupNodes(CNode* group, const CNodeList& nodes, CSceneGraph* scene = nullptr);
    bool AddNodeToGroup(CNode* group, CNode* node, CSceneGraph* scene = nullptr);
    void UngroupNode(CNode* node, bool dissolve);
    CNode* GroupSelection(CSceneGraph* scene);
    CNode* CreateGroup(const QString& name, const CNodeList& nodes, int32_t start, int32_t end, CSceneGraph* scene);
    CNode* CreateGroupFromRecord(GroupDescription description);
    void OnGroup();
    void OnUngroup();
    void OnUpdateGroup(orvia::cmd::CommandState& state);

    void AddNodeTreeToTimeline(CNode* node);

    // ---- text style (TimelineDocTextStyle.cpp) ----
    void PickUpTextStyle(CSceneGraph* scene = nullptr);
    void UpdateFontTools(bool pickUp);
    const LOGFONTA& GetCurrentTextFont() const;
    void RestoreTextStyle(const LOGFONTA& font, const EFFPAR& effects, int32_t styleNumber);
    const EFFPAR& GetCurrentTextEffects() const;
    int32_t GetCurrentTextStyleNumber() const;
    void SetBitmapFont(const std::shared_ptr<BitmapFontRecord>& font);
    // The font chosen for the next edit, installed by ApplyPendingBitmapFont.
    void SetPendingBitmapFont(std::shared_ptr<BitmapFontRecord> font);
    const std::shared_ptr<BitmapFontRecord>& GetPendingBitmapFont() const;
    void ApplyPendingBitmapFont();
    void ReleasePendingBitmapFont(const BitmapFontRecord* keep = nullptr);
    // The font tools' words (the font bar, the TrueType preview): the width
    // of the current font's space character as last announced (0 before
    // any; true when `width` differs and was stored), the colour target of
    // the last swatch pick (0 face, 1 edge, 2 third target, 3 further
    // target) and the source of the last style change (0 to 3 the font
    // tools, lights and surface page; 4 message page, 5 playout, 8 bevel).
    int32_t GetStoredSpaceWidth() const;
    bool StoreSpaceWidth(int32_t width);
    int32_t GetColourTarget() const;
    void SetColourTarget(int32_t target);
    int32_t GetLastChangeSource() const;
    void SetLastChangeSource(int32_t source);

    // ---- the style editor's view ----
    // While attached (null: none) every notification reaches the style
    // document's views too, and a closing canvas lets it re-apply its style.
    void SetStyleView(orvia::IStyleView* view);
    orvia::IStyleView* GetStyleView() const;
    orvia::ICurrentStyle* GetCurrentStyle() const;
    bool PostToCurrentStyle(uint32_t message, CSceneGraph& scene, int32_t outputNumber) override;

    // ---- frame range, tracks, GL resource, modes (TimelineDocAccess.cpp) ----
    void SetFrameRange(int32_t first, int32_t end);
    int32_t GetFirstFrame() const;
    int32_t GetLastFrame() const;
    // The last frame a save covers (the end frame less one), -1 open.
    int32_t GetLastSavedFrame() const;
    bool IsWholeFrameRange();
    static uint32_t GetTrackColor(int32_t track);
    void SetGLResource(orvia::IGLResource* resource);
    orvia::IGLResource* GetGLResource() const;
    CGL* MakeGLCurrent(bool forView);
    // While on, an attribute edit shifts or scales all keys of the attribute.
    bool IsGlobalKeyframes() const;
    void SetGlobalKeyframes(bool on);
    void SetOptionFlag(bool on);

    // ---- interactive-TV elements (the message's overlay shapes) ----
    CITVElementList& GetITVElementList();
    void AddITVElement(std::unique_ptr<orvia::IITVElement> element);

    // ---- keyframe channels (0 to 8 in three groups of three) ----
    void SelectChannel(uint32_t channel);
    const std::vector<uint32_t>& GetSelectedChannels() const;

    // ---- notification ----
    void UpdateAllViews(orvia::IDocumentView* sender, uint32_t hint, void* object);
    void UpdateViews(orvia::IDocumentView* sender, void* object, uint32_t low, uint32_t high);
    void SuspendUpdates(bool suspend, bool notify);
    bool IsUpdateSuspended() const;
    void SetModified(bool modified, CSceneGraph* scene = nullptr);

    // ---- orvia::ISceneDocument ----
    bool IsSerializing() const override;
    void SetWindowKindFlags(bool clockWindows, bool timerWindows) override;
    void UpdateAllViews(uint32_t hint, CNode* node) override;
    void SetNodeFileName(const QString& name) override;
    void RecordNodeAdded(CNode* node) override;
    void PostContinue(CSceneGraph& scene, int32_t frameBuffer) override;
    void PostPlayStateApplied(CSceneGraph& scene) override;
    void RefreshSceneEntry(CSceneGraph& scene) override;

    // ---- orvia::IUndoHost ----
    void MarkModifiedByUndo(CSceneGraph* scene) override;
    bool MakeCanvasContextCurrent() override;

    // ---- message writes into open files, the canvas's own commands
    // (TimelineDocMessageWrite.cpp, TimelineDocCanvasCommands.cpp) ----
    void WriteMessage(CFile& file, bool withProperties);
    bool SaveMessageAs(const std::string& ansiPath);
    void SetDisplayOption(int32_t value);
    int32_t GetDisplayOption() const;
    void ShowEditControl(bool show);
    void RunViewStartupInsert();
    void SetBackgroundColours(const std::array<uint32_t, 6>& colours, float level);
    CSceneGraph* GetMacroSceneEntry();
    CSceneGraph* AddSceneToCurrentOutput();
    bool SetCurrentOutputScene(CSceneGraph* scene);
    bool SetCurrentItemFlags(uint32_t state, bool commit);
    bool SwitchAlternateBuffer(int32_t number);
    bool CanCopySelection();
    bool CanDeleteSelection();
    int32_t DeleteSelectedNodes(bool text);
    void OnCut();
    void OnUndo();
    void OnRedo();
    void StepUndoHistory(bool redo);
    void OnDelete();
    void OnDeleteObjects();
    bool OnFileClose();
    void GoToCanvasFrame(int32_t frame);
    void StepCanvasSecond(bool forward);
    void PassToCanvasView(uint32_t id);

private:
    friend class CTimelineDocCommands; // the command handlers (TimelineDocCommands.h: this folder only)
    void ChangeCanvasBackground(std::unique_ptr<CPrimitive> background, int32_t newKind, const QString& name,
                                bool noUndo);
    CSceneGraph* SceneOr(CSceneGraph* scene);
    void PickUpThreeDTextStyle(CPrimitive& primitive);
    void ClearEveryOutputsScenes();
    int32_t FrameBufferNumberOf(CSceneGraph* scene) const;
    bool IsSelectable(const CNode* node) const;
    void ClearSelectionSet(CSceneGraph* scene);
    void PlainSelect(CNode* node, bool select, CSceneGraph* scene);
    void ToggleSelect(CNode* node, CSceneGraph* scene);
    void RangeSelect(CNode* node, CSceneGraph* scene);
    bool PrepareHint(uint32_t hint, void*& object, CSceneGraph*& scene);
    bool RecordMessageWithOptions(const orvia::RecordChoice& choice);
    bool SaveAsChosen(const orvia::SaveAsChoice& choice);
    orvia::SaveAsSetup SaveAnimationSetup();
    bool ChooseAndRunKeyframeFile(bool save);
    void ReportFailedOpen(const QString& path, const QString& text, CSceneGraph* scene, const std::string& before,
                          const QString& previousFile, const QString& previousName, const QString& previousEntryFile,
                          int32_t number);
    bool RecordWindowText(int32_t kind, const QString& path);
    bool RecordSceneTree(const QString& path);
    orvia::CSceneManager* OutputSceneListManager() const;
    uint32_t EnabledRecordTargets();
    // The names of the recording plug-ins in the record dialog's slots.
    std::vector<QString> RecordPluginNames() const;
    void PrepareSelectHint(uint32_t hint, void*& object);
    bool PrepareStructureHint(void* object);
    void PrepareNodesLeftHint(uint32_t hint, void* object);
    void MoveSelectionAfterRemoval(const std::vector<CNode*>& removed, CSceneGraph* scene, bool list);
    void DeleteNodeWithUndo(CSceneGraph& scene, CNode* node, const std::string& sceneName);
    void DeliverToViews(orvia::IDocumentView* sender, uint32_t hint, void* object);
    void StoreMessageBody(CArchive& ar, CSceneGraph* scene, orvia::MessageEntry& entry);
    void LoadMessageBody(CArchive& ar, CSceneGraph* scene, orvia::MessageEntry& entry);
    void LoadSceneGuarded(CArchive& ar, CSceneGraph* scene, orvia::MessageEntry& entry, uint32_t version,
                          int32_t storedId);
    int32_t ExchangeBackground(CArchive& ar, orvia::MessageEntry& entry);
    void RestoreSelection(CSceneGraph* scene, int32_t storedId, uint32_t version);
    void SerializeFbxScenes(CArchive& ar, CSceneGraph* scene);
    bool OpenRegisteredMessage(const QString& path, CSceneGraph* scene);
    void ReadPluginProperties(const QString& path, CSceneGraph* scene);
    void ApplyPluginProperties(CSceneGraph* scene);
    void AppendPluginProperties(CFile& message, CSceneGraph* scene);
    void WritePluginPropertyBlock(CArchive& ar, CSceneGraph* scene);
    void ReadPluginPropertyBlock(CFile& file, CSceneGraph* scene);
    bool PastePicture(CWindow2D& window);
    bool PasteText(CWindow2D& window, bool inPlace);

    std::unique_ptr<orvia::MessageReceiver> MakeNoticeReceiver();
    struct SceneContinuedNotice; // the payload of UWM_SCENE_CONTINUED (TimelineDocPrivate.h)
    void OnSceneContinuedNotice(const SceneContinuedNotice& notice);
    void OnSceneContinued(const CSceneGraph* scene, int32_t frameBuffer);
    void OnPlayStateApplied();

    // The views the document tells of its changes (FindView walks them).
    const std::vector<orvia::IDocumentView*>& Views() const;

    struct Data; // the state (TimelineDocPrivate.h: this folder only)
    std::unique_ptr<Data> m_state; // made with the document, kept for its whole life

public:
    // ---- a canvas view's first show (TimelineDocFirstShow.cpp) ----
    // A message read into the canvas asks the first canvas view shown to
    // prepare its scene's nodes for drawing; the view takes the request (it
    // is cleared then), so a second view prepares nothing.
    void SetPrepareOnFirstShow(bool on);
    bool TakePrepareOnFirstShow();
    // When no frame buffer is current yet: buffer 0 becomes current when it
    // exists, else buffer 1, or buffer 2 when buffer 1 is marked and 2
    // exists. False without a manager or when one is current already.
    bool ChooseCanvasFrameBuffer();
};
