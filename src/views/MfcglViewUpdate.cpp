// The canvas view's side of the document's change notices (OnUpdate): the
// code in the hint's low word chooses the view's steps from a table, its
// high word is the code's argument, and the object is what changed (a node,
// a list of nodes, a scene, a font or effect value). The selection dialogs
// follow the selection, the insert point and the camera follow the scene,
// the playout page's scene buttons follow the scenes; after every code that
// does not end early the docked pages are refreshed. The font, effect and
// texture codes are MfcglViewFontEffects.cpp.

#include "views/MfcglView.h"
#include "views/MfcglViewCommands.h"
#include "views/MfcglViewPrivate.h"

#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "platform/services/ServiceSlot.h"
#include "scene/node/Node.h"
#include "scene/node/NodeList.h"
#include "scene/primitive/ClipData.h"
#include "scene/primitive/ClipPrimitive.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "text/window/Window2D.h"
#include "views/ports/ClockTimerDialog.h"
#include "views/ports/DockedPages.h"
#include "views/ports/PropertyBar.h"

#include <array>

namespace {

namespace hint = orvia::hint;

// Code 5's high word: the object is one node, or a CNodeList.
constexpr uint32_t kUpdateRemovedOne = 0;
constexpr uint32_t kUpdateRemovedList = 1;
// Code 18's high word: a scene that may arrive while the output plays.
constexpr uint32_t kUpdateWhilePlaying = 1;

CNode* UpdateNodeOf(void* object)
{
    return static_cast<CNode*>(object);
}

// A clip that plays to a set out point ends where its node ends: its out
// point follows the node's length (a clip played to its end keeps that).
void FitClipToItsNode(const CNode& node)
{
    auto* clip = dynamic_cast<CClipPrimitive*>(node.GetPrimitive());
    if (!clip || clip->GetTypeId() != orvia::ptype::Clip || clip->GetClip().GetOutPoint() == CClipData::kToEnd)
        return;
    CClipData fitted = clip->GetClip();
    fitted.SetClip(fitted.GetPort(), fitted.GetDeviceLabel(), fitted.GetInPoint(),
                   fitted.GetInPoint() + node.GetEndFrame() - node.GetStartFrame(), fitted.GetDuration());
    clip->SetClip(fitted);
}

bool IsTextWindowKind(const CPrimitive* primitive)
{
    return primitive && primitive->GetRenderPassMask() == orvia::ptype::kMaskTextWindow;
}

} // namespace

// The steps of a code; null for the codes that only refresh the pages
// (0, 6, 21, 24 to 1614 and above 1615).
CMfcglView::Data::UpdateStep CMfcglView::Data::UpdateStepOf(uint32_t code)
{
    struct UpdateRow
    {
        uint32_t first;
        uint32_t last;
        UpdateStep step;
    };
    static constexpr std::array kUpdateRows{
        UpdateRow{hint::kSelectNode, hint::kSelectNode, &Data::UpdateSelection},
        UpdateRow{hint::kChannelPicked, hint::kChannelPicked, &Data::UpdateNodeChanged},
        UpdateRow{hint::kKeysChanged, hint::kKeysChanged, &Data::UpdateClipTiming},
        UpdateRow{hint::kStructureChanged, hint::kStructureChanged, &Data::UpdateNodeAdded},
        UpdateRow{hint::kNodesLeft, hint::kNodesLeft, &Data::UpdateNodesRemoved},
        UpdateRow{hint::kStereoChanged, hint::kStereoChanged, &Data::UpdateViewingChanged},
        UpdateRow{hint::kRepaint, hint::kRepaint, &Data::UpdateRepaint},
        UpdateRow{hint::kFontChosen, hint::kFontChosen, &Data::UpdateFont},
        UpdateRow{hint::kRedraw, hint::kRedraw, &Data::UpdateRepaint},
        UpdateRow{hint::kAttributeChanged, hint::kAttributeChanged, &Data::UpdateNodeChanged},
        UpdateRow{hint::kTextStyleChanged, hint::kTextStyleChanged, &Data::UpdateTextEffect},
        UpdateRow{hint::kContentReplaced, hint::kContentReplaced, &Data::UpdateContentChanged},
        UpdateRow{hint::kTextureAssigned, hint::kSecondTextureAssigned, &Data::UpdateTextureAssigned},
        UpdateRow{hint::kTextureRemoved, hint::kTextureRemoved, &Data::UpdateTextureRemoved},
        UpdateRow{hint::kUpdatesSuspended, hint::kUpdatesSuspended, &Data::UpdateSceneLeaving},
        UpdateRow{hint::kUpdatesResumed, hint::kUpdatesResumed, &Data::UpdateSceneArrived},
        UpdateRow{hint::kTransformChanged, hint::kKeyTrackDeleted, &Data::UpdateTransport},
        UpdateRow{hint::kTransformActivated, hint::kTransformActivated, &Data::UpdateTransformActivated},
        UpdateRow{hint::kSceneChanged, hint::kSceneChanged, &Data::UpdatePlayingScene},
        UpdateRow{hint::kOutputSwitching, hint::kOutputSwitching, &Data::UpdateSceneButtons},
    };
    for (const UpdateRow& row : kUpdateRows) {
        if (code >= row.first && code <= row.last)
            return row.step;
    }
    return nullptr;
}

