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

#include "document/commands/CommandMap.h"
#include "document/ports/CanvasCommandTarget.h"
#include "document/ports/CanvasUndoView.h"
#include "document/ports/CanvasStandardView.h"
#include "document/ports/DocumentView.h"
#include "document/ports/TimeView.h"
#include "output/ports/OutputCanvasView.h"
#include "platform/dispatch/HResult.h"
#include "platform/egl/Image.h"
#include "platform/messaging/MessagePayload.h"
#include "platform/messaging/ReceiverRef.h"
#include "scene/ports/CanvasEditorView.h"
#include "scene/ports/CanvasViewRoles.h"
#include "text/engine2d/EngineTypes.h"
#include "text/engine2d/effectparams/EFFPAR.h"
#include "text/ports/TextWindowView.h"
#include "views/FBView.h"

#include <QImage>
#include <QRect>
#include <QRectF>
#include <QSize>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>
#include <memory>
#include <span>
#include <utility>

class C3DTemplate;
class CAnimationState;
class CAutoSpacingPrimitive;
class C2DObjectPrimitive;
class CBackground;
class CGDIScroll;
class CLegacyRowBased;
class CNode;
class CNodeList;
class CPrimitive;
class CSceneGraph;
class CTimelineDoc;
class CUndoEvent;
class CWindow2D;
class QPaintDevice;
class QScrollBar;

namespace orvia {
class CCanvasBackgroundSettings;
class CFrameBufferObject;
class ThreadEvent;
class CViewAngle;
class IFrameBufferManager;
} // namespace orvia

namespace orvia::views {
class CAxisLabelFont;
class CPickHitBuffer;
struct CanvasTextEntryState;
struct Cursor3D;
class ICanvasFrame;
class ISurfacePage;
struct MovieOutput;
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
                   public orvia::ICanvasCommandTarget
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

    // The window's creation: the render context, then the view joins its
    // document's views. False when there is no render context.
    bool OnCreate();
    // Leaves the document (and lets go of the frame buffer) before the
    // document closes; the view then shows nothing new.
    void DetachDocument();

    // ---- accessors (the current frame buffer is always found afresh) ----
    CTimelineDoc* GetDocument() const;
    orvia::CFrameBuffer* GetFrameBuffer() const;
    CSceneGraph* GetCurrentScene() const;
    int32_t GetCurrentFrame() const override;
    void SetCurrentFrame(int32_t frame);
    bool IsFrameBufferPlaying() const;
    // The two display options an SD mix carries with its mix, set while it
    // loads or plays a field.
    void SetMixDisplayOptions(bool first, bool second);
    std::pair<bool, bool> GetMixDisplayOptions() const;
    void SetPlayState(bool on);
    bool GetPlayState() const;
    // The selected node's text window (render-pass category 16); null while
    // text editing is locked, without a selection or for another kind. Text
    // windows have no read-only state yet: every one counts as editable.
    CPrimitive* GetActiveTextWindow(bool editableOnly) const;
    void SetTextEditLocked(bool locked);
    bool IsTextEditLocked() const;
    CS GetCanvasCS() const override;
    // Applies the standard to the view and gives the main frame its size,
    // pixel aspect and rate; the rate is kept as the view's.
    void SetCanvasCS(const CS& standard, bool redraw, bool resizeFrame) override;
    double GetFrameRate() const;

    // ---- render context ----
    // True at once when some context is current on this thread; otherwise
    // makes the view's context current.
    bool MakeCurrent();
    // The view's own context is current (made so when it is not).
    bool EnsureContextCurrent();
    // On the user-interface thread only flushes unless forced; elsewhere (or
    // forced) releases the view's context when it is the current one.
    void ReleaseContext(bool force);
    // Lets go of the view's context when it is current on this thread (a
    // message box lends it out while it is up); true when it was.
    bool LendContext();

    // ---- drawing ----
    // Renders the current frame buffer's scene into the canvas object and
    // keeps the frame; nothing without a frame buffer or context.
    void RenderView(bool playFrame);
    // Renders and repaints at once.
    void DrawNow();
    // The frame last rendered or played (empty before the first).
    QImage GetLastFrame() const;
    bool IsDrawn() const;
    int32_t GetRenderCount() const;

    // Nesting count of redraw locks: true adds one, false takes one away and,
    // when none is left, repaints the whole view; never below 0.
    int32_t LockRedraw(bool lock);
    int32_t GetRedrawLockCount() const;
    // How often the view was invalidated as a whole (the last unlock, LIVE
    // changes, document notifications).
    int32_t GetInvalidateCount() const;

    // ---- placement of new objects (MfcglViewPlacement.cpp) ----
    // New objects stand this deep, two units in front of the camera's eye
    // distance: the default camera sees 2 x 3.2 x tan 22.5 degrees (2.651)
    // scene units high there.
    static constexpr double kInsertDepth = -2.0;
    // The insert point of a canvas point (`x`, `y` pixels of the current
    // frame buffer's camera view, from its top-left): the scene point at the
    // insert depth that the camera view (view angle 0, drawn first when
    // another angle is current) shows there. False, the insert point
    // unchanged, without a frame buffer, context or an invertible view.
    bool ScreenToInsertPoint(double x, double y);
    const std::array<double, 3>& GetInsertPoint() const;
    // A new node for the primitive, keyed at its first frame: XPosition `x`,
    // YPosition `y` (scene units), ZPosition the insert depth, the given X
    // and Y scales, Z scale 1, rotations, centres and transparency 0, the
    // identity quaternion (QuaternionRotation 1 when interactive and the
    // scene turns by quaternions) and, where the object has one, its colour
    // (white when it gives none). Timing: a flipbook starts at the current
    // frame and runs its images (half of them when it halves its length), a
    // MultiFX page starts at 0, any other object at `start` (-1: the current
    // frame) and ends at `end` when it is not -1. Interactive: the node
    // joins the undo history. The node is not added to a scene; null for a
    // null primitive.
    CNode* CreateNode(CPrimitive* primitive, const QString& name, double x, double y, double xScale, double yScale,
                      bool interactive, int32_t start, int32_t end);

