#include "output/audio/SceneAudioClips.h"

#include "media/movie/MoviePrimitive.h"
#include "output/audio/AudioClipPrimitive.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"

namespace orvia {

namespace {

// The movie node of the clip of `clipNode`, while it still links to it: a
// clip whose movie node went, or links elsewhere now, plays nothing.
const CNode* MovieNodeOf(const CSceneGraph& scene, const CNode& clipNode, const CAudioClipPrimitive& clip)
{
    const CNode* source = scene.GetNodeById(clip.GetSourceNodeId());
    return source && source->GetLinkedNode() == &clipNode ? source : nullptr;
}

// The clip's frame for the output frame: the movie's own running frame when
// it ignores the scene's pauses and runs, else the frame's place on the
// movie node's timeline.
int32_t ClipFrameOf(const CNode& movie, int32_t frame)
{
    const auto* primitive = dynamic_cast<const CMoviePrimitive*>(movie.GetPrimitive());
    if (primitive) {
        const CMovieMgr& manager = primitive->GetMovieMgr();
        if (manager.GetIgnorePauses() && manager.GetRunningFrame() >= 0.0f)
            return static_cast<int32_t>(manager.GetRunningFrame());
    }
    return frame - movie.GetStartFrame();
}

} // namespace

void PlaySceneAudioClips(CSceneGraph& scene, int32_t frame, IOutputAudio& device, float outputRate)
{
    for (CNode* node = scene.GetNextNode(nullptr); node; node = scene.GetNextNode(node)) {
        auto* clip = dynamic_cast<CAudioClipPrimitive*>(node->GetPrimitive());
        const CNode* movie = clip ? MovieNodeOf(scene, *node, *clip) : nullptr;
        // The clip plays within its movie's frames, as the movie does.
        if (movie && frame >= movie->GetStartFrame() && frame <= movie->GetEndFrame())
            clip->PlayFrame(ClipFrameOf(*movie, frame), device, outputRate, movie->GetName().c_str());
    }
}

} // namespace orvia
