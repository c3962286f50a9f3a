#include "output/scenes/OnAirTransitionEnd.h"

#include "platform/services/ServiceSlot.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/graph/SceneLockTimedGuard.h"
#include "scene/node/Node.h"
#include "scene/ports/PluginEvents.h"
#include "scene/ports/TransformEvents.h"

#include <QString>

namespace orvia {

bool COnAirTransitionEnd::End(CSceneGraph& scene, int32_t outputNumber)
{
    const QString name = scene.GetActiveTransformName();
    if (name.isEmpty() || !scene.HasTransform(name))
        return false;
    {
        const SceneLockTimedGuard lock(scene.GetSceneLock(), kSceneLockWaitMs);
        if (!lock)
            return false;
        for (CNode* node = scene.GetNextNodeInTransform(nullptr, &name); node;
             node = scene.GetNextNodeInTransform(node, &name)) {
            CTransformation* transformation = node->GetActiveTransformation();
            if (!transformation || transformation->GetName().compare(name, Qt::CaseInsensitive) != 0)
                continue;
            if (transformation->IsPaused())
                transformation->SetPause(CTransformationPlayState::kNoPause, 0);
            // The output draws a node at its clock less the time base: the
            // base moves with the current frame, so the frame the output
            // stands at now shows the transition's last frame.
            const int32_t lastFrame = transformation->GetStart() + transformation->GetLength() - 1;
            CTransformationPlayState& play = transformation->GetPlayState();
            const int32_t outputFrame = play.GetTimeBase() + play.GetCurrentFrame();
            play.SetTimeBase(outputFrame - lastFrame);
            play.SetCurrentFrame(lastFrame);
            node->InvalidateStateCaches();
        }
    }
    // The fired mark makes the announcement once, whichever of this step
    // and the render pass comes first.
    if (scene.GetTransformEvents().MarkEventFired(name)) {
        if (IPluginEvents* events = Service<IPluginEvents>())
            events->FireTransitionEvent(outputNumber, -1, name, IPluginEvents::kTransitionEnded);
    }
    return true;
}

} // namespace orvia