void CMfcglView::OnUpdate(orvia::IDocumentView* sender, uint32_t hintWord, void* object)
{
    Data::UpdateCall call{sender, hint::Code(hintWord), hint::Argument(hintWord), object};
    if (hintWord == 0 && !object)
        m_state->InvalidateWhole();
    m_state->NoteCameraChange(hintWord, object);
    const Data::UpdateStep step = Data::UpdateStepOf(call.code);
    if (step && !(m_state.get()->*step)(call))
        return;
    m_state->RefreshDockedPages(call);
}

// ---- the selection dialogs ----

void CMfcglView::Data::ShowSelectionDialogs(CNode* node)
{
    CPrimitive* primitive = node ? node->GetPrimitive() : nullptr;
    dialogNode = primitive ? node : nullptr;
    AttachDialogsTo(primitive);
}

void CMfcglView::Data::HideSelectionDialogs()
{
    dialogNode = nullptr;
    AttachDialogsTo(nullptr);
}

// ---- the codes ----

// Code 1: the node selected (the document's own selection with a high
// word) is shown in the dialogs; a text window becomes the edited one
// without a repaint of its own, anything else is repainted.
bool CMfcglView::Data::UpdateSelection(UpdateCall& call)
{
    if (!call.object)
        return false;
    owner.ResetTextEditFocus();
    CNode* node = call.argument != 0 && document ? document->GetSelectedNode() : UpdateNodeOf(call.object);
    call.scene = node ? node->GetScene() : nullptr;
    UpdateEndFrame();
    if (!node) {
        HideSelectionDialogs();
        return true;
    }
    ShowSelectionDialogs(node);
    CPrimitive* primitive = node->GetPrimitive();
    if (auto* window = dynamic_cast<CWindow2D*>(primitive))
        owner.ActivateTextWindow(window, true);
    else
        InvalidateWhole();
    call.refreshClock = true;
    return true;
}

// Codes 2 and 11: a node's animation or attributes changed. A canvas
// playback ends (the buffer's play is asked to end first), the 2D object
// dialog reads the node again when it shows it, and the view is repainted.
bool CMfcglView::Data::UpdateNodeChanged(UpdateCall& call)
{
    if (!call.object)
        return false;
    CNode* node = UpdateNodeOf(call.object);
    call.scene = node->GetScene();
    if (owner.IsCanvasPlaybackRunning())
        EnsureFrameBufferContext(false);
    if (node == dialogNode)
        AttachDialogsTo(node->GetPrimitive());
    UpdateEndFrame();
    // Drawn with the next paint, as every other change: a synchronous
    // draw here would render once per step of a drag.
    InvalidateWhole();
    return true;
}

