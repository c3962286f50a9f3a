// The properties view's light edits: the lights page's records to and from
// the scene's lights, lights made for empty slots, kind changes, and the
// page's reports keyed into the light nodes.

#include "ui/properties/StyleView.h"

#include "ui/PropertiesWindow.h"
#include "ui/properties/CameraPropPage.h"
#include "ui/properties/LightsPropPage.h"

#include "document/TimelineDoc.h"
#include "document/undo/UndoAddNode.h"
#include "document/undo/UndoAttributeChange.h"
#include "document/undo/UndoModKF.h"
#include "models3d/cameras_lights/LightPrimitive.h"
#include "models3d/cameras_lights/PositionalLightPrimitive.h"
#include "models3d/cameras_lights/SpotLightPrimitive.h"
#include "platform/log/Logger.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/graph/SceneLock.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <memory>

namespace {

constexpr uint32_t kStyleLightsSelectHint = 1;
// Code 11 (object changed) with argument 12 (the light's colour).
constexpr uint32_t kStyleLightsChangedHint = (12u << 16) | 11u;
// A spot light's cone when it is made from another kind.
constexpr double kStyleLightsSpotAngle = 45.0;

CNode* StyleLightsTopmost(CNode* node)
{
    while (node && node->GetParent() && node->GetParent() != node)
        node = node->GetParent();
    return node;
}

CLightPrimitive* StyleLightsLight(CNode* node)
{
    return node ? dynamic_cast<CLightPrimitive*>(node->GetPrimitive()) : nullptr;
}

bool StyleLightsIsSlot(int32_t slot)
{
    return slot >= 0 && slot < CLightsPropPage::kSlotCount;
}

} // namespace

bool CStyleView::LightToPage(CLightPrimitive* light, bool makeCurrent)
{
    CLightsPropPage* page = m_pages->LightsPage();
    if (!light || !page || !StyleLightsIsSlot(light->GetLightNumber()))
        return false;
    const int slot = light->GetLightNumber();
    CLightsPropPage::Record& record = page->GetRecord(slot);
    record.kind = light->GetLightKind();
    record.colour = light->GetColor(0);
    record.on = light->IsOn();
    record.iconVisible = light->IsVisible();
    if (makeCurrent)
        page->SetSelectedSlot(slot);
    return true;
}

bool CStyleView::PageToLight(CLightPrimitive* light)
{
    CLightsPropPage* page = m_pages->LightsPage();
    if (!light || !page || !StyleLightsIsSlot(light->GetLightNumber()))
        return false;
    const CLightsPropPage::Record& record = page->GetRecord(light->GetLightNumber());
    light->SetColor(record.colour, 0);
    light->SetOn(record.on);
    if (light->IsVisible() != record.iconVisible)
        light->SetVisible(record.iconVisible, 1);
    return true;
}

void CStyleView::LoadLight(CLightPrimitive* light, CAnimationState& state, bool refreshBase, bool makeCurrent)
{
    if (!LightToPage(light, makeCurrent))
        return;
    CLightsPropPage::Record& record = m_pages->LightsPage()->GetRecord(light->GetLightNumber());
    const uint32_t colour = CLightPrimitive::StateColor(state);
    record.colour = colour;
    if (refreshBase)
        record.baseColour = colour;
    record.intensity = CLightsPropPage::Intensity(colour);
    record.attenuation = static_cast<int32_t>(state.GetAttribute(orvia::attr::Shine, true) + 0.5);
    record.angle = static_cast<int32_t>(state.GetAttribute(orvia::attr::Focus, true) + 0.5);
    light->SetColor(colour, 0);
}

void CStyleView::ClearLightSlot(int slot)
{
    CLightsPropPage* page = m_pages->LightsPage();
    if (!page || !StyleLightsIsSlot(slot))
        return;
    CLightsPropPage::Record& record = page->GetRecord(slot);
    record.on = false;
    record.iconVisible = false;
    record.colour = 0;
    record.intensity = 0;
    record.angle = 0;
    record.attenuation = 0;
    page->ShowMembers();
}