    // ---- inserting objects (MfcglViewInsert.cpp) ----
    // A scene holds at most this many timers (clocks are not counted).
    static constexpr int32_t kMaxTimers = 8;
    // InsertObject's flags: typing starts in the new window; the scene
    // tree's selection is left alone.
    static constexpr uint32_t kInsertStartTyping = 0x1;
    static constexpr uint32_t kInsertKeepSceneTree = 0x2;
    // A text window of `kind` (CWindow2D::Kind) on a new node of the current
    // scene, named by its kind and the document's next number of the kind
    // ("2D Text 1"; timers counting up and down share one count), or
    // " Temp" when effect or font data is given (then the history and the
    // selection are left alone). Crawls, rolls and type-ons run their
    // effect from 0 at the current frame to 100 at the node's end. The
    // window is placed by PlaceTextWindow and selected. Null, nothing
    // added, without a frame buffer, scene or render context, while the
    // scene runs or renders fields, and for a ninth timer (the message box
    // says so).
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
    // The tool-bar inserts: each records its script statement while a macro
    // is recorded, then inserts its kind; with Ctrl held the text, crawl,
    // roll and type-on commands insert a 3D text template instead and
    // record nothing. Clock and timer bring up the clock/timer dialog.
    // A new 3D text template (made by the 3D text subsystem for `kind`: 0
    // text, 1 crawl, 2 roll, 3 type-on) goes on a node "3D Template N" (the
    // document's next template number) keyed at the insert point, into the
    // current scene with its undo event; it is selected, the 3D template bar
    // follows it and a macro being recorded gets its statement. False, the
    // template deleted, without a document or scene. `active` is the same
    // object as the template it edits.
    bool InsertTemplateObject(std::unique_ptr<CPrimitive> textTemplate, C3DTemplate* active, int32_t kind);
    void OnInsertTextWindow();
    void OnInsertCrawl();
    void OnInsertRoll();
    void OnInsertTypeOn();
    void OnInsertSplineWindow();
    void OnInsertClock();
    void OnInsertTimer();

    // ---- imports (MfcglViewImport.cpp) ----
    // A graphic file through the image readers: embedded as an element into
    // the selected text window when it takes pictures (not clocks, timers
    // or spline windows; never a picture named "TVObject"), after the
    // question "Embed image in ..." while "CONFIRM_EMBEDDED_IMAGES" is 1
    // (No adds it to the scene, Cancel nothing); otherwise on a new node
    // named `name`, or after the file. The image object, or null when
    // nothing was added (a file that does not load says nothing here).
    C2DObjectPrimitive* ImportImage(const QString& path, const QString& name);
    // A picture from the clipboard on a new node "Graphic"; a clipboard
    // without a readable picture says "Format not supported; Could not
    // create object!" and adds nothing.
    bool PasteGraphic() override;
    // A data object on a new node named "Data Object <n>", the first n
    // from 1 that no node of the scene bears, its targets collected from the
    // scene and its On Update command on; S_OK, E_FAIL without a scene or
    // node, or, when openSource asks for its data source to be chosen and
    // opened first (the data source dialog), the failure of that open
    // (E_ABORT for Cancel; nothing is placed then).
    orvia::HRESULT InsertDataObject(bool openSource = false);
    // "Import Graphic", "Import a 3D Object from file" (recorded): the file
    // the operator picks is imported. "Create a data object": the operator
    // chooses its source, then it is placed.
    void OnImportGraphic();
    void OnImport3DObject();
    void OnInsertDataObject();
    // "Preview Data": every data object of the current scene shows its
    // first record (with the view's context current), then the view is
    // drawn again. Enabled while the scene holds a data object.
    void OnPreviewData();
    // "Add a Video Object".
    void OnInsertVideoObject();

    // ---- LIVE rendering (MfcglViewLive.cpp) ----
    // In LIVE mode the canvas edits the scene on output: every draw of the
    // canvas renders its message to the current frame buffer's output too.
    bool IsLiveRendering() const override;
    // The mode alone, nothing shown (a transfer switches it off and on).
    void SetLiveRendering(bool on) override;
    // The rate the view's time runs at.
    void SetViewFrameRate(double framesPerSecond) override;
    // The hold flag and the pending-frame-buffer marker the frame-buffer
    // manager keeps on the view around a selection.
    bool GetHoldFlag() const override;
    void SetHoldFlag(bool on) override;
    void SetPendingFrameBuffer(bool flag, int32_t number) override;
    // Switches LIVE mode ("Enabling LIVE rendering mode" / "Disabling LIVE
    // rendering mode" on "Main") and, unless the output is started and
    // refreshes itself, shows the change there: switched on, an output that
    // takes rendered stills shows the canvas message; otherwise the output
    // shows again what it holds. A macro being recorded gets the toggle
    // line of "Zarn Render".
    void ToggleLiveRendering();
    // The LIVE step of a draw: the canvas message rendered to the output of
    // the current frame buffer and its view updated, while LIVE is on, the
    // buffer takes rendered stills, neither the canvas nor the view plays
    // and the main frame reads no message into a buffer. True when the
    // output took the frame.
    bool UpdateLiveOutput();
    // How often the LIVE step put a frame on the output.
    int32_t GetLiveOutputCount() const;

