// The bevel page's two buttons: "Enable" switches the 3D edge and border
// effect of the 3D templates, "<< Text" goes to the text edit page.

#include "ui/properties/StyleView.h"

#include "ui/PropertiesWindow.h"
#include "ui/effectdialogs/EdgeBorderDlg.h"
#include "ui/effectdialogs/EffectsPropPage.h"
#include "ui/properties/BevelPropPage.h"

#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "objects2d/BorrowedViewContext.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "templates3d/edge/EdgeBorder.h"
#include "templates3d/edge/EdgeBorderTypes.h"

namespace {

// The last-change-source word the edge switch leaves in the document, and
// the attribute code of the notice the views hear after it.
constexpr int32_t kStyleViewEdgeSwitchSource = 8;
constexpr uint32_t kStyleViewEdgeSwitchAttribute = 25;

int32_t StyleViewEdgeEffectPosition(const CPrimitive& primitive)
{
    for (int32_t position = 0; position < primitive.GetEffectCount(); ++position) {
        const orvia::IObjectEffect* effect = primitive.GetEffectAt(position);
        if (effect && effect->GetKind() == orvia::edge::kEffectKind)
            return position;
    }
    return -1;
}

} // namespace

void CStyleView::ConnectBevelPage()
{
    CBevelPropPage* page = m_pages->BevelPage();
    if (!page)
        return;
    page->SetEdgeSwitchHandler([this](bool on) { OnBevelEdgeSwitch(on); });
    page->SetTextPageHandler([this] { ActivateTextEditPage(true); });
}

void CStyleView::OnBevelEdgeSwitch(bool on)
{
    CBevelPropPage* page = m_pages->BevelPage();
    CTimelineDoc* canvas = CanvasDoc();
    CSceneGraph* scene = canvas ? canvas->GetCurrentScene() : nullptr;
    CNode* node = scene ? canvas->GetSelectedNode(scene) : nullptr;
    CPrimitive* selected = node ? node->GetPrimitive() : nullptr;
    if (!page || !selected || selected->GetTypeId() != orvia::ptype::Template3D) {
        if (page)
            page->ShowEdgeEnabled(false);
        return;
    }
    C3DEdgeBorderDlg* editor = page->EdgeEditor();
    CEffectsPropPage* effects = m_pages->EffectsPage();
    if (!on) {
        editor->SetEffect(nullptr);
        editor->Refresh();
        // A running scene keeps its effects: they are drawn on air.
        if (!scene->IsRunning()) {
            // Effects free their GL objects in the canvas view's context.
            orvia::BorrowedViewContext context(scene);
            for (CNode* timeline = scene->GetNextTimelineNode(nullptr); timeline;
                 timeline = scene->GetNextTimelineNode(timeline)) {
                CPrimitive* primitive = timeline->GetPrimitive();
                if (!primitive || primitive->GetTypeId() != orvia::ptype::Template3D)
                    continue;
                const int32_t position = StyleViewEdgeEffectPosition(*primitive);
                if (position < 0)
                    continue;
                // The effects page lets go of an effect it shows before it goes.
                if (effects && effects->GetSelectedEffect() == primitive->GetEffectAt(position)) {
                    effects->SetSelectedObject(nullptr);
                    effects->SetSelectedObject(selected);
                }
                primitive->RemoveEffectAt(position);
            }
            canvas->UpdateAllViews(this, orvia::hint::Pack(orvia::hint::kAttributeChanged, kStyleViewEdgeSwitchAttribute),
                                   node);
        }
    } else if (effects) {
        effects->SetSelectedObject(selected);
        effects->Add3DEdgeBorder(true);
        editor->SetEffect(dynamic_cast<C3DEdgeBorder*>(selected->FindEffectByKind(orvia::edge::kEffectKind)));
        editor->Refresh();
    }
    canvas->SetLastChangeSource(kStyleViewEdgeSwitchSource);
    page->ShowEdgeEnabled(selected->FindEffectByKind(orvia::edge::kEffectKind) != nullptr);
}
