#pragma once

// IOutputEraseStatus: what the main frame shows of the outputs and follows when
// the document erases them: an erased hardware output's line in the message
// status bar (value 2) and the looping clip the main frame remembers for
// it, which it forgets; after every output was erased, its output controls.
// The main frame installs it as a service.

#include "platform/services/ServiceSlot.h"

#include <cstdint>

namespace orvia {

class IOutputEraseStatus
{
public:
    virtual ~IOutputEraseStatus() = default;
    // A hardware output was erased.
    virtual void OnOutputErased(int32_t number) = 0;
    // Every output was erased.
    virtual void OnAllOutputsErased() = 0;
};

} // namespace orvia
