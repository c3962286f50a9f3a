// CSceneGraph's render order (the z-map of one frame, with coplanar
// push-backs) and the render pass that draws it.

#include "scene/graph/SceneGraph.h"

#include "output/SceneOutput.h"
#include "platform/log/Logger.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <algorithm>
#include <limits>

namespace {

// Order flags.
enum : int32_t { kGroupPriority = 0, kNested = 1, kPositivePushBack = 2, kCoplanarFix = 3, kPolygonOffset = 4 };
constexpr double kPushBackStep = 0.01;
// Play-state bit 2: the scene plays.
constexpr uint32_t kPlaying = 0x4;

double Single(double value)
{
    return static_cast<double>(static_cast<float>(value));
}

// Degrees reduced into 0..359 after truncation.
int32_t Degrees(double value)
{
    const int32_t whole = static_cast<int32_t>(value) % 360;
    return whole < 0 ? whole + 360 : whole;
}

bool FacesBack(int32_t degrees)
{
    return degrees >= 91 && degrees <= 269;
}

} // namespace

bool CSceneGraph::IsCameraFlipped(int32_t frame, int32_t field)
{
    CNode* reference = GetReferenceNode();
    CAnimationState* state = reference ? reference->GetAnimationState(frame, field, false) : nullptr;
    if (!state) {
        return false;
    }
    const bool x = FacesBack(Degrees(state->GetAttribute(orvia::attr::XRotation, true)));
    const bool y = FacesBack(Degrees(state->GetAttribute(orvia::attr::YRotation, true)));
    return x != y;
}

CNode* CSceneGraph::NextInOrderWalk(CNode* node, CNode*& root, bool group, bool nested) const
{
    if (!group) {
        return GetNextNodeInSet(node, nullptr);
    }
    if (!root) {
        if (node->GetChildCount() == 0) {
            return GetNextNodeInSet(node, nullptr);
        }
        root = node;
        return node->GetNextChild(nullptr);
    }
    if (nested && node != root && node->GetChildCount() > 0) {
        root = node;
        return node->GetNextChild(nullptr);
    }
    CNode* next = root->GetNextChild(node);
    while (!next && nested && root->GetParent() && root->GetParent() != root) {
        CNode* done = root;
        root = root->GetParent();
        next = root->GetNextChild(done);
    }
    if (next) {
        return next;
    }
    // The group is done: go on with the walk set after its top node.
    CNode* top = root;
    while (top->GetParent() && top->GetParent() != top) {
        top = top->GetParent();
    }
    root = nullptr;
    return GetNextNodeInSet(top, nullptr);
}

