#pragma once

// CMfcglViewCommands: the canvas view's command handlers and the steps of
// its messages that only the view's own files take. The view's command
// table (MfcglViewCommands.cpp) names the handlers; each takes the view it
// works on. Other folders go through the view's OnCommand and
// OnUpdateCommand, its message receiver and its public members
// (MfcglView.h); only the view's own folder includes this header.

#include "views/MfcglView.h"

namespace orvia {
class CFrameBufferVirtual;
enum class PrefInt : uint16_t;
} // namespace orvia

namespace orvia::views {
enum class EditingBar;
struct EmbeddedPrimitive;
struct ImageFileRequest;
struct ObjectUpdateRequest;
struct TransitionActivation;
} // namespace orvia::views

namespace orvia::legacy {
struct VnxCaretRequest;
struct VnxFieldRecord;
struct VnxPaletteRequest;
struct VnxPrepareRequest;
} // namespace orvia::legacy

class CMfcglViewCommands
{
public:
    CMfcglViewCommands() = delete;

    static void OnInsertTemplateField(CMfcglView& view);
    static void OnInsertSplineWindow(CMfcglView& view);
    static void OnInsertClock(CMfcglView& view);
    static void OnInsertTimer(CMfcglView& view);
    // A picture file sent to the view (its message UWM_VIEW_ADD_IMAGE_FILE):
    // imported as an object (`asObject`) or made the background; 0 without
    // a request, else 1.
    static intptr_t OnAddImageFile(CMfcglView& view, uintptr_t asObject, const orvia::views::ImageFileRequest* request);
    // "&Graphic File" on the Background menu.
    static void OnGraphicFile(CMfcglView& view);
    static void OnImportGraphic(CMfcglView& view);
    static void OnInsertDataObject(CMfcglView& view);
    static void OnPreviewData(CMfcglView& view);
    // "Add a Video Object".
    static void OnInsertVideoObject(CMfcglView& view);
    static bool OnInsertMedia(CMfcglView& view);
    // Spell Check (F7): the template under edit, else the scene's 2D text windows.
    static void OnSpellCheck(CMfcglView& view);
    static bool OnShowMediaProperties(CMfcglView& view);
    static void OnSqueezeExpand(CMfcglView& view);
    static void OnAutoHide(CMfcglView& view);
    static void OnUpdateAutoHide(CMfcglView& view, orvia::cmd::CommandState& state);
    static void OnUpdateAutoFollow(CMfcglView& view, orvia::cmd::CommandState& state);
    // "Enter Scaling Increment" (Ctrl+Alt+I): the text windows' squeeze and
    // expand step in percent, asked in the numeric entry box (0 to 100); the
    // answer is recorded as "ActiveCanvas.ScalingIncrement %d".
    static void OnScalingIncrement(CMfcglView& view);
    static bool OnInsertFlipbook(CMfcglView& view);
    static bool OnFlipbookProperties(CMfcglView& view);
    static void OnSave3DObjectAs(CMfcglView& view);
    // A keypad digit command types its digit, the decimal point's clears.
    static void OnKeypadCommand(CMfcglView& view, uint32_t command);
    static void OnSetPreloadFrame(CMfcglView& view);
    static void OnSqueezeBackDesigner(CMfcglView& view);
    // Tools | Video Capture: the outputs' capture tool for a current output
    // with a video input (MfcglViewVideoCapture.cpp).
    static void OnVideoCapture(CMfcglView& view);
    // A 2D image's bitmap by its node's name.
    static int32_t OnUpdateBitmap(CMfcglView& view, const QString& objectName, const QString& file);
    // Texture images of an object by a target text (views::TextureTarget).
    static int32_t OnUpdateTexture(CMfcglView& view, const QString& target, const QString& file);
    static int32_t OnActivateTransition(CMfcglView& view, const orvia::views::TransitionActivation* request);
    static int32_t OnDeleteEmbeddedPrimitive(CMfcglView& view, uintptr_t mode,
                                             orvia::views::EmbeddedPrimitive* request);
    static void OnGoToEnd(CMfcglView& view);
    static void OnPreviousKey(CMfcglView& view);
    // UWM_SET_FIELD_TEXT: with a text the field of that number takes it;
    // without one (a template bar's edit ended) the bar's values go to the
    // selected window's field, the template's properties are recorded as a
    // macro block and a text undo step is filed. 0.
    static intptr_t OnSetFieldText(CMfcglView& view, int32_t fieldId, const QString* text);
    // UWM_SET_TEMPLATE_TEXT: the 3D template of the named node of the
    // current scene takes the text; 0, or 0x41D4 for no such node or template.
    static intptr_t OnSetTemplateText(CMfcglView& view, const QString& nodeName, const QString& text);
    // UWM_UPDATE_OBJECT: the object's update with the request's record.
    // A node that is gone (its liveness token), in no scene or without an
    // object: E_INVALIDARG. On the current scene, not running, the
    // templates are enabled again (a crawl, roll or type-on fits its length
    // to the text); any other scene of an entry gets scene event 12.
    static orvia::HRESULT OnUpdateObject(CMfcglView& view, const orvia::views::ObjectUpdateRequest* request);
    // The squeeze and expand messages on the edited text window
    // (UWM_SQUEEZE_WORD_LEFT, UWM_SQUEEZE_WORD_RIGHT, UWM_EXPAND_ROW,
    // UWM_SQUEEZE_ROW): nothing during an input-method composition; 0.
    static intptr_t OnSqueezeMessage(CMfcglView& view, uint32_t message);
    static intptr_t OnLegacyPrepare(CMfcglView& view, const orvia::legacy::VnxPrepareRequest& request);
    static intptr_t OnLegacyFields(CMfcglView& view, const std::vector<orvia::legacy::VnxFieldRecord>& fields);
    static intptr_t OnLegacyCaret(CMfcglView& view, const orvia::legacy::VnxCaretRequest& caret);
    static intptr_t OnLegacyPalette(CMfcglView& view, const orvia::legacy::VnxPaletteRequest& palette);
    // A wheel turn (delta in eighths of a degree, 120 a notch).
    static void OnMouseWheel(CMfcglView& view, uint32_t flags, int32_t delta);
    // Alt+B, Alt+L and Shift+F10; false for keys left to the default handling.
    static bool OnSysKeyDown(CMfcglView& view, uint32_t key, uint32_t flags);
    static void OnShowPath(CMfcglView& view);
    static void OnShiftPageCommand(CMfcglView& view, uint32_t command);
    static void OnUpdatePlay(CMfcglView& view, orvia::cmd::CommandState& state);
    static void OnUpdateInsert(CMfcglView& view, orvia::cmd::CommandState& state);
    static void OnUpdatePreviewData(CMfcglView& view, orvia::cmd::CommandState& state);
    static void OnUpdateSqueezeBackDesigner(CMfcglView& view, orvia::cmd::CommandState& state);
    static void OnAnimateElements(CMfcglView& view);
    static void OnUpdateAnimateElements(CMfcglView& view, orvia::cmd::CommandState& state);
    static void OnAdvancedTextEffects(CMfcglView& view);
    static void OnUpdateAdvancedTextEffects(CMfcglView& view, orvia::cmd::CommandState& state);
    static void OnTransferToNextOutput(CMfcglView& view);
    // The output commands (MfcglViewOutputCommands.cpp).
    static void OnPreviewOnPairedOutput(CMfcglView& view);
    static void OnTransferToOutput(CMfcglView& view);
    static void OnVirtualOutput(CMfcglView& view);
    static void OnUpdateVirtualOutput(CMfcglView& view, orvia::cmd::CommandState& state);
    static void OnUpdateRenderToOutput(CMfcglView& view, orvia::cmd::CommandState& state);
    static void OnUpdateTransferToOutput(CMfcglView& view, orvia::cmd::CommandState& state);
    // The message file and all outputs (MfcglViewMessageCommands.cpp).
    static void OnDeleteMessage(CMfcglView& view);
    static void OnStartAllOutputs(CMfcglView& view);
    // "Disable VL Fields" (MfcglViewFieldSwitches.cpp).
    static void OnDisableInterfaceFields(CMfcglView& view);
    // "Disable DBLink Fields" (MfcglViewFieldSwitches.cpp).
    static void OnDisableDBLinkFields(CMfcglView& view);
    // "3D Template Properties": "SHOW 3DTEMPLATE DLG" turned over; off hides
    // the bar, on shows the selected node's template in it.
    static void OnToggle3DTemplateProperties(CMfcglView& view);
    static void OnToggleWindowFrames(CMfcglView& view);
    static void OnMakeFullScreen(CMfcglView& view);
    // "Change background", "Solid/Ramp Color" and "Canvas Color" (MfcglViewColourCommands.cpp).
    static void OnChangeBackground(CMfcglView& view);
    static void OnBackgroundColor(CMfcglView& view);
    static void OnToggleBackground(CMfcglView& view);
    // Object, mask and naming commands and the shared state of the object
    // menus' items (MfcglViewObjectCommands.cpp).
    static void OnObjectCommand(CMfcglView& view, uint32_t command);
    static void OnUpdateObjectCommand(CMfcglView& view, uint32_t command, orvia::cmd::CommandState& state);
    static void OnRenameObject(CMfcglView& view);
    static void OnColorCodeObject(CMfcglView& view);
    static void OnSelectNextObject(CMfcglView& view);
    // Copy, paste and reverse of animation (MfcglViewAnimationState.cpp).
    static void OnCopyAnimationState(CMfcglView& view);
    static void OnPasteAnimationState(CMfcglView& view);
    static void OnReverseAnimation(CMfcglView& view);
    static void OnUpdateAnimationState(CMfcglView& view, uint32_t command, orvia::cmd::CommandState& state);
    // View modes, view-angle kinds, manipulator options, object locks and
    // the end of output (MfcglViewAngles.cpp).
    static void OnViewMode(CMfcglView& view, uint32_t command);
    static void OnAngleKind(CMfcglView& view, uint32_t command);
    static void OnManipulatorOption(CMfcglView& view, uint32_t command);
    static void OnUpdateManipulatorOption(CMfcglView& view, uint32_t command, orvia::cmd::CommandState& state);
    static void OnObjectLock(CMfcglView& view, uint32_t command);
    static void OnUpdateObjectLock(CMfcglView& view, uint32_t command, orvia::cmd::CommandState& state);
    static void OnEndOutput(CMfcglView& view);
    // The motion-path commands (MfcglViewPathCommands.cpp).
    static void OnPathCommand(CMfcglView& view, uint32_t command);
    static void OnUpdatePathCommand(CMfcglView& view, uint32_t command, orvia::cmd::CommandState& state);
    // Position lock and the toggle buttons' states (MfcglViewDisplayToggles.cpp).
    static void OnTogglePositionLock(CMfcglView& view);
    static void OnUpdateDisplayToggle(CMfcglView& view, uint32_t command, orvia::cmd::CommandState& state);

