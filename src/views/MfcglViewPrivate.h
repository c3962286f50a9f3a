#pragma once

// CMfcglView::Data: the canvas view's state and the steps only the view's own
// files take (grouped by the file that defines each), reached through the
// view's one pointer (m_state), made with the view and kept for its whole
// life. The steps reach the view's public side through `owner`. Only the
// files of src/views/ include it.
//
// Fields go in reverse order of declaration after the view's destructor has
// left the document, the time views and the frame buffers: the message
// receiver is last, so that it goes first and no message reaches a view half
// gone.

#include "views/MfcglView.h"

#include "gl/SavedContextStack.h"
#include "platform/messaging/MessageReceiver.h"
#include "platform/threads/ThreadEvent.h"
#include "views/CanvasBackgroundSettings.h"
#include "views/CanvasPathClipboard.h"
#include "views/CanvasMouseState.h"
#include "views/CanvasTextEntryState.h"
#include "views/PickHitBuffer.h"
#include "views/ViewFontList.h"
#include "views/drops/GLViewBitmapDropTarget.h"

#include <QImage>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

class CAnimationState;
class CAutoSpacingPrimitive;
class CBackground;
class CFlipbookPrimitive;
class CLegacyRowBased;
class CNodeList;
class QMenu;
class QTimer;
namespace orvia {
class LivenessToken;
struct FlipbookSeries;
class CViewAngle;
}
namespace orvia::views {
class CAxisLabelFont;
class ISurfacePage;
class ITextEditPropertyPage;
struct MovieOutput;
}

struct CMfcglView::Data
{
    Data(CMfcglView& view, CTimelineDoc* viewDocument);
    ~Data();
    Data(const Data&) = delete;
    Data& operator=(const Data&) = delete;

    CMfcglView& owner;

    // ---- numbers only the view's own files use ----
    // GL selection names: 300 to 399 text-window handles, 400 to 1999
    // selection handles, 2000 to 3000 sub-elements, 3001 to 199999 text
    // windows (node id + 3000), 200000 to 799999 objects (node id +
    // 200000), 800000 to 899999 manipulator handles, 900000 and above
    // sub-objects (the public ones: kNameSubElementFirst,
    // kNameManipulatorFirst, kNameSubObjectFirst).
    static constexpr uint32_t kNameTextHandleFirst = 300;
    static constexpr uint32_t kNameTextHandleLast = 399;
    static constexpr uint32_t kNameSelectionHandleFirst = 400;
    static constexpr uint32_t kNameSelectionHandleLast = 1999;
    static constexpr uint32_t kNameSubElementLast = 3000;
    static constexpr uint32_t kNameTextWindowBase = 3000;
    static constexpr uint32_t kNameObjectBase = 200000;
    // Pick names of a shown motion path's handles, one block each: its key points,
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
    // Nodes with children and 3D templates are measured this much deeper.
    static constexpr double kGroupDepthOffset = 2.0;
    // The drag kind of a grabbed selection handle (DragSelectionHandle), 0
    // for none (MfcglViewSelection.cpp).
    static int32_t DragKindOfHandle(int32_t handle);

    // ---- what the steps below pass between them ----
    // A pick's sub-objects of the node: the index the node had, whether
    // one was selected, Alt's walk and the index the pick settles on.
    struct SubObjectPick
    {
        int32_t previous = -1;
        bool wasSelected = false;
        bool cycling = false;
        int32_t candidate = -1;
    };
    // One manipulator drag step: the node (null when the step does not
    // run), its primitive and state at the frame, the grabbed axes and the
    // node whose keys change (MfcglViewManipulators.cpp).
    struct ManipulatorStep
    {
        CNode* node = nullptr;
        CNode* target = nullptr;
        CPrimitive* primitive = nullptr;
        CAnimationState* state = nullptr;
        uint32_t mask = 0;
        int32_t frame = 0;
    };

    // ---- MfcglViewInsert.cpp ----
    // Sizes a new window (its node not in a scene yet) by
    // ComputeTextWindowPlacement on the canvas raster, keys its node at the
    // current frame with its lower left corner at the safe area's left (or
    // centred on the canvas), adds a new node to the scene with its undo
    // event and, unless `keepSelection`, selects it. False without a frame
    // buffer, document, window, scene, node or render context.
    bool PlaceTextWindow(CWindow2D* window, CSceneGraph* scene, CNode* node, bool keepSelection);
    // A text-window command: the 3D template of `templateKind` with Ctrl
    // held (-1: none), else the statement and the insert.
    bool InsertTextCommand(int32_t kind, int32_t templateKind);

    // ---- MfcglViewPlacement.cpp ----
    // A new node moves by the preferences' insert offsets (each while on).
    void ApplyInsertOffsets(CNode* node);

    // ---- MfcglViewImport.cpp ----
    // A picture card on a new node "Video Object", sized to span the view
    // (the current viewport at the card's depth) with its target made at
    // the output's video size; false without a scene or node.
    bool InsertVideoObject();
    // An imported object on a new node of the current scene at the current
    // frame, selected; null (the object gone) when it could not be added.
    // `noPlacement`: no insert offsets (objects that size themselves).
    CNode* AddImportedNode(std::unique_ptr<CPrimitive> object, const QString& name, bool noPlacement = false);
    // What an import may embed into: the selected text window when it takes
    // pictures, shows and covers the current frame, and the 3D template
    // under edit (else the selected node's).
    struct EmbedCandidates
    {
        CNode* selected = nullptr;
        CWindow2D* window = nullptr; // null unless it qualifies
        C3DTemplate* templ = nullptr;
        bool Any() const { return window || templ; }
    };
    EmbedCandidates FindEmbedCandidates() const;
    // Asks "Embed <what> in ..." while "CONFIRM_EMBEDDED_IMAGES" is 1;
    // IDYES unasked, else the operator's answer (IDYES, IDNO, IDCANCEL).
    int32_t AskToEmbed(const QString& what, const EmbedCandidates& candidates) const;
    // Layered pictures (MfcglViewLayers.cpp): the node's position at the
    // frame moved by scene units.
    void OffsetLayerNode(CNode& node, int32_t frame, double dx, double dy);
    // Flipbooks (MfcglViewFlipbook.cpp): the run read with the view's
    // context current; the flipbook on a new selected node lasting its run.
    bool LoadFlipbookRun(CFlipbookPrimitive& flipbook, const orvia::FlipbookSeries& run);
    CNode* AddFlipbookNode(std::unique_ptr<CFlipbookPrimitive> flipbook, const QString& name);
    bool EmbedFlipbookInWindow(CWindow2D& window, std::unique_ptr<CFlipbookPrimitive>& flipbook, const QString& name);