    // ---- canvas frame-buffer objects ----
    // Makes (or keeps) the view's canvas object: reused when not forced, of
    // the same size and (flags 0 or) the same flags; otherwise rebuilt. It is
    // built only when the view's context was current on entry (the call makes
    // it current). False without frame-buffer objects.
    bool CreateCanvasFBO(const QSize& size, bool force, uint32_t flags);
    orvia::CFrameBufferObject* GetCanvasFBO() const;
    uint32_t GetCanvasFBOFlags() const;
    // How many canvas objects the view has built.
    int32_t GetCanvasFBOBuildCount() const;
    // The scratch object of pixel captures and exports, made (or kept) as the
    // canvas object is, never the frame buffer's: flags 0 take the context's
    // depth, stencil and samples (the current buffer's antialiasing samples
    // when it is on, at most "MAX_FSAA_SAMPLES"); a context made current for
    // the call is let go of again.
    bool CreateScratchFBO(const QSize& size, bool force, uint32_t flags);
    orvia::CFrameBufferObject* GetScratchFBO() const;
    uint32_t GetScratchFBOFlags() const;
    int32_t GetScratchFBOBuildCount() const;

    // ---- support operations (MfcglViewSupport.cpp) ----
    // The node itself when it is null or `flags` holds Shift (0x4); else its
    // top-most ancestor (the drag tools act on whole groups).
    static CNode* GetTopLevelNode(CNode* node, uint32_t flags);
    // The text regions of the current scene, kept as the view's count and
    // answered: for each node of the active transform its text window's
    // regions beyond the first (its templates), plus one for each node of
    // the scene's render set under that transform. 0 without a scene.
    int32_t CountTextRegions();
    int32_t GetTextRegionCount() const;
    // The pick names of the manipulators' axis handles (800002 to 800028 in
    // four sets) and the axis mask each stands for: 1 X, 2 Y, 4 Z, 5, 6 and
    // 3 the plane handles; -1 for any other name.
    static bool IsHandleCode(int32_t code);
    static int32_t HandleModeOfCode(int32_t code);
    // Gives the node's object the axis mask of a handle's pick name (-1 for
    // another name); true when its mask changed.
    static bool ApplyHandleCode(int32_t code, CNode* node);
    // Sets the object's mask to `mode` when `flags` holds a bit outside 0x7B;
    // the mask before.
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
    // The current frame buffer shows its four view angles at once; setting
    // four gives the angles the kinds camera, top, front and left.
    bool IsMultiView() const;
    void SetMultiView(bool on);
    // Shows a block of RGBA pixels (rows from the top) scaled to the view.
    void DrawPixels(const uint8_t* rgba, int32_t width, int32_t height);
    // The position pane's text from the view (its mouse tools' readings):
    // handed to the main frame's window on its thread while the view's
    // status output is on. The number of texts handed on.
    void PostStatusText(const QString& text);
    void SetStatusOutput(bool on);
    int32_t GetPostedStatusCount() const;
    // The view drawn into another paint device (an image, a printer's
    // page) as its paint draws it on the screen.
    void PaintInto(QPaintDevice& device);
    // The thread's waiting events and messages run now.
    static void FlushMessages();
    // The mouse tools' scratch record: 512 words, made on first use and made
    // again when its size is no longer 512; let go of by the release.
    std::vector<uint16_t>& EnsureScratchBuffer();
    void ReleaseScratchBuffer();
    // Screen coordinates of a view point.
    int32_t ClientXToScreen(int32_t x) const;
    int32_t ClientYToScreen(int32_t y) const;
    // The safe area inside `client` (y from the top): the main frame's safe
    // area (canvas pixels) scaled from its canvas to the rectangle; without
    // one, the rectangle less a tenth of each side, which then becomes the
    // main frame's safe area (80 % by 80 % of its canvas).
    QRect GetSafeAreaRect(const QRect& client);
    // The selected object is a 3D character (type 1).
    bool IsSelected3DCharacter() const;
    // The node of the current scene's active transform after `after` (the
    // first for null), or null.
    CNode* GetSceneNode(const CNode* after) const;
    // The transport of the view's frame: 2 while the current frame buffer
    // plays, 1 when its scene has animation (it is not static), else 0; the
    // frame's bar is told through the frame.
    void UpdateTransportState() override;
    int32_t GetTransportState() const;
    // The frame window around the view (null: none); not owned.
    void SetCanvasFrame(orvia::views::ICanvasFrame* frame);
    orvia::views::ICanvasFrame* GetCanvasFrame() const;

