#pragma once

// CMfcglView: the editing view of a canvas (message), one per open canvas
// document. It renders the document's current frame buffer's scene with its
// own render context into its canvas frame-buffer object, reads the frame
// back and shows it scaled into the canvas rectangle, the editing overlay on
// top; while the buffer is busy a paint shows the last frame. It is the
// document's canvas view, the view text windows are made in, and the canvas
// view its frame buffers play in (it attaches itself to the buffer it draws
// and detaches before it goes).
//
// User-interface thread only, except Invalidate (any thread) and the canvas
// playback's MakeCurrent, BeginFrame, PresentFrame and PostPlayMessage (the
// canvas play thread, while the user-interface thread draws nothing).
//
// What callers may use. Each section names the files that implement it, where
// every function is described at its definition; plain getters and setters
// are in MfcglViewState.cpp. The state and the steps only the view's own files
// take are in MfcglViewPrivate.h.

#include "document/commands/CommandMap.h"
#include "document/ports/CanvasCommandTarget.h"
#include "document/ports/CanvasUndoView.h"
#include "document/ports/CanvasStandardView.h"
#include "document/ports/DocumentView.h"
#include "document/ports/TimeView.h"
#include "document/ports/WindowPlacement.h"
#include "output/ports/OutputCanvasView.h"
#include "platform/dispatch/HResult.h"
#include "platform/egl/Image.h"
#include "platform/messaging/MessagePayload.h"
#include "platform/messaging/ReceiverRef.h"
#include "scene/ports/CanvasEditorView.h"
#include "scene/ports/CanvasOverlays.h"
#include "scene/ports/CanvasViewRoles.h"
#include "text/engine2d/EngineTypes.h"
#include "text/engine2d/effectparams/EFFPAR.h"
#include "text/ports/TextWindowView.h"
#include "views/FBView.h"
#include "views/MfcglViewFwd.h"

#include <QImage>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>
#include <memory>
#include <span>
#include <utility>

class C3DTemplate;
class CClipData;
class CCharacterPrimitive;
class CFontData;
class CPBufferContext;
class C2DObjectPrimitive;
class CGDIScroll;
class CNode;
class CPrimitive;
class CSceneGraph;
class CTemplateData;
class CTimelineDoc;
class UpdateEntry;
class CUndoEvent;
class CWindow2D;
class QMenu;
namespace orvia::stillstore {
class CStillStoreFtpFile;
}
class QPaintDevice;
class QScrollBar;

namespace orvia {
class CMoviePrimitive;
class CCanvasBackgroundSettings;
class CFrameBufferObject;
class ThreadEvent;
class IFrameBufferManager;
} // namespace orvia

namespace orvia::views {
class CPickHitBuffer;
struct CanvasTextEntryState;
struct Cursor3D;
class ICanvasFrame;
struct AssetDrop;
struct AssetDropRequest;
class ISelectionObject;
class CCanvasSelectionTarget;
} // namespace orvia::views