    // ---- MfcglViewLive.cpp ----
    // Before a frame of the canvas goes to the output: the view is its
    // buffer's canvas view and the message's background copy is current.
    void PrepareLiveFrame();
    // The frame renders on the view's context with the view as the buffer's
    // canvas view and the message's background as the canvas shows it.
    bool RenderLiveFrame(orvia::CFrameBuffer& buffer);

    // ---- MfcglViewCapture.cpp ----
    struct CaptureRequest
    {
        int32_t width;
        int32_t height;
        uint8_t* pixels;
        const int32_t* origin;
        const int32_t* size;
        uint32_t format;
    };
    bool CaptureThroughScratchFBO(orvia::CFrameBuffer& buffer, const CaptureRequest& request);
    bool CaptureThroughContext(orvia::CFrameBuffer& buffer, const CaptureRequest& request, CPBufferContext* pbuffer);
    void EndCapturePlayState(orvia::CFrameBuffer* buffer);

    // ---- MfcglViewDraw.cpp ----
    // Binds the canvas object and clears it.
    bool BeginCanvasFBO();
    // Reads the frame back and unbinds the object.
    bool PresentCanvasFBO();
    // The buffer is drawing for itself (its play or canvas playback).
    bool IsFrameBufferBusy() const;
    void LayOutCanvasRect();
    void PaintOverlay(class QPainter& painter);
    void PaintGrid(class QPainter& painter);
    // The canvas object's size for the buffer's current view angle.
    static QSize CanvasSizeOf(orvia::CFrameBuffer& buffer);

    // ---- MfcglViewPorts.cpp ----
    // A press on an object: the 2D object dialog, the 3D object dialog and
    // the 3D template bar each edit it when it is of their kind (shown
    // when hidden and the application shows that dialog on a click),
    // otherwise let go of what they edit and hide; the 2D template bar
    // hides unless the object is a text window. Null lets every one go.
    void AttachDialogsTo(CPrimitive* primitive);

    // ---- MfcglViewMovie.cpp ----
    // The output the movie dialog checks against: the current buffer's rate.
    orvia::views::MovieOutput MovieOutputOf() const;
    // A new movie into the template's text, the window's text, or on a new
    // selected node; false when it was not placed (see MfcglViewMovie.cpp).
    bool EmbedMovieInTemplate(C3DTemplate& templ, const orvia::CMoviePrimitive& movie);
    bool EmbedMovieInWindow(CWindow2D& window, std::unique_ptr<orvia::CMoviePrimitive>& movie);
    bool AddMovieNode(std::unique_ptr<orvia::CMoviePrimitive> movie);

    // ---- MfcglViewUndo.cpp ----
    // The 2D part of ReplaceFontInScene: every text window of the current
    // scene's active transform gives its characters and templates of the
    // font of `effects` the new font, each window's change a text edit
    // event. How many characters and templates changed.
    int32_t ReplaceFontInTextWindows(const EFFPAR& effects, const LOGFONTA& font);

    // ---- MfcglViewKeys.cpp ----
    // A key typed into the 3D template under edit when no text window is
    // edited (a character, Backspace 8, Enter 13, Delete 127); false when no
    // template takes it.
    bool TypeIntoTemplate(char16_t key);
    // A character typed with nothing under edit: a 3D character object at
    // the 3D cursor in the document's text font (MfcglViewCharacters.cpp);
    // false when no font gives it a glyph.
    bool TypeCharacterNode(uint32_t code);
    // The text edit page with the active template whose text it edits
    // (MfcglViewTemplateText.cpp): null without a template, its text or the
    // page; `active` is the active template in any case.
    orvia::views::ITextEditPropertyPage* TemplateTextPage(C3DTemplate** active);
    // The typing mode of the text edit page follows the main window's
    // insert/overwrite setting (MfcglViewCursor.cpp): when the setting
    // differs from overwriteMode and the page edits the active template,
    // SetOverwriteMode shows the page and hands it the Insert key, which
    // flips its field's own mode. SyncOverwriteMode returns the setting's mode.
    bool SyncOverwriteMode();
    void SetOverwriteMode(bool on);
    // The mode the page's field was last put in: it starts in insert mode.
    bool overwriteMode = false;
    // The text window a background picture goes to: the selected one while
    // text editing is not locked (MfcglViewBackgroundImport.cpp).
    CWindow2D* BackgroundTargetWindow() const;
    QString BackgroundStartPath() const;
    // A key let go: after a key that is not a letter or digit (nor Tab,
    // Enter, Backspace or a modifier) the edited window's rows are sorted.
    void OnKeyUp(uint32_t key);
    // Alt+F3: a space before the caret, typed in insert mode.
    void InsertSpaceAtCaret();
    // Ctrl with AltGr types characters ("RIGHT SIDE MODIFIER KEYS" 0).
    bool IsAltGrTyping() const;
    // A key in the edited text window: its engine moves the caret or
    // deletes; Delete is one text edit event.
    void KeyDownInTextWindow(CWindow2D& window, uint32_t key, uint32_t repeat, uint32_t flags);
    // The arrow keys' step of the selected objects by the current tool.
    void StepSelectedObjects(uint32_t key, bool shift, bool control);
    // The translation mode with its pane and its macro line.
    void SetKeyboardTranslation(int32_t mode);

    // ---- MfcglViewText.cpp ----
    // One typed character (or Escape) in the edited window: the main
    // frame's insert state first, then the engine, each engine undo record
    // one text edit event (a new row makes two), the position text and the
    // window's length after. Nothing for clocks, timers and spline windows.
    void TypeIntoTextWindow(CWindow2D* window, uint32_t character, uint32_t repeat, uint32_t flags);
    // Steps through the scene's template fields (backwards with Shift
    // held), or with `field` only moves the position to that field; the
    // field entered, or null.
    CLegacyRowBased* SelectNextTemplateField(CLegacyRowBased* field, bool backwards);
    // The position of a field (a row of a text window, or a 3D template);
    // false when the scene has no such field.
    bool SetCurrentTemplateField(const void* field);
    // Steps through the scene's text windows.
    void SelectNextTextWindow(bool backwards);
    // The window's rows sorted again after an edit (null: the edited
    // window, after a key release); false without one.
    bool OnSortTextRows(CWindow2D* window);
    // "&Template Properties" (ID_TEMPLATE_PROPERTIES): shows or hides the template bar.
    void OnTemplateProperties();
    // An edit of the window through its engine as one text edit event, then
    // the position text; false when the engine recorded nothing.
    bool RecordWindowEdit(CWindow2D* window, int32_t editCode, const QString& text = {});
    // The node of the current scene that holds the window.
    CNode* TextWindowNode(const CWindow2D& window) const;
    // One text edit event for each record the window's engine made since
    // its push count was `pushedBefore` (the first with `firstCode`, the
    // others with `laterCode`); the message counts as changed.
    void RecordEngineEdits(CWindow2D& window, uint64_t pushedBefore, int32_t firstCode, int32_t laterCode,
                           const QString& text = {});

