#include "events/kinds/PBEConditionalEvaluation.h"

#include "events/chain/EventKinds.h"
#include "platform/log/Logger.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/TransitionRules.h"

namespace {

// The rules' trigger of a playback event.
constexpr int32_t kEventTrigger = 2;

} // namespace

CPBEConditionalEvaluation::CPBEConditionalEvaluation(CTransformation* transformation)
    : CPlaybackEvent(orvia::events::kConditionalEvaluation, transformation)
{
}

QString CPBEConditionalEvaluation::GetTypeName() const
{
    return orvia::events::GetEventKindName(orvia::events::kConditionalEvaluation);
}

bool CPBEConditionalEvaluation::Fire()
{
    CSceneGraph* scene = GetScene();
    if (!scene || !GetOutput()) {
        return true;
    }
    if (IsOffline()) {
        return false;
    }
    if (!scene->IsRunning(true, false)) {
        return true;
    }
    const QString name = GetTransformation() ? GetTransformation()->GetName() : QString();
    CLogger::Instance().Log(1, "ConditionalTransition",
                            "Handling an event in transition( name: %s) on scenegraph( #: %s, name: %s, addr: %p)",
                            name.toUtf8().constData(), scene->GetMessageName().toUtf8().constData(),
                            scene->GetMessageName().toUtf8().constData(), static_cast<const void*>(scene));
    scene->GetTransitionRules().Evaluate(kEventTrigger);
    return true;
}