    // ---- steps through other subsystems' ports (MfcglViewPorts.cpp) ----
    // The clock/timer dialog of the process (made first when `create`),
    // kept as the view's and answered; null without one.
    QWidget* SetClockTimerDlg(bool create);
    QWidget* GetClockTimerDlg() const;
    // The template under edit: the one set explicitly, else the template of
    // the selected node; null without either.
    C3DTemplate* GetActiveTemplate() const;
    void SetTemplateOverride(C3DTemplate* active);
    // A click at a view point (y from the top) on the active template, for
    // its text areas: handed on with y from the bottom of the current view
    // angle's viewport. False without a template, a frame buffer or while
    // the four angles show.
    bool TemplateHitAt(const QPoint& point);
    // With a selected node the 3D template bar shows it (0); otherwise the
    // 3D template bar is hidden and the answer is -1.
    int32_t SetTemplateBarTarget();
    // A text window of another node than the selected one becomes the
    // edited window: the template bar reads again, the 3D template bar is
    // hidden while the template properties are shown, the window becomes
    // the template bar's target and the 3D bar follows the selection. False
    // (nothing done) for a null window or the selected node itself.
    bool SelectTemplateWindow(CNode* window, bool keepBars);
    // Hides the 3D template bar, the 2D object dialog and the 3D object
    // dialog where they are shown.
    void CloseTemplateBars();
    // Every text window (each change a text edit event in the history) and
    // every 3D template of the current scene that uses the font of `effects`
    // takes `font`; how many changed (0 without a scene).
    int32_t ReplaceFontInScene(const EFFPAR& effects, const LOGFONTA& font);
    // Loads a 3D object file with the view's context current into a new
    // node of the current scene, named after the file without its folder
    // and extension; on failure the message box says "Failed to import 3D
    // Object <file>". Whether a node was made.
    bool Import3DObject(const QString& file);
    // ---- movies (MfcglViewMovie.cpp) ----
    // "Create a media playback object": the operator picks a movie file and
    // its "Media Properties"; the movie object goes on a new node of the
    // current scene ("Media--" and the movie's name), which becomes the
    // selection. False when cancelled or nothing was added.
    bool OnInsertMedia();
    // "Show Media Properties" on the selected movie object: its values go to
    // the object on OK. False without a selected movie or when cancelled.
    bool OnShowMediaProperties();
    // The colour-select dialog for colour codes: mode 0 sets its flag first,
    // mode 1 clears it; then it is shown, or made when it has no window.
    void ShowColorDialog(int32_t mode);
    // The document's scene view reads again when it is shown.
    void RefreshSceneView();
    // The first open playlist shows the play state of the first and the
    // second frame buffer (3 both, 2 the first, 1 the second, 0 neither)
    // while the main frame exists.
    void NotifyPlaylistPlayState(bool first, bool second);
    // The property bar shows its template page; the view's frame is
    // activated and the view takes the keyboard focus.
    void ShowPropertyPage();
    // The text-edit property page drops its pending input.
    void ResetTextEditFocus();
    // A message the main frame passed on (the text windows' squeeze steps
    // and row sort, the template bar's values, template and media updates;
    // views/ports/ForwardedViewMessages.h): handed to its handler with the
    // view's render context current, and the handler's result answered; 0
    // without the handlers, with a line on "Main".
    intptr_t OnViewMessage(uint32_t message, uintptr_t wParam, intptr_t lParam,
                           std::unique_ptr<orvia::MessagePayload> payload);

    // ---- text and background edits through the history (MfcglViewUndo.cpp) ----
    // When the window's last engine operation added an undo record: a text
    // edit event for the window's node with the edit code (and the text
    // added) in the document's history. False when nothing was recorded.
    bool RecordTextUndo(CWindow2D* window, int32_t editCode, const QString& text = {});
    // The selected text window's background becomes `background` of `kind`
    // (4 an image, 2 or 3 a colour background object, 0 with null: the
    // background shown is cleared): outside template mode as a background
    // undo event in the history; in template mode the active template's
    // background. False without a selected text window or with nothing to clear.
    bool SetBackgroundWithUndo(std::unique_ptr<CPrimitive> background, int32_t kind);
    // The colour-select dialog was confirmed: its solid colour (opacity
    // 255 - transparency x 255 / 100, the percent held to 0 to 100) or its
    // ramp becomes the selected text window's background through the
    // history (SetBackgroundWithUndo), or, without a text window, the
    // canvas background. False without the dialog, a ramp or a change.
    bool ApplyColorDialogBackground();
    // "Delete Background" (ID_DELETE_BACKGROUND): the edited text window's background
    // when it has one, else the canvas background, through the history;
    // recorded as the selection's "Delete Background". False when there
    // was nothing to delete.
    bool DeleteBackground();
    // orvia::ICanvasUndoView
    void ActivateTextWindow(CWindow2D& window) override;
    void RefreshEmbeddedObjects(CWindow2D& window) override;
    void RepaintCanvas() override;

