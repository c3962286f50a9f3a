#pragma once

// IEventTimelineRole: the events primitive (type 28) of a scene's "Events"
// node as the scene's clip converter (CDelayCalc) reads it: the loops of the
// timeline and the transform activations its playback events carry, and the
// scene resets its events' fired flags before a render to a file. The
// playback-events subsystem implements it on its events primitive; the
// converter finds it with a dynamic_cast and reads only the delay pauses of
// an events node without it.
//
// Implemented by: CEventPrimitive (src/events/EventPrimitive.h)

#include "scene/control/LoopSpan.h"

#include <QStringList>

#include <cstdint>
#include <memory>

class CTransformation;

namespace orvia {

class IEventTimelineRole
{
public:
    virtual ~IEventTimelineRole() = default;
    // The loop that covers the scene frame; null for none.
    virtual std::unique_ptr<LoopSpan> GetLoopAt(int32_t frame) = 0;
    // The transform names that the activation events of the playback-event
    // chain keyed at `keyFrame` (counted within the transformation) name, in
    // chain order; events without a name are left out.
    virtual QStringList GetActivationNames(const CTransformation& transformation, int32_t keyFrame) const = 0;
    // Clears the fired flag of every playback event of `kind` in the chain
    // keyed at `keyFrame` (counted within the transformation), so that it
    // fires again; the number of events cleared.
    virtual int32_t ResetFiredEvents(const CTransformation& transformation, int32_t keyFrame, int32_t kind) = 0;
};

} // namespace orvia
