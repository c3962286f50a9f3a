// CTransformEventsFactory: one CTransformEventMgr per scene.

#include "document/transformevents/TransformEventsFactory.h"

#include "document/transformevents/TransformEventMgr.h"

std::unique_ptr<orvia::ITransformEvents> CTransformEventsFactory::Create(CSceneGraph& scene)
{
    return std::make_unique<CTransformEventMgr>(&scene);
}