    // ---- MfcglViewTextCommands.cpp ----
    // The row, tab, justification, shift, swap, select-all, word-wrap,
    // lock and window-stepping commands; false for an id that is not one.
    bool OnTextWindowCommand(uint32_t command);
    // The caret row's priorities swap with the neighbour's (up, else
    // down; the other way when that fails); true when rows changed places.
    bool SwapRowPriority(bool up);
    // The alignment commands: templates inside the edited window when it
    // has templates selected, else the selected text windows.
    void AlignSelection(uint32_t command);
    void AlignTop();
    void AlignBottom();
    void AlignLeft();
    void AlignRight();
    void MakeSameWidth();
    // Runs an alignment of the selected windows as one undo step: every
    // selected text window at the current frame is recorded before it, and
    // the windows that changed make the step.
    void RunWindowAlignment(const std::function<void()>& align);
    // "Display Row or Row-Tab Properties" (at the point the context menu
    // was opened at) and Element Properties (the row's selected tab): the
    // tab's dialog for a tab, else the caret row's; a confirmed change
    // justifies the row or aligns it on the tab again, marks the message
    // changed and files what the engine recorded. False when nothing changed.
    bool EditRowOrTabProperties(CWindow2D& window, bool atContextPoint);
    // The text of the window's node as a macro recording's selection names it.
    void RecordTextCommand(uint32_t command);
    // Scene Y of a window's top edge and X of its right edge (with its
    // position); false without a state at the frame.
    bool MeasureWindowEdge(CNode* node, bool top, double* position, double* edge);
    // The window's on-screen width and height.
    bool MeasureWindowSize(CNode* node, double* width, double* height) const;
    // True when the window's size changed.
    bool ResizeWindowTo(CNode* node, double width, double height);
    // The selected text windows on the timeline at the current frame (the
    // edited one first).
    std::vector<CNode*> SelectedTextWindows() const;

    // ---- MfcglViewSelection.cpp ----
    // Frames the current scene's selected objects in the current view angle:
    // the union of their window rectangles (canvas pixels, y upward), kept
    // per view angle. A group counts its selected children; a selected
    // object that cannot be measured (no extents) or a selected node whose
    // object reports itself unselected leaves the frame hidden. True when
    // the frame is shown (the overlay then draws it with its eight handles).
    // Needs the view's render context; the view's paint calls it.
    bool ComputeSelectionFrame();
    // The same test without taking the handle (the pointer's hover).
    int32_t SelectionHandleAt(const QPoint& point) const;
    void PaintSelectionFrame(class QPainter& painter);
    void ShowHandleCursor(const QPoint& point);
    void ScaleInProportion(CNode* node, uint32_t flags, int32_t dx, int32_t frame);
    void DragScale(uint32_t flags, int32_t dx, int32_t dy, CNode* node, int32_t frame);
    // True (after the status text) for an object locked against edits.
    static bool RefuseLockedScale(CPrimitive* primitive);
    void WriteScales(CNode* node, CNode* target, int32_t frame, const double before[3], const double after[3]);

    // ---- MfcglViewTemplateFrame.cpp ----
    // A press on an edge or corner of the text frame of the 3D template
    // under edit (its frame pieces 400 to 407) drags that edge: the frame as
    // it was at the press, and the canvas pixels of one unit of the
    // template's own space at the frame, across and up.
    struct TemplateFrameDrag
    {
        int32_t handle = -1;
        QPoint from;   // the press, canvas pixels
        std::array<double, 4> box{};
        double pixelsPerUnitX = 0.0;
        double pixelsPerUnitY = 0.0;
    };
    // False when the frame cannot be measured on the canvas (no drag).
    bool BeginTemplateFrameDrag(C3DTemplate& active, int32_t handle, const QPoint& at);
    // The grabbed edge follows the point (canvas pixels); false without a
    // template frame drag.
    bool DragTemplateFrame(const QPoint& at);
    std::unique_ptr<TemplateFrameDrag> templateFrameDrag;

    // ---- MfcglViewHandleDrag.cpp ----
    // A grabbed handle of the selection frame follows the pointer: the edge
    // (or corner) under it moves with the pointer and the opposite edge
    // stays, each drag target scaled and moved from what it was at the
    // press. The drag is one step of the history, filed by the release.
    struct HandleDragTarget
    {
        CNode* target = nullptr; // held by the drag's undo event
        std::array<double, 3> scale{};
        std::array<double, 3> position{};
    };
    struct HandleDrag
    {
        int32_t handle = -1;
        QPoint from;   // the press, view pixels
        QRect frame;   // the selection frame at the press, view pixels
        std::vector<HandleDragTarget> targets;
        std::vector<std::unique_ptr<CUndoEvent>> undo;
    };
    void BeginHandleDrag(uint32_t flags, const QPoint& at);
    // False when the drag is not one that follows the pointer (a grabbed
    // manipulator axis keeps its own per-step scale).
    bool FollowHandle(uint32_t flags, const QPoint& at);
    void EndHandleDrag();
    void WriteDragAttribute(CNode* target, int32_t attribute, int32_t frame, double value);
    std::unique_ptr<HandleDrag> handleDrag;
    // The window rectangle of one selected object in the view angle's
    // matrices (y upward); false when it cannot be measured.
    bool ObjectScreenRect(CNode* node, const orvia::CViewAngle& angle, int32_t frame, QRectF* rect);
    // Grows `frame` by the selected children of `parent`; false when a
    // child is not selected or cannot be measured.
    bool AddSelectedChildren(CNode* parent, const orvia::CViewAngle& angle, int32_t frame, QRectF* bounds);

    // ---- MfcglViewPlayback.cpp ----
    // Ends the current frame buffer's canvas playback and puts the buffer,
    // the scene and the transport back into an editable state: the play
    // flag cleared, the play thread stopped (after its frame), the position
    // text refreshed, the "Playing Event" signalled, the end frame and the
    // canvas time brought up to date. Without a playback it only refreshes
    // the transport; force also ends a play thread still finishing its last
    // frame after its play flag went down.
    void StopPlay(bool force);
    // The buffer's play is aborted first (its prompts answered), then StopPlay.
    void AbortPlay(bool force);
    // Before the scene changes under a play: the current buffer is asked to
    // cancel the play it runs (an output's play ends at its next frame),
    // then StopPlay. A buffer that plays nothing is left without a cancel
    // request, which would refuse its next start.
    void EnsureFrameBufferContext(bool force);
    // The numbered buffer's canvas playback started or ended (UWM_CANVAS_PLAY
    // from its play thread, or sent to the view); 0.
    intptr_t OnCanvasPlay(int32_t number, bool started);
    // Lets go of every frame buffer of the document that shows this view
    // (a running playback ends first) and tells the manager.
    void DetachCanvasViews();
    // A playback's message arrived on the user-interface thread.
    void OnPlayMessage(uint32_t message, intptr_t wParam, intptr_t lParam);

