// CSceneGraph's clip chain: the clips of a message play one after another
// in the order of their start frames.

#include "scene/graph/SceneGraph.h"

#include "scene/node/Node.h"
#include "scene/ports/ClipRole.h"
#include "scene/primitive/Primitive.h"

#include <map>
#include <set>

namespace {

// Render category of clips.
constexpr int32_t kClipCategory = 64;

} // namespace

bool CSceneGraph::ChainClipPrimitives()
{
    // Start frame -> clip, in node order among equal frames.
    std::multimap<int32_t, CPrimitive*> clips;
    for (CNode* node = NextIn(m_nodes, nullptr); node; node = NextIn(m_nodes, node)) {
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
    m_firstClip.store(first);
    return true;
}

CPrimitive* CSceneGraph::GetFirstClip() const
{
    // The node of the chained clip may have left since: the pointer is
    // handed out only while a node of the scene still holds that primitive.
    CPrimitive* first = m_firstClip.load();
    if (!first) {
        return nullptr;
    }
    return FindFirst([first](CNode& node) { return node.GetPrimitive() == first; }) ? first : nullptr;
}
