// The playback flags of a node as the message page edits them: loop, smooth
// loop, inheritance, and adding the node to a transition.

#include "scene/node/Node.h"

#include "platform/registry/RegistryStore.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/Transformation.h"

#include <unordered_set>

namespace {

bool NodeFlagsSmoothLoopEnabled()
{
    return orvia::ServiceOrDefault<CRegistryStore>().GetProfileInt(QStringLiteral("Settings"), QStringLiteral("EnableSmoothLoop"), 1)
           != 0;
}

} // namespace

bool CNode::GetLoopFlag() const
{
    const CTransformation* active = GetActiveTransformation();
    return active && active->GetLoop();
}

void CNode::SetLoop(bool loop)
{
    // A chain of links may run back into itself: each node is set once.
    std::unordered_set<const CNode*> seen;
    for (CNode* node = this; node && seen.insert(node).second; node = node->GetLinkedNode()) {
        if (CTransformation* active = node->GetActiveTransformation()) {
            active->SetLoop(loop);
            node->RefreshStateCache(active);
        }
    }
}

bool CNode::GetSmoothLoop() const
{
    const CTransformation* active = GetActiveTransformation();
    return active && active->IsSmoothLoop();
}

bool CNode::GetAllowSmoothLoop() const
{
    const CTransformation* active = GetActiveTransformation();
    return active && CanHoldFrames() && active->GetAllowSmoothLoop() && NodeFlagsSmoothLoopEnabled();
}

void CNode::SetAllowSmoothLoop(bool allow)
{
    if (CTransformation* active = GetActiveTransformation()) {
        active->SetAllowSmoothLoop(allow);
        RefreshStateCache(active);
    }
}

bool CNode::GetInheritState() const
{
    const CTransformation* active = GetActiveTransformation();
    return active && (active->GetInheritFlags() & CTransformation::kInheritState) != 0;
}

void CNode::SetInheritState(bool on)
{
    if (CTransformation* active = GetActiveTransformation()) {
        const uint32_t flags = active->GetInheritFlags();
        active->SetInheritFlags(on ? flags | CTransformation::kInheritState : flags & ~CTransformation::kInheritState);
    }
}

bool CNode::GetInheritTextureFrame() const
{
    const CTransformation* active = GetActiveTransformation();
    return active && (active->GetInheritFlags() & CTransformation::kInheritFrameBits) == CTransformation::kInheritFrameBits;
}

void CNode::SetInheritTextureFrame(bool on)
{
    constexpr uint32_t kTakeFrameBit = 0x2;
    constexpr uint32_t kFrameSetBit = 0x4;
    if (CTransformation* active = GetActiveTransformation()) {
        uint32_t flags = active->GetInheritFlags() | kFrameSetBit;
        flags = on ? flags | kTakeFrameBit : flags & ~kTakeFrameBit;
        active->SetInheritFlags(flags);
    }
}

bool CNode::AddToTransition(const QString& target, const QString& source, int32_t start)
{
    if (!SetActiveTransformation(source)) {
        return false;
    }
    const CAnimationState* state = GetAnimationState(GetStartFrame(), 0);
    // The cache the state lives in changes as the transformation is made.
    const CAnimationState initial = state ? *state : CAnimationState(this);
    return AddTransformation(target, false, &initial, start);
}
