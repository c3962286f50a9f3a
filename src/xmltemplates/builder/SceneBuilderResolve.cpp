// The scene builder's second pass down to the nodes: the frame buffer by
// number, each scene by name or play item id (made where allowed), each
// transition by name (made where allowed; an implied one stands for the
// scene's active transition), then each node.

#include "xmltemplates/builder/SceneBuilder.h"

#include "document/TimelineDoc.h"
#include "document/transformevents/TransformEvent.h"
#include "document/transformevents/TransformEventMgr.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/FrameBufferMgr.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "xmltemplates/builder/DescriptionTexts.h"
#include "xmltemplates/builder/TemplateContents.h"
#include "xmltemplates/builder/TemplateLevels.h"

#include <vector>

namespace orvia::xmltemplates {

namespace {

const QString kResolveGlobalLightName = QStringLiteral("Global Light");

// The play item of a scene just added to the frame buffer's play map.
CPlayItem* ResolveAddedItem(CFrameBuffer& buffer, const CSceneGraph* added)
{
    std::vector<CPlayItem*> items;
    buffer.GetSceneList(items, false);
    for (CPlayItem* item : items) {
        if (item->GetScene() == added)
            return item;
    }
    return nullptr;
}

CTransformEventMgr* ResolveTransitions(CSceneGraph* graph)
{
    return graph ? dynamic_cast<CTransformEventMgr*>(&graph->GetTransformEvents()) : nullptr;
}

} // namespace

CSceneGraph* CSceneBuilder::NodeScene(const CTempNode& node)
{
    const CTempScene* scene = node.m_pTransition ? node.m_pTransition->m_pScene : nullptr;
    return scene && scene->m_pResolved ? scene->m_pResolved->GetScene() : nullptr;
}

bool CSceneBuilder::ResolveFrameBuffer(CTempFrameBuffer* frameBuffer)
{
    if (!frameBuffer || frameBuffer->m_nNumber < 0) {
        RecordError(kNoSecondPass, DescribeFrameBuffer(nullptr, kNoLocation));
        return false;
    }
    CFrameBufferMgr* frameBuffers = HasMainWindow() ? FrameBuffers() : nullptr;
    frameBuffer->m_pResolved = frameBuffers ? frameBuffers->FindFrameBuffer(frameBuffer->m_nNumber) : nullptr;
    if (!frameBuffer->m_pResolved) {
        RecordError(kFrameBufferUnresolved, DescribeFrameBuffer(frameBuffer, __LINE__));
        return false;
    }
    for (const std::unique_ptr<CTempScene>& scene : frameBuffer->m_Scenes) {
        if (!ResolveScene(*scene)) {
            RecordError(kSceneFailed, DescribeScene(scene.get(), __LINE__));
            return false;
        }
    }
    return true;
}

bool CSceneBuilder::ResolveScene(CTempScene& scene)
{
    CFrameBuffer* buffer = scene.m_pFrameBuffer->m_pResolved;
    CPlayItem* item = nullptr;
    if (!scene.m_strName.isEmpty())
        item = buffer->GetSceneByName(scene.m_strName, CFrameBuffer::kSearchBoth);
    else
        item = buffer->GetSceneByID(scene.m_nNumber);
    if (!item && scene.m_bAutoCreate) {
        // A new message beside the canvas's others; the number is the play
        // map's to give.
        if (CSceneGraph* added = buffer->AppendScene()) {
            item = ResolveAddedItem(*buffer, added);
            if (item)
                added->SetName(scene.m_strName);
        }
    }
    if (!item) {
        RecordError(kSceneUnresolved, DescribeScene(&scene, __LINE__));
        return false;
    }
    scene.m_pResolved = item;
    CSceneGraph* graph = item->GetScene();
    scene.m_pGlobalLight = graph ? graph->FindNodeW(kResolveGlobalLightName, nullptr) : nullptr;
    for (const std::unique_ptr<CTempTransition>& transition : scene.m_Transitions) {
        if (!ResolveTransition(*transition)) {
            RecordError(kTransitionFailed, DescribeTransition(transition.get(), __LINE__));
            return false;
        }
    }
    return true;
}

bool CSceneBuilder::ResolveTransition(CTempTransition& transition)
{
    CTransformEventMgr* events = ResolveTransitions(transition.m_pScene->m_pResolved->GetScene());
    if (!events) {
        RecordError(kTransitionUnresolved, DescribeTransition(&transition, __LINE__));
        return false;
    }
    CTransformEvent* event = nullptr;
    if (transition.m_bFromXML) {
        event = events->FindOrCreateEvent(transition.m_strName, transition.m_bAutoCreate, false);
    } else {
        // An implied transition is the scene's active one, which a scene
        // always has; its event is made when no node joined it yet.
        transition.m_strName = events->GetActiveName();
        event = events->FindOrCreateEvent(transition.m_strName, !transition.m_strName.isEmpty(), false);
    }
    if (!event) {
        RecordError(kTransitionUnresolved, DescribeTransition(&transition, __LINE__));
        return false;
    }
    transition.m_pResolved = event;
    // A node's problems never end the build.
    for (const std::unique_ptr<CTempNode>& node : transition.m_Nodes)
        ResolveNode(*node);
    return true;
}

bool CSceneBuilder::ResolveNode(CTempNode& node)
{
    const bool autoCreate = node.m_pTransition->m_bAutoCreate;
    const QString nodeText = DescribeNode(&node, kNoLocation);
    CNode* resolved = nullptr;
    if (node.m_pContent) {
        CTempPrimitive& content = *node.m_pContent;
        switch (content.GetType()) {
        case kTempImage:
            resolved = ApplyImage(static_cast<CTempImage&>(content), autoCreate);
            break;
        case kTempTextWindow:
        case kTempCrawl:
        case kTempRoll:
            resolved = ApplyTextWindow(static_cast<CTemp2dText&>(content), autoCreate);
            break;
        case kTempMovie:
            resolved = ApplyMovie(static_cast<CTempMovie&>(content), autoCreate);
            break;
        case kTempEvent:
            resolved = ApplyEvent(static_cast<CTempEvent&>(content), autoCreate);
            break;
        default:
            break;
        }
    } else {
        // A plain node element names an existing node; it is never made.
        ActivateNode(node);
        CSceneGraph* graph = NodeScene(node);
        resolved = graph ? graph->FindNodeW(node.m_strName, nullptr) : nullptr;
        if (!resolved && autoCreate)
            LogNodeWarning(nodeText, kUnknownError);
    }
    if (!resolved) {
        LogNodeWarning(nodeText, kUnknownNodeType);
        return true;
    }

    // An unnamed description keeps the node's own name: lookups by name
    // (automation, templates, auto-follow) rely on it.
    if (!node.m_strName.isEmpty())
        resolved->SetName(node.m_strName);
    node.m_pResolved = resolved;
    if (node.m_nInPoint >= 0)
        resolved->SetStartFrame(node.m_nInPoint, true);
    if (node.m_nOutPoint >= 0)
        resolved->SetEndFrame(node.m_nOutPoint, node.m_bProportional, true);
    for (const auto& entry : node.m_KeyFrames)
        ApplyKeyFrame(*entry.second);
    return true;
}

bool CSceneBuilder::ActivateNode(const CTempNode& node)
{
    const CTempTransition* transition = node.m_pTransition;
    const CTempScene* scene = transition ? transition->m_pScene : nullptr;
    const CTempFrameBuffer* frameBuffer = scene ? scene->m_pFrameBuffer : nullptr;
    if (!frameBuffer || !frameBuffer->m_pResolved || !scene->m_pResolved || !transition->m_pResolved ||
        !m_pCanvasDoc)
        return false;
    CFrameBuffer* buffer = frameBuffer->m_pResolved;
    CFrameBufferMgr* frameBuffers = FrameBuffers();
    if (!buffer->IsCurrent() && frameBuffers)
        frameBuffers->SelectFrameBuffer(buffer->GetNumber(), true, true);

    CPlayItem* item = scene->m_pResolved;
    if (buffer->GetSelectedItem() != item) {
        CSceneManager* overlay = buffer->GetOutputSceneManager();
        const bool onOverlay = overlay && overlay->GetItemById(item->GetId()) == item;
        if (!buffer->SelectSceneByName(item, onOverlay, true))
            return false;
    }
    CSceneGraph* graph = item->GetScene();
    if (!graph)
        return false;
    if (transition->m_pResolved->GetName() != graph->GetActiveTransformName())
        graph->ActivateTransform(transition->m_pResolved->GetName(), CSceneGraph::kRefreshViews);

    if (CNode* selected = node.m_pResolved ? node.m_pResolved : scene->m_pGlobalLight)
        m_pCanvasDoc->SelectNode(selected, true, false, false, graph);
    return true;
}

void CSceneBuilder::ApplyKeyFrame(CTempKeyFrame& key)
{
    CNode* node = key.m_pNode ? key.m_pNode->m_pResolved : nullptr;
    if (!node)
        return;
    constexpr int32_t kResolveKeyInterpolation = -1;
    constexpr uint32_t kResolveKeyFlags = 1;
    m_pCanvasDoc->SuspendUpdates(true, true);
    for (const auto& [attribute, value] : key.m_Values)
        node->SetKeyFrame(attribute, key.m_nFrame, value, kResolveKeyInterpolation, kResolveKeyFlags, nullptr, false);
    m_pCanvasDoc->SuspendUpdates(false, true);
}

} // namespace orvia::xmltemplates