// Code 3 (and, from UpdateTransport, 19 and 20): the end frame and the
// transport follow; nothing while the buffer plays.
bool CMfcglView::Data::UpdateClipTiming(UpdateCall& call)
{
    if (owner.IsFrameBufferPlaying())
        return false;
    if (CNode* node = UpdateNodeOf(call.object)) {
        call.scene = node->GetScene();
        FitClipToItsNode(*node);
    }
    return UpdateTransport(call);
}

bool CMfcglView::Data::UpdateTransport(UpdateCall&)
{
    UpdateEndFrame();
    owner.UpdateTransportState();
    InvalidateWhole();
    return true;
}

// Code 4: a node was added (null: the scene's nodes were replaced); the
// dialogs show it and a text window becomes the edited one.
bool CMfcglView::Data::UpdateNodeAdded(UpdateCall& call)
{
    CNode* node = UpdateNodeOf(call.object);
    if (!node) {
        HideSelectionDialogs();
    } else {
        CMfcglViewCommands::PrepareNewNode(owner, node);
        ShowSelectionDialogs(node);
        if (IsTextWindowKind(node->GetPrimitive())) {
            if (auto* window = dynamic_cast<CWindow2D*>(node->GetPrimitive()))
                owner.ActivateTextWindow(window, true);
        }
    }
    UpdateEndFrame();
    owner.UpdateTransportState();
    InvalidateWhole();
    call.refreshClock = true;
    return true;
}

// Code 5: nodes left the scene (high word 1: a CNodeList). The dialogs let
// go of a removed node and show the selection that is left, none when the
// selected node went with them.
bool CMfcglView::Data::UpdateNodesRemoved(UpdateCall& call)
{
    CNode* selected = document ? document->GetSelectedNode() : nullptr;
    std::vector<CNode*> removed;
    if (call.argument == kUpdateRemovedList && call.object) {
        const CNodeList& list = *static_cast<const CNodeList*>(call.object);
        removed.assign(list.Nodes().begin(), list.Nodes().end());
    } else if (call.argument == kUpdateRemovedOne && call.object) {
        removed.push_back(UpdateNodeOf(call.object));
    }
    bool selectionRemoved = false;
    for (CNode* node : removed) {
        if (node == dialogNode)
            dialogNode = nullptr;
        if (node && node == selected)
            selectionRemoved = true;
    }
    CNode* shown = selectionRemoved ? nullptr : selected;
    call.scene = shown ? shown->GetScene() : owner.GetCurrentScene();
    ShowSelectionDialogs(shown);
    UpdateEndFrame();
    owner.UpdateTransportState();
    InvalidateWhole();
    call.refreshClock = true;
    return true;
}

// Code 7: the scene's viewing parameters changed (the camera is read
// again through NoteCameraChange).
bool CMfcglView::Data::UpdateViewingChanged(UpdateCall&)
{
    InvalidateWhole();
    return true;
}

bool CMfcglView::Data::UpdateRepaint(UpdateCall&)
{
    InvalidateWhole();
    return true;
}

// Code 13: an object's content changed (its picture, model or template):
// the dialog that shows it reads it again.
bool CMfcglView::Data::UpdateContentChanged(UpdateCall& call)
{
    InvalidateWhole();
    call.refreshClock = true;
    CNode* node = UpdateNodeOf(call.object);
    if (node && node == dialogNode)
        AttachDialogsTo(node->GetPrimitive());
    return true;
}

