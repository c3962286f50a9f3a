// CSceneGraph's whole-scene updates: the enable pass under the scene lock,
// and one transformation applied to every timeline node with a frame step
// between them (the document's "apply to all" update).

#include "scene/graph/SceneGraph.h"
#include "scene/graph/SceneGraphPrivate.h"

#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/KeyTrack.h"
#include "scene/animation/Transformation.h"
#include "scene/safety/CaughtException.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneDocument.h"
#include "scene/primitive/Primitive.h"

#include <array>
#include <memory>
#include <vector>

namespace {

constexpr std::array<int32_t, 3> kPositionIds = {orvia::attr::XPosition, orvia::attr::YPosition,
                                                 orvia::attr::ZPosition};

// The node's active transformation ends at `last` (absolute), its
// children's too; keys are scaled when asked.
void ExtendTo(CNode& node, int32_t last, bool scaleKeys)
{
    if (CTransformation* active = node.GetActiveTransformation(); active && last >= active->GetStart()) {
        active->Resize(static_cast<float>(last - active->GetStart()), scaleKeys, true);
    }
    for (CNode* child = node.GetNextChild(nullptr); child; child = node.GetNextChild(child)) {
        ExtendTo(*child, last, scaleKeys);
    }
}

std::array<double, 3> PositionAt(CNode& node, int32_t frame)
{
    std::array<double, 3> position{};
    if (CAnimationState* state = node.GetAnimationState(frame, 0)) {
        for (std::size_t i = 0; i < kPositionIds.size(); ++i) {
            position[i] = state->GetAttribute(kPositionIds[i], false);
        }
    }
    return position;
}

} // namespace

// EnableNodes under the scene lock; an exception is logged ("Main",
// "CSceneGraph::Enable caught exception") and the lock released.
void CSceneGraph::Enable(int32_t mask, int32_t frame, int32_t field, bool setCamera)
{
    try {
        orvia::SceneLock::Guard guard(d->m_sceneLock);
        if (!guard) {
            return;
        }
        EnableNodes(mask, frame, field, setCamera);
    } catch (...) {
        orvia::LogCaughtSceneException("Main", "CSceneGraph::Enable caught exception");
    }
}

// Enters a node the scene holds in the timeline-node set; whether it
// was newly entered (false for a node the scene does not hold).
bool CSceneGraph::AddTimelineNodeIfHeld(CNode* node)
{
    return node && ContainsNode(node) && AddTimelineNode(node);
}

// Gives every timeline node (in order) a copy of the transformation as
// its active one, starting one step after the previous node.
void CSceneGraph::ApplyTransformationToTimelineNodes(const CTransformation& transformation, uint32_t flags)
{
    const int32_t step = static_cast<int32_t>(flags & 0xFFFFu);
    const bool keepPositions = (flags & kApplyKeepPositions) != 0;
    const bool keepStarts = (flags & kApplyKeepStarts) != 0;
    std::array<double, 3> base{};
    if (keepPositions) {
        // The transformation's own positions at its first frame.
        for (std::size_t i = 0; i < kPositionIds.size(); ++i) {
            const CKeyTrack* track = transformation.GetKeyTrack(kPositionIds[i]);
            base[i] = track ? track->ValueAt(0.0) : orvia::attr::NeutralValue(kPositionIds[i]);
        }
    }
    std::vector<CNode*> nodes;
    for (CNode* node = GetNextTimelineNode(nullptr); node; node = GetNextTimelineNode(node)) {
        nodes.push_back(node);
    }
    int32_t offset = 0;
    int32_t lastEnd = 0;
    for (CNode* node : nodes) {
        const int32_t start = keepStarts ? node->GetStartFrame() : offset;
        std::array<double, 3> difference{};
        if (keepPositions) {
            const std::array<double, 3> now = PositionAt(*node, node->GetStartFrame());
            for (std::size_t i = 0; i < now.size(); ++i) {
                difference[i] = now[i] - base[i];
            }
        }
        std::unique_ptr<CTransformation> previous(node->ReplaceActiveTransformation(
            const_cast<CTransformation*>(&transformation), true));
        node->SetStartFrame(start, true);
        if (!keepStarts) {
            offset += step;
        }
        if (keepPositions) {
            for (std::size_t i = 0; i < kPositionIds.size(); ++i) {
                node->OffsetAttributeKeys(kPositionIds[i], start, base[i] + difference[i], true, false);
            }
        }
        lastEnd = node->GetEndFrame();
    }
    if ((flags & kApplyExtendEnds) != 0) {
        for (CNode* node : nodes) {
            ExtendTo(*node, lastEnd, false);
        }
    }
    if ((flags & kApplyExtendLights) != 0) {
        for (CNode* node = d->NextIn(d->m_nodes, nullptr); node; node = d->NextIn(d->m_nodes, node)) {
            const CPrimitive* primitive = node->GetPrimitive();
            const int32_t category = primitive ? primitive->GetRenderPassMask() : 0;
            if ((category == 8 || category == 4) && node->GetEndFrame() < lastEnd) {
                ExtendTo(*node, lastEnd, true);
            }
        }
    }
    if (d->m_document && d->m_document->GetCurrentScene() == this) {
        d->m_document->UpdateAllViews(orvia::ISceneDocument::kHintTransformDeleted, nullptr);
    }
}