    // ---- MfcglViewCaret.cpp ----
    // A plug-in's caret (UWM_VIEW_CREATE_CARET): `size` carries its width
    // and height, `position` its x and y (view pixels), each in the signed
    // low and high 16-bit halves. Only while the view (or its input-method
    // window) has the keyboard focus or both caret-event settings are on:
    // the caret becomes the view's (the input method composes there) and,
    // with the settings on and subscribers connected, its size and position
    // go to them with the client size ("Firing CreateCaret to server (%d
    // connections)", "PluginEvent"); 1, else 0.
    intptr_t OnCreateCaret(uintptr_t size, intptr_t position);
    orvia::HRESULT FireCaretEvent4(int32_t x, int32_t y, int32_t clientWidth, int32_t clientHeight);
    // After a camera change (NoteCameraChange): the 3D cursor stands at the
    // insert depth again (with `refresh` the camera is read at the current
    // frame first), its window point follows, and the document's views hear
    // of it; true. Without a pending change false.
    bool ResetCursorDepth(bool refresh);
    // The document's change `hint` that moves the camera the 3D cursor is
    // seen through (a scene left or arrived, the stereo view, an edited
    // camera) puts the cursor's depth reset in hand; the insert point goes
    // back to the insert depth (to the origin for a scene that arrived).
    void NoteCameraChange(uint32_t hint, void* object);

    // ---- MfcglViewPlay.cpp ----
    // A frame another window sends the view (UWM_SET_CURRENT_FRAME): the
    // buffer moves there, and its transport with it while the output plays.
    intptr_t OnSetFrame(int32_t frame);
    // The end of a play on the buffer: the transport state follows.
    intptr_t OnPlayDone();
    // The buffer's end frame becomes the current scene's animation length
    // (0 without a scene while the buffer does not play; unchanged while the
    // scene runs), and the transport state follows.
    void UpdateEndFrame();

    // ---- MfcglViewBackground.cpp ----
    void RefreshCanvasBackground();
    // The canvas the cameras show (the canvas buffer's raster, else the
    // buffer's own) and where the buffer's current camera shows it, as
    // shares of the buffer's raster (top from the top).
    CS CanvasOfRaster(const orvia::CFrameBuffer* buffer) const;
    QRectF CanvasShareOfRaster(orvia::CFrameBuffer& buffer) const;
    // A rectangle of lines through pixel centres (the canvas frame, the 4:3
    // safe title).
    static void DrawFrameLines(float left, float bottom, float right, float top);

    // ---- MfcglViewSupport.cpp ----
    bool IsViewTimerRunning() const;

    // ---- MfcglViewPick.cpp ----
    // Draws the current frame buffer's scene in selection mode (its names
    // pushed); nothing without a document or frame buffer; a failure of
    // the scene is caught and what was drawn counts.
    void DrawForSelection(int32_t frame);
    // Keeps the buffer's current view angle's projection, as shown, for
    // the axis handles' size while a pick draws.
    void KeepPickSizeMatrix(orvia::CFrameBuffer& buffer);
    orvia::views::CPickHitBuffer& EnsureHitBuffer();
    // The same decoding, leaving the node's sub-element, sub-object (and an
    // Alt walk through them) and the surface page as they were: for the
    // pointer's hover and its shape, which must not change what is picked.
    int32_t PeekHits(CNode* node, uint32_t flags, int32_t* handle);
    // The decoding both share: the surface page (null for none) is told
    // the surface picked.
    int32_t DecodeHits(CNode* node, uint32_t flags, int32_t* handle, orvia::views::ISurfacePage* surfaces);
    // One sub-object name under the point: selected on the node; true when
    // the scan ends with it.
    static bool PickSubObject(CNode& node, uint32_t index, SubObjectPick& pick);
    // A manipulator handle's name while `result` is the id decoded so far.
    static bool IsManipulatorHandleName(uint32_t name, int32_t result, int32_t nodeId);
    // One of the names a shown motion path's handles load.
    static bool IsPathHandleName(uint32_t name);
    static bool IsPathSampleName(uint32_t name);
    // The scene position the node reaches dragged by (dx, dy) canvas pixels
    // (dy up) in the current view angle, grid snap applied; false without a
    // frame buffer or when the point does not project.
    bool ScreenDeltaToScene(double dx, double dy, CNode* node, CAnimationState* state, std::array<double, 3>* out);
    // Canvas pixels per scene unit at a depth, in x and y (1, 1 without a
    // frame buffer; 0, 0 when the point does not project).
    void GetPixelSize(double depth, double* sx, double* sy);
    // The handle under a point: the selected text window's edge or corner
    // code (the window keeps which handle it is), or -1.
    int32_t HandleAtPoint(const QPoint& point);
    // A point of the view widget in canvas pixels.
    QPointF ViewToCanvas(const QPointF& point) const;
    void ResetSnapRemainders();

    // ---- MfcglViewMouse.cpp ----
    // The double click (after its press): the edited text window's engine
    // takes it; otherwise the object under the point is selected, and then
    // the group that holds it.
    void OnLButtonDblClk(uint32_t flags, const QPoint& point);
    // Selects the object under a point (PickObjectAt), recording the macro
    // line of the selection.
    void SelectAtPoint(uint32_t flags, const QPoint& point);
    // A move with no button held goes to the plug-ins first; true when one
    // took it (the view's hover then does nothing).
    bool OfferHoverToPlugins(uint32_t flags, const QPoint& point);
    int32_t HitTestObjects(int32_t x, int32_t y, uint32_t flags);
    // A press while the colour picker waits for a colour off the screen:
    // the picker takes the colour shown at the point; false when it does
    // not wait (or the frame buffer plays).
    bool PickScreenColor(const QPoint& point);
    int32_t CycleHitTest(int32_t x, int32_t y, uint32_t flags, bool advance);
    int32_t ClickTextWindow(CNode* node, CWindow2D* window, int32_t x, int32_t y, uint32_t flags);
    // A text window takes a click at a point in its frame (or within its
    // frame's margin) while it shows at the view's frame and text editing
    // is not locked.
    bool TakesClicksAt(const CNode& node, int32_t x, int32_t y) const;
    // The text window over a point (the last drawn when several are), or
    // null: text windows are found by their frames, not by selection names.
    CNode* TextWindowAtPoint(int32_t x, int32_t y) const;
    // A marquee's release while hot spots are edited hands the dialog its
    // corners (true); false when no hot spots are edited.
    bool DefineHotSpotFromMarquee();
    // The node whose keys a drag of `node` changes: the node itself with
    // Shift, else its top-most ancestor.
    CNode* GetDragTarget(CNode* node, uint32_t flags) const;
    // The rubber band of a marquee being dragged (MfcglViewMouse.cpp).
    void PaintMarquee(class QPainter& painter);
    // ---- MfcglViewAngles.cpp ----
    // The multi view's split ratios (across, down), a view's border under
    // the pointer, a drag of the split running.
    double splitX = 0.5;
    double splitY = 0.5;
    bool splitterHover = false;
    bool splitDrag = false;
    // ---- MfcglViewCanvasScroll.cpp ----
    // The canvas scroll bars' positions (across, up), what every change of
    // them added up to, and the bars (the frame lays them out; the view
    // owns them until then).
    float scrollAcross = 0.0f;
    float scrollUp = 0.0f;
    double scrollAccumAcross = 0.0;
    double scrollAccumUp = 0.0;
    class QScrollBar* canvasScrollAcross = nullptr;
    class QScrollBar* canvasScrollUp = nullptr;
    // Each view angle's pivot, set where the middle button went down.
    std::array<std::array<float, 2>, 4> viewAnglePivots{};