    // ---- undo events of edits in progress ----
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
    // A key pressed: typed into the edited text window, a step of the
    // selected objects, the translation mode's keys, the context menu key.
    void OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags);
    // A character: into the edited text window (TypeIntoTextWindow), else
    // into the 3D template under edit (TypeIntoTemplate); the keypad's Enter
    // posts the typed message number's read to the main
    // frame instead.
    void OnChar(uint32_t character, uint32_t repeat, uint32_t flags);
    // A code point: beyond U+FFFF as its two UTF-16 units; U+FFFF (the
    // probe) does nothing. Always true.
    bool OnUniChar(uint32_t codePoint, uint32_t flags);
    // The message number the last key reached the view by.
    uint32_t GetLastKeyMessage() const;
    const orvia::views::CanvasTextEntryState& TextEntry() const;

    // ---- typing into text windows (MfcglViewText.cpp) ----
    // Makes the window the edited one: the template bar follows its field
    // (or hides outside template mode), and, unless `keepSelection`, its
    // node becomes the selected one with the edited mark on the window.
    void ActivateTextWindow(CWindow2D* window, bool keepSelection);
    // The template bar shows the field under the window's caret; false
    // when the caret is in no field.
    bool RefreshTemplateBar(CWindow2D* window);
    // UWM_REFRESH_TEXT_EDITING: the template bar reads again (with `sync` the field
    // order follows the caret's field).
    intptr_t OnRefreshTemplateBar(bool sync);
    // The position text of the edited window (or, without one, of the 3D
    // cursor) for the status bar's pane 0.
    void ShowPositionText(const QRect& client, CWindow2D* window);
    // The text-entry font for a keyboard layout's language: the face name
    // of the scripts without an ANSI code page, else none.
    void SetInputLanguageFont(uint16_t languageId);

    // ---- text-window commands (MfcglViewTextCommands.cpp) ----
    // A row shift on the 3D template under edit; false without one (the
    // command is then the document's).
    bool ShiftTemplateRow(uint32_t command);
    // Whether the id is one of those commands (the main window keeps their
    // buttons, menu items and keys live).
    static bool HandlesTextWindowCommand(uint32_t command);
    // "Re&number Templates": the template fields of the current scene's
    // text windows numbered again from 0 in node order; the field count
    // answered (-1 without a scene). 3D templates keep their numbers.
    int32_t RenumberTemplates();

    // ---- editing state the main frame hands the view ----
    int32_t GetTransformTool() const;
    // What a left-button drag does now (the chosen tool unless the hover
    // changed it; see CanvasMouseModes.h).
    int32_t GetMouseMode() const;
    void SetTransformTool(int32_t tool);
    int32_t GetCoordinateSpace() const;
    void SetCoordinateSpace(int32_t space);
    // The canvas rectangle inside the view (its size is the view size).
    QRect GetCanvasRect() const;
    // Colour of the canvas behind the scene (0xRRGGBB) while the view's own
    // background is not shown.
    void SetCanvasColor(uint32_t rgb);
    // The view's own background (colour, checkerboard, shown), read from
    // the preferences with the canvas settings (MfcglViewBackground.cpp).
    orvia::CCanvasBackgroundSettings& ViewBackground();
    int ApplyBackgroundSettings() override;
    // The keyboard's translation mode: 0 off, 1 typed keys map to the
    // legacy character set, 2 for the next character only.
    int32_t GetTranslateMode() const;
    void SetTranslateMode(int32_t mode);

    // ---- basic mode: the sizes a controlling client gives ----
    // The canvas format of basic mode (restored when advanced mode ends)
    // and the client area the view asks of its frame; empty until a client
    // sets them.
    QSize GetBasicModeCanvasSize() const;
    void SetBasicModeCanvasSize(const QSize& size);
    QSize GetBasicModeClientSize() const;
    void SetBasicModeClientSize(const QSize& size);
    QSize sizeHint() const override
    {
        return GetBasicModeClientSize().isEmpty() ? CFBView::sizeHint() : GetBasicModeClientSize();
    }

    // ---- commands ----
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
    // The state of a command's button or menu item (MfcglViewCommands.cpp):
    // false when the view has no update handler for it.
    bool OnUpdateCommand(uint32_t command, orvia::cmd::CommandState& state);
    // A command the main frame forwarded: the view's own, else the canvas
    // document's; what neither answers is logged as not handled by this
    // view yet. Every command is counted.
    void OnCommand(uint32_t command);
    uint32_t GetLastCommand() const;
    int32_t GetCommandCount() const;
    bool GetShowTextFrames() const;

    // ---- grid ----
    // Spacings in canvas pixels; 0 draws no lines in that direction.
    void SetGrid(int32_t horizontalSpacing, int32_t verticalSpacing);
    int32_t GetHorizontalGrid() const;
    int32_t GetVerticalGrid() const;
    // The grid lines inside the canvas rectangle: x positions of the
    // vertical lines and y positions of the horizontal ones, in view pixels,
    // at multiples of the spacing from the canvas origin.
    std::vector<int> GridLinesX() const;
    std::vector<int> GridLinesY() const;
    // The grid shows with one view angle, and in the four-angle layout
    // while the camera angle is the current one.
    bool IsGridShown() const;

    // ---- selection frame ----
    bool IsSelectionFrameShown() const;
    // The frame of a view angle (0 to 3) in canvas pixels with y upward:
    // left, bottom, width, height (empty before a frame was computed).
    QRect GetSelectionFrame(int32_t angle) const;
    // The frame of the current view angle in view pixels (y downward);
    // empty while no frame is shown.
    QRect SelectionFrameInView() const;
    // The eight 6 x 6 handles of the shown frame in view pixels, clockwise
    // from the top-left corner: 0 top-left, 1 top, 2 top-right, 3 right,
    // 4 bottom-right, 5 bottom, 6 bottom-left, 7 left. None while no frame
    // is shown.
    std::vector<QRect> SelectionHandleRects() const;
    // Hit test of the shown frame at a view point: a handle (0 to 7), 8
    // inside the frame, or -1 outside (the handle mode then becomes 9).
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
    // The drag kind of a handle: corners scale in proportion, edges by the
    // manipulators' scale drag (vertical for the top and bottom edges).
    static int32_t DragKindOfHandle(int32_t handle);
    bool IsEdited() const;

    // ---- canvas playback ----
    // Plays the current frame buffer's canvas message in this view from its
    // current frame; false without a frame buffer or render context, or
    // while a playback runs.
    bool StartCanvasPlayback();
    // Whether the canvas playback runs on frame buffer `number` (-1: the
    // current one); false without that buffer.
    bool IsCanvasPlaybackRunning(int32_t number = -1) const;

    // ---- the caret and the cursor depth (MfcglViewCaret.cpp) ----
    // The caret events to every subscriber's sink (events 3 and 4 of the
    // view's event interface, four 32-bit arguments each); the last sink's
    // answer, E_NOTIMPL without one.
    orvia::HRESULT FireCaretEvent3(int32_t caretWidth, int32_t caretHeight, int32_t clientWidth, int32_t clientHeight);
    // Frames shown by canvas playbacks, and the last message a playback posted.
    int32_t GetPlayedFrameCount() const;
    uint32_t GetLastPlayMessage() const;
    // Attaches the view to the current frame buffer as its canvas view.
    void AttachAsCanvasView();
    // "Playing Event": clear while a canvas playback started by the view
    // runs, set again when its end reaches the view (any thread may wait).
    orvia::ThreadEvent& GetPlayingEvent();

    // ---- the transport commands (MfcglViewPlay.cpp) ----
    // "Play": the canvas message plays in this view; Alt+Shift plays the
    // output too; with Ctrl held (or asked through SetForcedOutputPlay) or
    // in LIVE mode the output plays alone (all outputs with Shift). A macro
    // being recorded gets "ActiveCanvas.Scene.Play <mode>, PlayWait".
    void OnPlay();
    // "Play From Current Frame": the current buffer's output plays from the
    // canvas's current frame instead of its start; recorded by its name.
    void OnPlayFromCurrentFrame();
    // "Set the Preload frame for Streaming Animation on the KOR": with a
    // scene and a frame buffer, the preload time dialog shows the scene's
    // preload at the buffer's rate beside the buffer's least preload; on OK
    // the scene keeps the new value (values below 1 are ignored).
    void OnSetPreloadFrame();
    // "Enter Zarn KOR Video Squeeze Back Designer.": the board family's
    // designer, modally, where its device is.
    void OnSqueezeBackDesigner();
    // The next Play counts as played with Ctrl held.
    void SetForcedOutputPlay(bool on);
    // The current buffer's output play (`all`: every output's); the
    // transport state follows. Whether a play started.
    bool PlayOutput(int32_t useConfirm, int32_t argument, bool all);
    int32_t GetOutputPlayCount() const;
    // "Stop Animation": an output board's play ends with its play thread;
    // otherwise the buffer is asked to cancel and the canvas playback ends.
    void OnStop();
    // The buffer, the canvas's time and the view move to the frame.
    void GoToFrame(int32_t frame);
    void OnGoToEnd();
    // The next (previous) key over all nodes, of the timeline nodes with
    // Alt, or the next (previous) event with Ctrl; nothing at the end frame
    // (at frame 0).
    void OnNextKey();
    void OnPreviousKey();
    // To a mark of the scene: an index from 0, or -1 (the first frame), -3,
    // -4 (the previous, next event from the output's frame), -6 (the last
    // event); false for any other index or without a scene.
    bool GoToMark(int32_t index);

    // ---- IOutputCanvasView ----
    bool MakeCurrent(bool on) override;
    void BeginFrame() override;
    void PresentFrame(int32_t frame) override;
    int32_t GetCaptureId() const override;
    void PostPlayMessage(uint32_t message, intptr_t wParam, intptr_t lParam) override;
    // The buffer's page grab: the selected object of the canvas message
    // takes the still as a new image object (type 21), or a node "Full
    // Page" holding one is added at frame 0 (MfcglViewPageGrab.cpp). False
    // without a picture, a scene or the view's render context.
    bool InsertPageGrab(std::unique_ptr<CDib> picture) override;
    // The canvas background of the message the view shows (a solid colour
    // or a ramp, as its message file keeps it), taken from the document on
    // the user-interface thread before each draw and each playback
    // (RefreshCanvasBackground) and drawn from that copy on any thread
    // (MfcglViewBackground.cpp).
    bool DrawCanvasBackground(const CSceneGraph& scene, int32_t width, int32_t height) override;
    // The canvas frame (a solid line around the canvas where the buffer's
    // camera shows it) and its safe-title area (a dotted rectangle: the main
    // frame's safe area, by default a tenth of each side inside the canvas),
    // drawn into each canvas frame while the overlay is on
    // (MfcglViewBackground.cpp).
    bool DrawCanvasOverlay(int32_t width, int32_t height) override;

    // ---- ICanvasEditorView (MfcglViewEditor.cpp) ----
    // The objects' outlines: the view's switch (off until the operator
    // turns it on), and a suppression while the view draws for itself.
    bool AreOutlinesShown() const override;
    void SetOutlinesShown(bool on);
    bool IsOutlineSuppressed() const override;
    // The document's selected object.
    const CPrimitive* GetCurrentObject() const override;
    const CSceneGraph* GetDocumentScene() const override;
    bool IsDocumentTimelineNode(const CNode* node) const override;
    // The node's path in the current model-view space: a line through its
    // positions at every frame from its start to its end, with a square at
    // each end; its key frames are marked. The number of paths drawn.
    void DrawMotionPath(const C3DMotionPath& path, const CNode& node) override;
    int32_t GetMotionPathsDrawn() const;

    // ---- the canvas's current frame (MfcglViewSupport.cpp) ----
    // The view follows the one current frame of the canvas (the time
    // views' list it joins at creation and leaves as it goes): a new
    // frame moves its buffer there unless the buffer plays.
    void SetCurrentFrame(bool tracking, int32_t frame) override;
    void PostCurrentFrame(bool tracking, int32_t frame) override;
    bool HasWindow() const override { return m_pContext != nullptr; }
    // The view's timer tick while a play runs: the frame shown (the cue
    // frame while the buffer plays, else its current one) past the
    // buffer's end asks the buffer to stop and ends the view's playback;
    // while the buffer plays the frame becomes the canvas's current frame.
    // The view is repainted. A timer of the view ticks every 40 ms from
    // the start of a playback to its end.
    void OnViewTimer();

    // ---- IDocumentView ----
    void OnUpdate(orvia::IDocumentView* sender, uint32_t hint, void* object) override;
    bool IsCanvasView() const override { return true; }
    bool MakeContextCurrent() override { return EnsureContextCurrent(); }
    bool IsContextCurrent() const override;
    void ReleaseContext() override { ReleaseContext(true); }
    // The canvas child window's title marks a modified message.
    void OnModifiedChanged(bool modified) override;
    // The canvas frame the view sits in (the first window around it that is
    // a document frame); null while it sits in none.
    orvia::IDocumentFrame* GetParentFrame() const override;
    // The focus window is the view or the frame it sits in.
    bool HasKeyboardFocus() const override;
    // The Delete key pressed in the view (MfcglViewDeleteKey.cpp): in the
    // selected text window it deletes there; otherwise it moves nothing and
    // the selection is announced again. Always taken (false without a document).
    bool OnDeleteKey() override;
    bool HasActiveTextWindow() const override { return GetActiveTextWindow(false) != nullptr; }
    // The window's (null: the active text window's) background image and
    // colour background cleared, each with a background undo event in the
    // document's history (MfcglViewErase.cpp); how many events.
    int32_t EraseWindowBackground(CWindow2D* window) override;

    // ---- ITextWindowView ----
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
    // What text windows hand the view from other threads: an object to
    // delete, deleted on the user-interface thread with the view's context
    // current, and an event their text reached, fired to the plug-ins there
    // (MfcglViewEditor.cpp). Both are taken (true).
    bool PostDeletePrimitive(std::unique_ptr<CPrimitive>& primitive) override;
    bool PostFrameEvent(int32_t event) override;
    // The view's canvas object takes a just-loaded window's measuring
    // render: bound on the calling thread (false without one), and let go.
    bool BindFrameBufferObject() override;
    void UnbindFrameBufferObject() override;
    // The style's caption height, and whether the program's active window
    // has the title (without regard to case).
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
    // The node id of the object under a point, or -1: the selected object
    // when it is hit, else the lowest id; with Alt the next id above the
    // selected one (wrapping to the lowest), so that repeated Alt-clicks
    // walk through stacked objects.
    int32_t PickObjectAt(int32_t x, int32_t y, uint32_t flags);
    // Fills the view's hit buffer with the hits in a rectangle around a
    // point (a side of 0 or less is 4); the number of hit records.
    int32_t CollectHits(int32_t x, int32_t y, int32_t width, int32_t height);
    const orvia::views::CPickHitBuffer* GetHitBuffer() const;
    // Decodes the hit buffer for the (selected) node: the id hit (a text
    // window's or an object's), or -1; a handle's name goes to `handle`:
    // one of the node's manipulator handles wins over the node's body.
    // It also records what the pick selected of the node: its sub-element,
    // sub-object (moving an Alt walk on) and surface.
    int32_t ClassifyHits(CNode* node, uint32_t flags, int32_t* handle);
    // The grid snap's carried remainders (x, y pixels).
    QPoint GetSnapRemainders() const;
    void SetPickedAxis(int32_t axis);

    // ---- the left button (MfcglViewMouse.cpp) ----
    // The press: selects the object under the point (recording the macro
    // line of the selection), arms the drag's undo event in pending slot 0
    // and starts a marquee on empty canvas; a press in the selected text
    // window places its caret.
    void OnLButtonDown(uint32_t flags, const QPoint& point);
    // The release: a marquee selects what it encloses; otherwise the
    // drag's undo event joins the history when the drag changed something.
    void OnLButtonUp(uint32_t flags, const QPoint& point);
    // A move with the left button held drags the selected objects by the
    // tool (move, rotate, scale, centre); a rubber band follows the point.
    void OnMouseDrag(uint32_t flags, const QPoint& point);

    // ---- the right button (MfcglViewContextMenu.cpp) ----
    // Hit tests: a node id, -1 nothing, -2 the selected text window took
    // the click.
    static constexpr int32_t kHitNothing = -1;
    static constexpr int32_t kHitTextEditing = -2;
    // The glyph node of the 3D template under edit that the last pick
    // hit nearest goes to the template's selection; false when no such
    // glyph was hit or the template did not take it.
    bool PickTemplateGlyph();
    bool IsMarqueeActive() const;

    // ---- the 3D cursor (MfcglViewCursor.cpp) ----
    // Places the cursor at a canvas point (nothing while the buffer plays);
    // off the canvas the position text shows no position.
    void SetCursorFromPoint(const QPoint& point);
    const orvia::views::Cursor3D& GetCursor() const;
    const QString& GetPositionText() const;
    QRect GetMarqueeRect() const;
    // ---- rotation by pixels (MfcglViewRotate.cpp) ----
    // Rotates the node (its drag target) by pixels, one degree a pixel, by
    // the current view angle's kind; quaternion scenes turn their
    // orientation instead. A grabbed manipulator handle keeps the turn to
    // its axes; a picked axis holds it to that axis.
    void RotateNodeBy(uint32_t flags, int32_t dx, int32_t dy, CNode* node);

    // ---- moving by pixel steps (MfcglViewMove.cpp) ----
    // Every positional move of an object: a drag step, an arrow key, a
    // page shift, a grid snap. A locked object shows the lock text and
    // keeps its keys.
    void MoveNodeByDelta(uint32_t flags, double dx, double dy, CNode* node);
    // ---- the selected text window's editing frame (MfcglViewEditFrame.cpp) ----
    // What the frame shows: the frame alone, or with the engine's caret
    // and selection while the window is the one typed into.
    static constexpr int32_t kTextFrameEdited = 1;
    static constexpr int32_t kTextFrameShown = 2;
    int32_t GetTextFramesDrawn() const;
    // ---- motion paths (MfcglViewMotionPath.cpp) ----
    // Pick names of a shown path's handles, one block each: its key points,
    // tangent handles and secondary tangent handles by their index.
    static constexpr uint32_t kNamePathKeyPoint = 850000;
    static constexpr uint32_t kNamePathTangent = 860000;
    static constexpr uint32_t kNamePathSecondary = 870000;
    static constexpr uint32_t kNamePathBlock = 10000;
    // "Show Path": shows or hides the selected object's motion path, making
    // it through the node's position keys the first time (none without
    // keys to go through).
    void OnShowPath();
    // A node just placed moves onto the alignment grid when snapping is on.
    void SnapNodeToGrid(CNode* node);
    // The shift-page keys on a 3D template under edit (no editable text
    // window): the template nudges by `code`; false when no template takes
    // the key (the page shifts then).
    bool NudgeTemplate(int32_t code);
    void OnShiftPageCommand(uint32_t command);

    // ---- command names and plug-in commands (MfcglViewCommandNames.cpp) ----
    // A command the view does not handle goes to the plug-ins by its name;
    // true when one took it. False for a command without a name.
    bool RouteCommandToPlugins(uint32_t command);
    // Records the command into the macro being recorded: 0 while none is,
    // else the recorder's answer (kNoActionName for an unnamed command).
    uint32_t RecordCommand(uint32_t command);
    // orvia::ICanvasCommandTarget: the view's own commands after the document's.
    bool HandleCommand(uint32_t id) override;

    // ---- private messages (MfcglViewMessages.cpp) ----
    // Where those messages are sent (the user-interface thread's receiver).
    orvia::ReceiverRef GetMessageReceiver() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // Escape stops the frame buffer's play; Delete is the view's Delete key
    // (OnDeleteKey); other keys go on.
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    // The caret's rectangle for the input method's composition window.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    // The focus: the text-entry font follows the keyboard's input language,
    // and the position text is shown again.
    void focusInEvent(QFocusEvent* event) override;

