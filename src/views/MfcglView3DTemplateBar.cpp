// The canvas view's "3D Template Properties" switch: the preference that
// the 3D template bar shows itself for a selected template, turned over.

#include "views/MfcglView.h"
#include "views/MfcglViewPrivate.h"

#include "core/preferences/Preferences.h"
#include "document/TimelineDoc.h"
#include "mainframe/MainFrame.h"
#include "platform/services/ServiceSlot.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "views/ports/PropertyBar.h"

void CMfcglView::OnToggle3DTemplateProperties()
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
        if (bars->IsBarShown(*this, EditingBar::Template3DBar))
            bars->HideBar(*this, EditingBar::Template3DBar);
        return;
    }
    // On: the selected node's template is shown; without one nothing.
    CNode* node = m_state->document ? m_state->document->GetSelectedNode() : nullptr;
    CPrimitive* primitive = node ? node->GetPrimitive() : nullptr;
    if (!primitive || primitive->GetTypeId() != orvia::ptype::Template3D)
        return;
    bars->SetDialogTarget(*this, EditingBar::Template3DBar, primitive);
    bars->ShowBar(*this, EditingBar::Template3DBar);
}