    // ---- MfcglViewOverlays.cpp ----
    // The view settings: overlays shown, labels apart.
    std::array<bool, 2> ReadOverlaySettings() const;
    void PaintTextWindowOverlays(class QPainter& painter);
    bool textWindowOverlays = false;
    bool textWindowLabelsApart = false;
    CPrimitive* overlayCurrentWindow = nullptr; // the scene's, marked by its overlay pass
    // The middle button's drag from one view point to the next pans the
    // current view angle.
    void PanByMouse(const QPoint& from, const QPoint& to);

    // ---- MfcglViewContextMenu.cpp ----
    // The press at a canvas point: the plug-ins see it first; otherwise the
    // point is kept and the selected object's menu opens at the screen point.
    void OnRButtonDown(uint32_t flags, const QPoint& point, const QPoint& screenPoint);
    // The object's name (quoted, with its kind) and information items of a
    // context menu; without an object the name item goes, and the
    // information item goes while it has no text (MfcglViewContextMenu.cpp).
    void FillObjectNameItems(QMenu& menu, CPrimitive* primitive);
    // The menu shown at a screen point; its chosen command runs in the view.
    void RunContextMenu(QMenu& popup, const QPoint& screenPoint);
    // The Transform menu with the coordinate-space and manipulator popups,
    // the menu of a motion path's selected point, and the object's by its kind.
    QMenu* BuildManipulatorMenu(QMenu& menu);
    QMenu* BuildMotionPathMenu(CPrimitive& primitive, QMenu& menu);
    QMenu* BuildKindMenu(CPrimitive& primitive, QMenu& menu);

    // ---- MfcglViewCursor.cpp ----
    // The cursor's scene point from its window point (toScene), or back;
    // false without a frame buffer, a context or a mapping.
    bool SyncCursor(bool toScene);
    // The position text: the cursor's scene x and y with the selected
    // object's name, or the canvas pixel under the mouse while a text
    // window is edited.
    void UpdatePositionText();

    // ---- MfcglViewRotate.cpp ----
    // The turn along the grabbed manipulator handle's axes (the primitive's
    // axis mask; null takes the node's own primitive); false when no handle
    // is grabbed.
    bool RotateNodeOnAxes(uint32_t flags, int32_t dx, int32_t dy, CNode* node, CPrimitive* primitive);
    // Writes a turn (degrees per axis) of the allowed axes (bits 1 X, 2 Y,
    // 4 Z) to the node's drag target, as keys or, in global keyframes mode,
    // by shifting its keys; `separateTurns` applies each axis's turn on its
    // own in a quaternion scene instead of their product.
    void WriteRotation(uint32_t flags, CNode* node, const std::array<double, 3>& turn, uint32_t allowed,
                       bool separateTurns);

    // ---- MfcglViewMove.cpp ----
    // The manipulator's move along the grabbed handle's axes; false when
    // no handle is grabbed (the free move runs then).
    bool ManipulatorMove(uint32_t flags, double dx, double dy, CNode* node, CPrimitive* primitive);
    // Moves every object of the page (or the timeline nodes) by a step, one
    // undo event each; false without a scene.
    bool ShiftPage(bool vertical, int32_t step);
    // For the time of a page shift the buffer shows view angle 0 alone,
    // looking straight on at the front through the camera's eye offset;
    // its matrix, kind, the current angle and the multi view come back.
    class ShiftPageFrontView
    {
    public:
        ShiftPageFrontView(orvia::CFrameBuffer& buffer, CSceneGraph& scene);
        ~ShiftPageFrontView();
        ShiftPageFrontView(const ShiftPageFrontView&) = delete;
        ShiftPageFrontView& operator=(const ShiftPageFrontView&) = delete;

    private:
        orvia::CFrameBuffer& m_buffer;
        std::array<double, 16> m_modelView{};
        int32_t m_kind = 0;
        uint32_t m_index = 0;
        bool m_multiView = false;
        std::array<int32_t, 4> m_viewport{};
    };

    // ---- MfcglViewManipulators.cpp ----
    // The manipulator's scale and centre drags along the grabbed handle's
    // axes (dy up); false when no handle is grabbed or the node has no state
    // at the frame (the free drag runs then). A group scales by the node's
    // change and takes its centre as it is.
    bool ManipulatorScale(uint32_t flags, int32_t dx, int32_t dy, CNode* node, CPrimitive* primitive);
    bool ManipulatorMoveCenter(uint32_t flags, int32_t dx, int32_t dy, CNode* node, CPrimitive* primitive);
    // The selected object's axis handles (the block of the current tool:
    // cones to move, spheres to rotate, cubes to scale), under the object's
    // own name so that a press on one grabs its axes. Drawn over the canvas
    // frame and in each selection pass; nothing for a text window (its
    // frame has handles of its own), during a marquee or without a
    // selected object.
    void DrawManipulatorHandles(bool selecting);
    // The timeline objects' outlines (with an auto-spacing group's guides),
    // in each selection pass as well; nothing during a marquee.
    void DrawTimelineOutlines(bool selecting);
    // The outlines and the handles as the canvas frame shows them: in the
    // current view angle's viewport and projection, after the scene.
    void DrawEditorOverlay(orvia::CFrameBuffer& buffer);
    // What the handles are drawn as (the current tool's set, the label
    // font); false when the label font cannot be made.
    bool MakeHandleRequest(bool selecting, HandleRequest* request);
    ManipulatorStep BeginManipulatorStep(uint32_t flags, CNode* node, CPrimitive* primitive);
    static std::array<double, 3> ObjectAxisOffset(const CPrimitive& primitive, uint32_t mask, double dx, double dy);
    // Keys the changed axes on the step's target (by key, or the whole track
    // in global keyframes mode); `relative` moves a group by the node's change.
    bool WriteManipulatorStep(const ManipulatorStep& step, const std::array<int32_t, 3>& attributes,
                              const std::array<double, 3>& before, const std::array<double, 3>& after,
                              const std::array<bool, 3>& changed, bool relative);

