// CSceneGraph's steps after nodes arrive from a stream: booking each loaded
// node with the document, re-keying the id-keyed registries, linking
// cameras to their targets, and merging the loop and pause nodes of old
// messages into the events node.

#include "scene/graph/SceneGraph.h"
#include "scene/graph/SceneGraphPrivate.h"

#include "core/lock/ScopedWriteLock.h"
#include "gl/CS.h"
#include "platform/log/Logger.h"
#include "scene/node/Node.h"
#include "scene/node/NodeList.h"
#include "scene/ports/CameraRole.h"
#include "scene/ports/EventsMergeRole.h"
#include "scene/ports/SceneDocument.h"
#include "scene/ports/SceneElementsCanvas.h"
#include "scene/ports/SceneGraphRoles.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// Cameras stored before this version of their own record keep their aspect.
constexpr int32_t kFirstRescaledCameraVersion = 6;

// A 3D character whose template keeps its characters out of the timeline.
bool IsCharacterOfHidingTemplate(const CNode* node)
{
    const CPrimitive* primitive = node ? node->GetPrimitive() : nullptr;
    if (!primitive || primitive->GetTypeId() != orvia::ptype::Character3D) {
        return false;
    }
    const CNode* parent = node->GetParent();
    const CPrimitive* owner = parent && parent != node ? parent->GetPrimitive() : nullptr;
    return owner && owner->GetTypeId() == orvia::ptype::Template3D && !owner->StopsVisibilityPropagation();
}

// Re-keys a registry by its nodes' ids; `drop` picks entries to remove.
template <typename Drop>
void RekeyByIds(CNodeMap& map, Drop drop)
{
    ScopedWriteLock guard(map);
    if (!guard) {
        return;
    }
    std::vector<std::pair<int32_t, CNode*>> moved;
    std::vector<int32_t> dropped;
    for (const auto& [key, node] : map.GetEntries()) {
        if (!node) {
            continue;
        }
        if (drop(node)) {
            dropped.push_back(key);
        } else if (node->GetId() != key) {
            moved.emplace_back(key, node);
        }
    }
    for (int32_t key : dropped) {
        map.Erase(key);
    }
    // All moved entries leave before any returns, so that two nodes that
    // swapped ids both find their place.
    for (const auto& [key, node] : moved) {
        map.Erase(key);
    }
    for (const auto& [key, node] : moved) {
        if (!map.Insert(node->GetId(), node)) {
            CLogger::Instance().Log(7, "Scene", "Node %s cannot take id %d in a registry: the id is taken",
                                    node->GetName().c_str(), node->GetId());
        }
    }
}

} // namespace

// Brings the render set back in step with the nodes' ids (an entry whose
// key is not its node's id moves under that id) and drops the 3D
// characters of templates that keep their characters out of the
// timeline. The timeline-node set is re-keyed the same way.
void CSceneGraph::RekeyRenderSet()
{
    RekeyByIds(d->m_renderSet, [](const CNode* node) { return IsCharacterOfHidingTemplate(node); });
}

void CSceneGraph::Data::RekeyTimelineNodeSet()
{
    RekeyByIds(m_timelineNodes, [](const CNode*) { return false; });
}

// Books a node that arrived with a message: the document's undo list
// records its addition, and a text window whose embedded nodes are not
// the scene's keeps them as orphans. Nothing without a document, a
// primitive, or for a primitive that cannot be removed.
void CSceneGraph::OnNodeLoaded(orvia::ISceneDocument* document, CNode* node)
{
    CPrimitive* primitive = node ? node->GetPrimitive() : nullptr;
    if (!document || !primitive || !primitive->IsRemovable()) {
        return;
    }
    document->RecordNodeAdded(node);
    auto* window = dynamic_cast<orvia::ITextWindowSceneRole*>(primitive);
    if (!window || primitive->GetRenderPassMask() != orvia::ptype::kMaskTextWindow || window->HasEmbeddedNodes()) {
        return;
    }
    CNodeList embedded;
    window->CollectEmbeddedNodes(0, embedded);
    for (CNode* child : embedded.Nodes()) {
        if (child) {
            AddOrphan(child);
        }
    }
}

void CSceneGraph::Data::LinkCameraTargets()
{
    for (CNode* cameraNode = q.FindNodeByPrimitiveId(orvia::ptype::PerspectiveCamera, nullptr, nullptr); cameraNode;
         cameraNode = q.FindNodeByPrimitiveId(orvia::ptype::PerspectiveCamera, cameraNode, nullptr)) {
        CPrimitive* camera = cameraNode->GetPrimitive();
        auto* aiming = dynamic_cast<orvia::ICameraRole*>(camera);
        const QString name = aiming ? aiming->GetTargetName() : QString();
        // A camera that names no target has nothing to link.
        if (name.isEmpty()) {
            continue;
        }
        for (CNode* targetNode = q.FindNodeByPrimitiveId(orvia::ptype::CameraTarget, nullptr, nullptr); targetNode;
             targetNode = q.FindNodeByPrimitiveId(orvia::ptype::CameraTarget, targetNode, nullptr)) {
            if (targetNode->GetNodeName() != name) {
                continue;
            }
            CPrimitive* target = targetNode->GetPrimitive();
            aiming->LinkTarget(target);
            if (auto* role = dynamic_cast<orvia::ICameraTargetRole*>(target)) {
                role->SetCamera(camera);
            }
            break;
        }
    }
}

