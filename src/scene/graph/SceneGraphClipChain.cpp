// CSceneGraph's clip chain: the clips of a message play one after another
// in the order of their start frames.

#include "scene/graph/SceneGraph.h"
#include "scene/graph/SceneGraphPrivate.h"

#include "scene/node/Node.h"
#include "scene/ports/ClipRole.h"
#include "scene/primitive/Primitive.h"

#include <map>
#include <set>

namespace {

// Render category of clips.
constexpr int32_t kClipCategory = 64;

} // namespace

// Links the scene's clips (render category 64, not on the board's own
// clip player) in the order of their start frames: the first becomes the
// scene's first clip, each hands over to the next, and the first clip of
// each channel is cued. The frame buffer runs it before it plays,
// preloads or shows a frame. True.
bool CSceneGraph::ChainClipPrimitives()
{
    // Start frame -> clip, in node order among equal frames.
    std::multimap<int32_t, CPrimitive*> clips;
    for (CNode* node = d->NextIn(d->m_nodes, nullptr); node; node = d->NextIn(d->m_nodes, node)) {
        CPrimitive* primitive = node->GetPrimitive();
        const auto* clip = dynamic_cast<const orvia::IClipRole*>(primitive);
        if (clip && primitive->GetRenderPassMask() == kClipCategory && !clip->PlaysOnBoardClipPlayer()) {
            clips.emplace(node->GetStartFrame(), primitive);
        }
    }
    CPrimitive* first = nullptr;
    orvia::IClipRole* previous = nullptr;
    std::set<int32_t> cuedChannels;
    for (const auto& [frame, primitive] : clips) {
        (void)frame;
        auto* clip = dynamic_cast<orvia::IClipRole*>(primitive);
        if (!first) {
            first = primitive;
        }
        if (previous) {
            previous->SetNextClip(primitive);
        }
        previous = clip;
        if (cuedChannels.insert(clip->GetClipChannel()).second) {
            clip->PreCue();
        }
    }
    if (previous) {
        previous->SetNextClip(nullptr);
    }
    d->m_firstClip.store(first);
    return true;
}

// The first clip of the last chain while the scene still holds it; null otherwise.
CPrimitive* CSceneGraph::GetFirstClip() const
{
    // The node of the chained clip may have left since: the pointer is
    // handed out only while a node of the scene still holds that primitive.
    CPrimitive* first = d->m_firstClip.load();
    if (!first) {
        return nullptr;
    }
    return d->FindFirst([first](CNode& node) { return node.GetPrimitive() == first; }) ? first : nullptr;
}