    // ---- MfcglViewEditFrame.cpp ----
    // The selected node's text window while it is on the canvas at the
    // view's frame and text frames are shown (not in the four-view layout).
    CWindow2D* GetFramedTextWindow() const;
    int32_t TextFrameSelectMode(const CWindow2D& window) const;
    // Over the scene in the current view angle's viewport: the framed
    // window's handles, caption, field markers, caret and selection. False
    // when no window is framed.
    bool DrawTextEditFrame(orvia::CFrameBuffer& buffer);

    // ---- MfcglViewMotionPath.cpp ----
    // A pick's handle code of one of the node's path handles selects that
    // handle and starts editing the path (true); any other code lets the
    // path's handle go and ends its editing (false).
    bool SelectPathHandle(int32_t code, CNode* node);
    void DrawPathSamples(const C3DMotionPath& path, bool picking);
    // White instead of red while the jump's segment holds the selection.
    void DrawPathJumpTrail(const std::array<float, 3>& from, const std::array<float, 3>& to, bool selected);
    // The path the node's drags edit (its own or an ancestor's), or null
    // when its editing is off.
    static C3DMotionPath* GetEditedPath(CNode* node);
    // A drag step of the edited path's grabbed handle: true when the path
    // is being edited (a step with no handle grabbed moves nothing).
    bool DragPathHandle(uint32_t flags, double dx, double dy, CNode* node);
    // The grabbed key point moves and is keyed at its frame (with Shift the
    // whole path moves and every key point is keyed); a tangent handle
    // moves and turns the neighbouring one unless that side is broken; a
    // secondary handle slides along its line. Ctrl moves the depth.
    void DragPathPoint(CNode* node, int32_t dx, int32_t dy, uint32_t flags);
    void DragPathTangent(CNode* node, int32_t dx, int32_t dy, uint32_t flags);
    void DragPathSecondaryHandle(CNode* node, int32_t dx, int32_t dy, uint32_t flags);
    // The path's key points (and, while it is edited, its handles) under
    // their pick names.
    void DrawPathHandles(const C3DMotionPath& path, bool picking);
    // Where a path handle at `from` goes by a drag step; false when the
    // step cannot be mapped. Ctrl moves the depth, in the top and left views
    // the scene's y or x with `depthByView`.
    bool PathHandleStep(CNode* node, const std::array<float, 3>& from, int32_t dx, int32_t dy, uint32_t flags,
                        bool depthByView, std::array<float, 3>* to);
    // The path follows its node's position keys again.
    static void RebuildPath(C3DMotionPath& path);

    // ---- MfcglViewPathCommands.cpp ----
    // The three position axes are announced for the node.
    void NotifyPathAxes(CNode* node);
    // The selected point takes the copied coordinates (one axis, or -1 all
    // that were copied); a key point's keys follow.
    void PastePathPoint(const orvia::views::PathCommandTarget& target, int32_t onlyAxis);
    void InsertPathPoint(const orvia::views::PathCommandTarget& target);
    void DeletePathPoint(const orvia::views::PathCommandTarget& target);
    void PastePath(const orvia::views::PathCommandTarget& target);
    void SetPathPointKinds(const orvia::views::PathCommandTarget& target, uint32_t command);
    orvia::views::CanvasPathClipboard pathClipboard;

    // ---- MfcglViewCanvasStandard.cpp ----
    // The 4:3 safe-title frame's two cached rectangles (empty: computed afresh).
    std::array<QRect, 2> safeTitleCache{};
    // Draws the cached 4:3 frame into a canvas frame while the preference
    // shows it (any thread).
    void DrawSafeTitle4x3(int32_t width, int32_t height);
    // The frame's share of the raster from the cached rectangle (the
    // user-interface thread, before each draw); guarded by backgroundLock.
    void RefreshSafeTitle4x3(const QRectF& rasterCanvas);
    QRectF safeTitle4x3Share;

    // ---- MfcglViewSelectionDrags.cpp ----
    // The centre of rotation dragged by pixels.
    void DragCenter(uint32_t flags, int32_t dx, int32_t dy, CNode* node);
    // The selected text window resized by the frame handle it grabbed.
    void DragTextWindowFrame(uint32_t flags, int32_t dx, int32_t dy);
    // The selected auto-spacing group's area sized by the guide a press
    // grabbed (dy up); nothing in the four-view layout, for another object
    // or a locked group.
    void DragAutoSpacingRegion(uint32_t flags, int32_t dx, int32_t dy);
    // A pick's handle code of one of the group's guides grabs that guide;
    // any other code lets it go.
    void GrabSpacingGuide(int32_t code, CNode* node);
    bool IsSpacingGuideGrabbed() const;
    void ReleaseSpacingGuide();
    // The hits of the last pick become the selection; the number of nodes
    // newly selected, -1 without a hit buffer.
    int32_t SelectFromPickHits();
    CAutoSpacingPrimitive* GetSelectedSpacingGroup() const;

    // ---- MfcglViewMessages.cpp ----
    // A message sent to the view by code that must not touch it directly;
    // its answer. Unknown numbers answer 0.
    intptr_t OnPrivateMessage(uint32_t message, uintptr_t wParam, intptr_t lParam,
                              orvia::MessagePayload* payload);

    // ---- MfcglViewElements.cpp ----
    // Puts a window's embedded nodes into the window's scene (announcing:
    // they join it; those already in it keep their place) or takes them
    // out. They are the window's: no undo steps, the selection stays.
    void PlaceNodesOfWindow(CWindow2D& window, CNodeList& nodes, bool announce);
    // Places all embedded nodes of the window in its scene: announcing,
    // they are built and keyed for playout and join the scene; otherwise
    // the window takes its elements back and the nodes leave it.
    void PlaceEmbeddedNodes(CWindow2D* window, bool announce);
    // Places again, while the window's elements are animated, the nodes of
    // one embedded object (`object`), or without one the nodes of the
    // templates whose text changed; nothing while they are not.
    void RefreshEmbeddedNodes(CWindow2D* window, const CPrimitive* object);