// The events node. Without one and with *create, a new "Events" node is
// added (*create tells whether it joined); with one and *create, it gets
// a transformation of the name (empty: the active transform) when it has
// none, and *create becomes false.
CNode* CSceneGraph::GetEventsNode(bool* create, const QString& transformName)
{
    const QString name = transformName.isEmpty() ? GetActiveTransformName() : transformName;
    const bool wanted = create && *create;
    CNode* events = GetEventsNode();
    if (!events) {
        if (create) {
            *create = false;
        }
        if (!wanted) {
            return nullptr;
        }
        CPrimitive* primitive = CreatePrimitive(orvia::ptype::Events);
        if (!primitive) {
            return nullptr;
        }
        auto* node = new CNode(primitive, this, true);
        node->SetHoldLastFrame(false);
        node->SetName(QStringLiteral("Events"));
        const bool joined = AddLink(node, nullptr, -1, true) >= 0;
        if (!joined) {
            if (node->GetRefCount() == 0) {
                // No one took it: one reference, released, ends it.
                node->AddRef("GetEventsNode");
                node->Release("GetEventsNode");
            }
            return nullptr;
        }
        *create = true;
        if (d->m_document) {
            d->m_document->UpdateAllViews(orvia::ISceneDocument::kHintNodeChanged, node);
        }
        return node;
    }
    if (wanted && !events->HasTransformation(name)) {
        // The new transformation starts from the node's present look.
        CAnimationState* state = events->GetAnimationState(0, 0, false);
        if (events->AddTransformation(name, false, state, events->GetStartFrame())) {
            events->SetActiveTransformation(name);
            events->SetHoldLastFrame(false);
        }
    }
    if (create) {
        *create = false;
    }
    return events;
}

// The loops and pauses of old messages' "Loops" and "Pauses" nodes move
// into the events node; false when no events node can be had.
bool CSceneGraph::MergeLoopsAndPausesIntoEvents()
{
    CNode* loops = GetLoopNode();
    CNode* pauses = GetPauseNode();
    if (!loops && !pauses) {
        return true;
    }
    bool created = true;
    CNode* events = GetEventsNode(&created, QString());
    CPrimitive* primitive = events ? events->GetPrimitive() : nullptr;
    if (!primitive) {
        return false;
    }
    if (created) {
        // The new events node spans the nodes it takes over.
        int32_t start = INT32_MAX;
        int32_t end = INT32_MIN;
        for (const CNode* node : {loops, pauses}) {
            if (node) {
                start = std::min(start, node->GetStartFrame());
                end = std::max(end, node->GetEndFrame());
            }
        }
        events->SetStartFrame(start, false);
        if (CTransformation* t = events->GetActiveTransformation(); t && end >= start) {
            t->SetEndOffset(static_cast<float>(end - start), false, true);
        }
    }
    if (auto* role = dynamic_cast<orvia::IEventsMergeRole*>(primitive)) {
        if (pauses) {
            role->TakeOverPauses(*pauses);
        }
        if (loops) {
            role->TakeOverLoops(*loops);
        }
    } else {
        CLogger::Instance().Log(7, "Scene", "The events node cannot take over loops and pauses");
    }
    return true;
}

// A loaded camera (record version 6 or more) keeps the picture's
// proportions on the play item's current output: its aspect is scaled by
// the display aspect of the stored canvas standard over that of the
// current one, when the play item's flag word asks for it. False when
// nothing was changed.
bool CSceneGraph::RescaleLoadedCameraAspect(CPrimitive* camera)
{
    const orvia::ISceneElementsCanvas* canvas = GetSceneElementsCanvas();
    auto* aspect = dynamic_cast<orvia::ICameraRole*>(camera);
    if (!camera || camera != GetCamera() || !HasSceneElements() || !canvas || !aspect
        || (canvas->GetFlagWord() & orvia::ISceneElementsCanvas::kRescaleCamera) == 0
        || aspect->GetRecordVersion() < kFirstRescaledCameraVersion) {
        return false;
    }
    CS stored;
    CS current;
    if (!canvas->GetStoredStandard(&stored) || !canvas->GetCurrentStandard(&current)) {
        return false;
    }
    const double from = stored.GetDisplayAspect();
    const double to = current.GetDisplayAspect();
    // A standard without a height has no display aspect (0): scaling by it
    // would leave the camera with no aspect or an infinite one.
    if (!(from > 0.0) || !(to > 0.0) || !std::isfinite(from) || !std::isfinite(to)) {
        CLogger::Instance().Log(7, "Primitive Load", "Camera aspect kept: the canvas standards give no display aspect");
        return false;
    }
    const double rescaled = static_cast<double>(aspect->GetAspect()) * from / to;
    aspect->SetAspect(static_cast<float>(rescaled));
    return true;
}