private:
    // ---- the handlers the command table names (MfcglViewCommands.cpp) ----
    // Update handlers: Play is checked while the buffer plays; inserts are
    // enabled while a scene is shown that does not run.
    void OnUpdatePlay(orvia::cmd::CommandState& state);
    void OnUpdateInsert(orvia::cmd::CommandState& state);
    void OnUpdatePreviewData(orvia::cmd::CommandState& state);
    // The squeezeback designer is enabled while a buffer supports squeezeback.
    void OnUpdateSqueezeBackDesigner(orvia::cmd::CommandState& state);
    // ---- animated elements of text windows (MfcglViewElements.cpp) ----
    // "Animate Elements": each selected text window's characters become
    // nodes of their own, keyed by its advanced text effects (on), or go
    // back to the window's own drawing (off). Enabled while an editable
    // text window is active, ticked while its elements are animated.
    void OnAnimateElements();
    void OnUpdateAnimateElements(orvia::cmd::CommandState& state);
    // "Advanced Text Effects...": the effect dialog for the edited text
    // window, else the 3D template under edit (nothing without either),
    // given the "EFFECTS" asset folder and the frame rate; after OK the
    // transport state is refreshed and the view redrawn. Enabled while
    // either is under edit outside restricted editing; ticked while the
    // window's elements are animated and effects apply to its caret.
    void OnAdvancedTextEffects();
    void OnUpdateAdvancedTextEffects(orvia::cmd::CommandState& state);
    // The command table's handlers of MfcglView.cpp.
    void OnTransferToNextOutput();
    void OnPreviewOnPairedOutput();
    // "Transfer scene to output": the canvas message goes to air on the
    // current frame buffer, and its output view shows it.
    void OnTransferToOutput();
    void OnToggleWindowFrames();
    // "Make Full Screen": the selected text window over the whole canvas
    // (MfcglViewFullScreen.cpp); nothing while text editing is locked.
    void OnMakeFullScreen();
    void ShowPositionText(const QString& text);

    struct Data;
    std::unique_ptr<Data> m_state; // made with the view, kept for its whole life
};

// The canvas view of the application's canvas document; null when no canvas
// document is open or it has no canvas view.
CMfcglView* GetActiveMfcglView();