class CMfcglView : public CFBView,
                   public orvia::IDocumentView,
                   public orvia::ITextWindowView,
                   public orvia::IOutputCanvasView,
                   public orvia::ITransportView,
                   public orvia::ICanvasEditorView,
                   public orvia::ITimeView,
                   public orvia::ICanvasUndoView,
                   public orvia::ICanvasStandardView,
                   public orvia::ICanvasCommandTarget,
                   public orvia::ITextWindowOverlayView,
                   public orvia::IWindowPlacement
{
public:
    explicit CMfcglView(CTimelineDoc* document, QWidget* parent = nullptr);
    ~CMfcglView() override;
    CMfcglView(const CMfcglView&) = delete;
    CMfcglView& operator=(const CMfcglView&) = delete;

    bool OnCreate();
    void DetachDocument();

    // ---- accessors (MfcglView.cpp; the current frame buffer is always found afresh) ----
    CTimelineDoc* GetDocument() const;
    orvia::CFrameBuffer* GetFrameBuffer() const;
    CSceneGraph* GetCurrentScene() const;
    int32_t GetCurrentFrame() const override;
    void SetCurrentFrame(int32_t frame);
    bool IsFrameBufferPlaying() const;
    void SetMixDisplayOptions(bool first, bool second);
    std::pair<bool, bool> GetMixDisplayOptions() const;
    void SetPlayState(bool on);
    bool GetPlayState() const;
    CPrimitive* GetActiveTextWindow(bool editableOnly) const;
    void SetTextEditLocked(bool locked);
    CS GetCanvasCS() const override;
    // ---- effect images (MfcglViewEffectImage.cpp) ----
    CPrimitive* GetTextWindowEffectImage();
    void RemoveTextWindowEffect();
    // ---- update destinations (MfcglViewUpdateDestinations.cpp) ----
    void ListUpdateDestinations(const CSceneGraph* scene, QStringList* names, QStringList* identifiers,
                                QStringList* values) const;
    void SetCanvasCS(const CS& standard, bool redraw, bool resizeFrame) override;
    double GetFrameRate() const;

    // ---- render context (MfcglView.cpp) ----
    bool MakeCurrent();
    bool EnsureContextCurrent();
    void ReleaseContext(bool force);
    bool LendContext();

    // ---- drawing and the redraw lock (MfcglViewDraw.cpp, MfcglView.cpp) ----
    void RenderView(bool playFrame);
    void DrawNow();
    QImage GetLastFrame() const;
    bool IsDrawn() const;
    int32_t GetRenderCount() const;

    int32_t LockRedraw(bool lock);
    int32_t GetRedrawLockCount() const;
    int32_t GetInvalidateCount() const;

    // ---- placement of new objects (MfcglViewPlacement.cpp) ----
    // New objects stand this deep, two units in front of the camera's eye
    // distance: the default camera sees 2 x 3.2 x tan 22.5 degrees (2.651)
    // scene units high there.
    static constexpr double kInsertDepth = -2.0;
    bool ScreenToInsertPoint(double x, double y);
    const std::array<double, 3>& GetInsertPoint() const;
    CNode* CreateNode(CPrimitive* primitive, const QString& name, double x, double y, double xScale, double yScale,
                      bool interactive, int32_t start, int32_t end, bool noPlacement = false);

    // ---- inserting objects (MfcglViewInsert.cpp) ----
    // A scene holds at most this many timers (clocks are not counted).
    static constexpr int32_t kMaxTimers = 8;
    // InsertObject's flags: typing starts in the new window; the scene
    // tree's selection is left alone.
    static constexpr uint32_t kInsertStartTyping = 0x1;
    static constexpr uint32_t kInsertKeepSceneTree = 0x2;
    CPrimitive* InsertObject(int32_t kind, const EFFPAR* effects, const LOGFONTA* font, uint32_t flags);
    // A new text window's margin on each side of the canvas and its size.
    struct TextWindowPlacement
    {
        double margin = 0.0;
        int32_t width = 0;
        int32_t height = 0;
    };
    static TextWindowPlacement ComputeTextWindowPlacement(int32_t availableWidth, int32_t availableHeight,
                                                          bool safeTitle, double widthPercent);
    bool InsertTemplateObject(std::unique_ptr<CPrimitive> textTemplate, C3DTemplate* active, int32_t kind);

    // ---- 3D characters and template inserts (MfcglViewTemplates.cpp) ----
    CCharacterPrimitive* Create3DChar(uint32_t code, uint32_t flags, uint16_t glyph, CFontData* font,
                                      C3DTemplate* active, int32_t layoutIndex, double scale);
    C3DTemplate* Insert3DTemplate(int32_t kind);
    void OnInsertTextWindow();
    void OnInsertCrawl();
    void OnInsertRoll();
    void OnInsertTypeOn();

    // ---- the text windows' overlays (MfcglViewOverlays.cpp) ----
    bool AreOverlaysShown() const override;
    bool AreLabelsApart() const override;
    void ResetCurrentWindow() override;
    void SetCurrentWindow(CPrimitive* window) override;
    CPrimitive* GetCurrentOverlayWindow() const;
    void SetTextWindowOverlays(bool shown, bool labelsApart);

    // ---- imports (MfcglViewImport.cpp) ----
    C2DObjectPrimitive* ImportImage(const QString& path, const QString& name, bool recordImport = true);
    // ---- a still of a still store (MfcglViewStillStoreImport.cpp) ----
    // ImportImageFile's kind of a still on a still store.
    static constexpr int32_t kImportStillStoreItem = 0x8182; // not a command id
    C2DObjectPrimitive* ImportImageFile(const QString& path, const QString& name, int32_t kind,
                                        orvia::stillstore::CStillStoreFtpFile* store);
    // ---- layered pictures (MfcglViewLayers.cpp) ----
    // ImportFile's kinds (the automation object types).
    static constexpr int32_t kImportFileImage = 6;
    static constexpr int32_t kImportFileBackgroundCentred = 7;
    static constexpr int32_t kImportFileBackgroundFitted = 8;
    int ImportFile(const QString& path, int32_t kind, int32_t asSequence);
    int ImportFileByName(const char* name, int32_t kind, int32_t asSequence);
    bool PasteGraphic() override;
    // ---- pictures as backgrounds, 3D models replaced (MfcglViewBackgroundImport.cpp, MfcglViewDrops.cpp) ----
    int ImportBackground(const QString& path, int32_t placement, bool asSequence);
    // ---- inserts and imports by automation object type (MfcglViewObjectTypes.cpp) ----
    bool InsertObjectOfType(int32_t type);
    bool ImportFileOfType(int32_t type, const QString& file);
    // ---- a client's pixels as the background (MfcglViewPixelBackground.cpp) ----
    bool SetPixelBackground(const std::vector<uint8_t>& pixels, int32_t width, int32_t height, int32_t bytesPerPixel,
                            bool temporary);
    int Replace3DObject(CNode* node, const QString& path);
    int OnStretchCenterChosen(int32_t placement, bool asSequence);
    bool OnAssetDropped(CNode* target, const orvia::views::AssetDrop& asset, Qt::KeyboardModifiers keys,
                        const QPoint& at);
    intptr_t OnAssetDropMessage(const orvia::views::AssetDropRequest* request);
    CNode* BrowserDropImageAt(const QPoint& viewPoint);
    orvia::HRESULT InsertDataObject(bool openSource = false);
    void OnImport3DObject();

    // ---- LIVE rendering (MfcglViewLive.cpp) ----
    bool IsLiveRendering() const override;
    void SetLiveRendering(bool on) override;
    void SetViewFrameRate(double framesPerSecond) override;
    bool GetHoldFlag() const override;
    void SetHoldFlag(bool on) override;
    void SetPendingFrameBuffer(bool flag, int32_t number) override;
    void ToggleLiveRendering();
    bool UpdateLiveOutput();
    int32_t GetLiveOutputCount() const;

    // ---- canvas frame-buffer objects (MfcglViewDraw.cpp) ----
    bool CreateCanvasFBO(const QSize& size, bool force, uint32_t flags);
    orvia::CFrameBufferObject* GetCanvasFBO() const;
    uint32_t GetCanvasFBOFlags() const;
    int32_t GetCanvasFBOBuildCount() const;
    bool CreateScratchFBO(const QSize& size, bool force, uint32_t flags);
    orvia::CFrameBufferObject* GetScratchFBO() const;
    uint32_t GetScratchFBOFlags() const;
    int32_t GetScratchFBOBuildCount() const;

    // ---- pixel capture (MfcglViewCapture.cpp) ----
    void CapturePixels(int32_t width, int32_t height, uint8_t* pixels, const int32_t* origin, const int32_t* size,
                       uint32_t format, bool useFBO, CPBufferContext* pbuffer, bool renderOnly);
    int32_t GetCaptureCount() const;

    // ---- output commands (MfcglViewOutputCommands.cpp) ----
    void TransferSceneToOutput();
    bool CanTransferToOutput(orvia::CFrameBuffer& buffer) const;

    // ---- support operations (MfcglViewSupport.cpp) ----
    static CNode* GetTopLevelNode(CNode* node, uint32_t flags);
    int32_t CountTextRegions();
    int32_t GetTextRegionCount() const;
    static bool IsHandleCode(int32_t code);
    static int32_t HandleModeOfCode(int32_t code);
    static bool ApplyHandleCode(int32_t code, CNode* node);
    static int32_t SetHandleModeIf(CPrimitive* primitive, uint32_t flags, int32_t mode);
    // Attribute values 37 to 40 are the timeline's data points.
    static bool IsTimelineDataPoint(int32_t value) { return value >= 37 && value <= 40; }
    // A point of ProjectPoint: in the scene and in window pixels with depth.
    struct ProjectedPoint
    {
        double x = 0.0;
        double y = 0.0;
        double z = 0.0;
        double windowX = 0.0;
        double windowY = 0.0;
        double depth = 0.0;
    };
    static bool ProjectPoint(bool toWindow, ProjectedPoint& point, const int32_t viewport[4], const double modelview[16],
                             const double projection[16], bool useDepthOfOrigin);
    orvia::IFrameBufferManager* GetFrameBufferMgr() const;
    bool IsMultiView() const;
    void SetMultiView(bool on);

    // ---- the view angles' layout and the split bars (MfcglViewAngles.cpp) ----
    void LayoutViewAngles();
    std::array<double, 2> GetSplitRatios() const;
    bool IsSplitDragging() const;
    int32_t GetManipulatorOptions() const;

    // ---- display toggles and the canvas standard (MfcglViewDisplayToggles.cpp, MfcglViewCanvasStandard.cpp) ----
    static bool AreTextFramesShown();
    QRect GetSafeTitle4x3();
    void ForgetSafeTitle4x3();
    bool IsCanvasStandardBuiltIn() const;
    bool ApplyFrameBufferStandard(const CS& standard) override;
    void DrawPixels(const uint8_t* rgba, int32_t width, int32_t height);
    void PostStatusText(const QString& text);
    void SetStatusOutput(bool on);
    int32_t GetPostedStatusCount() const;
    void PaintInto(QPaintDevice& device);
    static void FlushMessages();
    std::vector<uint16_t>& EnsureScratchBuffer();
    void ReleaseScratchBuffer();
    int32_t ClientXToScreen(int32_t x) const;
    int32_t ClientYToScreen(int32_t y) const;
    QRect GetSafeAreaRect(const QRect& client);
    bool IsSelected3DCharacter() const;
    CNode* GetSceneNode(const CNode* after) const;
    void UpdateTransportState() override;
    int32_t GetTransportState() const;
    void SetCanvasFrame(orvia::views::ICanvasFrame* frame);
    orvia::views::ICanvasFrame* GetCanvasFrame() const;

    // ---- steps through other subsystems' ports (MfcglViewPorts.cpp) ----
    QWidget* SetClockTimerDlg(bool create);
    QWidget* GetClockTimerDlg() const;
    C3DTemplate* GetActiveTemplate() const;
    // ---- template bars (MfcglViewTemplateBars.cpp) ----
    bool StepTemplateField(bool backwards);
    // ---- end template bars ----
    void SetTemplateOverride(C3DTemplate* active);
    bool TemplateHitAt(const QPoint& point);
    int32_t SetTemplateBarTarget();
    bool SelectTemplateWindow(CNode* window, bool keepBars);
    void CloseTemplateBars();
    int32_t ReplaceFontInScene(const EFFPAR& effects, const LOGFONTA& font);
    bool Import3DObject(const QString& file, bool triangleStrips = false);
    bool AddClip(const CClipData& clip);
    // ---- flipbooks (MfcglViewFlipbook.cpp) ----
    bool AddFlipbook(const QString& firstFile, const QString& lastFile, const QString& name);
    void ShowColorDialog(int32_t mode);
    void RefreshSceneView();
    void ShowPropertyPage();
    void ResetTextEditFocus();
    intptr_t OnViewMessage(uint32_t message, uintptr_t wParam, intptr_t lParam,
                           std::unique_ptr<orvia::MessagePayload> payload);

    // ---- text and background edits through the history (MfcglViewUndo.cpp) ----
    bool RecordTextUndo(CWindow2D* window, int32_t editCode, const QString& text = {});
    bool SetBackgroundWithUndo(std::unique_ptr<CPrimitive> background, int32_t kind);
    bool ApplyColorDialogBackground();
    bool DeleteBackground();
    // orvia::ICanvasUndoView
    void ActivateTextWindow(CWindow2D& window) override;
    void RefreshEmbeddedObjects(CWindow2D& window) override;
    void RepaintCanvas() override;

    // ---- undo events of edits in progress (MfcglViewSupport.cpp) ----
    // Five slots: 0 the drag armed by a press, 1 the text edit, 2 and 3 the
    // key lists and window rectangles of multi-window edits, 4 another.
    static constexpr int32_t kPendingUndoSlots = 5;
    void SetPendingUndo(int32_t slot, std::unique_ptr<CUndoEvent> event);
    CUndoEvent* GetPendingUndo(int32_t slot) const;
    std::unique_ptr<CUndoEvent> TakePendingUndo(int32_t slot);
    void DeletePendingUndoEvents();

    // ---- keyboard entry (MfcglViewKeys.cpp) ----
    // The message a Backspace reaches the character handling by.
    static constexpr uint32_t kMessageUniChar = 0x0109;
    void OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags);
    void OnChar(uint32_t character, uint32_t repeat, uint32_t flags);
    bool OnUniChar(uint32_t codePoint, uint32_t flags);
    uint32_t GetLastKeyMessage() const;

    // ---- the selection object (MfcglViewSelectionObject.cpp) ----
    orvia::views::ISelectionObject* SelectionObject();
    const orvia::views::CanvasTextEntryState& TextEntry() const;

    // ---- typed 3D characters (MfcglViewCharacters.cpp) ----
    static QString CharacterNodeName(uint32_t code);
    void CreateCharacterNode(CPrimitive* character, C3DTemplate* active);

    // ---- the text of the 3D template under edit and 3D object files (MfcglViewTemplateText.cpp) ----
    void OnTemplateInsertRow();
    void OnTemplateDeleteRow();

    // ---- the keypad's message number (MfcglViewKeypad.cpp) ----
    void TypeMessageNumber(char16_t code);

    // ---- typing into text windows (MfcglViewText.cpp) ----
    void ActivateTextWindow(CWindow2D* window, bool keepSelection);
    bool RefreshTemplateBar(CWindow2D* window);
    intptr_t OnRefreshTemplateBar(bool sync);
    void ShowPositionText(const QRect& client, CWindow2D* window);
    void SetInputLanguageFont(uint16_t languageId);

    // ---- text-window commands (MfcglViewTextCommands.cpp) ----
    bool ShiftTemplateRow(uint32_t command);
    static bool HandlesTextWindowCommand(uint32_t command);
    int32_t RenumberTemplates();
    // ---- IWindowPlacement (MfcglViewTextCommands.cpp) ----
    bool PlaceWindow(CNode* node, double width, double height) override;

    // ---- editing state the main frame hands the view (MfcglView.cpp, MfcglViewBackground.cpp) ----
    int32_t GetTransformTool() const;
    int32_t GetMouseMode() const;
    void SetTransformTool(int32_t tool);
    int32_t GetCoordinateSpace() const;
    void SetCoordinateSpace(int32_t space);
    QRect GetCanvasRect() const;
    void SetCanvasColor(uint32_t rgb);
    orvia::CCanvasBackgroundSettings& ViewBackground();
    int ApplyBackgroundSettings() override;
    int32_t GetTranslateMode() const;
    void SetTranslateMode(int32_t mode);

    // ---- basic mode: the sizes a controlling client gives ----
    QSize GetBasicModeCanvasSize() const;
    void SetBasicModeCanvasSize(const QSize& size);
    QSize GetBasicModeClientSize() const;
    void SetBasicModeClientSize(const QSize& size);
    QSize sizeHint() const override;

    // ---- commands (MfcglViewCommands.cpp, MfcglView.cpp) ----
    // The view's command table (MfcglView.cpp): "Render scene to output"
    // switches LIVE mode; stop ends a canvas playback, or else stops the
    // frame buffer's output; "Play Animation" plays the canvas message in
    // this view; "Transfer to the other channel" copies it to the buffer's
    // paired output and takes it to air there; the preview on the paired
    // output shows it there as a still; "Transfer scene to output" takes the
    // canvas message to the current frame buffer's output; the text-window
    // frames switch shows or hides the frames of the text windows in the
    // overlay; "Delete Background" as DeleteBackground.
    using CommandMap = orvia::cmd::CommandMap<CMfcglView>;
    static std::span<const CommandMap::CommandRow> CommandRows();
    static std::span<const CommandMap::UpdateRow> UpdateRows();
    static bool HandlesCommand(uint32_t command);
    bool OnUpdateCommand(uint32_t command, orvia::cmd::CommandState& state);
    bool OnCommand(uint32_t command);
    uint32_t GetLastCommand() const;
    int32_t GetCommandCount() const;
    bool GetShowTextFrames() const;

    // ---- grid (MfcglViewDraw.cpp) ----
    void SetGrid(int32_t horizontalSpacing, int32_t verticalSpacing);
    int32_t GetHorizontalGrid() const;
    int32_t GetVerticalGrid() const;
    std::vector<int> GridLinesX() const;
    std::vector<int> GridLinesY() const;
    bool IsGridShown() const;

    // ---- selection frame (MfcglViewSelection.cpp) ----
    bool IsSelectionFrameShown() const;
    QRect GetSelectionFrame(int32_t angle) const;
    QRect SelectionFrameInView() const;
    std::vector<QRect> SelectionHandleRects() const;
    int32_t HitSelectionFrame(const QPoint& point);
    int32_t GetHandleMode() const;
    // Drag kinds of a grabbed handle (DragSelectionHandle).
    static constexpr int32_t kDragScaleBoth = 4;
    static constexpr int32_t kDragScaleMirrored = 5;
    static constexpr int32_t kDragScaleProportional = 6;
    static constexpr int32_t kDragScaleVertical = 7;
    void DragSelectionHandle(int32_t kind, uint32_t flags, int32_t dx, int32_t dy);
    bool IsEdited() const;

    // ---- canvas playback (MfcglViewPlayback.cpp) ----
    bool StartCanvasPlayback();
    bool IsCanvasPlaybackRunning(int32_t number = -1) const;

    // ---- the caret (MfcglViewCaret.cpp) and the playback's reports (MfcglViewPlayback.cpp) ----
    orvia::HRESULT FireCaretEvent3(int32_t caretWidth, int32_t caretHeight, int32_t clientWidth, int32_t clientHeight);
    int32_t GetPlayedFrameCount() const;
    uint32_t GetLastPlayMessage() const;
    void AttachAsCanvasView();
    orvia::ThreadEvent& GetPlayingEvent();

    // ---- the transport commands (MfcglViewPlay.cpp) ----
    void OnPlay();
    void OnPlayFromCurrentFrame();
    void SetForcedOutputPlay(bool on);
    bool PlayOutput(int32_t useConfirm, int32_t argument, bool all);
    int32_t GetOutputPlayCount() const;
    void OnStop();
    void GoToFrame(int32_t frame);

    // ---- media updates (MfcglViewMedia.cpp): remote error codes ----
    int32_t UpdateMovie(orvia::CMoviePrimitive* movie, const QString& name);
    int32_t OnMediaUpdate(uint32_t message, const QString& target, const QString& file);
    void OnNextKey();
    bool GoToMark(int32_t index);

    // ---- template fields and their update messages (MfcglViewFieldMessages.cpp) ----
    // The canvas's template fields, in the scene's field order: a text
    // window's numbered field (node, window, its row-based field, the
    // field's number) or a 3D template (node, template, no field, the
    // node's id). Each entry is valid while the scene is unchanged.
    using TemplateFieldList = std::vector<std::unique_ptr<CTemplateData>>;
    TemplateFieldList GetTemplateFieldList(uint32_t scope, bool* singleSource = nullptr) const;
    bool SetTemplateFieldValue(int32_t key, const QString& value, bool byIndex, TemplateFieldList* list,
                               bool dataObject);
    static int32_t SetTemplateObjectText(CPrimitive& object, const QString& text);
    int32_t ApplyTemplateTexts(const QStringList& texts, uint32_t scope);
    void EnableTemplate(CSceneGraph* scene);
    void RefreshCurrentTemplate();
    void ListTemplateFields(QStringList& texts, QStringList& names, QStringList& numbers, QStringList& descriptions,
                            uint32_t scope, std::vector<UpdateEntry*>* records);
    int32_t GetTemplateFieldCount() const;

    // ---- the legacy character generator's exchange (MfcglViewLegacy.cpp) ----
    bool ExportVaranoxMessage(const QString& path, QString& title);

    // ---- IOutputCanvasView (MfcglViewPlayback.cpp, MfcglViewPageGrab.cpp, MfcglViewBackground.cpp) ----
    bool MakeCurrent(bool on) override;
    void BeginFrame() override;
    void PresentFrame(int32_t frame) override;
    int32_t GetCaptureId() const override;
    void PostPlayMessage(uint32_t message, intptr_t wParam, intptr_t lParam) override;
    bool InsertPageGrab(std::unique_ptr<CDib> picture) override;
    bool DrawCanvasBackground(const CSceneGraph& scene, int32_t width, int32_t height) override;
    bool DrawCanvasOverlay(int32_t width, int32_t height) override;

    // ---- ICanvasEditorView (MfcglViewEditor.cpp) ----
    bool AreOutlinesShown() const override;
    void SetOutlinesShown(bool on);
    bool IsOutlineSuppressed() const override;
    const CPrimitive* GetCurrentObject() const override;
    const CSceneGraph* GetDocumentScene() const override;
    bool IsDocumentTimelineNode(const CNode* node) const override;
    void DrawMotionPath(const C3DMotionPath& path, const CNode& node) override;
    int32_t GetMotionPathsDrawn() const;

    // ---- the canvas's current frame (MfcglViewSupport.cpp) ----
    void SetCurrentFrame(bool tracking, int32_t frame) override;
    void PostCurrentFrame(bool tracking, int32_t frame) override;
    bool HasWindow() const override { return m_pContext != nullptr; }
    void OnViewTimer();

    // ---- IDocumentView (MfcglView.cpp, MfcglViewDeleteKey.cpp, MfcglViewErase.cpp) ----
    void OnUpdate(orvia::IDocumentView* sender, uint32_t hint, void* object) override;
    bool IsCanvasView() const override { return true; }
    bool MakeContextCurrent() override { return EnsureContextCurrent(); }
    // ---- checks after a read (MfcglViewMediaChecks.cpp) ----
    void VerifyLoadedScene(CSceneGraph& scene) override;
    bool IsContextCurrent() const override;
    void ReleaseContext() override { ReleaseContext(true); }
    void OnModifiedChanged(bool modified) override;
    orvia::IDocumentFrame* GetParentFrame() const override;
    bool HasKeyboardFocus() const override;
    bool OnDeleteKey() override;
    bool HasActiveTextWindow() const override { return GetActiveTextWindow(false) != nullptr; }
    int32_t EraseWindowBackground(CWindow2D* window) override;

    // ---- ITextWindowView (MfcglView.cpp, MfcglViewScroll.cpp, MfcglViewEditor.cpp) ----
    void Invalidate() override;
    bool HasViewAngle() const override { return m_pContext != nullptr; }
    void ApplyViewAngle(bool apply) override;
    void UpdateScrollBar(CGDIScroll& bar) override;
    void RemoveScrollBar(CGDIScroll& bar) override;
    orvia::engine2d::Rect32 GetClientRect() const override;
    bool HasEditingFocus() const override;
    orvia::engine2d::Point32 GetLastMousePoint() const override;
    uint32_t GetMouseButtonFlags() const override;
    QScrollBar* ScrollBarFor(const CGDIScroll& bar) const;
    bool PostDeletePrimitive(std::unique_ptr<CPrimitive>& primitive) override;
    bool PostFrameEvent(int32_t event) override;
    bool BindFrameBufferObject() override;
    void UnbindFrameBufferObject() override;
    int32_t GetCaptionHeight() const override;
    bool IsForegroundWindowTitled(const char* title) const override;

    // ---- picking and screen-to-scene mapping (MfcglViewPick.cpp) ----
    // Points are canvas pixels of the current view angle (y from the top).
    // GL selection names of sub-elements, manipulator handles and
    // sub-objects (the whole scheme: MfcglViewPrivate.h).
    static constexpr uint32_t kNameSubElementFirst = 2000;
    static constexpr uint32_t kNameManipulatorFirst = 800000;
    static constexpr uint32_t kNameSubObjectFirst = 900000;
    // Mouse-key flags: the left and right buttons, Shift, Ctrl, and Alt.
    static constexpr uint32_t kMouseLeft = 0x1;
    static constexpr uint32_t kMouseRight = 0x2;
    static constexpr uint32_t kMouseShift = 0x4;
    static constexpr uint32_t kMouseControl = 0x8;
    static constexpr uint32_t kMouseAlt = 0x20;
    // No manipulator handle grabbed (a primitive's handle mode).
    static constexpr int32_t kNoManipulatorAxis = -1;
    // The node a press on empty canvas stands for.
    static constexpr int32_t kSceneNodeId = 1;
    int32_t PickObjectAt(int32_t x, int32_t y, uint32_t flags);
    int32_t CollectHits(int32_t x, int32_t y, int32_t width, int32_t height);
    const orvia::views::CPickHitBuffer* GetHitBuffer() const;
    int32_t ClassifyHits(CNode* node, uint32_t flags, int32_t* handle);
    QPoint GetSnapRemainders() const;
    void SetPickedAxis(int32_t axis);

    // ---- the left button (MfcglViewMouse.cpp) ----
    void OnLButtonDown(uint32_t flags, const QPoint& point);
    void OnLButtonUp(uint32_t flags, const QPoint& point);
    void OnMouseDrag(uint32_t flags, const QPoint& point);

    // ---- the right button (MfcglViewContextMenu.cpp, MfcglViewMouse.cpp) ----
    bool PickTemplateGlyph();
    int32_t TemplateFramePieceHit() const;
    bool IsMarqueeActive() const;

    // ---- object commands and their menu states (MfcglViewObjectCommands.cpp) ----
    static uint32_t GetColorCode(const CNode& node);
    void RenameSelectedObject(const QString& name);

    // ---- animation states and inserted objects (MfcglViewAnimationState.cpp) ----
    bool HasCopiedAnimationState() const;
    CNode* InsertITVEvent();
    QMenu* BuildObjectMenu(CPrimitive& primitive, QMenu& menu);

    // ---- context menus, wheel and system keys (MfcglViewContextMenu.cpp) ----
    QMenu* BuildTextWindowMenu(CWindow2D* window, QMenu& menu);
    QMenu* BuildContextMenu(const QPoint& point, QMenu& menu);

    // ---- the 3D cursor (MfcglViewCursor.cpp) ----
    void SetCursorFromPoint(const QPoint& point);
    const orvia::views::Cursor3D& GetCursor() const;
    const QString& GetPositionText() const;
    QRect GetMarqueeRect() const;

    // ---- rotation by pixels (MfcglViewRotate.cpp) ----
    void RotateNodeBy(uint32_t flags, int32_t dx, int32_t dy, CNode* node);

    // ---- moving by pixel steps (MfcglViewMove.cpp) ----
    void MoveNodeByDelta(uint32_t flags, double dx, double dy, CNode* node);

    // ---- the selected text window's editing frame (MfcglViewEditFrame.cpp) ----
    // What the frame shows: the frame alone, or with the engine's caret
    // and selection while the window is the one typed into.
    static constexpr int32_t kTextFrameEdited = 1;
    static constexpr int32_t kTextFrameShown = 2;
    int32_t GetTextFramesDrawn() const;

    // ---- motion paths (MfcglViewMotionPath.cpp, MfcglViewMove.cpp) ----
    void SnapNodeToGrid(CNode* node);
    bool NudgeTemplate(int32_t code);

    // ---- command names and plug-in commands (MfcglViewCommandNames.cpp) ----
    bool RouteCommandToPlugins(uint32_t command);
    uint32_t RecordCommand(uint32_t command);
    bool HandleCommand(uint32_t id) override;
    bool CommandEnabled(uint32_t id, bool& enabled) override;
    orvia::ICanvasCommandTarget* CanvasCommands() override { return this; }

    orvia::ReceiverRef GetMessageReceiver() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void focusInEvent(QFocusEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void wheelEvent(QWheelEvent* event) override;
    void ShowPositionText(const QString& text);
    void OpenStretchCenterPopup();

    friend class CMfcglViewCommands;
    struct Data;
    std::unique_ptr<Data> m_state; // made with the view, kept for its whole life
    // The selection object's link to the view (it detaches the object when
    // the view goes).
    std::shared_ptr<orvia::views::CCanvasSelectionTarget> m_selectionTarget;

public:
    bool GetGuidesShown() const;
    void SetGuidesShown(bool shown);
};
