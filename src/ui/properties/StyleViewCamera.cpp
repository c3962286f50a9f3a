// The properties view's camera edits: the camera page's values into the
// current scene's camera, its kind and its target.

#include "ui/properties/StyleView.h"

#include "ui/PropertiesWindow.h"
#include "ui/properties/CameraPropPage.h"

#include "document/TimelineDoc.h"
#include "document/undo/UndoAddNode.h"
#include "document/undo/UndoModKF.h"
#include "models3d/cameras_lights/CameraTarget.h"
#include "models3d/cameras_lights/OrthographicCameraPrimitive.h"
#include "models3d/cameras_lights/PerspectiveCameraPrimitive.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/MacroRecording.h"
#include "views/MfcglView.h"

#include <memory>
#include <string>

namespace {

constexpr int32_t kStyleCameraOrthographic = 0;
constexpr int32_t kStyleCameraPerspective = 1;
constexpr uint32_t kStyleCameraNodeRemoved = 5;
constexpr uint32_t kStyleCameraSelectHint = 1;

CNode* StyleCameraTopmost(CNode* node)
{
    while (node && node->GetParent() && node->GetParent() != node)
        node = node->GetParent();
    return node;
}

} // namespace

CNode* CStyleView::SetCameraKind(int32_t kind)
{
    CTimelineDoc* canvas = CanvasDoc();
    CSceneGraph* scene = canvas ? canvas->GetCurrentScene() : nullptr;
    if (!scene)
        return nullptr;
    auto* camera = dynamic_cast<CCameraPrimitive*>(scene->GetCamera());
    if (!camera) {
        CNode* node = scene->CreateDefaultCamera(kind);
        if (!node)
            return nullptr;
        node->AddRef();
        const bool added = scene->AddLink(node, nullptr, -1, true) >= 0;
        if (added)
            canvas->RecordUndoEvent(std::make_unique<CUndoAddNode>(node));
        node->Release();
        return added ? node : nullptr;
    }
    CNode* node = camera->GetOwnerNode();
    if (!node || camera->GetProjectionKind() == kind ||
        (kind != kStyleCameraOrthographic && kind != kStyleCameraPerspective))
        return node;
    std::unique_ptr<CCameraPrimitive> replacement;
    if (kind == kStyleCameraOrthographic)
        replacement = std::make_unique<COrthographicCameraPrimitive>();
    else
        replacement = std::make_unique<CPerspectiveCameraPrimitive>();
    CCameraPrimitive* fresh = replacement.get();
    std::unique_ptr<CPrimitive> previous(scene->ReplaceCamera(node, fresh));
    if (!previous)
        return node; // the replacement was refused: the old camera stays
    replacement.release();
    // The target follows the camera that now looks through it.
    if (CPrimitive* target = camera->GetTarget()) {
        camera->LinkTarget(nullptr);
        fresh->LinkTarget(target);
        fresh->SetTargetMode(1);
    }
    UpdatePages(false, nullptr);
    return node;
}

void CStyleView::OnCameraChange(int32_t)
{
    CTimelineDoc* canvas = CanvasDoc();
    CCameraPropPage* page = m_pages->CameraPage();
    if (!canvas || !page || m_playoutMode)
        return;
    const CCameraPropPage::Values values = page->GetValues();
    CSceneGraph* current = canvas->GetCurrentScene();
    const bool hadCamera = current && current->GetCamera();
    CNode* node = SetCameraKind(values.perspective ? kStyleCameraPerspective : kStyleCameraOrthographic);
    auto* camera = node ? dynamic_cast<CCameraPrimitive*>(node->GetPrimitive()) : nullptr;
    if (!camera)
        return;
    // The target node is made by the canvas view; the camera's own values
    // are written whether or not the document has one.
    auto* view = canvas->FindView<CMfcglView>();
    CSceneGraph* scene = canvas->GetCurrentScene();
    if ((camera->GetTargetMode() != 0) != values.target) {
        if (values.target && view) {
            const int32_t start = node->GetStartFrame();
            const int32_t end = node->GetEndFrame();
            const QString name = node->GetNodeName() + QStringLiteral("-Target");
            auto target = std::make_unique<CCameraTarget>(camera);
            CNode* targetNode = view->CreateNode(target.get(), name, 0.0, 0.0, 1.0, 1.0, true, start, end, true);
            if (targetNode && scene) {
                CCameraTarget* made = target.release(); // the node's now
                targetNode->AddRef();
                camera->SetTargetName(name.toStdString());
                if (scene->AddLink(targetNode, nullptr, -1, true) >= 0) {
                    camera->SetTargetMode(1);
                    camera->LinkTarget(made);
                } else {
                    camera->SetTargetName(std::string());
                }
                targetNode->Release();
            }
        } else if (!values.target) {
            CPrimitive* target = camera->GetTarget();
            CNode* targetNode = target ? target->GetOwnerNode() : nullptr;
            camera->SetTargetMode(0);
            camera->SetTargetName(std::string());
            camera->LinkTarget(nullptr);
            if (targetNode && scene) {
                canvas->UpdateAllViews(nullptr, kStyleCameraNodeRemoved, targetNode);
                scene->RemoveNode(targetNode, true, false);
            }
        }
    }
    camera->SetInterocularDistance(static_cast<float>(values.interocularDistance));
    camera->SetConvergence(static_cast<float>(values.convergence));
    camera->SetFieldOfView(values.fieldOfView);
    // An automatic aspect stays automatic until one is typed.
    if (!values.automaticAspect)
        camera->SetAspect(static_cast<float>(values.aspect));
    camera->SetNearPlane(static_cast<float>(values.nearClip));
    camera->SetFarPlane(static_cast<float>(values.farClip));
    if (!canvas->IsTimelineNode(node)) {
        canvas->SelectNode(node, true, false, false);
        canvas->UpdateAllViews(this, kStyleCameraSelectHint, node);
        orvia::RecordMacroLine(QStringLiteral("ActiveCanvas.Scene.Select %1\r\n")
                                   .arg(orvia::VBScriptString(node->GetNodeName())));
    }
    auto undo = std::make_unique<CUndoModKF>(StyleCameraTopmost(node), m_currentFrame);
    canvas->SetAttributeKey(node, orvia::attr::Focus, m_currentFrame, values.fieldOfView, this);
    canvas->RecordUndoEvent(std::move(undo));
    // A camera made just now was shown with its defaults as it joined the
    // scene: show it with the values it took.
    if (!hadCamera)
        page->Load();
}