    // ---- steps only the view's own files take ----
    static bool IsTextEditLocked(const CMfcglView& view);
    // Each layer of the file as an image node "<name> - <layer>" where the
    // layer lies, relative to the first one placed, its transparency keyed;
    // the file as one image when `asOneImage` or it has one layer. The
    // file's layer count (0 when imported as one image on request).
    static int32_t ImportPhotoshopLayers(CMfcglView& view, const QString& path, const QString& name, bool asOneImage);
    // The split follows the point by the mouse mode: 4 and 5 both ratios,
    // 6 the one across, 7 the one down; each kept within 0.1 to 0.9.
    static void DragSplitBars(CMfcglView& view, int32_t x, int32_t y);
    // In the multi view, the view angle under the point becomes current
    // (a point on a shared border: the last of them).
    static void SelectViewAtPoint(CMfcglView& view, int32_t x, int32_t y);
    // The point as it lies in view angle `index` when that angle fills the
    // raster.
    static QPoint MapPointToViewAngle(const CMfcglView& view, int32_t x, int32_t y, int32_t index);
    // The split action (4 to 7) of a view's border under the point in the
    // multi view (the current view's first); -1 none.
    static int32_t HitTestSplitter(CMfcglView& view, int32_t x, int32_t y);

    // A profile's layout came back: the main frame reads every board's
    // video format again and the frame takes its saved bar places
    // (MfcglViewDisplayToggles.cpp).
    static void ReloadProfileSettings(CMfcglView& view);

