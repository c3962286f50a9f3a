// The canvas view's text and background edits through the document's
// history: a text window's engine edit recorded as a text edit event, the
// selected window's background set or cleared as a background event, fonts
// replaced in every text window; and the view's part when such events are
// undone or redone (the edited window selected again, its embedded objects
// made anew, the canvas drawn again).

#include "views/MfcglView.h"
#include "views/MfcglViewPrivate.h"

#include "document/TimelineDoc.h"
#include "document/undo/UndoEditText.h"
#include "document/undo/UndoList.h"
#include "document/undo/UndoSetBkg.h"
#include "objects2d/background/Background.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "document/commands/CommandRecording.h"
#include "scene/primitive/Primitive.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/editing/Pelmar2dCGDLObject.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/window/Window2D.h"
#include "views/ports/ColorPicker.h"

#include <algorithm>
#include <memory>

namespace {

// The node of the current scene that holds the window.
CNode* NodeOfWindow(const CSceneGraph* scene, const CWindow2D& window)
{
    for (CNode* node = scene ? scene->GetNextNode(nullptr) : nullptr; node; node = scene->GetNextNode(node)) {
        if (node->GetPrimitive() == &window)
            return node;
    }
    return nullptr;
}

} // namespace

// When the window's last engine operation added an undo record: a text
// edit event for the window's node with the edit code (and the text
// added) in the document's history. False when nothing was recorded.
bool CMfcglView::RecordTextUndo(CWindow2D* window, int32_t editCode, const QString& text)
{
    if (!window || !m_state->document)
        return false;
    // The event belongs to the window's own node, so that its undo steps the
    // engine of the window that was edited.
    CNode* node = NodeOfWindow(GetCurrentScene(), *window);
    if (!node)
        node = m_state->document->GetSelectedNode();
    return RecordTextEdit(m_state->document->GetUndoList(), node, *window, editCode, text) != nullptr;
}

// The selected text window's background becomes `background` of `kind`
// (4 an image, 2 or 3 a colour background object, 0 with null: the
// background shown is cleared): outside template mode as a background
// undo event in the history; in template mode the active template's
// background. False without a selected text window or with nothing to clear.
bool CMfcglView::SetBackgroundWithUndo(std::unique_ptr<CPrimitive> background, int32_t kind)
{
    auto* window = dynamic_cast<CWindow2D*>(GetActiveTextWindow(false));
    if (!window || !m_state->document)
        return false;
    CPelmar2dCGWnd& engine = window->LegacyWindow();
    const bool image = kind == CUndoSetBkg::kKindImage;
    if (engine.DLObject().InTemplate()) {
        CLegacyRowBased* active = engine.DLObject().ActiveTemplate();
        if (!active)
            return false;
        CPrimitive* object = background ? window->AdoptBackgroundObject(std::move(background)) : nullptr;
        // The engine's undo records do not carry a template's background: the
        // change is not recorded.
        if (!object)
            active->SetBackground(CUndoSetBkg::kKindNone, nullptr, nullptr);
        else if (image)
            active->SetBackground(kind, active->BackgroundObject(), object);
        else
            active->SetBackground(kind, object, active->BackgroundImage());
        window->MarkContentChanged();
        m_state->document->SetModified(true);
        update();
        return true;
    }
    // The place the change concerns: the image, the colour background
    // object, or for a clear the one shown.
    const int32_t shown = engine.BackgroundMode();
    const bool imagePlace = image || (kind == CUndoSetBkg::kKindNone && shown == CUndoSetBkg::kKindImage);
    CPrimitive* old = imagePlace ? engine.BackgroundImage() : engine.BackgroundObject();
    if (!background && !old)
        return false;
    int32_t oldKind = CUndoSetBkg::kKindNone;
    if (old)
        oldKind = imagePlace ? CUndoSetBkg::kKindImage
                             : (shown == CUndoSetBkg::kKindRamp ? CUndoSetBkg::kKindRamp : CUndoSetBkg::kKindSolid);
    const QString name = background ? background->GetObjectName() : QString();
    const int32_t newKind = background ? kind : CUndoSetBkg::kKindNone;
    CNode* node = NodeOfWindow(GetCurrentScene(), *window);
    auto* event =
        new CUndoSetBkg(CUndoSetBkg::kTargetWindow, node, oldKind, old, newKind, std::move(background), name);
    event->Finish();
    m_state->document->GetUndoList().Add(event);
    update();
    return true;
}

