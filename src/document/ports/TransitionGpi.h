#pragma once

// ITransitionGpi: the GPI inputs that activate a scene's transition. The
// subsystem that keeps the GPI devices implements it and installs it as a
// service; without it a transition only keeps its GPI number and no input
// is wired ("Cannot assign GPI %d to transition \"%s\" - pin not found").
//
// Implemented by: the GPI devices, not built yet

#include <QString>

#include <cstdint>

namespace orvia {

class ITransitionGpi
{
public:
    virtual ~ITransitionGpi() = default;
    // Gives the input pin of the GPI the transition as its action; false
    // when there is no such pin.
    virtual bool AssignTransition(int32_t gpi, const QString& transition) = 0;
    // The pin forgets its transition.
    virtual void ReleaseTransition(int32_t gpi, const QString& transition) = 0;
};

} // namespace orvia
