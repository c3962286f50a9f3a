// CSceneGraph's fix-ups of a message just read: what older versions stored
// differently is brought to the present meaning before the message plays.

#include "scene/graph/SceneGraph.h"

#include "core/lock/ScopedReadLock.h"
#include "scene/node/AutoFollowSettings.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"

#include <vector>

namespace {

// Messages up to version 8.5 before this build kept the reference's parent
// transform out of an auto-follow box only when both had one parent.
constexpr float kLegacyAutoFollowVersion = 8.5f;
constexpr int32_t kLegacyAutoFollowBuild = 1702;
// Messages before this build knew no draw order: they draw as order 1.
constexpr int32_t kDrawOrderBuild = 1360;
constexpr uint8_t kDrawOrderUnset = 255;
// Auto-follow flag bits.
constexpr uint32_t kLeaveParentOut = 0x1;
constexpr uint32_t kFixedUp = 0x8;
// The primitive property that a scaling follower no longer keeps.
constexpr int32_t kFollowerProperty = 30;

} // namespace

void CSceneGraph::ApplyLoadFixups()
{
    DeferXMPRules(true);
    float version = 0.0f;
    int32_t build = 0;
    int32_t date = 0;
    // A message without a readable version text is an old one.
    if (!GetStoredBuild(&version, &build, &date)) {
        version = 0.0f;
        build = 0;
    }
    const bool legacy = version <= kLegacyAutoFollowVersion && build < kLegacyAutoFollowBuild;
    std::vector<CNode*> nodes;
    {
        ScopedReadLock guard(m_nodes);
        for (CNode* node = guard ? m_nodes.Next(nullptr) : nullptr; node; node = m_nodes.Next(node)) {
            nodes.push_back(node);
        }
    }
    for (CNode* node : nodes) {
        CPrimitive* primitive = node->GetPrimitive();
        if (CAutoFollowSettings* settings = node->GetAutoFollowSettings()) {
            if (legacy) {
                settings->flags |= kLeaveParentOut;
            }
            const bool scaling = settings->scale[0] || settings->scale[1] || settings->scale[2];
            if (scaling && (settings->flags & kFixedUp) == 0 && primitive) {
                primitive->SetBoolProperty(kFollowerProperty, 0, false);
            }
            settings->flags |= kFixedUp;
        }
        if (primitive) {
            primitive->ResetEffects();
        }
    }
    if (m_drawOrderByte == kDrawOrderUnset && build < kDrawOrderBuild) {
        m_drawOrderByte = 1;
    }
    DeferXMPRules(false);
}