    // ---- MfcglViewUpdate.cpp ----
    // One change notice as its steps see it: the code and its argument, the
    // object, the scene of the change the pages read again (null: none)
    // and whether the clock/timer dialog reads its clock after it.
    struct UpdateCall
    {
        orvia::IDocumentView* sender = nullptr;
        uint32_t code = 0;
        uint32_t argument = 0;
        void* object = nullptr;
        CSceneGraph* scene = nullptr;
        bool refreshClock = false;
    };
    // Each code's steps; false ends the notice without the pages' refresh.
    using UpdateStep = bool (Data::*)(UpdateCall&);
    static UpdateStep UpdateStepOf(uint32_t code);
    bool UpdateSelection(UpdateCall& call);
    bool UpdateNodeChanged(UpdateCall& call);
    bool UpdateClipTiming(UpdateCall& call);
    bool UpdateTransport(UpdateCall& call);
    bool UpdateNodeAdded(UpdateCall& call);
    bool UpdateNodesRemoved(UpdateCall& call);
    bool UpdateViewingChanged(UpdateCall& call);
    bool UpdateRepaint(UpdateCall& call);
    bool UpdateContentChanged(UpdateCall& call);
    bool UpdateSceneLeaving(UpdateCall& call);
    bool UpdateSceneArrived(UpdateCall& call);
    bool UpdateTransformActivated(UpdateCall& call);
    bool UpdatePlayingScene(UpdateCall& call);
    bool UpdateSceneButtons(UpdateCall& call);
    void RefreshDockedPages(const UpdateCall& call);
    // The 2D and 3D object dialogs and the 3D template bar show the node's
    // object (null: they let go of theirs and hide).
    void ShowSelectionDialogs(CNode* node);
    void HideSelectionDialogs();
    // The node whose object the selection dialogs show (null: none).
    CNode* dialogNode = nullptr;

    // ---- MfcglViewFontEffects.cpp ----
    // Codes 9 (a font attribute), 12 (a text effect or colour), 14 and 15
    // (a texture image on a surface) and 16 (a surface's texture removed),
    // applied to the selected objects of the current scene.
    bool UpdateFont(UpdateCall& call);
    bool UpdateTextEffect(UpdateCall& call);
    // Code 12's ramps (5 to 7) on the selected 3D text; `gradientNumber` is the notice's value.
    void ApplyRampEdit(uint32_t edit, const EFFPAR& record, const void* gradientNumber);
    bool UpdateTextureAssigned(UpdateCall& call);
    bool UpdateTextureRemoved(UpdateCall& call);
    // 0 while the font and effects last applied are the document's; set (the
    // sign of the fonts' byte-wise comparison, 1 for effects) by a partial
    // edit, and cleared when a whole font is applied or the edit meets
    // selected text in a window (which then takes a new text-change id).
    int32_t fontDiffers = 0;

    // ---- MfcglViewDrops.cpp ----
    // The three ends of a drop (CMfcglView::OnAssetDropped): a new image
    // object at the canvas point, the target's new image with Ctrl, the
    // target image's picture replaced. True when something changed.
    bool DropAsNewImage(const orvia::views::AssetDrop& asset, const QString& objectName, bool still, const QPoint& at);
    bool DropAsNewPrimitive(CNode& target, const orvia::views::AssetDrop& asset, bool still);
    bool DropOnImage(CNode& target, const orvia::views::AssetDrop& asset, const QString& objectName, bool still);

    // ---- MfcglViewFieldMessages.cpp ----
    // The document's selected object when it is a text window (render
    // category 16), else null.
    CWindow2D* SelectedTextWindowOf() const;

    // ---- MfcglViewTemplates.cpp ----
    // A numeric template refuses a character it does not take, with the
    // message "Invalid character for a numeric template!": true then.
    bool RefuseTemplateCharacter(const C3DTemplate& active, uint32_t code);

    // ---- MfcglView.cpp ----
    // The user-interface thread's side of ApplyViewAngle: the view's context
    // with the camera view's matrices pushed, and both given back.
    void ApplyCameraViewAngle(bool apply);
    void InvalidateWhole();
    void NoteMouse(const class QMouseEvent& event);
    // Leaves the canvas's time views (once).
    void LeaveTimeViews();

    // ---- MfcglViewDeleteKey.cpp ----
    void DeleteKeyInTextWindow(CWindow2D& window);

    // ---- MfcglViewHover.cpp ----
    // The hover (no button): the handle of the edited object under a point
    // (canvas pixels) chooses the mouse mode, else the chosen tool does;
    // the pointer shows the mode (a selection-frame handle its own sizing
    // arrow). The view point is the same point in view pixels.
    void UpdateHover(uint32_t flags, const QPoint& point, const QPoint& viewPoint);
    // The handle id of the edited object under a point: a text window's
    // (300 + its handle; the window remembers which, else -1) or an
    // auto-spacing group's guide (400 to 407), or -1.
    int32_t HoverHandleAt(uint32_t flags, const QPoint& point);
    // The selected object's manipulator axes under a point (canvas pixels)
    // light up (its highlighted axes: the handle's axis mask, -1 off every
    // handle); true when what is lit changed.
    bool UpdateHoverHandle(uint32_t flags, const QPoint& point);
    // The pointer of the current mouse mode.
    void ShowModeCursor();
    // Over a manipulator or motion-path handle in the hits last collected
    // (for the node the mouse works on: its outermost group unless Shift is
    // held) the pointer becomes the arrow: true. False elsewhere, the
    // pointer unchanged. What is picked does not change.
    bool CheckHandleCursor(uint32_t flags);

    // ---- MfcglViewScroll.cpp ----
    void DetachScrollBars();

