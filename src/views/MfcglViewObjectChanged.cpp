// The canvas view's answer to an object an automation client changed
// (UWM_OBJECT_CHANGED): the 3D template under edit is shown again in the 3D
// template bar (flag 2) and its text page takes its text again (flag 4);
// the selected object otherwise becomes its dialog's target again, a 2D
// image in the 2D object dialog and a mesh in the 3D object dialog (flag 2),
// and the document's views are told with the select hint. The main
// window's conditional-transition panel (flag 8) and hot-spot panel (flag 16)
// show the document anew.

#include "views/MfcglView.h"
#include "views/MfcglViewCommands.h"
#include "views/MfcglViewPrivate.h"

#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "platform/services/ServiceSlot.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "templates3d/template/Template3D.h"
#include "views/ports/ObjectChangedPanels.h"
#include "views/ports/PropertyBar.h"
#include "views/ports/TextEditPropertyPage.h"

namespace {

// The refresh flags of the message.
constexpr uintptr_t kObjectChangedBars = 2;
constexpr uintptr_t kObjectChangedTextPage = 4;
constexpr uintptr_t kObjectChangedTransitions = 8;
constexpr uintptr_t kObjectChangedHotSpots = 16;

} // namespace

intptr_t CMfcglViewCommands::OnObjectChanged(CMfcglView& view, uintptr_t flags, CPrimitive* primitive)
{
    if (!primitive)
        return 0;
    if (orvia::views::IObjectChangedPanels* panels = orvia::Service<orvia::views::IObjectChangedPanels>()) {
        if ((flags & kObjectChangedTransitions) != 0)
            panels->RefreshConditionalTransitions();
        if ((flags & kObjectChangedHotSpots) != 0)
            panels->RefreshHotSpots();
    }
    using orvia::views::EditingBar;
    orvia::views::IPropertyBar* bars = orvia::Service<orvia::views::IPropertyBar>();
    if (C3DTemplate* active = view.GetActiveTemplate(); active && active == primitive) {
        if ((flags & kObjectChangedBars) != 0 && bars) {
            bars->SetDialogTarget(view, EditingBar::Template3DBar, active);
            bars->ShowBar(view, EditingBar::Template3DBar);
        }
        if ((flags & kObjectChangedTextPage) != 0) {
            if (orvia::views::ITextEditPropertyPage* page = orvia::Service<orvia::views::ITextEditPropertyPage>())
                page->LoadTemplate(*active, true);
        }
        return 0;
    }
    CTimelineDoc* document = view.m_state->document;
    CNode* node = document ? document->GetSelectedNode() : nullptr;
    if ((flags & kObjectChangedBars) == 0 || !node || node->GetPrimitive() != primitive)
        return 0;
    if (bars) {
        const int32_t type = primitive->GetTypeId();
        if (type == orvia::ptype::Image2D)
            bars->SetDialogTarget(view, EditingBar::Object2DDialog, primitive);
        else if (orvia::ptype::IsMeshObject(type) && bars->IsBarShown(view, EditingBar::Object3DDialog))
            bars->SetDialogTarget(view, EditingBar::Object3DDialog, primitive);
    }
    document->UpdateAllViews(nullptr, orvia::hint::kSelectNode, node);
    return 0;
}
