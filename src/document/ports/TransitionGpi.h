#pragma once

// ITransitionGpi: the GPI inputs that activate a scene's transition. The
// binding names the scene, so that an input finds it again (or learns that
// it has gone). Without the service a transition only keeps its GPI number
// and no input is wired ("Cannot assign GPI %d to transition \"%s\" - pin
// not found").
//
// Implemented by: CTransitionGpiBinding (src/app/TransitionGpiBinding.h),
// over the GPI manager.

#include <QString>

#include <cstdint>

class CSceneGraph;

namespace orvia {

class ITransitionGpi
{
public:
    // What the GPI manager knows of a GPI's pin.
    enum class PinState { kNone, kTakesTransitions, kOutput };

    virtual ~ITransitionGpi() = default;
    // kNone without a GPI manager or a pin of that GPI (a binding that
    // keeps no pins answers so); an output pin cannot start a transition.
    virtual PinState GetPinState(int32_t gpi)
    {
        (void)gpi;
        return PinState::kNone;
    }
    // Gives the input pin of the GPI the scene's transition as its action;
    // false when there is no such pin or no scene.
    virtual bool AssignTransition(CSceneGraph* scene, int32_t gpi, const QString& transition) = 0;
    // The pin forgets the scene's transition.
    virtual void ReleaseTransition(CSceneGraph* scene, int32_t gpi, const QString& transition) = 0;
};

} // namespace orvia
