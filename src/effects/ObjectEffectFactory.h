#pragma once

// CObjectEffectFactory: makes object effects by the kind number a message
// file stores, for the primitive that owns them (the scene's
// IObjectEffectFactory service; the application installs it at start-up).
// Kinds 0 and above 12 make nothing.

#include "scene/ports/ObjectEffectHooks.h"

class CObjectEffectFactory : public orvia::IObjectEffectFactory
{
public:
    std::unique_ptr<orvia::IObjectEffect> Create(int32_t kind, CPrimitive* owner) override;
};