void CStyleView::ReloadLights(CSceneGraph* scene)
{
    CTimelineDoc* canvas = CanvasDoc();
    CLightsPropPage* page = m_pages->LightsPage();
    if (!canvas || !page)
        return;
    if (!scene)
        scene = canvas->GetCurrentScene();
    page->SetScene(canvas->GetCurrentScene());
    if (scene && scene->NodeCount() > 0) {
        for (int slot = 0; slot < CLightsPropPage::kSlotCount; ++slot)
            page->GetRecord(slot).on = false;
        CNode* selected = canvas->GetSelectedNode(scene);
        for (CNode* node = scene->GetNextNodeInTransform(nullptr, nullptr); node;
             node = scene->GetNextNodeInTransform(node, nullptr)) {
            CLightPrimitive* light = StyleLightsLight(node);
            if (!light || node->GetEndFrame() < m_currentFrame)
                continue;
            if (CAnimationState* state = node->GetAnimationState(m_currentFrame, 0))
                LoadLight(light, *state, true, node == selected);
        }
    }
    page->ShowMembers();
    if (CCameraPropPage* camera = m_pages->CameraPage())
        camera->Load();
}

CNode* CStyleView::GetOrCreateLightNode(int slot)
{
    CTimelineDoc* canvas = CanvasDoc();
    CSceneGraph* scene = canvas ? canvas->GetCurrentScene() : nullptr;
    if (!scene || !StyleLightsIsSlot(slot))
        return nullptr;
    const auto index = static_cast<uint32_t>(slot);
    if (CNode* existing = scene->GetLightNode(index))
        return existing;
    CNode* node = scene->GetOrCreateLight(index);
    if (!node)
        return nullptr; // a full scene
    node->AddRef();
    const bool added = scene->AddLink(node, nullptr, -1, true) >= 0;
    if (added)
        canvas->RecordUndoEvent(std::make_unique<CUndoAddNode>(node));
    node->Release();
    return added ? node : nullptr;
}

void CStyleView::ChangeLightKind(int slot)
{
    CTimelineDoc* canvas = CanvasDoc();
    CSceneGraph* scene = canvas ? canvas->GetCurrentScene() : nullptr;
    CLightsPropPage* page = m_pages->LightsPage();
    if (!scene || !page || !StyleLightsIsSlot(slot))
        return;
    CNode* node = scene->GetLightNode(static_cast<uint32_t>(slot));
    CLightPrimitive* light = StyleLightsLight(node);
    const int32_t kind = page->GetRecord(slot).kind;
    if (!light || light->GetLightKind() == kind)
        return;
    std::unique_ptr<CLightPrimitive> made;
    if (kind == CLightsPropPage::kFlood)
        made = std::make_unique<CPositionalLightPrimitive>(*light);
    else if (kind == CLightsPropPage::kSpot)
        made = std::make_unique<CSpotLightPrimitive>(*light);
    // The scene draws from another thread while it plays: the swap happens
    // under its lock.
    orvia::SceneLock::Guard guard(scene->GetSceneLock());
    if (!guard)
        return;
    // The new light takes the old one's place: the scene must accept a
    // light with the old one not counted (a damaged scene counting more than
    // it holds keeps its light).
    if (scene->GetLightCount() - 1 >= CSceneGraph::kMaxLightIndex)
        return;
    if (!made || !made->IsValid())
        return; // a failed copy keeps the old light
    std::unique_ptr<CPrimitive> old(node->SetPrimitive(made.release()));
    if (kind == CLightsPropPage::kSpot) {
        // The light it replaces keys no cone.
        const int32_t start = node->GetStartFrame();
        node->SetKeyFrame(orvia::attr::Shine, start, 0.0, -1, 1, nullptr, false);
        node->SetKeyFrame(orvia::attr::Focus, start, kStyleLightsSpotAngle, -1, 1, nullptr, false);
    }
    CLogger::Instance().Log(3, "Main", "Light %d changed to kind %d", slot, kind);
}

