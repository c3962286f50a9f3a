#pragma once

// CMfcglView: the editing view of a canvas (message), one per open canvas
// document. It renders the scene of the document's current frame buffer with
// its own render context into its canvas frame-buffer object, reads the
// frame back and shows it scaled into the canvas rectangle, with the editing
// overlay on top. While the frame buffer is busy (playing, running its
// canvas playback) a paint shows the last rendered frame and renders nothing.
//
// It is the document's canvas view (IDocumentView) and the view that text
// windows are created in (ITextWindowView): it is redrawn after their
// changes, applies its render context around their work, and shows their
// editing scroll bars.
//
// It is also the canvas view its frame buffers draw in (IOutputCanvasView):
// the current frame buffer's canvas playback plays in it, each frame drawn
// on the buffer's canvas play thread into the view's canvas object with the
// view's render context (which the user-interface thread lets go of while a
// playback runs), read back and shown; object textures are made on its
// context. The view attaches itself to the frame buffer it draws and tells
// the frame-buffer manager that a canvas view exists; it detaches itself
// before it goes.
//
// User-interface thread only, except Invalidate (any thread) and the canvas
// playback's MakeCurrent, BeginFrame, PresentFrame and PostPlayMessage (the
// canvas play thread, while the user-interface thread draws nothing).
//
// This header is what callers may use; each section names the files that
// implement it, where every function is described in full, and the getters
// and setters of plain state are in MfcglViewState.cpp. The state and the
// steps only the view's own files take are in MfcglViewPrivate.h.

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
    // Format flags of the canvas frame-buffer object (depth bits, stencil).
    static constexpr uint32_t kFboDepth16 = 0x1;
    static constexpr uint32_t kFboDepth24 = 0x2;
    static constexpr uint32_t kFboDepth32 = 0x4;
    static constexpr uint32_t kFboStencil = 0x20;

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
    // The selected text window's effect image, made when missing (a 2D image
    // over the window's centre showing the window as an object texture) and
    // moved to the window's centre when there; for another selection its own
    // effect image; null without a selection.
    CPrimitive* GetTextWindowEffectImage();
    // Deletes the image effect on the selected text window's effect image
    // and the image's EffectPct keys.
    void RemoveTextWindowEffect();
    // ---- update destinations (MfcglViewUpdateDestinations.cpp) ----
    // The scene's elements that metadata rules may write to, as three
    // parallel lists: node names, identifiers (a template field's number,
    // else empty) and values (the element's braced GUID).
    void ListUpdateDestinations(const CSceneGraph* scene, QStringList* names, QStringList* identifiers,
                                QStringList* values) const;
    void SetCanvasCS(const CS& standard, bool redraw, bool resizeFrame) override;
    double GetFrameRate() const;

    // ---- render context (MfcglView.cpp) ----
    // True at once when some context is current on this thread; otherwise
    // makes the view's context current.
    bool MakeCurrent();
    // The view's own context is current (made so when it is not).
    bool EnsureContextCurrent();
    // On the user-interface thread only flushes unless forced; elsewhere (or
    // forced) releases the view's context when it is the current one.
    void ReleaseContext(bool force);
    bool LendContext();

    // ---- drawing and the redraw lock (MfcglViewDraw.cpp, MfcglView.cpp) ----
    void RenderView(bool playFrame);
    // Renders and repaints at once.
    void DrawNow();
    // The frame last rendered or played (empty before the first).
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
    // An interactive one lands beside its place by the insert offsets of the
    // preferences unless `noPlacement` is set (or it is a MultiFX page).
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
    // A new text window's share of margin on each side of the canvas and its
    // size: a tenth of the width, or with the safe title on (100 - its width
    // percentage) x 0.005, shrunk so that the window is at least 200 pixels
    // wide; half the height.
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
    // Drawn after each frame the view shows, while shown: every text
    // window's frame and label (apart: in a pass of their own, in the
    // caption font). Both are view settings, off by default.
    bool AreOverlaysShown() const override;
    bool AreLabelsApart() const override;
    void ResetCurrentWindow() override;
    void SetCurrentWindow(CPrimitive* window) override;
    CPrimitive* GetCurrentOverlayWindow() const;
    void SetTextWindowOverlays(bool shown, bool labelsApart);

    // ---- imports (MfcglViewImport.cpp) ----
    // `recordImport` false: no "ImportFile otImage" line (a layer of an
    // import that recorded its own).
    C2DObjectPrimitive* ImportImage(const QString& path, const QString& name, bool recordImport = true);
    // ---- a still of a still store (MfcglViewStillStoreImport.cpp) ----
    // Kind 0: the file at `path` as ImportImage. Kind kImportStillStoreItem:
    // `path` is a still's identifier on the still store `store` (its current
    // volume); the picture is fetched, kept as "<id>.png" in the images
    // folder and inserted as an image object. A still that cannot be fetched
    // or read says "Could not create object!" with the reason; null then.
    static constexpr int32_t kImportStillStoreItem = 0x8182; // not a command id
    C2DObjectPrimitive* ImportImageFile(const QString& path, const QString& name, int32_t kind,
                                        orvia::stillstore::CStillStoreFtpFile* store);
    // ---- layered pictures (MfcglViewLayers.cpp) ----
    // The picture imports by kind (the automation object types): an image
    // object, or the background centred or sized to fit (`asSequence`: a
    // numbered sequence of pictures). Each records its macro line. 1 when
    // the picture was imported, 0 when it could not be read or the kind is
    // no picture import.
    static constexpr int32_t kImportFileImage = 6;
    static constexpr int32_t kImportFileBackgroundCentred = 7;
    static constexpr int32_t kImportFileBackgroundFitted = 8;
    int ImportFile(const QString& path, int32_t kind, int32_t asSequence);
    // ImportFile for a file name in 8-bit text (UTF-8); 0 for none.
    int ImportFileByName(const char* name, int32_t kind, int32_t asSequence);
    bool PasteGraphic() override;
    // ---- pictures as backgrounds, 3D models replaced (MfcglViewBackgroundImport.cpp, MfcglViewDrops.cpp) ----
    // The picture becomes the background of the selected text window (unless
    // text editing is locked) or of the canvas, sized to fit (placement 0,
    // pixel aspect 1.0) or centred (1); recorded as a macro line (also for
    // an empty path, which adds no picture). 0 when the picture could not
    // be read (nothing changes), else 1.
    int ImportBackground(const QString& path, int32_t placement, bool asSequence);
    // ---- inserts and imports by automation object type (MfcglViewObjectTypes.cpp) ----
    // The object types of the automation's InsertObject and ImportFile
    // (otText 0 to otPicture 24, as the macro prelude names them).
    // InsertObjectOfType: a text window (0 to 5, 12, 13, 16), a 3D template
    // (15, 17 to 19), the auto-spacing group around the selected node (22),
    // a data object (23) or a video object (24); true when something was
    // made. Any other type makes nothing.
    bool InsertObjectOfType(int32_t type);
    // ImportFileOfType: a picture (6), a background centred (7) or sized to
    // fit (8), a 3D model (11) or a layered picture (21); a bare name is
    // taken from the type's asset folder. True when the file was imported.
    // Any other type imports nothing.
    bool ImportFileOfType(int32_t type, const QString& file);
    // ---- a client's pixels as the background (MfcglViewPixelBackground.cpp) ----
    // width x height pixels of 4 (RGBA) or 3 (RGB) bytes, top row first, as
    // the picture "TempBackground": the temporary background (not stored,
    // no undo step) or the canvas background as an undoable edit. False,
    // nothing changed, for pixels that do not fill the size.
    bool SetPixelBackground(const std::vector<uint8_t>& pixels, int32_t width, int32_t height, int32_t bytesPerPixel,
                            bool temporary);
    // The node's 3D model replaced by the model file; 1.
    int Replace3DObject(CNode* node, const QString& path);
    // The stretch-or-centre popup's answer for the picture the view kept
    // from an Alt-drop; 0.
    int OnStretchCenterChosen(int32_t placement, bool asSequence);
    // A picture dropped at a canvas point (canvas pixels) with the keys
    // held: with Alt it waits for the stretch-or-centre popup; on the empty
    // canvas (no target) a new image object there at depth -2.0; with Ctrl
    // on an object that object's new image (one undo step, renamed after
    // the asset); on an image object its picture replaced (one undo step
    // unless the file is the same, which reloads it; an object named after
    // its old file takes the new name). Nothing while objects are locked
    // and there is no target or its lock level is above 2. True when
    // something changed.
    bool OnAssetDropped(CNode* target, const orvia::views::AssetDrop& asset, Qt::KeyboardModifiers keys,
                        const QPoint& at);
    // UWM_ASSET_DROPPED: the drop at the pointer with the keys held now; 0.
    intptr_t OnAssetDropMessage(const orvia::views::AssetDropRequest* request);
    // The 2D image object of the canvas under a point of the view, as a
    // browser record dragged there would replace it: none without a current
    // scene and a selected node (MfcglViewBrowserDrops.cpp).
    CNode* BrowserDropImageAt(const QPoint& viewPoint);
    orvia::HRESULT InsertDataObject(bool openSource = false);
    void OnImport3DObject();

    // ---- LIVE rendering (MfcglViewLive.cpp) ----
    bool IsLiveRendering() const override;
    // The mode alone, nothing shown (a transfer switches it off and on).
    void SetLiveRendering(bool on) override;
    // The rate the view's time runs at.
    void SetViewFrameRate(double framesPerSecond) override;
    bool GetHoldFlag() const override;
    void SetHoldFlag(bool on) override;
    void SetPendingFrameBuffer(bool flag, int32_t number) override;
    void ToggleLiveRendering();
    bool UpdateLiveOutput();
    // How often the LIVE step put a frame on the output.
    int32_t GetLiveOutputCount() const;

    // ---- canvas frame-buffer objects (MfcglViewDraw.cpp) ----
    bool CreateCanvasFBO(const QSize& size, bool force, uint32_t flags);
    orvia::CFrameBufferObject* GetCanvasFBO() const;
    uint32_t GetCanvasFBOFlags() const;
    // How many canvas objects the view has built.
    int32_t GetCanvasFBOBuildCount() const;
    bool CreateScratchFBO(const QSize& size, bool force, uint32_t flags);
    orvia::CFrameBufferObject* GetScratchFBO() const;
    uint32_t GetScratchFBOFlags() const;
    int32_t GetScratchFBOBuildCount() const;

    // ---- pixel capture (MfcglViewCapture.cpp) ----
    // The current frame buffer's scene rendered at `width` x `height` without the view's background and
    // read back (rows bottom first) into `pixels` in `format` (origin and size: the rectangle read; null,
    // all of it). Null pixels render without reading. Refused (logged, nothing touched) while the output
    // is started and no pixel buffer or frame-buffer object is free to draw in.
    void CapturePixels(int32_t width, int32_t height, uint8_t* pixels, const int32_t* origin, const int32_t* size,
                       uint32_t format, bool useFBO, CPBufferContext* pbuffer, bool renderOnly);
    // How many captures rendered.
    int32_t GetCaptureCount() const;

    // ---- output commands (MfcglViewOutputCommands.cpp) ----
    // Keypad /: the canvas message to air on the current frame buffer at the canvas's frame.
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
    // A scene point to window pixels (y from the top) and depth, or (toWindow
    // false) a window point back into the scene, through the given matrices
    // and viewport; with `useDepthOfOrigin` the depth is the projected
    // origin's. False when the matrices give no projection.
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
    // The document's frame-buffer manager, or null.
    orvia::IFrameBufferManager* GetFrameBufferMgr() const;
    bool IsMultiView() const;
    void SetMultiView(bool on);

    // ---- the view angles' layout and the split bars (MfcglViewAngles.cpp) ----
    // Points are canvas pixels, y from the top. One view angle takes the
    // whole raster; the multi view's four share it by the split ratios: 0
    // top left, 1 top right, 2 bottom right, 3 bottom left.
    void LayoutViewAngles();
    std::array<double, 2> GetSplitRatios() const;
    bool IsSplitDragging() const;
    // The manipulator's option bits ("Manipulator"/"Options").
    int32_t GetManipulatorOptions() const;

    // ---- display toggles and the canvas standard (MfcglViewDisplayToggles.cpp, MfcglViewCanvasStandard.cpp) ----
    // The frames of 2D text windows show, in every canvas of the program.
    static bool AreTextFramesShown();
    // The 4:3 frame inside a 16:9 safe title (canvas pixels, y from the
    // top): the safe title narrowed by an eighth of its width on each side,
    // kept until a resize or a new canvas resolution empties it.
    QRect GetSafeTitle4x3();
    void ForgetSafeTitle4x3();
    // The canvas standard in force (the current buffer's, else the main
    // frame's) is one of the built-in standards.
    bool IsCanvasStandardBuiltIn() const;
    // The view's canvas follows a frame buffer's standard; true when it
    // already did.
    bool ApplyFrameBufferStandard(const CS& standard) override;
    // Shows a block of RGBA pixels (rows from the top) scaled to the view.
    void DrawPixels(const uint8_t* rgba, int32_t width, int32_t height);
    void PostStatusText(const QString& text);
    void SetStatusOutput(bool on);
    int32_t GetPostedStatusCount() const;
    void PaintInto(QPaintDevice& device);
    // The thread's waiting events and messages run now.
    static void FlushMessages();
    std::vector<uint16_t>& EnsureScratchBuffer();
    void ReleaseScratchBuffer();
    // Screen coordinates of a view point.
    int32_t ClientXToScreen(int32_t x) const;
    int32_t ClientYToScreen(int32_t y) const;
    QRect GetSafeAreaRect(const QRect& client);
    // The selected object is a 3D character (type 1).
    bool IsSelected3DCharacter() const;
    CNode* GetSceneNode(const CNode* after) const;
    void UpdateTransportState() override;
    int32_t GetTransportState() const;
    // The frame window around the view (null: none); not owned.
    void SetCanvasFrame(orvia::views::ICanvasFrame* frame);
    orvia::views::ICanvasFrame* GetCanvasFrame() const;

    // ---- steps through other subsystems' ports (MfcglViewPorts.cpp) ----
    QWidget* SetClockTimerDlg(bool create);
    QWidget* GetClockTimerDlg() const;
    C3DTemplate* GetActiveTemplate() const;
    // ---- template bars (MfcglViewTemplateBars.cpp) ----
    // The template bars' Prev/Next: the next (or previous) template field
    // of the canvas in field order, wrapping: a 2D field takes the caret of
    // its window, which becomes the edited one; a 3D template's node is
    // selected. False without a field to go to.
    bool StepTemplateField(bool backwards);
    // ---- end template bars ----
    void SetTemplateOverride(C3DTemplate* active);
    bool TemplateHitAt(const QPoint& point);
    int32_t SetTemplateBarTarget();
    bool SelectTemplateWindow(CNode* window, bool keepBars);
    void CloseTemplateBars();
    int32_t ReplaceFontInScene(const EFFPAR& effects, const LOGFONTA& font);
    bool Import3DObject(const QString& file, bool triangleStrips = false);
    // A clip object made from the clip, on the current scene's timeline from
    // the current frame for the clip's length (MfcglViewClips.cpp); whether
    // it was added.
    bool AddClip(const CClipData& clip);
    // ---- flipbooks (MfcglViewFlipbook.cpp) ----
    // The automation's flipbook of the run from `firstFile` to `lastFile`
    // on a new node ("Flipbook--" and `name` unless it says so already).
    bool AddFlipbook(const QString& firstFile, const QString& lastFile, const QString& name);
    // A flipbook node's last frame: one frame an image, or two images a
    // frame when field based.
    static int32_t FlipbookLastFrame(int32_t start, int32_t images, bool fieldBased);
    void ShowColorDialog(int32_t mode);
    // The document's scene view reads again when it is shown.
    void RefreshSceneView();
    void ShowPropertyPage();
    // The text-edit property page drops its pending input.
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
    // The slot's event for the document's undo list (the slot empties).
    std::unique_ptr<CUndoEvent> TakePendingUndo(int32_t slot);
    void DeletePendingUndoEvents();

    // ---- keyboard entry (MfcglViewKeys.cpp) ----
    // The key messages the handlers stand for (a Backspace reaches the
    // character handling as kMessageUniChar).
    static constexpr uint32_t kMessageKeyDown = 0x0100;
    static constexpr uint32_t kMessageChar = 0x0102;
    static constexpr uint32_t kMessageUniChar = 0x0109;
    // Key flags beside the repeat count: an extended key (the keypad's
    // Enter), and a character the translation mode mapped.
    static constexpr uint32_t kKeyExtended = 0x01000000;
    static constexpr uint32_t kCharTranslated = 0x100;
    void OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags);
    void OnChar(uint32_t character, uint32_t repeat, uint32_t flags);
    bool OnUniChar(uint32_t codePoint, uint32_t flags);
    // The message number the last key reached the view by.
    uint32_t GetLastKeyMessage() const;

    // ---- the selection object (MfcglViewSelectionObject.cpp) ----
    // The view's "ActiveCanvas.Selection", made on first use while the macro
    // host offers one (null otherwise), with every named command of the
    // command table registered; not counted.
    orvia::views::ISelectionObject* SelectionObject();
    const orvia::views::CanvasTextEntryState& TextEntry() const;

    // ---- typed 3D characters (MfcglViewCharacters.cpp) ----
    // A typed character's node name: "Space", the character itself (a code
    // up to 255 that prints), else "U+" and the code in decimal.
    static QString CharacterNodeName(uint32_t code);
    // A node for the character primitive, which it takes (deleted when no
    // node is made). Without a template (null: the active one) the node
    // stands at the 3D cursor, files an undo record and moves the cursor on
    // by its width; in a template it takes the template's timing and scene.
    void CreateCharacterNode(CPrimitive* character, C3DTemplate* active);

    // ---- the text of the 3D template under edit and 3D object files (MfcglViewTemplateText.cpp) ----
    void OnTemplateInsertRow();
    void OnTemplateDeleteRow();

    // ---- the keypad's message number (MfcglViewKeypad.cpp) ----
    // '0' to '9' push a digit onto the canvas's message number (or title,
    // with alphanumeric names), eight digits at most; 13 clears it.
    void TypeMessageNumber(char16_t code);

    // ---- typing into text windows (MfcglViewText.cpp) ----
    // Makes the window the edited one: the template bar follows its field
    // (or hides outside template mode), and, unless `keepSelection`, its
    // node becomes the selected one with the edited mark on the window.
    void ActivateTextWindow(CWindow2D* window, bool keepSelection);
    bool RefreshTemplateBar(CWindow2D* window);
    intptr_t OnRefreshTemplateBar(bool sync);
    // The position text of the edited window (or, without one, of the 3D
    // cursor) for the status bar's pane 0.
    void ShowPositionText(const QRect& client, CWindow2D* window);
    void SetInputLanguageFont(uint16_t languageId);

    // ---- text-window commands (MfcglViewTextCommands.cpp) ----
    bool ShiftTemplateRow(uint32_t command);
    static bool HandlesTextWindowCommand(uint32_t command);
    int32_t RenumberTemplates();
    // ---- IWindowPlacement (MfcglViewTextCommands.cpp) ----
    // The window's bottom-right corner moves so that it is `width` by
    // `height` view pixels at the current frame; true when it changed.
    bool PlaceWindow(CNode* node, double width, double height) override;

    // ---- editing state the main frame hands the view (MfcglView.cpp, MfcglViewBackground.cpp) ----
    int32_t GetTransformTool() const;
    int32_t GetMouseMode() const;
    void SetTransformTool(int32_t tool);
    int32_t GetCoordinateSpace() const;
    void SetCoordinateSpace(int32_t space);
    // The canvas rectangle inside the view (its size is the view size).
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
    QSize sizeHint() const override
    {
        return GetBasicModeClientSize().isEmpty() ? CFBView::sizeHint() : GetBasicModeClientSize();
    }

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
    // True when the view, its edited text window, a plug-in or its document
    // carried the command out (the main frame's routing asks the view first).
    bool OnCommand(uint32_t command);
    uint32_t GetLastCommand() const;
    int32_t GetCommandCount() const;
    bool GetShowTextFrames() const;

    // ---- grid (MfcglViewDraw.cpp) ----
    // Spacings in canvas pixels; 0 draws no lines in that direction.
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
    // Drag kinds of a grabbed handle (deltas in view pixels, y downward):
    // 4 scales both axes in proportion (a side edge), 5 the same mirrored,
    // 7 only against the vertical delta (top and bottom edges), each
    // through the free scale written to the object's outermost group (the
    // object itself with Shift); 6 scales every selected object in
    // proportion to the horizontal delta (a corner). Keys of the changed
    // scale attributes are set at the current frame; an object locked
    // against edits is not changed and the status line says why. Nothing
    // while no frame is shown (the handle mode then becomes 9).
    static constexpr int32_t kDragScaleBoth = 4;
    static constexpr int32_t kDragScaleMirrored = 5;
    static constexpr int32_t kDragScaleProportional = 6;
    static constexpr int32_t kDragScaleVertical = 7;
    void DragSelectionHandle(int32_t kind, uint32_t flags, int32_t dx, int32_t dy);
    static int32_t DragKindOfHandle(int32_t handle);
    bool IsEdited() const;

    // ---- canvas playback (MfcglViewPlayback.cpp) ----
    bool StartCanvasPlayback();
    bool IsCanvasPlaybackRunning(int32_t number = -1) const;

    // ---- the caret (MfcglViewCaret.cpp) and the playback's reports (MfcglViewPlayback.cpp) ----
    orvia::HRESULT FireCaretEvent3(int32_t caretWidth, int32_t caretHeight, int32_t clientWidth, int32_t clientHeight);
    // Frames shown by canvas playbacks, and the last message a playback posted.
    int32_t GetPlayedFrameCount() const;
    uint32_t GetLastPlayMessage() const;
    // Attaches the view to the current frame buffer as its canvas view.
    void AttachAsCanvasView();
    orvia::ThreadEvent& GetPlayingEvent();

    // ---- the transport commands (MfcglViewPlay.cpp) ----
    void OnPlay();
    void OnPlayFromCurrentFrame();
    // The next Play counts as played with Ctrl held.
    void SetForcedOutputPlay(bool on);
    bool PlayOutput(int32_t useConfirm, int32_t argument, bool all);
    int32_t GetOutputPlayCount() const;
    void OnStop();
    // The buffer, the canvas's time and the view move to the frame.
    void GoToFrame(int32_t frame);


    // ---- media updates (MfcglViewMedia.cpp): remote error codes ----
    // A movie object's file (brackets stripped; "-" hides it; looked for in "Movies").
    int32_t UpdateMovie(orvia::CMoviePrimitive* movie, const QString& name);
    // UWM_UPDATE_MOVIE_BY_NAME, UWM_UPDATE_BITMAP, UWM_UPDATE_TEXTURE by name.
    int32_t OnMediaUpdate(uint32_t message, const QString& target, const QString& file);
    void OnNextKey();
    bool GoToMark(int32_t index);

    // ---- template fields and their update messages (MfcglViewFieldMessages.cpp) ----
    // The canvas's template fields, in the scene's field order: a text
    // window's numbered field (node, window, its row-based field, the
    // field's number) or a 3D template (node, template, no field, the
    // node's id). Each entry is valid while the scene is unchanged.
    using TemplateFieldList = std::vector<std::unique_ptr<CTemplateData>>;
    // The fields of the current scene (with scope bit 2: of the output's
    // current canvas item); `scope` takes CSceneGraph's template list flags.
    // An object that reports fields of its own gives one entry per field
    // (its sub-field handle set). `singleSource` (may be null): all fields
    // belong to one object.
    TemplateFieldList GetTemplateFieldList(uint32_t scope, bool* singleSource = nullptr) const;
    // The field at position `key` (by index; entries without window or
    // object are not counted), or the field whose number is `key`, takes
    // the text (a text window's field with its update flag set when the key
    // is a number or the list has one source; a 3D template its whole
    // text). Without a list the current scene's is built. True when a field
    // took it; the view is repainted then.
    bool SetTemplateFieldValue(int32_t key, const QString& value, bool byIndex, TemplateFieldList* list,
                               bool dataObject);
    // A 3D template object takes a text as its first field (rich text keeps
    // its formats) and the node's label joins its scene's name queue: the
    // one step for the view's message and the remote 'T' update. 0, or
    // 0x41D4 when the object is no 3D template.
    static int32_t SetTemplateObjectText(CPrimitive& object, const QString& text);
    // The template update's texts fill the scope's fields in order (code 4
    // breaks the line; a field that holds its text already is left alone),
    // with the windows' auto-follow set up and checked around it; the
    // fields' scene has its templates enabled again when a field took one.
    // Scope bit 2 takes the scene of the output's current canvas item. The
    // number of texts no field took (gone, a sub-field, or refused).
    int32_t ApplyTemplateTexts(const QStringList& texts, uint32_t scope);
    // The scene's templates enabled (null: the current scene's): the field
    // count, every text window's template elements and embedded nodes, the
    // scene on its output, its object textures, then scene event 12 (to the
    // plug-ins and clients when the scene has no play entry).
    void EnableTemplate(CSceneGraph* scene);
    // Enables the current scene's templates again as a refresh: with the
    // view's suppress flag set, an entry whose templates were enabled
    // already (since its play state last changed) hears no scene event 12
    // again (automation's ActiveCanvas.Update).
    void RefreshCurrentTemplate();
    // The template listing for the update window and the template bar: for
    // each field its text, name, number ("%d") and a 2D field's property
    // GUID in braces (a 3D field: its node's description), optionally one
    // new data target each (one reference taken for the caller). The lists
    // stay parallel; filled lists are emptied first. An object that reports
    // fields of its own is listed once for each, by the field's name. The
    // view's field count becomes the number listed.
    void ListTemplateFields(QStringList& texts, QStringList& names, QStringList& numbers, QStringList& descriptions,
                            uint32_t scope, std::vector<UpdateEntry*>* records);
    // The number of fields the last listing or enable found.
    int32_t GetTemplateFieldCount() const;

    // ---- the legacy character generator's exchange (MfcglViewLegacy.cpp) ----
    // The current scene written as a legacy message file (views/legacy/
    // VnxCanvasExport.h); `title` gains a leading blank when not empty.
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
    // The document's selected object.
    const CPrimitive* GetCurrentObject() const override;
    const CSceneGraph* GetDocumentScene() const override;
    bool IsDocumentTimelineNode(const CNode* node) const override;
    void DrawMotionPath(const C3DMotionPath& path, const CNode& node) override;
    int32_t GetMotionPathsDrawn() const;

    // ---- the canvas's current frame (MfcglViewSupport.cpp) ----
    // The view follows the one current frame of the canvas (the time
    // views' list it joins at creation and leaves as it goes): a new
    // frame moves its buffer there unless the buffer plays.
    void SetCurrentFrame(bool tracking, int32_t frame) override;
    void PostCurrentFrame(bool tracking, int32_t frame) override;
    bool HasWindow() const override { return m_pContext != nullptr; }
    void OnViewTimer();

    // ---- IDocumentView (MfcglView.cpp, MfcglViewDeleteKey.cpp, MfcglViewErase.cpp) ----
    void OnUpdate(orvia::IDocumentView* sender, uint32_t hint, void* object) override;
    bool IsCanvasView() const override { return true; }
    bool MakeContextCurrent() override { return EnsureContextCurrent(); }
    // ---- checks after a read (MfcglViewMediaChecks.cpp) ----
    // Every node of the scene is checked, then the missing faces are summed up.
    void VerifyLoadedScene(CSceneGraph& scene) override;
    bool IsContextCurrent() const override;
    void ReleaseContext() override { ReleaseContext(true); }
    // The canvas child window's title marks a modified message.
    void OnModifiedChanged(bool modified) override;
    orvia::IDocumentFrame* GetParentFrame() const override;
    // The focus window is the view or the frame it sits in.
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
    // The scroll-bar widget shown for a bar (null: none).
    QScrollBar* ScrollBarFor(const CGDIScroll& bar) const;
    bool PostDeletePrimitive(std::unique_ptr<CPrimitive>& primitive) override;
    bool PostFrameEvent(int32_t event) override;
    bool BindFrameBufferObject() override;
    void UnbindFrameBufferObject() override;
    int32_t GetCaptionHeight() const override;
    bool IsForegroundWindowTitled(const char* title) const override;

    // ---- picking and screen-to-scene mapping (MfcglViewPick.cpp) ----
    // Points are canvas pixels of the current view angle (y from the top).
    // GL selection names: 300 to 399 text-window handles, 400 to 1999
    // selection handles, 2000 to 3000 sub-elements, 3001 to 199999 text
    // windows (node id + 3000), 200000 to 799999 objects (node id +
    // 200000), 800000 to 899999 manipulator handles, 900000 and above
    // sub-objects.
    static constexpr uint32_t kNameTextHandleFirst = 300;
    static constexpr uint32_t kNameTextHandleLast = 399;
    static constexpr uint32_t kNameSelectionHandleFirst = 400;
    static constexpr uint32_t kNameSelectionHandleLast = 1999;
    static constexpr uint32_t kNameSubElementFirst = 2000;
    static constexpr uint32_t kNameSubElementLast = 3000;
    static constexpr uint32_t kNameTextWindowBase = 3000;
    static constexpr uint32_t kNameObjectBase = 200000;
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
    // Nodes with children and 3D templates are measured this much deeper.
    static constexpr double kGroupDepthOffset = 2.0;
    // The node a press on empty canvas stands for.
    static constexpr int32_t kSceneNodeId = 1;
    int32_t PickObjectAt(int32_t x, int32_t y, uint32_t flags);
    int32_t CollectHits(int32_t x, int32_t y, int32_t width, int32_t height);
    const orvia::views::CPickHitBuffer* GetHitBuffer() const;
    int32_t ClassifyHits(CNode* node, uint32_t flags, int32_t* handle);
    // The grid snap's carried remainders (x, y pixels).
    QPoint GetSnapRemainders() const;
    void SetPickedAxis(int32_t axis);

    // ---- the left button (MfcglViewMouse.cpp) ----
    void OnLButtonDown(uint32_t flags, const QPoint& point);
    void OnLButtonUp(uint32_t flags, const QPoint& point);
    void OnMouseDrag(uint32_t flags, const QPoint& point);

    // ---- the right button (MfcglViewContextMenu.cpp, MfcglViewMouse.cpp) ----
    // Hit tests: a node id, -1 nothing, -2 the selected text window took
    // the click.
    static constexpr int32_t kHitNothing = -1;
    static constexpr int32_t kHitTextEditing = -2;
    bool PickTemplateGlyph();
    // The piece of the text frame (400 to 407) or the frame tab (500) of
    // the 3D template under edit that the last pick hit nearest, or -1.
    int32_t TemplateFramePieceHit() const;
    bool IsMarqueeActive() const;

    // ---- object commands and their menu states (MfcglViewObjectCommands.cpp) ----
    // Every top-level node of the current scene takes the colour code.
    static void SetSceneColorCode(CSceneGraph& scene, uint32_t rgb);
    static uint32_t GetColorCode(const CNode& node);
    void RenameSelectedObject(const QString& name);

    // ---- animation states and inserted objects (MfcglViewAnimationState.cpp) ----
    bool HasCopiedAnimationState() const;
    // The scene's interactive-TV event object, inserted (its node).
    CNode* InsertITVEvent();
    // The object menu (menu 328) for the primitive: its first popup, or null.
    QMenu* BuildObjectMenu(CPrimitive& primitive, QMenu& menu);

    // ---- context menus, wheel and system keys (MfcglViewContextMenu.cpp) ----
    // The text window's menu (menu 229): its first popup, or null.
    QMenu* BuildTextWindowMenu(CWindow2D* window, QMenu& menu);
    // The menu a right click at the canvas point would show (its popup, built
    // into `menu`), or null; the manipulator menu for a manipulator handle.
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
    // Pick names of a shown path's handles, one block each: its key points,
    // tangent handles and secondary tangent handles by their index, and its
    // samples by their point number.
    static constexpr uint32_t kNamePathKeyPoint = 850000;
    static constexpr uint32_t kNamePathTangent = 860000;
    static constexpr uint32_t kNamePathSecondary = 870000;
    static constexpr uint32_t kNamePathBlock = 10000;
    // The path's samples by their point number (those numbered below the
    // block's size; the sub-objects' names follow it).
    static constexpr uint32_t kNamePathSample = 880000;
    static constexpr uint32_t kNamePathSampleBlock = 20000;
    // A node just placed moves onto the alignment grid when snapping is on.
    void SnapNodeToGrid(CNode* node);
    bool NudgeTemplate(int32_t code);

    // ---- command names and plug-in commands (MfcglViewCommandNames.cpp) ----
    bool RouteCommandToPlugins(uint32_t command);
    uint32_t RecordCommand(uint32_t command);
    // orvia::ICanvasCommandTarget: the view's own commands after the document's.
    bool HandleCommand(uint32_t id) override;
    bool CommandEnabled(uint32_t id, bool& enabled) override;
    orvia::ICanvasCommandTarget* CanvasCommands() override { return this; }

    // Where the view's private messages are sent (the user-interface thread's receiver).
    orvia::ReceiverRef GetMessageReceiver() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Tab and Shift+Tab are the canvas's own keys (template fields, the
    // recorded selection's Tab), never a focus move to the next widget.
    bool focusNextPrevChild(bool next) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    // The caret's rectangle for the input method's composition window.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void focusInEvent(QFocusEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void wheelEvent(QWheelEvent* event) override;
    // The position pane's text (MfcglViewCursor.cpp).
    void ShowPositionText(const QString& text);
    // The stretch-or-centre popup for the Alt-dropped picture (MfcglViewDrops.cpp).
    void OpenStretchCenterPopup();

    friend class CMfcglViewCommands;
    struct Data;
    std::unique_ptr<Data> m_state; // made with the view, kept for its whole life
    // The selection object's link to the view (it detaches the object when
    // the view goes).
    std::shared_ptr<orvia::views::CCanvasSelectionTarget> m_selectionTarget;

public:
    // The canvas guides (the canvas frame, the safe-title area, the grid and
    // the selection frames over the scene), on by default; a script's
    // EnableGuides switches them (MfcglViewGuides.cpp).
    bool GetGuidesShown() const;
    void SetGuidesShown(bool shown);
};
