#pragma once

// CStyleView: the properties window's view: a scroll area around the page
// set (CPropertiesWindow) that follows the canvas document. It hears every
// change notification of the attached canvas document (IStyleView) and
// refreshes the pages for the selected node at its current frame: a 3D
// template enables the text pages and the bevel page, a primitive with
// surfaces the surface page; the effects and render pages get the
// primitive. Pages report edits through the sheet; the view writes them
// into every node selected in the timeline, a slider drag (primary button
// held) collecting its changes into one undo step.
//
// While the application is in playout mode only the playout page's reports
// are heard. Mouse wheel: a notch (120) scrolls 30 pixels; scroll lines are
// 5 pixels.
//
// User-interface thread only.

#include "document/ports/DocumentView.h"
#include "document/ports/StyleViewLink.h"
#include "document/ports/TimeView.h"
#include "ui/properties/PageReport.h"

#include <QScrollArea>

#include <cstdint>
#include <memory>

class C3DTemplate;
class CAnimationState;
class CLightPrimitive;
class CNode;
class CPrimitive;
class CPropertiesWindow;
class CSceneGraph;
class CStyleDoc;
class CStylePropSheet;
class CSurfacePropPage;
class CTimelineDoc;
class CUndoList;

namespace orvia::ui::surface {
struct SurfaceRecord;
}

