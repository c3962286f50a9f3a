// CSceneGraph's fix-ups of a message just read: what older versions stored
// differently is brought to the present meaning before the message plays.

#include "scene/graph/SceneGraph.h"
#include "scene/graph/SceneGraphPrivate.h"

#include "core/lock/ScopedReadLock.h"
#include "scene/graph/SceneSettingNames.h"
#include "scene/node/AutoFollowSettings.h"
#include "scene/node/Node.h"
#include "scene/ports/PluginEvents.h"
#include "scene/ports/SurfaceTexturePool.h"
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

// The older writers begin their version text with a word (the product or
// "Version"); this program begins it with its dotted version number
// ("0.1.0 (Linux)"), which their form does not read.
bool IsThisProgramsVersionText(const QString& text)
{
    const QString trimmed = text.trimmed();
    return !trimmed.isEmpty() && trimmed.front().isDigit();
}

} // namespace

std::vector<CNode*> CSceneGraph::Data::SnapshotNodeMap() const
{
    std::vector<CNode*> nodes;
    ScopedReadLock guard(m_nodes);
    for (CNode* node = guard ? m_nodes.First() : nullptr; node; node = m_nodes.Next(node)) {
        nodes.push_back(node);
    }
    return nodes;
}

// After a message was read (SceneGraphLoadFixups.cpp): auto-follow
// relations of messages up to 8.5 build 1701 keep the reference's parent
// out of its box, a scaling follower drops primitive property 30 once,
// every primitive's effects start again, and messages before build 1360
// draw in order 1. XMP rules wait meanwhile and run at the end.
void CSceneGraph::ApplyLoadFixups()
{
    DeferXMPRules(true);
    float version = 0.0f;
    int32_t build = 0;
    int32_t date = 0;
    // The version text the message stored, else the writer version the
    // document read from the file's end (kept by SetVersionAndBuild).
    QString text;
    if (!GetVersionAndBuild(&text)) {
        text = d->m_versionAndBuild;
    }
    if (text.isEmpty()) {
        // No version text at all: a message of the oldest versions.
        version = 0.0f;
        build = 0;
    } else if (!orvia::ParseStoredBuild(text, &version, &build, &date)) {
        version = 0.0f;
        build = 0;
        if (IsThisProgramsVersionText(text)) {
            // Written by this program: none of the older writers' fix-ups.
            version = kLegacyAutoFollowVersion + 1.0f;
            build = kLegacyAutoFollowBuild;
        }
    }
    const bool legacy = version <= kLegacyAutoFollowVersion && build < kLegacyAutoFollowBuild;
    for (CNode* node : d->SnapshotNodeMap()) {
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
    if (d->m_drawOrderByte == kDrawOrderUnset && build < kDrawOrderBuild) {
        d->m_drawOrderByte = 1;
    }
    if (orvia::IPluginEvents* plugins = orvia::Service<orvia::IPluginEvents>()) {
        plugins->ClearObjectMap();
    }
    DeferXMPRules(false);
    if (orvia::ISurfaceTexturePool* pool = orvia::Service<orvia::ISurfaceTexturePool>()) {
        pool->PurgeUnused();
    }
}
