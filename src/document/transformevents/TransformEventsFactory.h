#pragma once

// CTransformEventsFactory: gives every new scene its transition manager
// (CTransformEventMgr). The application installs one as the
// ITransformEventsFactory service for its whole life.

#include "scene/ports/TransformEvents.h"

class CTransformEventsFactory final : public orvia::ITransformEventsFactory
{
public:
    std::unique_ptr<orvia::ITransformEvents> Create(CSceneGraph& scene) override;
};