    // ---- the canvas scroll bars, Reset View and the pivot (MfcglViewCanvasScroll.cpp) ----
    // A step of the canvas scroll bar across (`across`) or up and down with
    // the system's scroll code (0 line left/up, 1 line right/down, 2 and 3
    // the pages, 4 and 5 the thumb at `position`): the scroll position
    // moves within +-40 by 0.5 a line and 2.5 a page, the current view
    // angle's pan with it; the answer is the bar's new position (R 500 over
    // the limit), or the old one when nothing moved. Nothing while the
    // buffer plays or automation holds the user's input.
    static int32_t OnCanvasScroll(CMfcglView& view, bool across, int32_t code, int32_t position);
    // The two canvas scroll bars (made on first use, owned by the view
    // until a frame lays them out).
    static std::array<class QScrollBar*, 2> CanvasScrollBars(CMfcglView& view);
    // Reset View: the scroll positions and their sums to 0, then,
    // unless the buffer plays without drawing while busy, its current view
    // angle reset and the split ratios 0.5; the layout follows.
    static void ResetView(CMfcglView& view);
    // The view is in its reset state: the current view angle unpanned and
    // unturned, nothing scrolled, the splits at 0.5.
    static bool IsViewAtReset(const CMfcglView& view);
    // Reset View is greyed in the reset state; the frame's button follows.
    static void OnUpdateResetView(CMfcglView& view, orvia::cmd::CommandState& state);
    static void RefreshResetViewButton(CMfcglView& view);
    // The middle button's press: the scene point (0, 0, -2) projected into
    // the current view angle gives the depth at which the press point
    // becomes that angle's pivot; the view angle under it becomes current.
    static void OnMiddleButtonDown(CMfcglView& view, const QPoint& point);
    // One view angle of the kind (0 front, 1 top, 2 perspective, 3 left, 4
    // the scene camera) fills the view: a buffer that plays or is cued
    // keeps its view angles; the multi view ends and the layout follows.
    static void SetViewKind(CMfcglView& view, int32_t kind);
    // A new object of the object library named `objectName` (MfcglViewPluginObjects.cpp).
    static bool ImportPluginObject(CMfcglView& view, const QString& objectName);
    // Add a 3D Primitive: the kind chosen in the object picker, inserted as above.
    static bool InsertPluginObject(CMfcglView& view);
    // The movie's values as the recorded "With ... End With" block (only
    // while a macro is recorded).
    static void RecordMovieProperties(CMfcglView& view, const orvia::CMoviePrimitive& movie);
    // While a macro records and a text window is edited, the key-down
    // becomes a statement of the selection object.
    static void RecordSelectionKey(CMfcglView& view, uint32_t key, const QKeyEvent& event);
    // Through the text edit page, as if typed: the page's selection takes
    // the text; a key (WM_KEYDOWN and a virtual key) goes to the page (any
    // but an arrow key shows the page first). Nothing without a template.
    static void SendTextToEditPage(CMfcglView& view, const QString& text);
    static void ForwardKeyToEditPage(CMfcglView& view, uint32_t message, uintptr_t key, intptr_t data);
    // The cursor event (event 2, the cursor's index) to every subscriber's
    // sink (MfcglViewCursor.cpp): the last sink's answer, E_NOTIMPL without one.
    static orvia::HRESULT FireSetCursor(CMfcglView& view, int32_t cursor);
    static void VerifyClip(CMfcglView& view, CNode& node, CPrimitive& primitive);
    // The same messages with a views::MediaUpdateRequest, and the posted
    // UWM_ACTIVATE_TRANSITION; none for others. The view's own receiver
    // serves UWM_DELETE_PRIMITIVE with OnDeleteEmbeddedPrimitive.
    static std::optional<intptr_t> ServeMediaMessage(CMfcglView& view, uint32_t message,
                                                     orvia::MessagePayload* payload);
    // The font browser replaced a font by the style's pair: every text
    // window of the current scene whose text carries the effect record's
    // text-change id takes the pair; a clock with that id stops at 0.0 and
    // shows the new effects, other clocks keep running. Nothing without both.
    static void ApplyStyleFontToScene(CMfcglView& view, const EFFPAR* effects, const LOGFONTA* font);
    // ApplyStyleFontToScene after the font-differs flag is cleared (ReplaceStyleFontInCanvas).
    static void ReplaceStyleFont(CMfcglView& view, const EFFPAR& effects, const LOGFONTA& font);
    // The field messages above, with their payloads; none for others.
    static std::optional<intptr_t> ServeFieldMessage(CMfcglView& view, uint32_t message, uintptr_t wParam,
                                                     orvia::MessagePayload* payload);
    // UWM_VIEW_EXPORT_LEGACY_MESSAGE and the four steps of a legacy message
    // read in (views/legacy/VnxMessages.h); none for other messages.
    static std::optional<intptr_t> ServeLegacyMessage(CMfcglView& view, uint32_t message, uintptr_t wParam,
                                                      orvia::MessagePayload* payload);
    // UWM_APPLY_FONT (wParam the LOGFONT, lParam the effect record): the
    // font goes to the selected objects of the current scene, text windows
    // always (a text edit step each), 3D templates and characters when the
    // record's apply mode is 2; the number of objects changed. None for
    // other messages.
    static std::optional<intptr_t> ServeApplyFontMessage(CMfcglView& view, uint32_t message, uintptr_t wParam,
                                                         intptr_t lParam);
    static int32_t ApplyFontToSelectedObjects(CMfcglView& view, const LOGFONTA& font, const EFFPAR& effects);
    // One node: a text window's effects are reset and its faces looked for;
    // while a message loads a clip its device does not hold and a movie that
    // did not load are reported.
    static void VerifyNodeMedia(CMfcglView& view, CNode* node);
    // A new node and its children made ready to show: VerifyNodeMedia for
    // each (the update of an added node).
    static void PrepareNewNode(CMfcglView& view, CNode* node);
    // Every node of the scene (null: the current one) made ready to show,
    // as PrepareNewNode (a scene arriving in the view).
    static void PrepareSceneNodes(CMfcglView& view, CSceneGraph* scene);
    // The first show of the view (MfcglViewInitialUpdate.cpp), once, when
    // the main window takes it: the document chooses the canvas's frame
    // buffer when none is current, the view reads its background settings,
    // sizes its viewport, applies the scene's camera, places its insert
    // point, checks a message read before it existed (the document's
    // request, taken once, so a second view checks nothing) and goes to its
    // home position. False when it had been shown before.
    static bool OnInitialUpdate(CMfcglView& view);
    // A face joins the missing-font list once (with a status line).
    static void NoteMissingFont(CMfcglView& view, const QString& face);
    // "The following %d fonts are not available" with the list; the list empties.
    static void ReportMissingFonts(CMfcglView& view, const QString& defaultFace);
    // The view's fonts for 3D text (MfcglViewPendingFont.cpp). The pending
    // font request (left by a font edit) realised as a font with one
    // reference for the caller (flags: ViewFontList's), null when nothing is
    // pending or the face cannot be made (then noted missing).
    static CFontData* CreatePendingFont(CMfcglView& view, uint32_t flags);
    // The view's current font becomes `font`; false when a current font of
    // the same face was kept.
    static bool SetCurrentFont(CMfcglView& view, CFontData* font);
    // The pending request realised as a font of the view's list (held by
    // the view), which a new one joins as the current font; null when none.
    static CFontData* GetPendingFont(CMfcglView& view, bool bold);
    // The view's current font (held by the view), null when none.
    static CFontData* CurrentFont(const CMfcglView& view);
    static orvia::CFrameBufferVirtual* FindVirtualOutput(const CMfcglView& view);
    // The 2D object dialog of this view shown on the image, or hidden.
    static void Toggle2DObjectDialog(CMfcglView& view, CPrimitive* primitive);
    static void ToggleObjectDialog(CMfcglView& view, CPrimitive* primitive, orvia::views::EditingBar dialog,
                                   orvia::PrefInt shownSetting);
    // Normal Space and Modified Space, Use Scene Camera on the selected text
    // window, and their items' states (MfcglViewTextWindowSpace.cpp).
    static void OnTextWindowSpace(CMfcglView& view, uint32_t command);
    static void OnUseSceneCamera(CMfcglView& view);
    static void OnShowEffectProgress(CMfcglView& view);
    static void OnUpdateTextWindowSpace(CMfcglView& view, uint32_t command, orvia::cmd::CommandState& state);
    static CWindow2D* EditableSpaceWindow(const CMfcglView& view);
    // Update Data Object Fields, Data Object Parameters and their items'
    // states (MfcglViewDataObjects.cpp).
    static void OnUpdateDataObjectFields(CMfcglView& view);
    static void OnDataObjectParameters(CMfcglView& view);
    static void OnUpdateDataObjectCommand(CMfcglView& view, uint32_t command, orvia::cmd::CommandState& state);
    static void OnDataObjectProperties(CMfcglView& view);
    // The 3D template's text animation kinds (MfcglViewTemplateModes.cpp).
    static void OnTemplateEditMode(CMfcglView& view, uint32_t command);
    static void OnUpdateTemplateEditMode(CMfcglView& view, uint32_t command, orvia::cmd::CommandState& state);
    static void OnUpdateTemplateRow(CMfcglView& view, uint32_t command, orvia::cmd::CommandState& state);
    // UWM_OBJECT_CHANGED: the changed object's bars and dialogs follow it and
    // the views are told (MfcglViewObjectChanged.cpp); 0.
    static intptr_t OnObjectChanged(CMfcglView& view, uintptr_t flags, CPrimitive* primitive);
    // Play with the output alone, as with Ctrl held (MfcglViewForcedPlay.cpp).
    static void OnPlayForcedOutput(CMfcglView& view);
    // UWM_REMOTE_GOTO_FRAME: the remote's go-to-frame (MfcglViewCursor.cpp).
    static intptr_t OnRemoteGotoFrame(CMfcglView& view, int32_t kind, int32_t code);
};
