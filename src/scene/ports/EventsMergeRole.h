#pragma once

// IEventsMergeRole: the events primitive (type 28) of a scene's "Events"
// node as the scene's loader sees it. Messages of old versions keep their
// timeline control in a "Loops" node and a "Pauses" node; after loading,
// the events primitive takes over their loops and pauses, so that one node
// holds every event of the timeline. The playback-events subsystem
// implements it on its events primitive.
//
// Implemented by: CEventPrimitive (src/events/EventPrimitive.h)

class CNode;

namespace orvia {

class IEventsMergeRole
{
public:
    virtual ~IEventsMergeRole() = default;
    // Takes over the pauses of the pause node's primitive.
    virtual void TakeOverPauses(CNode& pauseNode) = 0;
    // Takes over the loops of the loop node's primitive.
    virtual void TakeOverLoops(CNode& loopNode) = 0;
};

} // namespace orvia