    // ---- state ----
    CTimelineDoc* document; // null once the view has left it (DetachDocument)
    std::unique_ptr<orvia::CFrameBufferObject> canvasFBO;
    uint32_t canvasFBOFlags = 0;
    int32_t canvasFBOBuilds = 0;
    std::unique_ptr<orvia::CFrameBufferObject> scratchFBO;
    // The axis labels' display lists, in the view's context.
    std::unique_ptr<orvia::views::CAxisLabelFont> axisLabels;
    // The current view angle's projection as shown, kept through a pick:
    // the axis handles keep their size on screen by it while the pick
    // matrix narrows the projection (column-major).
    std::array<float, 16> pickSizeMatrix{};
    uint32_t scratchFBOFlags = 0;
    int32_t scratchFBOBuilds = 0;
    int32_t captureCount = 0;
    mutable std::mutex frameLock; // guards lastFrame (the play thread presents, the view paints)
    mutable std::mutex backgroundLock; // guards canvasBackground, backgroundScene, canvasShare and safeAreaShare
    std::shared_ptr<CBackground> canvasBackground;
    // The message's picture background (the document's own image object,
    // drawn while the view shows the message; null for none); guarded by
    // backgroundLock.
    C2DObjectPrimitive* canvasPicture = nullptr;
    const CSceneGraph* backgroundScene = nullptr;
    // Where the canvas shows in a frame of the buffer's raster, and its safe
    // area, as shares of that raster (left, top from the top, width,
    // height): on a wider output the canvas is centred, and its frame and
    // safe area go with it.
    QRectF canvasShare{0.0, 0.0, 1.0, 1.0};
    QRectF safeAreaShare{0.1, 0.1, 0.8, 0.8};
    QImage lastFrame;
    std::atomic<int32_t> playedFrames{0};
    // The context each thread other than the user-interface thread had when
    // a text window asked for the view's (ApplyViewAngle): given back at the
    // end of its scope.
    CSavedContextStack viewAngleContexts;
    std::atomic<int32_t> captureId{0};
    uint32_t lastPlayMessage = 0;
    std::vector<uint8_t> readBack; // the frame as read, bottom row first
    QImage spareFrame;             // the image the next frame is turned into (the presenting thread's)
    QRect canvasRect;
    std::map<CGDIScroll*, QScrollBar*> scrollBars;
    int32_t redrawLock = 0;
    int32_t transformTool = 0;
    int32_t coordinateSpace = 0;
    int32_t manipulatorOptions = 30;
    int32_t renderCount = 0;
    int32_t textFramesDrawn = 0;
    std::atomic<int32_t> invalidateCount{0};
    uint32_t canvasColor = 0x1A1A40;
    QSize basicModeCanvas;
    QSize basicModeClient;
    orvia::CCanvasBackgroundSettings viewBackground;
    int32_t translateMode = 0;
    uint32_t mouseButtons = 0;
    uint32_t lastCommand = 0;
    int32_t commandCount = 0;
    int32_t gridHorizontal = 0;
    int32_t gridVertical = 0;
    std::array<QRect, 4> selectionFrames{};
    bool selectionFrameShown = false;
    int32_t handleMode = 9;
    bool edited = false;
    QPoint dragFrom;
    orvia::engine2d::Point32 lastMouse{};
    bool liveRendering = false;
    bool holdFlag = false;
    bool pendingFrameBufferFlag = false;
    int32_t pendingFrameBuffer = -1;
    int32_t liveOutputCount = 0;
    bool playState = false;
    bool textEditLocked = false;
    int32_t textRegions = 0;
    std::atomic<bool> overlayEnabled{true};
    bool drawn = true;
    bool joined = false;
    orvia::ThreadEvent playingEvent{orvia::ThreadEvent::ResetMode::Manual, true};
    QTimer* viewTimer = nullptr;
    bool inTimeViews = false;
    double frameRate = 30.0;
    std::pair<bool, bool> mixDisplayOptions{false, false};
    bool statusOutput = true;
    std::atomic<bool> showOutlines{false};
    std::atomic<bool> suppressOutlines{false};
    std::atomic<int32_t> motionPathsDrawn{0};
    int32_t postedStatus = 0;
    int32_t transportState = 0;
    uint32_t forcedOutputPlay = 0;
    int32_t outputPlays = 0;
    orvia::views::ICanvasFrame* canvasFrame = nullptr; // the frame's, not owned
    std::array<std::unique_ptr<CUndoEvent>, kPendingUndoSlots> pendingUndo;
    QWidget* clockTimerDlg = nullptr;       // the process's dialog (not owned)
    std::unique_ptr<std::vector<uint16_t>> scratchWords;
    C3DTemplate* templateOverride = nullptr; // set explicitly (not owned)
    std::array<double, 3> insertPoint{0.0, 0.0, kInsertDepth};
    // The camera changed: the 3D cursor's depth is reset before the next
    // placement (ResetCursorDepth).
    bool cursorResetPending = false;
    QRect caretRect;
    // For each ApplyViewAngle(true) not yet released: whether it pushed the
    // camera view's matrices.
    std::vector<bool> appliedViewAngles;
    // The mouse tools' state between press, drag and release, and the
    // selection hit buffer (made on first use).
    orvia::views::CanvasMouseState mouse;
    orvia::views::CanvasTextEntryState textEntry;
    // Set while EnableTemplate only refreshes: no second template-enabled
    // notice to an entry enabled already.
    bool suppressTemplateNotice = false;
    uint32_t lastKeyMessage = 0;
    // The modifiers of the key being handled (kMouseShift, kMouseControl,
    // kMouseAlt) and whether AltGr is held with them.
    uint32_t keyModifiers = 0;
    bool altGr = false;
    // An arrow key's step is under way: it is already a grid step, the
    // drag's grid snap leaves it alone.
    bool keyStep = false;
    QString positionText; // as the status bar was last given it
    QString droppedGraphic; // an Alt-dropped picture waiting for the stretch-or-centre popup
    bool droppedStill = false; // it is a clip-server still (its name), not a file
    // The target of records dragged from the asset browser (MfcglViewBrowserDrops.cpp).
    std::unique_ptr<orvia::views::CGLViewBitmapDropTarget> browserDropTarget;
    QString missingFonts; // faces a read found missing, each followed by a line break
    // The nodes whose missing movie or clip was reported: a read checks its
    // scene and the scene's arrival checks it again; each is told once.
    std::vector<std::weak_ptr<orvia::LivenessToken>> reportedMedia;
    bool firstShown = false;  // OnInitialUpdate ran
    bool sceneCamera = false; // the scene had a camera at the first show
    int32_t textureUnits = -1; // GL_MAX_TEXTURE_UNITS of the view's context, asked once
    // The pending font request of the last font edit and the view's
    // realised fonts with the current one (MfcglViewPendingFont.cpp).
    orvia::views::ViewFontList viewFonts;
    std::unique_ptr<orvia::views::CPickHitBuffer> hitBuffer;
    // The animation state Copy Animation State took (attribute id to value),
    // and whether one was taken (MfcglViewAnimationState.cpp).
    std::map<int32_t, double> copiedAnimationState;
    bool animationStateCopied = false;
    // The pointer shape the view shows (its mouse mode's; -1 before the
    // first): a change is told to the event subscribers (MfcglViewCursor.cpp).
    int32_t cursorShape = -1;
    void OnCursorShapeChanged(int32_t shape);
    // The selected text window, while text editing is not locked, claims the
    // pointer over its text (canvas pixels): the text beam shows; true then.
    bool TextWindowClaimsCursor(const QPoint& point);
    // Last: destroyed first, so that no message reaches a view half gone.
    orvia::MessageReceiver receiver{[this](uint32_t message, uintptr_t wParam, intptr_t lParam,
                                           std::unique_ptr<orvia::MessagePayload> payload) {
        return OnPrivateMessage(message, wParam, lParam, payload.get());
    }};
};