bool CSceneGraph::BuildRenderOrder(int32_t mask, ZMap& zmap, int32_t frame, int32_t field)
{
    zmap.clear();
    const bool playing = (GetPlayStateWord() & kPlaying) != 0;
    const bool animating = IsAnimating();
    // On output while the output plays it: the scene has no view of the
    // overlay managers that decide it otherwise.
    const bool onOutput = animating;
    const bool frameBufferFlag = GetDefaultFrameBuffer() != nullptr;
    const bool flipped = IsCameraFlipped(frame, field);
    const bool group = GetOrderFlag(kGroupPriority);
    const bool nested = group && GetOrderFlag(kNested);
    const bool polygonOffset = GetOrderFlag(kPolygonOffset);
    const bool singleLookup = !(m_formatVersion == 13 && !GetOrderFlag(kCoplanarFix));
    std::map<double, int32_t> coplanar;
    CNode* root = nullptr;
    for (CNode* node = GetNextNodeInSet(nullptr, nullptr); node;) {
        const bool child = node->GetParent() != nullptr;
        if (child && group && !root && (node->GetChildCount() == 0 || nested)) {
            node = GetNextNodeInSet(node, nullptr);
            continue;
        }
        CPrimitive* primitive = node->GetPrimitive();
        if (primitive && (primitive->GetRenderPassMask() & mask) != 0) {
            double depth = 0.0;
            const bool draws =
                node->GetRenderOrderInfo(frame, field, frameBufferFlag, animating, playing, onOutput, &depth);
            CAnimationState* state = draws ? node->GetAnimationState(frame, field, false) : nullptr;
            if (!state) {
                // Passed over; the group root stays as it is.
                node = GetNextNodeInSet(node, nullptr);
                continue;
            }
            double z = state->GetAttribute(orvia::attr::ZPosition, true);
            int32_t count = 1;
            if (polygonOffset) {
                z += primitive->Hook20();
                count = primitive->GetEffectCount() + 1;
            }
            double key = Single(depth);
            if (primitive->GetTypeId() == orvia::ptype::Events) {
                key = flipped ? std::numeric_limits<double>::max() : -std::numeric_limits<double>::max();
            }
            const double lookup = singleLookup ? Single(z) : z;
            if (auto hit = coplanar.find(lookup); hit != coplanar.end()) {
                hit->second += count;
            } else {
                coplanar.emplace(Single(z), count);
            }
            bool present = false;
            for (auto [it, end] = zmap.equal_range(key); it != end; ++it) {
                present = present || it->second == node;
            }
            if (!present) {
                zmap.emplace(key, node);
            }
        }
        node = NextInOrderWalk(node, root, group, nested);
    }
    AssignPushBacks(zmap, coplanar, polygonOffset);
    CLogger::Instance().Log(1, "RenderOrder", "%d out of %d nodes in zmap for frame %d.%d",
                            static_cast<int32_t>(zmap.size()), static_cast<int32_t>(m_renderSet.Size()), frame,
                            field);
    // Fast order (draw from the back) is not offered: forward unless flipped.
    return !flipped;
}

void CSceneGraph::AssignPushBacks(const ZMap& zmap, const std::map<double, int32_t>& coplanar, bool polygonOffset)
{
    std::map<double, int32_t> remaining = coplanar;
    std::map<double, int32_t> offsets;
    const bool singleLookup = !(m_formatVersion == 13 && !GetOrderFlag(kCoplanarFix));
    const double sign = GetOrderFlag(kPositivePushBack) ? 1.0 : -1.0;
    for (auto it = zmap.rbegin(); it != zmap.rend(); ++it) {
        CNode* node = it->second;
        CPrimitive* primitive = node->GetPrimitive();
        CAnimationState* state = primitive ? node->GetAnimationState(-1, 0, false) : nullptr;
        if (!state) {
            continue;
        }
        double z = state->GetAttribute(orvia::attr::ZPosition, true);
        int32_t unit = 1;
        if (polygonOffset) {
            z += primitive->Hook20();
            unit = primitive->GetEffectCount() + 1;
        }
        auto entry = remaining.find(singleLookup ? Single(z) : z);
        const int32_t count = entry == remaining.end() ? 0 : entry->second;
        float pushBack = 0.0f;
        if (!polygonOffset) {
            pushBack = static_cast<float>(sign * count * kPushBackStep);
        } else if (auto stored = offsets.find(Single(z)); stored != offsets.end()) {
            pushBack = static_cast<float>(stored->second - count);
        } else {
            offsets.emplace(Single(z), count);
        }
        primitive->SetPushBack(pushBack);
        primitive->SetPolygonOffset(polygonOffset);
        if (entry != remaining.end()) {
            entry->second -= unit;
        }
    }
}

// ---------------------------------------------------------------------------
// Render pass

bool CSceneGraph::Render(int32_t mask, int32_t frame, int32_t field, uint32_t options, bool eventsOnly)
{
    // Outputs that render their current frame pass -1 for the field: the
    // whole frame.
    field = std::max(field, 0);
    orvia::SceneLock::Guard guard(m_sceneLock);
    try {
        return RenderNodes(mask, frame, field, options, eventsOnly);
    } catch (...) {
        CLogger::Instance().Log(15, "Main", "CSceneGraph::Render caught exception");
        return true;
    }
}