class CStyleView : public QScrollArea,
                   public orvia::IStyleView,
                   public orvia::IDocumentView,
                   public orvia::ITimeView
{
public:
    static constexpr int kScrollLine = 5;
    static constexpr int kWheelDivisor = 4;

    // The view of `document` (which it tells of itself); the pages work on
    // `canvas` (the canvas document of the application).
    CStyleView(CStyleDoc& document, CTimelineDoc* canvas, QWidget* parent = nullptr);
    ~CStyleView() override;

    CStyleDoc& Document() const { return m_document; }
    CPropertiesWindow* Pages() const { return m_pages; }
    CStylePropSheet* Sheet() const;
    CTimelineDoc* CanvasDoc() const;

    // ---- pages ----
    QWidget* GetPage(int id) const;
    // Activates the page of an identifier when it is not the active one.
    void ActivatePage(int id);
    bool IsPageActive(int id) const;
    // The text edit page becomes the active page (the bevel page's
    // "<< Text" sets its return flag, so that the next step goes back).
    void ActivateTextEditPage(bool returnToBevel = false);
    // Steps between the style pages (F6 in the window): the font style page
    // goes to the effects style page, the bevel page to the text edit page,
    // the text edit page back to the bevel page when it came from there.
    void ToggleStylePages();
    // Lays the view out for the active page and scrolls back to the top.
    void SizeToActivePage();
    // The application's playout mode: every page's tab but the playout and
    // plug-in pages' is greyed while it is on (the playout page is shown
    // unless an automation client is connected), and only the playout
    // page's reports are heard; off, the tabs come back and the pages are
    // refreshed. Without a playout page nothing changes.
    bool SetPlayoutMode(bool on);
    bool IsPlayoutMode() const { return m_playoutMode; }

    // ---- the edit commands ----
    // Cut, Copy and Paste (the main window's, while the window is the
    // active child) go to the "2D Font FX" page's layer clipboard; false for
    // another command. The state: cut and copy with a layer to copy, paste
    // with copied settings, all off without the page.
    bool OnEditCommand(uint32_t command);
    bool EditCommandState(uint32_t command, bool& enabled) const;

    // ---- the refresh protocol ----
    // A canvas notification: the low 16 bits are the code, the high 16 an
    // argument; `object` a node or scene as the code says.
    void OnUpdate(orvia::IDocumentView* sender, uint32_t hint, void* object) override;
    uint32_t GetCurrentHint() const { return m_currentHint; }
    // Refreshes every object page for the selection (scene null: the
    // document's current scene).
    void UpdatePages(bool lightsFromSelection, CSceneGraph* scene);
    // The canvas frame changed (noRefresh: only remember it).
    void OnFrameChanged(bool noRefresh, int32_t frame);
    int32_t GetCurrentFrame() const { return m_currentFrame; }
    // A page's report, from the sheet.
    void OnPageNotify(QWidget* page, const orvia::ui::PageReport& report);

    // ---- the edits (every node selected in the timeline) ----
    // The bevel page's change record: the masked fields become the
    // primitives' 3D font properties; one undo step per drag.
    void OnBevelChange(const orvia::ui::BevelChange& change);
    // An XYZ value (attribute 0-11, 48, 53) keyed at the current frame into
    // every selected node, one undo step per drag; code 54 sets the two
    // switches (primitive flags 30, 31) without undo.
    void OnXYZChange(int32_t code, double value, bool firstSwitch = false, bool secondSwitch = false);
    // ---- the camera (StyleViewCamera.cpp) ----
    // The current scene's camera node with the projection kind (0
    // orthographic, 1 perspective): a missing camera is made (one undo
    // step), one of the other kind gets a new primitive; null when none can
    // be made.
    CNode* SetCameraKind(int32_t kind);
    // The camera page's values into the camera: its kind, its target made
    // ("<camera>-Target" over the camera's frames) or removed, the lens and
    // stereoscopy; an unselected camera is selected; the field of view is
    // keyed at the current frame as one undo step.
    void OnCameraChange(int32_t code);

    // ---- the 2D font page (StyleViewFont.cpp) ----
    // The page edits this view's style document; its "&APPLY" takes it to
    // the canvas (ApplyFontStyleToCanvas).
    void ConnectFontStylePage();
    // The style document's font and effects become the canvas document's
    // current style and the selected text takes the font (code 9, whole
    // font); the font bar shows it.
    void ApplyFontStyleToCanvas();
    // The pages show a primitive's style: a 3D template's effects, a text
    // window's font and effects become the style document's (the font bar
    // shows the window's colours, or only its face for a legacy machine
    // font or a bitmap font); a 3D character's font (a template's own
    // character for a template) becomes the current font at the current
    // height. Then the pages are pushed, the active style page shows the
    // style and the 3D edge editor shows the style's edge layer. False when
    // the primitive has no style of its own (the document keeps its style).
    bool LoadStyleFromPrimitive(CPrimitive* primitive);
    // The style document into the "2D Font" and "2D Font FX" pages, and
    // the text edit page shows the selected template (null: none) again
    // when a style change asked for it (the canvas is not changed by it, so
    // its views hear nothing).
    void PushStyleToPages(C3DTemplate* selectedTemplate);
    // The style pages' pending-change count: a selected text window's
    // change counter, cleared by every refresh of the pages.
    uint16_t GetStylePagesPendingCount() const { return m_stylePagesPendingCount; }

    // ---- the lights (StyleViewLights.cpp) ----
    // The light's kind, colour and switches into its slot's record on the
    // lights page (makeCurrent: the slot becomes the page's selected one);
    // false for no light.
    bool LightToPage(CLightPrimitive* light, bool makeCurrent);
    // The record's colour and switches into the light; false for no light.
    bool PageToLight(CLightPrimitive* light);
    // LightToPage, then the record's colour, angle and attenuation from the
    // light's animated values in `state` (the base colour too with
    // refreshBase).
    void LoadLight(CLightPrimitive* light, CAnimationState& state, bool refreshBase, bool makeCurrent);
    // An emptied slot: its record's switches and values become 0.
    void ClearLightSlot(int slot);
    // Every light of the scene (null: the current one) alive at the current
    // frame into the page; the selected node's light becomes the page's.
    void ReloadLights(CSceneGraph* scene);
    // The light node of a slot, made when missing (one undo step); null for
    // a full scene.
    CNode* GetOrCreateLightNode(int slot);
    // The slot's light made of the record's kind (flood or spot), keeping
    // its colour, switches and node; no undo step.
    void ChangeLightKind(int slot);
    // A lights page report (codes 1 and 3 to 8).
    void OnLightChange(int32_t code);
    // A light node leaving the scene frees its slot on the page.
    void OnLightNodeRemoved(CNode* node);

    // ---- the surface page (StyleViewSurface.cpp) ----
    CSurfacePropPage* SurfacePage() const;
    // The surface page's records from the primitive (surface count + 1, for
    // the page's channel); with a state the whole object's transparency and
    // shine are the animated ones. The page is then given the primitive.
    void LoadSurfaceRecords(CPrimitive* primitive, CAnimationState* state, bool keepArray);
    // A surface page report: the record's field of `code` written into every
    // node selected in the timeline (one undo step per drag).
    void OnSurfaceChange(int32_t surface, int32_t code);

    // ---- the bevel page's switches (StyleViewBevel.cpp) ----
    // "Enable": on, the selected 3D template gets its edge and border effect
    // through the effects page; off, every 3D template of the scene's
    // timeline loses it (not while the scene runs).
    void OnBevelEdgeSwitch(bool on);

    // The bevel page shows the primitive's bevel.
    void LoadBevelPage(CPrimitive* primitive);
    // The XYZ page shows the node's values in `state` (null: only the
    // primitive's groups); its tab is greyed for timeline controls and clips.
    void LoadXYZPage(CPrimitive* primitive, CNode* node, CAnimationState* state);
    // Whether an edit's undo step is still being gathered (button held).
    bool HasPendingUndo() const { return m_pendingUndo != nullptr; }
    // How the primary mouse button is asked (tests hold it).
    void SetButtonHeldQuery(bool (*query)()) { m_buttonHeld = query; }

    // ---- orvia::IStyleView ----
    void OnCanvasUpdate(orvia::IDocumentView* sender, uint32_t hint, void* object) override;
    void ReapplyOwnStyle() override;
    // The playout page, which shows the outputs' scenes (null without it).
    orvia::ICurrentStyle* GetCurrentStyle() override;

    // ---- orvia::ITimeView ----
    void SetCurrentFrame(bool tracking, int32_t frame) override { OnFrameChanged(tracking, frame); }
    void PostCurrentFrame(bool tracking, int32_t frame) override { OnFrameChanged(tracking, frame); }

    // Redraws the window with its children at once.
    void RepaintNow();

protected:
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnStyleHint(uint32_t argument);
    // The active style page shows the style document (the effects page
    // with the pending-style flag set meanwhile; the text edit page the
    // selected template).
    void ShowStyleOnActivePage(C3DTemplate* selectedTemplate);
    // The 3D edge editor follows the loaded style (LoadStyleFromPrimitive):
    // its switch off without the template's edge effect, then unless the
    // switch is on and no sync reason asks for it, the style's edge layer.
    void LoadEdgeEditorFromStyle(CPrimitive* target, bool bevelled);
    void ConnectBevelPage();
    void InstallPageKeys();
    // Whether to show the playout page when the playout mode comes on.
    static bool HasAutomationClient();
    void EnableObjectPages(bool enable);
    // The selected node's page values; true when it has a state at the
    // current frame.
    bool LoadSelection(CNode* selected, CSceneGraph& scene);
    // Files the pending undo step when the button is up (nothing changed:
    // dropped); true when one was filed.
    bool CommitPendingUndo();
    void DropPendingUndo();
    // A refresh's light: the selected node's light becomes the page's, and
    // the page's light is loaded (its base colour too when asked and the
    // page has no intensity edit of its own).
    void LoadLightOfNode(CNode* node, bool selected, bool refreshBase);
    // One node's write of a surface field; false ends the change early.
    bool WriteSurfaceField(CPrimitive& primitive, CNode& node, int32_t surface, int32_t channel, int32_t code,
                           const orvia::ui::surface::SurfaceRecord& record);
    bool WriteSurfaceSource(CPrimitive& primitive, CNode& node, int32_t surface, int32_t channel,
                            const orvia::ui::surface::SurfaceRecord& record);

    CStyleDoc& m_document;
    CTimelineDoc* m_canvas;
    CPropertiesWindow* m_pages = nullptr;
    int32_t m_currentFrame = 0;
    bool m_styleSyncPending = false;
    uint16_t m_stylePagesPendingCount = 0;
    uint32_t m_styleSyncReason = 0;
    uint32_t m_currentHint = 0;
    bool m_playoutMode = false;
    bool m_timeViewRegistered = false;
    std::unique_ptr<CUndoList> m_pendingUndo;
    // Set while a page's report belongs to a batch whose last report files
    // the undo step (the XYZ page's locked scale).
    bool m_holdUndo = false;
    // While the XYZ page edits the selected nodes itself, notices only mark
    // a refresh, which runs once when the edit is done.
    bool m_deferRefresh = false;
    bool m_refreshDeferred = false;
    bool (*m_buttonHeld)() = nullptr;
    std::unique_ptr<orvia::ICurrentStyle> m_currentStyle;
};
