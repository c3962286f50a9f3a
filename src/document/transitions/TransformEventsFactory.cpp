// CTransformEventsFactory: one CTransformEventMgr per scene.

#include "document/transitions/TransformEventsFactory.h"

#include "document/transitions/TransformEventMgr.h"

std::unique_ptr<orvia::ITransformEvents> CTransformEventsFactory::Create(CSceneGraph& scene)
{
    return std::make_unique<CTransformEventMgr>(&scene);
}
