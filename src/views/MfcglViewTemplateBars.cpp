// The canvas view's side of the template bars: the "3D Template Properties"
// switch (the preference that the 3D template bar shows itself for a
// selected template, turned over) and the bars' stepping through the
// canvas's template fields.

#include "views/MfcglView.h"
#include "views/MfcglViewCommands.h"
#include "views/MfcglViewPrivate.h"

#include "core/preferences/Preferences.h"
#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "mainframe/MainFrame.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/graph/TemplateDataList.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "scene/primitive/TemplateData.h"
#include "scene/ports/TemplateFieldRoles.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/editing/Pelmar2dCGDLObject.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/engine2d/templates/tagTemplate0.h"
#include "text/window/Window2D.h"
#include "views/ports/PropertyBar.h"

void CMfcglViewCommands::OnToggle3DTemplateProperties(CMfcglView& view)
{
    using orvia::views::EditingBar;
    orvia::CMainFrame* frame = orvia::Service<orvia::CMainFrame>();
    if (!frame)
        return;
    orvia::CPreferences& preferences = frame->Preferences();
    const bool on = !preferences.IsOn(orvia::PrefInt::Show3DTemplateDialog);
    preferences.Set(orvia::PrefInt::Show3DTemplateDialog, on ? 1 : 0);
    orvia::views::IPropertyBar* bars = orvia::Service<orvia::views::IPropertyBar>();
    if (!bars)
        return;
    if (!on) {
        if (bars->IsBarShown(view, EditingBar::Template3DBar))
            bars->HideBar(view, EditingBar::Template3DBar);
        return;
    }
    // On: the selected node's template is shown; without one nothing.
    CNode* node = view.m_state->document ? view.m_state->document->GetSelectedNode() : nullptr;
    CPrimitive* primitive = node ? node->GetPrimitive() : nullptr;
    if (!primitive || primitive->GetTypeId() != orvia::ptype::Template3D)
        return;
    bars->SetDialogTarget(view, EditingBar::Template3DBar, primitive);
    bars->ShowBar(view, EditingBar::Template3DBar);
}

// ---- stepping through the canvas's template fields ----

namespace {

// The canvas's template fields in field order: each numbered 2D field of a
// text window, then each 3D template (by its template number).
void TemplateBarsCollectFields(const CSceneGraph& scene, CTemplateDataList& list)
{
    CSceneGraph::TemplateList templates;
    scene.CollectTemplates(templates, nullptr, 0);
    for (const CSceneGraph::TemplateEntry& entry : templates) {
        if (entry.textTemplate)
            list.AddTemplateField(static_cast<CLegacyRowBased*>(entry.textTemplate), entry.owner, true);
        else if (entry.owner)
            list.AddPrimitive(entry.owner, true);
    }
}

// The position of the field the operator edits now: the selected node's 3D
// template, else the field at the caret of the edited text window; -1
// without one.
int32_t TemplateBarsCurrentField(const CMfcglView& view, CTimelineDoc& document, const CTemplateDataList& list)
{
    CNode* selected = document.GetSelectedNode();
    CPrimitive* primitive = selected ? selected->GetPrimitive() : nullptr;
    auto* window = dynamic_cast<CWindow2D*>(view.GetActiveTextWindow(false));
    tagTemplate0 caret;
    const bool hasCaretField = window && window->LegacyWindow().GetLegacyData(&caret);
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        const CTemplateData* record = list.GetAt(i);
        if (!record)
            continue;
        if (record->GetFieldRole()) {
            if (hasCaretField && record->GetPrimitive() == window &&
                record->GetFieldRole()->GetTemplateFieldNumber() == caret.number)
                return i;
        } else if (primitive && record->GetPrimitive() == primitive) {
            return i;
        }
    }
    return -1;
}

} // namespace

// The template bars' Prev/Next: the next (or previous) template field
// of the canvas in field order, wrapping: a 2D field takes the caret of
// its window, which becomes the edited one; a 3D template's node is
// selected. False without a field to go to.
bool CMfcglView::StepTemplateField(bool backwards)
{
    CSceneGraph* scene = GetCurrentScene();
    if (!scene || !m_state->document)
        return false;
    CTemplateDataList fields;
    TemplateBarsCollectFields(*scene, fields);
    const int32_t count = fields.GetCount();
    if (count == 0)
        return false;
    const int32_t current = TemplateBarsCurrentField(*this, *m_state->document, fields);
    int32_t next = 0;
    if (current < 0)
        next = backwards ? count - 1 : 0;
    else
        next = (current + (backwards ? count - 1 : 1)) % count;
    const CTemplateData* record = fields.GetAt(next);
    CNode* node = record ? record->GetNode() : nullptr;
    if (!node)
        return false;
    if (CLegacyRowBased* field = record->GetField()) {
        auto* window = dynamic_cast<CWindow2D*>(record->GetPrimitive());
        if (!window)
            return false;
        // The caret goes into the field; the window becomes the edited one
        // and the 2D template bar reads the field.
        window->LegacyWindow().DLObject().SetNextLegacyFld(field);
        ActivateTextWindow(window, false);
        RefreshTemplateBar(window);
    } else {
        m_state->document->UpdateAllViews(nullptr, orvia::hint::kSelectNode, node);
    }
    Invalidate();
    return true;
}