// Code 17: the scene leaves the view. A canvas playback on it ends, the
// end frame follows, the dialogs let go of its objects and the playout
// page highlights no scene.
bool CMfcglView::Data::UpdateSceneLeaving(UpdateCall& call)
{
    call.scene = static_cast<CSceneGraph*>(call.object);
    if (owner.IsCanvasPlaybackRunning())
        StopPlay(false);
    if (!owner.IsFrameBufferPlaying())
        UpdateEndFrame();
    owner.ReleaseContext(false);
    if (orvia::views::IPropertyBar* bars = orvia::Service<orvia::views::IPropertyBar>()) {
        if (bars->IsBarShown(owner, orvia::views::EditingBar::TemplateBar))
            bars->HideBar(owner, orvia::views::EditingBar::TemplateBar);
    }
    HideSelectionDialogs();
    // The document's custom objects stay: this notice also suspends the
    // views around a grouping or an output switch, and the objects belong
    // to the message.
    if (orvia::views::IDockedPages* pages = orvia::Service<orvia::views::IDockedPages>())
        pages->HighlightScene(document, nullptr);
    call.refreshClock = false;
    return true;
}

// Code 18: a scene arrived in the view (high word 1: it may arrive while
// the output plays, and then only when the document lets it).
bool CMfcglView::Data::UpdateSceneArrived(UpdateCall& call)
{
    call.scene = static_cast<CSceneGraph*>(call.object);
    if (owner.IsFrameBufferPlaying()) {
        if (call.argument == kUpdateWhilePlaying)
            return false;
        // A canvas playback ends; a play on air goes on (the views resume
        // after many edits while the output plays).
        if (owner.IsCanvasPlaybackRunning())
            StopPlay(false);
    }
    // The view goes to its home position for the scene and the scene's
    // nodes are made ready to show.
    CMfcglViewCommands::ResetView(owner);
    CMfcglViewCommands::PrepareSceneNodes(owner, call.scene);
    UpdateEndFrame();
    owner.UpdateTransportState();
    // A view that is not shown paints nothing: the LIVE output is given
    // the scene at once instead.
    if (owner.isVisible())
        InvalidateWhole();
    else
        owner.UpdateLiveOutput();
    if (call.argument != kUpdateWhilePlaying) {
        if (orvia::views::IDockedPages* pages = orvia::Service<orvia::views::IDockedPages>())
            pages->UpdateSceneButtons(document);
    }
    call.refreshClock = true;
    return true;
}

// Code 22: a transform or the scene list changed; a high word repaints.
bool CMfcglView::Data::UpdateTransformActivated(UpdateCall& call)
{
    if (call.argument != 0)
        InvalidateWhole();
    return true;
}

// Code 23: the playing scene changed (null: the current one); the playout
// page highlights it.
bool CMfcglView::Data::UpdatePlayingScene(UpdateCall& call)
{
    call.scene = call.object ? static_cast<CSceneGraph*>(call.object) : owner.GetCurrentScene();
    if (orvia::views::IDockedPages* pages = orvia::Service<orvia::views::IDockedPages>())
        pages->HighlightScene(document, call.scene);
    call.refreshClock = true;
    return true;
}

// Code 1615: the frame buffers or their scenes changed.
bool CMfcglView::Data::UpdateSceneButtons(UpdateCall&)
{
    if (orvia::views::IDockedPages* pages = orvia::Service<orvia::views::IDockedPages>())
        pages->UpdateSceneButtons(document);
    return true;
}

// After every code that does not end early: the property bar's pages read
// the scene of the change again (the animation, message and masks pages),
// the clock/timer dialog its clock when the code asked for it, and the
// transport follows the scene's animation.
void CMfcglView::Data::RefreshDockedPages(const UpdateCall& call)
{
    owner.UpdateTransportState();
    if (orvia::views::IPropertyBar* bars = orvia::Service<orvia::views::IPropertyBar>())
        bars->RefreshPages(document, call.scene);
    if (call.refreshClock && clockTimerDlg) {
        if (orvia::views::IClockTimerDialog* dialogs = orvia::Service<orvia::views::IClockTimerDialog>())
            dialogs->Refresh();
    }
}