bool CSceneGraph::RenderNodes(int32_t mask, int32_t frame, int32_t field, uint32_t options, bool eventsOnly)
{
    if (!GetDefaultFrameBuffer()) {
        return false;
    }
    ResetDrawCounters();
    if (!GetNextNode(nullptr)) {
        return true;
    }
    const bool bookkeeping = (options & 0x3u) == 0;
    m_drawForward = BuildRenderOrder(mask, m_zmap, frame, field);
    if (m_zmap.empty()) {
        CLogger::Instance().Log(7, "RenderOrder", "No nodes in zmap");
        return true;
    }
    const bool animating = IsAnimating();
    const bool triggers = bookkeeping && animating && field != 1;
    if (!eventsOnly) {
        PrepareFrame(m_drawForward, frame);
    }
    std::vector<CNode*> order;
    for (const auto& [depth, node] : m_zmap) {
        order.push_back(node);
    }
    if (!m_drawForward) {
        std::reverse(order.begin(), order.end());
    }
    CNode* previous = nullptr;
    for (size_t index = 0; index < order.size(); ++index) {
        CNode* node = order[index];
        CPrimitive* primitive = node ? node->GetPrimitive() : nullptr;
        const bool event = primitive && primitive->GetTypeId() == orvia::ptype::Events;
        if (!primitive || (eventsOnly && !event) || primitive->GetCullingState() == 1
            || (m_renderFilter && m_renderFilter != primitive)) {
            continue;
        }
        m_previousDrawNode = previous;
        m_nextDrawNode = index + 1 < order.size() ? order[index + 1] : nullptr;
        if (node->GetActiveTransformation()) {
            DrawOrderedNode(node, frame, field, triggers);
        }
        previous = node;
    }
    if (!eventsOnly) {
        FinishFrame(m_drawForward);
    }
    return !animating;
}

bool CSceneGraph::DrawOrderedNode(CNode* node, int32_t frame, int32_t field, bool triggers)
{
    m_currentNodeName = node->GetNodeName();
    if (!node->RenderPrimitive(frame, field)) {
        m_currentNodeName.clear();
        AddNotDrawnCount(1);
        return false;
    }
    m_lastDrawnName = m_currentNodeName;
    if (!triggers) {
        return true;
    }
    const CTransformation* t = node->GetActiveTransformation();
    const int32_t absolute = frame < 0 && t ? t->GetStart() + t->GetCurrentFrame() : frame;
    const int32_t start = node->GetStartFrame();
    const int32_t end = node->GetEndFrame();
    if (absolute == start) {
        m_startTriggers.Add(absolute, node);
    }
    if (absolute == end && end != start) {
        m_endTriggers.Add(absolute, node);
    }
    return true;
}

void CSceneGraph::PrepareFrame(bool forward, int32_t frame)
{
    for (CPrimitive* fixed : {GetCamera(), GetGlobalLight()}) {
        if (fixed) {
            fixed->PrepareFrameEffects(frame);
        }
    }
    const auto visit = [frame](CNode* node) {
        CPrimitive* p = node->GetPrimitive();
        if (p && p->GetCullingState() != 1 && (p->GetRenderPassMask() & 0x33) != 0 && p->IsVisible()) {
            p->PrepareFrameEffects(frame);
        }
    };
    if (forward) {
        for (auto& [depth, node] : m_zmap) {
            visit(node);
        }
    } else {
        for (auto it = m_zmap.rbegin(); it != m_zmap.rend(); ++it) {
            visit(it->second);
        }
    }
}

void CSceneGraph::FinishFrame(bool forward)
{
    const auto visit = [](CNode* node) {
        CPrimitive* p = node->GetPrimitive();
        if (p && p->GetCullingState() != 1 && (p->GetRenderPassMask() & 0x33) != 0) {
            p->ApplyNodeEffects(node);
        }
    };
    if (forward) {
        for (auto& [depth, node] : m_zmap) {
            visit(node);
        }
    } else {
        for (auto it = m_zmap.rbegin(); it != m_zmap.rend(); ++it) {
            visit(it->second);
        }
    }
    for (CPrimitive* fixed : {GetCamera(), GetGlobalLight()}) {
        if (fixed) {
            fixed->ApplyNodeEffects(fixed->GetOwnerNode());
        }
    }
}
