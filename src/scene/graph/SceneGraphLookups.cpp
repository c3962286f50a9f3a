// CSceneGraph's look-ups over primitives of one kind: the flag word of 3D
// templates, the node that shows another node's picture as a texture, the
// clips at play start, and the media that keep a scene changing by itself
// (movies, flipbooks, clocks and timers, time-driven effects). Movies,
// flipbooks and clips are reached through their scene roles
// (SceneGraphRoles.h); a primitive without the role plays nothing.
//
// The walks that call out to media and clips step through the registry
// (its read lock held per step), so that the called code may change it.

#include "scene/graph/SceneGraph.h"
#include "scene/graph/SceneGraphPrivate.h"

#include "core/lock/ScopedReadLock.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneGraphRoles.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "scene/primitive/TextureProperties.h"

#include <string>

namespace {

namespace ptype = orvia::ptype;

// Bit 4 of a 3D template's flag word: the template takes scene-wide flags.
constexpr uint32_t kTakesSceneFlags = 0x10;
// The object-effect kind that changes the picture over time by itself.
constexpr int32_t kTimeDrivenEffectKind = 2;
// The node end test's mode 1: a node holding its last frame has ended.
constexpr uint32_t kEndTestMode = 1;

bool IsMedia(const CPrimitive& primitive)
{
    const int32_t type = primitive.GetTypeId();
    return type == ptype::Media || type == ptype::Flipbook;
}

orvia::IMediaSceneRole* MediaOf(CPrimitive* primitive)
{
    return primitive && IsMedia(*primitive) ? dynamic_cast<orvia::IMediaSceneRole*>(primitive) : nullptr;
}

} // namespace

// With `apply` and non-zero bits: every 3D template of the render set
// whose flag word has bit 4 (0x10) set takes the bits into it.
void CSceneGraph::Set3DTemplateFlags(uint32_t bits, bool apply)
{
    if (!apply || bits == 0) {
        return;
    }
    ScopedReadLock guard(d->m_renderSet);
    if (!guard) {
        return;
    }
    for (CNode* node = d->m_renderSet.First(); node; node = d->m_renderSet.Next(node)) {
        CPrimitive* primitive = node->GetPrimitive();
        if (primitive && primitive->GetTypeId() == ptype::Template3D
            && (primitive->GetFlags() & kTakesSceneFlags) != 0) {
            primitive->SetFlagsWord(primitive->GetFlags() | bits);
        }
    }
}

// The first node (id order) with a surface (1 .. the surface count)
// whose texture source is of kind 3 (another node's picture) and whose
// source name finds `node` by name; null for none or a null node.
CNode* CSceneGraph::FindTextureSourceUser(const CNode* node) const
{
    if (!node) {
        return nullptr;
    }
    // The name look-up walks the node map itself: it runs between steps.
    for (CNode* candidate = d->NextIn(d->m_nodes, nullptr); candidate; candidate = d->NextIn(d->m_nodes, candidate)) {
        CPrimitive* primitive = candidate->GetPrimitive();
        if (!primitive) {
            continue;
        }
        const int32_t surfaces = primitive->GetSurfaceCount();
        for (int32_t surface = 1; surface <= surfaces; ++surface) {
            int32_t kind = 0;
            std::string source;
            if (primitive->GetIntValue(orvia::texprop::kSourceKind, surface, &kind) && kind == orvia::texprop::kNodeSnapshot
                && primitive->GetStringValue(orvia::texprop::kSourceName, surface, &source) && !source.empty()
                && FindNode(source, nullptr) == node) {
                return candidate;
            }
        }
    }
    return nullptr;
}

// Every clip of the scene stops when it must not run on.
void CSceneGraph::ForEachClipPrimitive()
{
    for (CNode* node = d->NextIn(d->m_nodes, nullptr); node; node = d->NextIn(d->m_nodes, node)) {
        CPrimitive* primitive = node->GetPrimitive();
        if (primitive && primitive->GetTypeId() == ptype::Clip) {
            if (auto* clip = dynamic_cast<orvia::IClipSceneRole*>(primitive)) {
                clip->StopAtEnd();
            }
        }
    }
}

// Some visible node that has not reached its end plays a movie, a
// flipbook, (with `includeClocks`) a clock or timer, or carries an
// object effect of kind 2: a still frame may then not be held.
bool CSceneGraph::HasTimeDrivenContent(bool includeClocks) const
{
    return d->FindFirst([includeClocks](CNode& node) {
        CPrimitive* primitive = node.GetPrimitive();
        if (!primitive || !primitive->IsVisible() || node.IsFinished(kEndTestMode)) {
            return false;
        }
        if (const orvia::IMediaSceneRole* media = MediaOf(primitive); media && media->IsPlaying()) {
            return true;
        }
        if (includeClocks && primitive->GetTypeId() == ptype::ClockTimer) {
            return true;
        }
        return primitive->FindEffectByKind(kTimeDrivenEffectKind) != nullptr;
    }) != nullptr;
}

// Every open movie and loaded flipbook prepares the frame; false at the
// first that refuses it.
bool CSceneGraph::PrepareMediaFrames(int32_t frame)
{
    for (CNode* node = d->NextIn(d->m_nodes, nullptr); node; node = d->NextIn(d->m_nodes, node)) {
        orvia::IMediaSceneRole* media = MediaOf(node->GetPrimitive());
        if (media && media->IsReady() && !media->PrepareFrame(frame)) {
            return false;
        }
    }
    return true;
}