void CStyleView::OnLightChange(int32_t code)
{
    CTimelineDoc* canvas = CanvasDoc();
    CLightsPropPage* page = m_pages->LightsPage();
    if (!page)
        return;
    page->SetScene(canvas ? canvas->GetCurrentScene() : nullptr);
    const bool handled = code == CLightsPropPage::kLightSelected ||
                         (code >= CLightsPropPage::kColourChanged && code <= CLightsPropPage::kPageActivated);
    if (!handled || !canvas || !canvas->GetCurrentScene())
        return;
    const bool byClick = code == CLightsPropPage::kLightSelected || code == CLightsPropPage::kLightSwitched;
    const int slot = byClick ? page->GetLastClickedSlot() : page->GetSelectedSlot();
    // Showing the page never adds a light to the scene.
    if (code == CLightsPropPage::kPageActivated && !canvas->GetCurrentScene()->GetLightNode(static_cast<uint32_t>(slot))) {
        UpdatePages(false, nullptr);
        return;
    }
    CNode* node = GetOrCreateLightNode(slot);
    CLightPrimitive* light = StyleLightsLight(node);
    if (!light) {
        ClearLightSlot(slot);
        return;
    }
    canvas->UpdateAllViews(this, kStyleLightsSelectHint, node);
    CLightsPropPage::Record& record = page->GetRecord(slot);
    bool changed = false;
    int32_t attribute = orvia::attr::RGBADiffuse;
    double value = page->ReportedValue(code);
    switch (code) {
    case CLightsPropPage::kColourChanged:
    {
        changed = record.colour != light->GetColor(0);
        value = static_cast<double>(record.colour);
        // The icon's switch is an undo step of its own.
        constexpr int32_t kStyleLightsVisibility = -1;
        std::unique_ptr<CUndoAttributeChange> shown;
        if (record.iconVisible != light->IsVisible())
            shown = std::make_unique<CUndoAttributeChange>(kStyleLightsVisibility, 0, node);
        PageToLight(light);
        if (shown)
            canvas->RecordUndoEvent(std::move(shown));
        break;
    }
    case CLightsPropPage::kLightSwitched:
        light->SetOn(record.on);
        break;
    case CLightsPropPage::kKindChanged:
        ChangeLightKind(slot);
        break;
    case CLightsPropPage::kAttenuationChanged:
        attribute = orvia::attr::Shine;
        value = record.attenuation;
        PageToLight(light);
        changed = true;
        break;
    case CLightsPropPage::kAngleChanged:
        attribute = orvia::attr::Focus;
        value = record.angle;
        PageToLight(light);
        changed = true;
        break;
    case CLightsPropPage::kPageActivated:
        canvas->UpdateAllViews(nullptr, kStyleLightsChangedHint, node);
        UpdatePages(false, nullptr);
        return;
    default:
        break;
    }
    if (!changed) {
        canvas->SetModified(true);
        canvas->UpdateAllViews(nullptr, kStyleLightsChangedHint, node);
        UpdatePages(false, nullptr);
        return;
    }
    auto undo = std::make_unique<CUndoModKF>(StyleLightsTopmost(node), m_currentFrame);
    canvas->SetAttributeKey(node, attribute, m_currentFrame, value, nullptr);
    canvas->RecordUndoEvent(std::move(undo));
    UpdatePages(false, nullptr);
}

void CStyleView::OnLightNodeRemoved(CNode* node)
{
    CLightPrimitive* light = StyleLightsLight(node);
    if (light && (light->GetRenderPassMask() & orvia::ptype::kMaskLight) != 0)
        ClearLightSlot(light->GetLightNumber());
}

void CStyleView::LoadLightOfNode(CNode* node, bool selected, bool refreshBase)
{
    CLightsPropPage* page = m_pages->LightsPage();
    CLightPrimitive* light = StyleLightsLight(node);
    if (!page || !light || !StyleLightsIsSlot(light->GetLightNumber()))
        return;
    CAnimationState* state = node->GetAnimationState(m_currentFrame, 0);
    if (!state)
        return;
    if (selected)
        page->SetSelectedSlot(light->GetLightNumber());
    // Every light's switch shows above its button.
    LightToPage(light, false);
    if (light->GetLightNumber() == page->GetSelectedSlot()) {
        LoadLight(light, *state, refreshBase && !page->IsModified(), false);
        page->ClearModified();
    }
}
