#pragma once

// IDataTargetUpdates: the queue of the main window through which the values
// of data targets reach the scene on the user-interface thread. A target
// (UpdateEntry) posts itself with each value from whatever thread the data
// provider calls it on; the canvas view applies each request it receives
// (UpdateEntry::Update, with its render context current). A preview waits
// on the user-interface thread for its values by handling only these
// requests.
//
// Implemented by: the main window (a service); without one no value can be
// posted (the target answers E_POINTER).

#include <cstdint>

class UpdateEntry;

namespace orvia {

class IDataTargetUpdates
{
public:
    virtual ~IDataTargetUpdates() = default;
    // Queues an update request for `entry` (which holds a reference for
    // it); false when it cannot be queued.
    virtual bool Post(UpdateEntry& entry) = 0;
    // On the user-interface thread: handles the queued update requests,
    // and only those, waiting up to `timeoutMs` for one; false when none
    // came in that time or the program is quitting.
    virtual bool ProcessPosted(int32_t timeoutMs) = 0;
};

} // namespace orvia