// "Delete Background" (ID_DELETE_BACKGROUND): the edited text window's background
// when it has one, else the canvas background, through the history;
// recorded as the selection's "Delete Background". False when there
// was nothing to delete.
bool CMfcglView::DeleteBackground()
{
    if (!m_state->document)
        return false;
    bool deleted = false;
    auto* window = dynamic_cast<CWindow2D*>(GetActiveTextWindow(false));
    if (window) {
        deleted = window->HasBackground() && SetBackgroundWithUndo(nullptr, CUndoSetBkg::kKindNone);
    } else if (m_state->document->GetBackgroundPrimitive()) {
        if (m_state->document->GetBackgroundKind() == CTimelineDoc::kBackgroundImage)
            m_state->document->SetBackground(nullptr, false);
        else
            m_state->document->ReplaceBackground(nullptr, false);
        deleted = true;
        update();
    }
    orvia::cmd::RecordCommand(orvia::cmd::ID_DELETE_BACKGROUND);
    return deleted;
}

int32_t CMfcglView::Data::ReplaceFontInTextWindows(const EFFPAR& effects, const LOGFONTA& font)
{
    CSceneGraph* scene = owner.GetCurrentScene();
    if (!scene || !document)
        return 0;
    int32_t changed = 0;
    for (CPrimitive* primitive = scene->GetNextTextWindow(nullptr, true); primitive;
         primitive = scene->GetNextTextWindow(primitive, true)) {
        auto* window = dynamic_cast<CWindow2D*>(primitive);
        if (!window)
            continue;
        const int32_t count = window->LegacyWindow().DLObject().ReplaceFontByGUID(effects, font);
        if (count == 0)
            continue;
        changed += count;
        window->MarkContentChanged();
        // Templates in the new font moved: their character nodes are keyed anew.
        RefreshEmbeddedNodes(window, nullptr);
        owner.RecordTextUndo(window, CUndoEditText::kEditChangeFont);
    }
    if (changed > 0)
        document->SetModified(true);
    return changed;
}

void CMfcglView::ActivateTextWindow(CWindow2D& window)
{
    if (!m_state->document)
        return;
    CNode* node = NodeOfWindow(GetCurrentScene(), window);
    if (node && m_state->document->GetSelectedNode() != node) {
        m_state->document->SetSelectedNode(node);
        m_state->document->SetCurrentNode(node);
    }
    // An undone or redone edit leaves the window selected: the next click
    // into its text types again.
    window.SetEditState(CWindow2D::kEditStateSelected);
    update();
}

void CMfcglView::RefreshEmbeddedObjects(CWindow2D& window)
{
    const bool wasCurrent = IsContextCurrent();
    if (m_pContext)
        EnsureContextCurrent();
    window.UpdateTemplateElements(-1);
    if (!wasCurrent && IsContextCurrent())
        ReleaseContext(true);
    update();
}

void CMfcglView::RepaintCanvas()
{
    update();
}

// The colour-select dialog was confirmed: its solid colour (opacity
// 255 - transparency x 255 / 100, the percent held to 0 to 100) or its
// ramp becomes the selected text window's background through the
// history (SetBackgroundWithUndo), or, without a text window, the
// canvas background. False without the dialog, a ramp or a change.
bool CMfcglView::ApplyColorDialogBackground()
{
    const orvia::views::IColorPicker* picker = orvia::Service<orvia::views::IColorPicker>();
    if (!picker || !m_state->document)
        return false;
    std::unique_ptr<CBackground> background;
    int32_t kind = CBackground::kKindSolid;
    if (picker->IsSolidColor()) {
        constexpr int32_t kOpaque = 255;
        const int32_t transparency = std::clamp(picker->GetTransparencyPercent(), 0, 100);
        const int32_t opacity = kOpaque - transparency * kOpaque / 100;
        background = std::make_unique<CBackground>(CBackground::kSolid, picker->GetColorRef() & 0xFFFFFFu,
                                                   static_cast<float>(opacity) / kOpaque);
    } else {
        background = picker->MakeRampBackground();
        kind = CBackground::kKindRamp;
        if (!background)
            return false;
    }
    const bool wasCurrent = IsContextCurrent();
    EnsureContextCurrent();
    bool applied = true;
    if (GetActiveTextWindow(false))
        applied = SetBackgroundWithUndo(std::move(background), kind);
    else
        m_state->document->ReplaceBackground(std::move(background), false);
    if (!wasCurrent)
        ReleaseContext(true);
    m_state->InvalidateWhole();
    return applied;
}
